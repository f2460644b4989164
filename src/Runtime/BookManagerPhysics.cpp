#include "Runtime/BookManager.h"

#include "Model/Objects/QLObject.h"
#include "Model/QLPage.h"
#include "Physics/Behaviour.h"
#include "Physics/BodyProperties.h"
#include "Runtime/BookScene.h"
#include "Values/ValueReaders.h"

namespace quillon {

void BookManager::configurePhysicsFromValueMap(const engine::ValueMap& physicsMap) {
    // Every setting starts from its default, so a key that the map leaves out never keeps an earlier
    // page's value.
    PhysicsSettings settings;
    readBool(physicsMap, "enabled", settings.enabled);
    engine::ValueMap gravity;
    if (readValueMap(physicsMap, "gravity", gravity)) {
        readFloat(gravity, "x", settings.gravity.x);
        readFloat(gravity, "y", settings.gravity.y);
        float both = 0.0f;
        if (readFloat(gravity, "xy", both)) settings.gravity = {both, both};
    }
    readBool(physicsMap, "allow_sleeping", settings.allowSleeping);
    readBool(physicsMap, "continuous", settings.continuous);
    readBool(physicsMap, "auto_clear_forces", settings.autoClearForces);
    readBool(physicsMap, "sub_stepping", settings.subStepping);
    readBool(physicsMap, "warm_starting", settings.warmStarting);
    readFloat(physicsMap, "time_step_factor", settings.timeStepFactor);
    readInt(physicsMap, "position_iterations", settings.positionIterations);
    readInt(physicsMap, "velocity_iterations", settings.velocityIterations);
    physics_ = settings;
}

b2World* BookManager::pageWorld() const {
    const BookScene* layer = getBookLayer();
    physics::PhysicsWorld* world = layer ? layer->getWorld() : nullptr;
    return world ? &world->world() : nullptr;
}

b2Body* BookManager::pageGroundBody() const {
    const BookScene* layer = getBookLayer();
    return layer ? layer->getGroundBody() : nullptr;
}

std::optional<std::string> BookManager::physicsProperty(const std::string& name, int tag) const {
    if (!getPhysicsEnabled() || !pageWorld()) return std::nullopt;
    const auto page = currentPage();
    if (!page) return std::nullopt;
    for (const auto& object : page->objects) {
        if (!object || object->getTag() != tag) continue;
        // The first object with the tag answers, with its body or with none.
        b2Body* body = object->getPhysicsBody();
        return body ? physics::bodyProperty(*body, name) : std::nullopt;
    }
    return std::nullopt;
}

void BookManager::setPagePhysicsHalted(bool halted) {
    if (BookScene* layer = getBookLayer()) layer->setHaltPhysics(halted);
}

} // namespace quillon
