#include "Model/Objects/QLObjectFactory.h"

#include "Engine/Core/Log.h"
#include "Model/KindTable.h"
#include "Model/Objects/QLBackground.h"
#include "Model/Objects/QLImage.h"
#include "Model/Objects/QLMenu.h"
#include "Model/Objects/QLObject.h"
#include "Model/Objects/QLProgressTimer.h"
#include "Model/Objects/QLText.h"
#include "Model/Objects/QLTriggerCounter.h"
#include "Values/ValueReaders.h"

#include <new>

namespace quillon {

namespace {

// Matched whole and case-sensitive, in this order. "narrative_text" makes a plain text label with the
// same map while narration is off, and a read-along text while it is on. The read-along text is not
// built yet: with narration on this too is a plain label, which shows only its "text".
constexpr Kind<QLObject> kinds[] = {
    {"image", makeKind<QLImage, QLObject>},
    {"background", makeKind<QLBackgroundImage, QLObject>},
    {"text", makeKind<QLText, QLObject>},
    {"narrative_text", makeKind<QLText, QLObject>},
    {"particle_system", nullptr},
    {"trigger_counter", makeKind<QLTriggerCounter, QLObject>},
    {"menu", makeKind<QLMenu, QLObject>},
    {"motion_streak", nullptr},
    {"progress_timer", makeKind<QLProgressTimer, QLObject>},
    {"joystick", nullptr},
    {"draw", nullptr},
    {"gradient", nullptr},
    {"parallax", nullptr},
    {"tiled_map", nullptr},
};

} // namespace

std::shared_ptr<QLObject> QLObjectFactory::createWithValueMap(RunningBook& book,
                                                              const engine::ValueMap& map) {
    // An entry without a type is not an object: nothing is made and nothing is said.
    const auto found = map.find("type");
    if (found == map.end()) return nullptr;
    const std::string type = parseString(found->second);
    const auto make = findKind(kinds, type);
    if (!make) {
        engine::log("%s. unknoun type: %s", __PRETTY_FUNCTION__, type.c_str());
        return nullptr;
    }
    // A map that the object fails to read still gives the object, at its defaults.
    try {
        return make(book, map);
    } catch (const std::bad_alloc&) {
        engine::log("%s, out of memory for type: %s", __PRETTY_FUNCTION__, type.c_str());
        return nullptr;
    }
}

} // namespace quillon
