/*
 * Holds the keys common to the joint kinds and converts the anchors through the book; derived
 * kinds call its parse before reading their own.
 */
#include "Model/Physics/QLJoint.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLJoint::~QLJoint() { QLJoint::setup(); }

void QLJoint::cleanup() {
    QLArchive::cleanup();
    // This call is virtual: on a live derived joint it also resets that kind's fields, not just
    // the shared ones.
    setup();
}

void QLJoint::setup() {
    QLArchive::setup();
    joint_ = {};
}

bool QLJoint::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        joint_ = {};
        joint_.jointMap = map;
        readInt(map, "body_a_tag", joint_.bodyATag);
        readInt(map, "body_b_tag", joint_.bodyBTag);
        readBool(map, "collide_connected", joint_.collideConnected);
        readString(map, "type", joint_.type);
        readInt(map, "user_data", joint_.userData);
        // Without the key the anchor stays (0, 0), the body's own origin.
        if (const auto anchor = physicsunits::pointAt(map, "anchor_a"))
            joint_.anchorA = physicsunits::stageVector(book(), *anchor);
        if (const auto anchor = physicsunits::pointAt(map, "anchor_b"))
            joint_.anchorB = physicsunits::stageVector(book(), *anchor);
    });
    // A half-read description is not kept; the virtual cleanup() puts the derived kind's fields
    // back as well.
    if (!read) cleanup();
    return read;
}

} // namespace quillon
