/*
 * Reads a weld's reference angle and spring from a book's map and builds the Box2D joint from
 * them, with each new reading starting from the defaults.
 */
#include "Model/Physics/QLWeldJoint.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLWeldJoint::~QLWeldJoint() { QLWeldJoint::setup(); }

void QLWeldJoint::cleanup() {
    QLJoint::cleanup();
    setup();
}

void QLWeldJoint::setup() {
    QLJoint::setup();
    weld_ = {};
}

bool QLWeldJoint::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLJoint::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        weld_ = {};
        readFloat(map, "damping_ratio", weld_.dampingRatio);
        readFloat(map, "frequency", weld_.frequency);
        physicsunits::readAngle(map, "reference_angle", weld_.referenceAngle);
    });
    if (!read) cleanup();
    return read;
}

b2Joint* QLWeldJoint::createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const {
    auto weld = definition<b2WeldJointDef>(bodyA, bodyB);
    weld.referenceAngle = weld_.referenceAngle;
    // Box2D's definition holds stiffness and damping, not hertz and a ratio, so the pair is passed
    // beside it; a book that gives neither key passes {0, 0}, the rigid weld.
    return physics::createWeldJoint(world, weld, {weld_.frequency, weld_.dampingRatio}, getUserData());
}

} // namespace quillon
