#include "Model/Objects/QLObject.h"

namespace quillon {

void QLObject::setup() {
    QLArchive::setup();
    object_ = {};
    actionsHandler = nullptr;
    targetRequestHandler = nullptr;
    interactions.clear();
}

} // namespace quillon
