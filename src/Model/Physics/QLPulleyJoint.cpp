/*
 * Reads a pulley's ground anchors, lengths and ratio from a book's map and copies all of them into
 * the Box2D joint. The lengths are taken as given: neither parsing nor building here measures them
 * from the anchors.
 */
#include "Model/Physics/QLPulleyJoint.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLPulleyJoint::~QLPulleyJoint() { QLPulleyJoint::setup(); }

void QLPulleyJoint::cleanup() {
    QLJoint::cleanup();
    setup();
}

void QLPulleyJoint::setup() {
    QLJoint::setup();
    pulley_ = {};
}

bool QLPulleyJoint::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLJoint::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        pulley_ = {};
        physicsunits::readStageVector(book(), map, "ground_anchor_a", pulley_.groundAnchorA);
        physicsunits::readStageVector(book(), map, "ground_anchor_b", pulley_.groundAnchorB);
        physicsunits::readStageLength(book(), map, "length_a", pulley_.lengthA);
        physicsunits::readStageLength(book(), map, "length_b", pulley_.lengthB);
        readFloat(map, "ratio", pulley_.ratio);
    });
    if (!read) cleanup();
    return read;
}

b2Joint* QLPulleyJoint::createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const {
    auto pulley = definition<b2PulleyJointDef>(bodyA, bodyB);
    pulley.groundAnchorA = pulley_.groundAnchorA;
    pulley.groundAnchorB = pulley_.groundAnchorB;
    pulley.lengthA = pulley_.lengthA;
    pulley.lengthB = pulley_.lengthB;
    // With lengths 2 and 3 and ratio 2 the sum held is 2 + 2 * 3 = 8: once A's side reaches 4, B's
    // is down to 2.
    pulley.ratio = pulley_.ratio;
    return physics::createJoint(world, pulley, getUserData());
}

} // namespace quillon
