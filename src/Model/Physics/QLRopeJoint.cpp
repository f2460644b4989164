/*
 * Reads one length from a book's map and builds a rope from it on Box2D's distance joint
 * definition, since only the distance between the anchors is limited; that limit is passed beside
 * the definition rather than set in it.
 */
#include "Model/Physics/QLRopeJoint.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLRopeJoint::~QLRopeJoint() { QLRopeJoint::setup(); }

void QLRopeJoint::cleanup() {
    QLJoint::cleanup();
    setup();
}

void QLRopeJoint::setup() {
    QLJoint::setup();
    rope_ = {};
}

bool QLRopeJoint::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLJoint::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        rope_ = {};
        // A map without the key leaves the length at 0, whatever an earlier map gave.
        physicsunits::readStageLength(book(), map, "max_length", rope_.maxLength);
    });
    if (!read) cleanup();
    return read;
}

b2Joint* QLRopeJoint::createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const {
    return physics::createRopeJoint(world, definition<b2DistanceJointDef>(bodyA, bodyB), rope_.maxLength,
                                    getUserData());
}

} // namespace quillon
