/*
 * Destroys a distance joint, makes another from the same definition at the same address, and
 * expects the old serial to match neither.
 */
#include "WorldStage.h"

namespace {

using JointSerials = physicstest::WorldStage;
namespace physics = quillon::physics;

// Box2D gives a destroyed joint's memory to the next joint made: only the serial tells them apart.
TEST_F(JointSerials, AJointMadeWhereAnotherWasIsNotTakenForIt) {
    b2Body* anchor = body(b2_staticBody, {0.0f, 0.0f});
    b2Body* hung = ball({0.0f, -2.0f});
    b2DistanceJointDef rod;
    rod.Initialize(anchor, hung, anchor->GetPosition(), hung->GetPosition());
    b2Joint* first = physics::createDistanceJoint(world(), rod, {}, 4);
    // Read while the joint lives, since the pointer must not be followed after the destruction.
    const std::uint64_t firstSerial = physics::jointSerial(*first);
    ASSERT_TRUE(physics::hasJoint(world(), first, firstSerial));

    physics::destroyJoint(world(), *first);
    EXPECT_FALSE(physics::hasJoint(world(), first, firstSerial));
    b2Joint* second = physics::createDistanceJoint(world(), rod, {}, 4);
    // With a different address the next check could pass on the pointer alone, so the test stops
    // here unless the memory was reused.
    ASSERT_EQ(second, first) << "Box2D's allocator no longer hands the memory on; the test shows nothing";
    EXPECT_FALSE(physics::hasJoint(world(), second, firstSerial));
    EXPECT_TRUE(physics::hasJoint(world(), second, physics::jointSerial(*second)));
    EXPECT_EQ(physics::jointNumber(*second), 4) << "the number stays the book's";
}

} // namespace
