#include "Runtime/BookManager.h"

#include "Engine/Core/Limits.h"
#include "Physics/Behaviour.h"
#include "Physics/PhysicsChecks.h"
#include "Runtime/BookScene.h"
#include "Values/ValueReaders.h"

#include <algorithm>

namespace quillon {

namespace {

// A setting that the world could not take is logged once and leaves the default in place.
void readSetting(const engine::ValueMap& map, const char* key, const char* name, float& field) {
    float value = field;
    if (readFloat(map, key, value) && physics::checkNumber(name, value)) field = value;
}

// A count is checked as the number the book wrote: an infinity or 1e38 is no count, whatever it
// would be cut to.
void readIterations(const engine::ValueMap& map, const char* key, int& field) {
    float written = 0.0f;
    if (!readFloat(map, key, written) ||
        !physics::checkBetween(key, written, 0.0f, static_cast<float>(engine::limits::maxPhysicsIterations)))
        return;
    readInt(map, key, field);
}

} // namespace

void BookManager::configurePhysicsFromValueMap(const engine::ValueMap& physicsMap) {
    // Every setting starts from its default, so a key that the map leaves out never keeps an earlier
    // page's value.
    PhysicsSettings settings;
    readBool(physicsMap, "enabled", settings.enabled);
    engine::ValueMap gravity;
    if (readValueMap(physicsMap, "gravity", gravity)) {
        readSetting(gravity, "x", "gravity", settings.gravity.x);
        readSetting(gravity, "y", "gravity", settings.gravity.y);
        float both = 0.0f;
        if (readFloat(gravity, "xy", both) && physics::checkNumber("gravity", both))
            settings.gravity = {both, both};
    }
    readBool(physicsMap, "allow_sleeping", settings.allowSleeping);
    readBool(physicsMap, "continuous", settings.continuous);
    readBool(physicsMap, "auto_clear_forces", settings.autoClearForces);
    readBool(physicsMap, "sub_stepping", settings.subStepping);
    readBool(physicsMap, "warm_starting", settings.warmStarting);
    readSetting(physicsMap, "time_step_factor", "time_step_factor", settings.timeStepFactor);
    readIterations(physicsMap, "position_iterations", settings.positionIterations);
    readIterations(physicsMap, "velocity_iterations", settings.velocityIterations);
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

void BookManager::setPagePhysicsHalted(bool halted) {
    if (BookScene* layer = getBookLayer()) layer->setHaltPhysics(halted);
}

void BookManager::removeBodyAfterStep(b2Body* body) {
    if (!body) return;
    BodyList bodies = getPhysicsBodiesToRemove();
    const physics::HeldBody held = physics::hold(*body);
    if (std::find(bodies.begin(), bodies.end(), held) != bodies.end()) return;
    bodies.push_back(held);
    setPhysicsBodiesToRemove(std::move(bodies));
}

void BookManager::removeJointAfterStep(b2Joint* joint) {
    if (!joint) return;
    JointList joints = getPhysicsJointsToRemove();
    const physics::HeldJoint held = physics::hold(*joint);
    if (std::find(joints.begin(), joints.end(), held) != joints.end()) return;
    joints.push_back(held);
    setPhysicsJointsToRemove(std::move(joints));
}

} // namespace quillon
