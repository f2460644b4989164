/*
 * Reads a hinge's angles, limits and motor from a book's map and builds the Box2D joint from them.
 * The two switches decide at build time which values are copied, so values parsed for a switch
 * that is off stay in the struct without reaching Box2D.
 */
#include "Model/Physics/QLRevoluteJoint.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLRevoluteJoint::~QLRevoluteJoint() { QLRevoluteJoint::setup(); }

void QLRevoluteJoint::cleanup() {
    QLJoint::cleanup();
    setup();
}

void QLRevoluteJoint::setup() {
    QLJoint::setup();
    revolute_ = {};
}

bool QLRevoluteJoint::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLJoint::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        revolute_ = {};
        readBool(map, "enable_limit", revolute_.enableLimit);
        readBool(map, "enable_motor", revolute_.enableMotor);
        physicsunits::readAngle(map, "lower_angle", revolute_.lowerAngle);
        readFloat(map, "max_motor_torque", revolute_.maxMotorTorque);
        // Degrees per second in the book: 90 becomes a speed of about 1.57 in size.
        physicsunits::readAngle(map, "motor_speed", revolute_.motorSpeed);
        physicsunits::readAngle(map, "upper_angle", revolute_.upperAngle);
        physicsunits::readAngle(map, "reference_angle", revolute_.referenceAngle);
    });
    // An interrupted reading may have filled only some fields; cleaning up brings back the
    // defaults and cleans up the base class as well.
    if (!read) cleanup();
    return read;
}

b2Joint* QLRevoluteJoint::createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const {
    auto revolute = definition<b2RevoluteJointDef>(bodyA, bodyB);
    // Box2D measures the limits from this angle: with limits of -0.5 and 0.5 and a reference of 1,
    // body B may stand 0.5 to 1.5 radians from A.
    revolute.referenceAngle = revolute_.referenceAngle;
    revolute.enableLimit = revolute_.enableLimit;
    if (revolute_.enableLimit) {
        revolute.lowerAngle = revolute_.lowerAngle;
        revolute.upperAngle = revolute_.upperAngle;
    }
    revolute.enableMotor = revolute_.enableMotor;
    if (revolute_.enableMotor) {
        revolute.maxMotorTorque = revolute_.maxMotorTorque;
        revolute.motorSpeed = revolute_.motorSpeed;
    }
    return physics::createJoint(world, revolute, getUserData());
}

} // namespace quillon
