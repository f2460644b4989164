#include "Model/Objects/QLObjectFactory.h"

#include "Engine/Core/Log.h"
#include "Model/KindTable.h"
#include "Model/Objects/QLBackground.h"
#include "Model/Objects/QLDraw.h"
#include "Model/Objects/QLGradient.h"
#include "Model/Objects/QLImage.h"
#include "Model/Objects/QLJoystick.h"
#include "Model/Objects/QLMenu.h"
#include "Model/Objects/QLMotionStreak.h"
#include "Model/Objects/QLNarrativeText.h"
#include "Model/Objects/QLObject.h"
#include "Model/Objects/QLParallax.h"
#include "Model/Objects/QLParticleSystem.h"
#include "Model/Objects/QLProgressTimer.h"
#include "Model/Objects/QLText.h"
#include "Model/Objects/QLTiledMap.h"
#include "Model/Objects/QLTriggerCounter.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

#include <new>

namespace quillon {

namespace {

// While the host has narration off, a read-along text is a plain label of its words.
std::shared_ptr<QLObject> makeNarrativeText(RunningBook& book, const engine::ValueMap& map) {
    if (!book.getNarrationEnabled()) return makeKind<QLText, QLObject>(book, map);
    return makeKind<QLNarrativeText, QLObject>(book, map);
}

// Matched whole and case-sensitive, in this order.
constexpr Kind<QLObject> kinds[] = {
    {"image", makeKind<QLImage, QLObject>},
    {"background", makeKind<QLBackgroundImage, QLObject>},
    {"text", makeKind<QLText, QLObject>},
    {"narrative_text", makeNarrativeText},
    {"particle_system", makeKind<QLParticleSystem, QLObject>},
    {"trigger_counter", makeKind<QLTriggerCounter, QLObject>},
    {"menu", makeKind<QLMenu, QLObject>},
    {"motion_streak", makeKind<QLMotionStreak, QLObject>},
    {"progress_timer", makeKind<QLProgressTimer, QLObject>},
    {"joystick", makeKind<QLJoystick, QLObject>},
    {"draw", makeKind<QLDraw, QLObject>},
    {"gradient", makeKind<QLGradient, QLObject>},
    {"parallax", makeKind<QLParallax, QLObject>},
    {"tiled_map", makeKind<QLTiledMap, QLObject>},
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
