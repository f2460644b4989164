/*
 * Holds the wheel settings in one struct that is filled from a map and copied into a Box2D wheel
 * joint definition on demand. The base class reads its keys first, and a failure at either stage
 * is reported to the caller.
 */
#include "Model/Physics/QLWheelJoint.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLWheelJoint::~QLWheelJoint() { QLWheelJoint::setup(); }

void QLWheelJoint::cleanup() {
    QLJoint::cleanup();
    setup();
}

void QLWheelJoint::setup() {
    QLJoint::setup();
    wheel_ = {};
}

bool QLWheelJoint::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLJoint::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        // Starts from the defaults, so a second read does not inherit values from the first.
        wheel_ = {};
        readFloat(map, "damping_ratio", wheel_.dampingRatio);
        readFloat(map, "frequency", wheel_.frequency);
        readBool(map, "enable_motor", wheel_.enableMotor);
        readFloat(map, "max_motor_torque", wheel_.maxMotorTorque);
        physicsunits::readAngle(map, "motor_speed", wheel_.motorSpeed);
        physicsunits::readStageVector(book(), map, "local_axis_a", wheel_.localAxisA);
    });
    // A read that broke off midway may have filled some fields, so base and wheel fields are all
    // put back.
    if (!read) cleanup();
    return read;
}

b2Joint* QLWheelJoint::createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const {
    auto wheel = definition<b2WheelJointDef>(bodyA, bodyB);
    wheel.localAxisA = wheel_.localAxisA;
    wheel.enableMotor = wheel_.enableMotor;
    if (wheel_.enableMotor) {
        wheel.maxMotorTorque = wheel_.maxMotorTorque;
        wheel.motorSpeed = wheel_.motorSpeed;
    }
    // Frequency comes first here, the reverse of its order in WheelFields.
    return physics::createWheelJoint(world, wheel, {wheel_.frequency, wheel_.dampingRatio}, getUserData());
}

} // namespace quillon
