#include "Model/QLPage.h"

#include "Model/Objects/QLObject.h"

namespace quillon {

QLPage::QLPage(const engine::ValueMap& pageMap) {
    page_.startValueMap = pageMap;
    initWithValueMap(pageMap);
}

QLPage::~QLPage() { QLPage::setup(); }

void QLPage::cleanup() {
    QLArchive::cleanup();
    // Walks a copy, so that the list may change while the objects clean up.
    for (const auto& object : QLObjectPtrArray(objects)) {
        if (object) object->cleanup();
    }
    setup();
}

void QLPage::setup() {
    QLArchive::setup();
    page_ = {};
    objects.clear();
    newObjects.clear();
    audios.clear();
    startActions.clear();
    pageTriggers.clear();
}

} // namespace quillon
