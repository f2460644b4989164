#include "Model/Objects/QLObjectFactory.h"

#include "Engine/Core/Log.h"
#include "Model/Objects/QLBackground.h"
#include "Model/Objects/QLImage.h"
#include "Model/Objects/QLObject.h"
#include "Model/Objects/QLProgressTimer.h"
#include "Model/Objects/QLText.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

#include <array>
#include <new>
#include <string_view>

namespace quillon {

namespace {

using Maker = std::shared_ptr<QLObject> (*)();

template <class Class> std::shared_ptr<QLObject> make() { return std::make_shared<Class>(); }

struct ObjectClass {
    std::string_view type;
    // None while the class is not built: the type is then answered as one that no class has.
    Maker make;
    // What the type makes instead while the host's narration switch is on, where that differs.
    Maker makeNarrated = nullptr;
};

// Matched whole and case-sensitive, in this order. "narrative_text" makes a plain text label with the
// same map while narration is off, and a read-along text while it is on.
constexpr std::array<ObjectClass, 14> objectClasses{{
    {"image", make<QLImage>},
    {"background", make<QLBackgroundImage>},
    {"text", make<QLText>},
    // The read-along text is not built yet: with narration on this too is a plain label, which shows
    // only its "text".
    {"narrative_text", make<QLText>},
    {"particle_system", nullptr},
    {"trigger_counter", nullptr},
    {"menu", nullptr},
    {"motion_streak", nullptr},
    {"progress_timer", make<QLProgressTimer>},
    {"joystick", nullptr},
    {"draw", nullptr},
    {"gradient", nullptr},
    {"parallax", nullptr},
    {"tiled_map", nullptr},
}};

Maker makerFor(const std::string& type) {
    for (const auto& objectClass : objectClasses) {
        if (objectClass.type != type) continue;
        if (objectClass.makeNarrated && runningBook().getNarrationEnabled()) return objectClass.makeNarrated;
        return objectClass.make;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<QLObject> QLObjectFactory::createWithValueMap(const engine::ValueMap& map) {
    // An entry without a type is not an object: nothing is made and nothing is said.
    const auto found = map.find("type");
    if (found == map.end()) return nullptr;
    const std::string type = parseString(found->second);
    const Maker make = makerFor(type);
    if (!make) {
        engine::log("%s. unknoun type: %s", __PRETTY_FUNCTION__, type.c_str());
        return nullptr;
    }
    std::shared_ptr<QLObject> object;
    try {
        object = make();
    } catch (const std::bad_alloc&) {
        engine::log("%s, out of memory for type: %s", __PRETTY_FUNCTION__, type.c_str());
        return nullptr;
    }
    // A map that the object fails to read still gives the object, at its defaults.
    object->initWithValueMap(map);
    return object;
}

} // namespace quillon
