#include "Model/Objects/QLObject.h"

#include "Input/QLTrigger.h"

namespace quillon {

void QLObject::updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) {
    // A copy: a trigger's actions may change the object's list.
    for (const auto& trigger : QLTriggerPtrVector(object_.triggers))
        trigger->updateOnLayer(layer, elapsed);
    // The dynamic rebuild, the tracked properties, the collision test and the motion by velocity, spin
    // and growth are not built yet.
}

void QLObject::trackProperties(std::string, std::string) {
    // No property is set by name yet: every name is ignored.
}

} // namespace quillon
