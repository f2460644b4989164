#include "WorldStage.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

namespace physics = quillon::physics;
using physicstest::meanPeriod;

class Springs : public physicstest::WorldStage {
protected:
    // The ground as books have it: a static body without fixtures at the origin.
    b2Body* anchor() { return body(b2_staticBody, {0.0f, 0.0f}); }
    // A 2 by 1 box of 2 kg whose centre of mass lies 1 m right of the body's origin.
    b2Body* offCentreBox() {
        b2Body* made = body(b2_dynamicBody, {0.0f, 0.0f}, true);
        b2PolygonShape shape;
        shape.SetAsBox(1.0f, 0.5f, {1.0f, 0.0f}, 0.0f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        physics::createFixture(*made, fixture, 0);
        return made;
    }
    static float sag(float frequency) {
        const float omega = 2.0f * std::numbers::pi_v<float> * frequency;
        return 10.0f / (omega * omega);
    }
};

TEST_F(Springs, AtFrequencyZeroADistanceJointIsARod) {
    b2Body* ground = anchor();
    b2Body* bob = ball({2.0f, 5.0f}, 0.25f);
    b2DistanceJointDef rod;
    rod.bodyA = ground;
    rod.bodyB = bob;
    rod.localAnchorA = {0.0f, 5.0f};
    rod.length = 2.0f;
    ASSERT_NE(physics::createDistanceJoint(world(), rod, {}, 1), nullptr);
    bob->SetLinearVelocity({-3.0f, 0.0f}); // toward the anchor: the rod pushes back

    float lowest = 5.0f, worst = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        run(1.0f / 60.0f);
        lowest = std::min(lowest, bob->GetPosition().y);
        worst = std::max(worst, std::fabs(b2Distance(bob->GetPosition(), {0.0f, 5.0f}) - 2.0f));
    }
    EXPECT_LT(lowest, 3.5f); // it swings
    EXPECT_LT(worst, 0.01f);
}

// The anchor is off the box's centre of mass, so the spring turns the box as it pulls it: the mass that
// rings is less than the box's. And Box2D gives the inertia about the body's origin, not the centre.
TEST_F(Springs, RingAtTheirFrequencyWhereverTheyHoldTheBody) {
    world().SetGravity({0.0f, 0.0f});
    for (const float frequency : {1.0f, 2.5f}) {
        SCOPED_TRACE(frequency);
        b2Body* ground = anchor();
        b2Body* box = offCentreBox();
        b2DistanceJointDef distance;
        distance.bodyA = ground;
        distance.bodyB = box;
        distance.localAnchorA = {2.0f, 3.0f};
        distance.localAnchorB = {2.0f, 0.0f};
        distance.length = 2.95f;
        auto* joint = static_cast<b2DistanceJoint*>(
            physics::createDistanceJoint(world(), distance, {frequency, 0.0f}, 1));
        ASSERT_NE(joint, nullptr);

        const auto crossings = upwardCrossings([joint] { return joint->GetCurrentLength(); }, 2.95f, 4.0f);
        EXPECT_NEAR(meanPeriod(crossings), 1.0f / frequency, 0.04f / frequency);
        physics::destroyBody(world(), *box);
        physics::destroyBody(world(), *ground);
    }
}

TEST_F(Springs, AWeldRingsAboutTheCentreOfMass) {
    world().SetGravity({0.0f, 0.0f});
    b2Body* ground = anchor();
    b2Body* box = offCentreBox();
    b2WeldJointDef weld;
    weld.bodyA = ground;
    weld.bodyB = box;
    weld.localAnchorA = {1.0f, 0.0f};
    weld.localAnchorB = {1.0f, 0.0f};
    ASSERT_NE(physics::createWeldJoint(world(), weld, {2.0f, 0.0f}, 1), nullptr);
    box->SetAngularVelocity(0.5f);

    const auto crossings = upwardCrossings([box] { return box->GetAngle(); }, 0.0f, 3.0f);
    EXPECT_NEAR(meanPeriod(crossings), 0.5f, 0.02f);
}

TEST_F(Springs, AWeldAtFrequencyZeroHoldsItsAngle) {
    b2Body* ground = anchor();
    b2Body* box = offCentreBox();
    b2WeldJointDef weld;
    weld.bodyA = ground;
    weld.bodyB = box;
    ASSERT_NE(physics::createWeldJoint(world(), weld, {}, 1), nullptr);
    run(2.0f);
    EXPECT_NEAR(box->GetAngle(), 0.0f, 0.01f);
}

// Hanging under gravity, a spring stretches by g / ω²: the default springs of the mouse and the wheel
// joints, and a distance spring of 1 Hz.
TEST_F(Springs, SagByGravityOverOmegaSquared) {
    struct Case {
        std::string kind;
        float frequency;
    };
    const std::vector<Case> cases{{"mouse", 5.0f}, {"wheel", 2.0f}, {"distance", 1.0f}};
    for (const Case& spring : cases) {
        SCOPED_TRACE(spring.kind);
        b2Body* ground = anchor();
        b2Body* bob = ball({0.0f, 0.0f});
        b2Joint* joint = nullptr;
        if (spring.kind == "mouse") {
            b2MouseJointDef mouse;
            mouse.bodyA = ground;
            mouse.bodyB = bob;
            mouse.maxForce = 1000.0f;
            joint = physics::createMouseJoint(world(), mouse);
        } else if (spring.kind == "wheel") {
            b2WheelJointDef wheel;
            wheel.bodyA = ground;
            wheel.bodyB = bob;
            wheel.localAxisA = {0.0f, 1.0f};
            joint = physics::createWheelJoint(world(), wheel, physics::wheelSpring, 1);
        } else {
            b2DistanceJointDef distance;
            distance.bodyA = ground;
            distance.bodyB = bob;
            distance.localAnchorA = {0.0f, 2.0f};
            distance.length = 2.0f;
            joint = physics::createDistanceJoint(world(), distance, {spring.frequency, 1.0f}, 1);
        }
        ASSERT_NE(joint, nullptr);

        run(3.0f);

        EXPECT_NEAR(bob->GetPosition().y, -sag(spring.frequency), 0.03f * sag(spring.frequency));
        physics::destroyBody(world(), *bob);
        physics::destroyBody(world(), *ground);
    }
}

