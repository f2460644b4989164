/*
 * Turns a book's map into the values of a motor joint, holds them in one struct and copies them
 * into a Box2D motor joint on request. Parsing runs the base class first and goes on only if that
 * succeeds; building copies the fields over the common definition and leaves the object itself
 * unchanged.
 */
#include "Model/Physics/QLMotorJoint.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLMotorJoint::~QLMotorJoint() { QLMotorJoint::setup(); }

void QLMotorJoint::cleanup() {
    QLJoint::cleanup();
    setup();
}

void QLMotorJoint::setup() {
    QLJoint::setup();
    motor_ = {};
}

bool QLMotorJoint::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLJoint::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        motor_ = {};
        readFloat(map, "max_force", motor_.maxForce);
        readFloat(map, "max_torque", motor_.maxTorque);
        physicsunits::readAngle(map, "angle_offset", motor_.angleOffset);
        readFloat(map, "correction_factor", motor_.correctionFactor);
        physicsunits::readStageVector(book(), map, "linear_offset", motor_.linearOffset);
    });
    if (!read) cleanup();
    return read;
}

b2Joint* QLMotorJoint::createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const {
    auto motor = definition<b2MotorJointDef>(bodyA, bodyB);
    motor.maxForce = motor_.maxForce;
    motor.maxTorque = motor_.maxTorque;
    motor.angularOffset = motor_.angleOffset;
    motor.correctionFactor = motor_.correctionFactor;
    // Box2D takes this offset in body A's frame: (1, 0) with A turned a quarter counter-clockwise
    // aims 1 metre above A.
    motor.linearOffset = motor_.linearOffset;
    return physics::createJoint(world, motor, getUserData());
}

} // namespace quillon
