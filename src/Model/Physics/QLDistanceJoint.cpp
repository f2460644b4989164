/*
 * Reads the spring settings and length of a distance joint on top of the shared joint keys, and
 * hands them to the physics layer when the joint is made.
 */
#include "Model/Physics/QLDistanceJoint.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLDistanceJoint::~QLDistanceJoint() { QLDistanceJoint::setup(); }

void QLDistanceJoint::cleanup() {
    QLJoint::cleanup();
    setup();
}

void QLDistanceJoint::setup() {
    QLJoint::setup();
    distance_ = {};
}

bool QLDistanceJoint::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLJoint::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        // Start from defaults, so that a key absent from a second map does not keep the value of
        // the first.
        distance_ = {};
        readFloat(map, "damping_ratio", distance_.dampingRatio);
        readFloat(map, "frequency", distance_.frequency);
        physicsunits::readStageLength(book(), map, "length", distance_.length);
    });
    if (!read) cleanup();
    return read;
}

b2Joint* QLDistanceJoint::createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const {
    auto distance = definition<b2DistanceJointDef>(bodyA, bodyB);
    distance.length = distance_.length;
    // The spring settings travel beside the definition, not in it. Frequency comes before damping
    // here, the reverse of their order in DistanceFields.
    return physics::createDistanceJoint(world, distance, {distance_.frequency, distance_.dampingRatio},
                                        getUserData());
}

} // namespace quillon
