/*
 * Reads a mouse joint's spring, force and target from a book's map and builds the Box2D joint from
 * them. The fields go back to their defaults before each reading and after a failed one, so no
 * value of an earlier map survives a new one.
 */
#include "Model/Physics/QLMouseJoint.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLMouseJoint::~QLMouseJoint() { QLMouseJoint::setup(); }

void QLMouseJoint::cleanup() {
    QLJoint::cleanup();
    setup();
}

void QLMouseJoint::setup() {
    QLJoint::setup();
    mouse_ = {};
}

bool QLMouseJoint::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLJoint::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        mouse_ = {};
        readFloat(map, "damping_ratio", mouse_.dampingRatio);
        readFloat(map, "frequency", mouse_.frequency);
        // Without this key the largest force stays 0, and a Box2D mouse joint with no force to
        // spend pulls nothing.
        readFloat(map, "max_force", mouse_.maxForce);
        physicsunits::readStageVector(book(), map, "target", mouse_.target);
    });
    if (!read) cleanup();
    return read;
}

b2Joint* QLMouseJoint::createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const {
    auto mouse = definition<b2MouseJointDef>(bodyA, bodyB);
    mouse.target = mouse_.target;
    mouse.maxForce = mouse_.maxForce;
    return physics::createMouseJoint(world, mouse, {mouse_.frequency, mouse_.dampingRatio}, getUserData());
}

} // namespace quillon