// The bob starts half a metre over the rope's anchor: it falls through it freely, and the rope holds it
// 3 m below.
TEST_F(Springs, ARopeIsSlackUntilItsLength) {
    b2Body* ground = anchor();
    b2Body* bob = ball({0.0f, 0.5f}, 0.1f);
    b2DistanceJointDef rope;
    rope.bodyA = ground;
    rope.bodyB = bob;
    ASSERT_NE(physics::createRopeJoint(world(), rope, 3.0f, 1), nullptr);

    run(0.5f);
    EXPECT_NEAR(bob->GetPosition().y, 0.5f - 0.5f * 10.0f * 0.25f, 0.05f);

    run(2.5f);
    EXPECT_NEAR(b2Distance(bob->GetPosition(), {0.0f, 0.0f}), 3.0f, 0.02f);
}

TEST_F(Springs, JointsCarryTheirNumbersAndGearsGoWithTheirJoints) {
    b2Body* ground = anchor();
    b2Body* left = ball({-2.0f, 0.0f});
    b2Body* right = ball({2.0f, 0.0f});
    b2RevoluteJointDef hinge;
    hinge.bodyA = ground;
    hinge.bodyB = left;
    hinge.localAnchorA = {-2.0f, 0.0f};
    b2Joint* first = physics::createJoint(world(), hinge, 11);
    hinge.bodyB = right;
    hinge.localAnchorA = {2.0f, 0.0f};
    b2Joint* second = physics::createJoint(world(), hinge, 12);
    b2GearJointDef gear;
    gear.bodyA = left;
    gear.bodyB = right;
    gear.joint1 = first;
    gear.joint2 = second;
    gear.ratio = 2.0f;
    b2Joint* coupling = physics::createJoint(world(), gear, 13);
    ASSERT_NE(coupling, nullptr);
    EXPECT_EQ(physics::jointNumber(*first), 11);
    EXPECT_EQ(physics::jointNumber(*coupling), 13);

    // Turning the left wheel turns the right one twice as far back.
    left->SetAngularVelocity(1.0f);
    run(1.0f);
    EXPECT_NEAR(right->GetAngle(), -left->GetAngle() / 2.0f, 0.01f);

    // A body that stops taking part takes the gear that turns it along; its hinge stays.
    physics::setEnabled(*right, false);
    EXPECT_EQ(world().GetJointCount(), 2);
    EXPECT_EQ(linesWith("a gear joint goes"), 1);
    physics::setEnabled(*right, true);
    coupling = physics::createJoint(world(), gear, 13);
    ASSERT_NE(coupling, nullptr);

    physics::destroyJoint(world(), *first);
    EXPECT_EQ(world().GetJointCount(), 1);
    EXPECT_EQ(world().GetJointList(), second);
    physics::destroyBody(world(), *right);
    EXPECT_EQ(world().GetJointCount(), 0);
}

// A gear solves with the bodies of both joints it couples, and a static body's joints carry the step no
// further: a gear whose driven body became static was solved with a body outside the step, reading
// past the step's bodies.
TEST_F(Springs, AGearGoesWhenABodyThatItDrivesBecomesStatic) {
    struct Case {
        const char* name;
        int changed; // 0: the hub that carries the left wheel, 1: the left wheel, 2: the right wheel
        b2BodyType type;
        bool gearStays;
    };
    const Case cases[] = {
        {"driven wheel made static", 1, b2_staticBody, false},
        {"driven wheel made kinematic", 1, b2_kinematicBody, true},
        {"other driven wheel made static", 2, b2_staticBody, false},
        {"hub made static", 0, b2_staticBody, true},
        {"driven wheel kept dynamic", 1, b2_dynamicBody, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        logLines.clear();
        const int before = world().GetJointCount();
        b2Body* ground = anchor();
        b2Body* hub = ball({-2.0f, 3.0f});
        b2Body* left = ball({-2.0f, 0.0f});
        b2Body* right = ball({2.0f, 0.0f});
        b2RevoluteJointDef hinge;
        hinge.bodyA = hub;
        hinge.bodyB = left;
        b2Joint* first = physics::createJoint(world(), hinge, 1);
        hinge.bodyA = ground;
        hinge.bodyB = right;
        hinge.localAnchorA = {2.0f, 0.0f};
        b2Joint* second = physics::createJoint(world(), hinge, 2);
        b2GearJointDef gear;
        gear.bodyA = left;
        gear.bodyB = right;
        gear.joint1 = first;
        gear.joint2 = second;
        ASSERT_NE(physics::createJoint(world(), gear, 3), nullptr);
        b2Body* const bodies[] = {hub, left, right};

        physics::setType(*bodies[each.changed], each.type);
        EXPECT_EQ(world().GetJointCount() - before, each.gearStays ? 3 : 2);
        EXPECT_EQ(linesWith("a gear joint goes, as a body that it drives becomes static"),
                  each.gearStays ? 0 : 1);
        left->SetAngularVelocity(1.0f);
        run(0.5f);
        for (b2Body* each : {ground, hub, left, right})
            physics::destroyBody(world(), *each);
    }
}

} // namespace
