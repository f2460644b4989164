/*
 * Reads the numbers of two existing joints and a ratio, and couples those joints when the gear
 * joint is made. The joints are looked up in the world at that moment, not while parsing, so they
 * must be there by then. If either is missing, the failure is logged and nothing is made.
 */
#include "Model/Physics/QLGearJoint.h"

#include "Engine/Core/Log.h"
#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLGearJoint::~QLGearJoint() { QLGearJoint::setup(); }

void QLGearJoint::cleanup() {
    QLJoint::cleanup();
    setup();
}

void QLGearJoint::setup() {
    QLJoint::setup();
    gear_ = {};
}

bool QLGearJoint::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLJoint::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        gear_ = {};
        readInt(map, "joint_1_user_data", gear_.joint1UserData);
        readInt(map, "joint_2_user_data", gear_.joint2UserData);
        readFloat(map, "ratio", gear_.ratio);
    });
    if (!read) cleanup();
    return read;
}

b2Joint* QLGearJoint::createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const {
    // Box2D's list runs from the newest joint to the oldest, and a later match replaces an earlier one:
    // among joints of the same number the oldest is coupled.
    b2Joint* first = nullptr;
    b2Joint* second = nullptr;
    for (b2Joint* joint = world.GetJointList(); joint; joint = joint->GetNext()) {
        const int number = physics::jointNumber(*joint);
        // Number 0 means unnumbered. Skipping it keeps a gear whose keys were left at 0 from
        // coupling some arbitrary unnumbered joint.
        if (number == 0) continue;
        // The first number is tested before the second, so a joint fills one side only. If both
        // numbers are 7, each match goes to first, second stays null and the gear is left out.
        if (number == gear_.joint1UserData) {
            first = joint;
        } else if (number == gear_.joint2UserData) {
            second = joint;
        }
    }
    if (!first || !second) {
        // Only one number is logged: the first one's when both joints are missing.
        engine::log("physics: a gear joint finds no joint numbered %d; left out",
                    first ? gear_.joint2UserData : gear_.joint1UserData);
        return nullptr;
    }
    auto gear = definition<b2GearJointDef>(bodyA, bodyB);
    // Box2D's gear joint keeps pointers to both joints, so it must be destroyed before either of
    // them.
    gear.joint1 = first;
    gear.joint2 = second;
    gear.ratio = gear_.ratio;
    return physics::createJoint(world, gear, getUserData());
}

} // namespace quillon
