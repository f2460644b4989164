/*
 * Reads a sliding joint's axis, limits and motor from a book's map and builds the Box2D joint from
 * them. Parsing keeps limit and motor values even when their switch is off; the build copies them
 * only when it is on, so a setter can turn them on before a build without a new reading.
 */
#include "Model/Physics/QLPrismaticJoint.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLPrismaticJoint::~QLPrismaticJoint() { QLPrismaticJoint::setup(); }

void QLPrismaticJoint::cleanup() {
    QLJoint::cleanup();
    setup();
}

void QLPrismaticJoint::setup() {
    QLJoint::setup();
    prismatic_ = {};
}

bool QLPrismaticJoint::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLJoint::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        // Starts from the defaults, so a switch left out of this map is off even if an earlier map
        // turned it on.
        prismatic_ = {};
        readBool(map, "enable_limit", prismatic_.enableLimit);
        readBool(map, "enable_motor", prismatic_.enableMotor);
        physicsunits::readStageLength(book(), map, "lower_translation", prismatic_.lowerTranslation);
        readFloat(map, "max_motor_force", prismatic_.maxMotorForce);
        // Goes through the same degree conversion as an angle: 180 in the book gives a speed of
        // about 3.14 in size.
        physicsunits::readAngle(map, "motor_speed", prismatic_.motorSpeed);
        physicsunits::readStageLength(book(), map, "upper_translation", prismatic_.upperTranslation);
        physicsunits::readAngle(map, "reference_angle", prismatic_.referenceAngle);
        // Box2D normalizes the axis as it makes the joint, so its length does not change the
        // distance slid.
        physicsunits::readStageVector(book(), map, "local_axis_a", prismatic_.localAxisA);
    });
    if (!read) cleanup();
    return read;
}

b2Joint* QLPrismaticJoint::createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const {
    auto prismatic = definition<b2PrismaticJointDef>(bodyA, bodyB);
    prismatic.localAxisA = prismatic_.localAxisA;
    prismatic.referenceAngle = prismatic_.referenceAngle;
    prismatic.enableLimit = prismatic_.enableLimit;
    if (prismatic_.enableLimit) {
        prismatic.lowerTranslation = prismatic_.lowerTranslation;
        prismatic.upperTranslation = prismatic_.upperTranslation;
    }
    prismatic.enableMotor = prismatic_.enableMotor;
    if (prismatic_.enableMotor) {
        prismatic.maxMotorForce = prismatic_.maxMotorForce;
        prismatic.motorSpeed = prismatic_.motorSpeed;
    }
    return physics::createJoint(world, prismatic, getUserData());
}

} // namespace quillon
