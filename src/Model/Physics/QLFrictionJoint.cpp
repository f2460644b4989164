/*
 * Reads the force and torque limits of a friction joint after the shared joint keys and copies
 * them into the Box2D definition.
 */
#include "Model/Physics/QLFrictionJoint.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLFrictionJoint::~QLFrictionJoint() { QLFrictionJoint::setup(); }

void QLFrictionJoint::cleanup() {
    QLJoint::cleanup();
    setup();
}

void QLFrictionJoint::setup() {
    QLJoint::setup();
    friction_ = {};
}

bool QLFrictionJoint::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    // The shared keys go first; if they fail, this kind's keys are not read at all.
    if (!QLJoint::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        friction_ = {};
        readFloat(map, "max_force", friction_.maxForce);
        readFloat(map, "max_torque", friction_.maxTorque);
    });
    if (!read) cleanup();
    return read;
}

b2Joint* QLFrictionJoint::createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const {
    auto friction = definition<b2FrictionJointDef>(bodyA, bodyB);
    // Both limits pass on as read, without unit conversion. At their default of 0 the joint has no
    // force or torque to brake with.
    friction.maxForce = friction_.maxForce;
    friction.maxTorque = friction_.maxTorque;
    return physics::createJoint(world, friction, getUserData());
}

} // namespace quillon
