/*
 * Hands unusable values one at a time to the physics functions and expects each to be refused with
 * one log line and nothing made. The fixture prepares a ground, two balls and three joints; small
 * helpers let a lambda spoil one field of an otherwise default definition and report whether
 * anything came of it. A table pairs each case with words its log line must hold. The cases share
 * one world and run in order, so each must leave it as it was, which the body and joint counts
 * confirm after a further simulated second. A second test passes usable values, some just inside
 * the limits, and expects silence.
 */
#include "WorldStage.h"

#include "Physics/PhysicsChecks.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace physics = quillon::physics;

// Compares false with everything, so a test like "below 0" lets it through; it has to be refused
// by a test of its own.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Values that Box2D stops the program on, or that would poison the world, as a book may give them.
class Checks : public physicstest::WorldStage {
protected:
    void SetUp() override {
        WorldStage::SetUp();
        ground = body(b2_staticBody, {0.0f, 0.0f});
        left = ball({-1.0f, 0.0f});
        right = ball({1.0f, 0.0f});
        b2RevoluteJointDef hinge;
        hinge.bodyA = ground;
        hinge.bodyB = left;
        revolute = physics::createJoint(world(), hinge, 1);
        // The same hinge with its ends swapped: body B is now the static ground, which the gear
        // case further down needs.
        hinge.bodyA = left;
        hinge.bodyB = ground;
        onGround = physics::createJoint(world(), hinge, 2);
        b2DistanceJointDef rod;
        rod.bodyA = ground;
        rod.bodyB = right;
        distance = physics::createDistanceJoint(world(), rod, {}, 3);
        // Whatever the setup logged must not count for a test.
        logLines.clear();
    }
    // True when a body was made. Any body made here stays in the world and would upset the final
    // count of three.
    bool body(const std::function<void(b2BodyDef&)>& change) {
        b2BodyDef definition;
        change(definition);
        return physics::createBody(world(), definition) != nullptr;
    }
    // Tries the fixture on the left ball. The circle may live on the stack because Box2D clones
    // the shape when it makes a fixture; the change may also swap in another shape or none.
    bool fixture(const std::function<void(b2FixtureDef&)>& change) {
        b2CircleShape shape;
        shape.m_radius = 0.5f;
        b2FixtureDef definition;
        definition.shape = &shape;
        change(definition);
        return physics::createFixture(*left, definition, 0) != nullptr;
    }
    // Taken by value in its concrete type, so that the bodies can be filled in while the fields of
    // that joint type are kept. A case names only the bodies it cares about; the others become
    // ground and right.
    template <class Definition> bool joint(Definition definition) {
        if (!definition.bodyA) definition.bodyA = ground;
        if (!definition.bodyB) definition.bodyB = right;
        return physics::createJoint(world(), definition, 9) != nullptr;
    }
    // Counterclockwise from the origin, with neighbours exactly one side apart, so the side alone
    // decides whether the points are too close.
    std::vector<b2Vec2> square(float side) { return {{0, 0}, {side, 0}, {side, side}, {0, side}}; }

    using WorldStage::body;
    // The overload above would otherwise hide the inherited one that takes a type and a position.
    // The pointers below belong to the world and are set anew for each test.
    b2Body* ground = nullptr;
    b2Body* left = nullptr;
    b2Body* right = nullptr;
    b2Joint* revolute = nullptr;
    b2Joint* onGround = nullptr;
    b2Joint* distance = nullptr;
};

struct Hostile {
    // Shown when an expectation fails, to tell which row it was.
    std::string name;
    // Whatever the case makes from the value; true when it was made after all.
    std::function<bool()> make;
    // A fragment of the expected line, with numbers as the log prints them, such as 1e+09 for
    // 1e9f.
    std::string logged;
};

TEST_F(Checks, HostileValuesAreRefusedWithOneLineAndTheWorldGoesOn) {
    // The lambdas run only in the loop below, after the log has been cleared for their row.
    const std::vector<Hostile> cases{
        {"NaN position", [this] { return body([](b2BodyDef& d) { d.position.x = nan; }); },
         "position is not a finite number"},
        {"endless angle", [this] { return body([](b2BodyDef& d) { d.angle = infinity; }); },
         "angle is not a finite number"},
        {"position beyond the world", [this] { return body([](b2BodyDef& d) { d.position.y = 1e9f; }); },
         "position 1e+09 is beyond"},
        {"negative damping", [this] { return body([](b2BodyDef& d) { d.linearDamping = -1.0f; }); },
         "linear_damping -1 is below 0"},
        {"negative density", [this] { return fixture([](b2FixtureDef& d) { d.density = -2.0f; }); },
         "density -2 is below 0"},
        {"negative friction", [this] { return fixture([](b2FixtureDef& d) { d.friction = -0.5f; }); },
         "friction -0.5 is below 0"},
        {"NaN restitution", [this] { return fixture([](b2FixtureDef& d) { d.restitution = nan; }); },
         "restitution is not a finite number"},
        {"no shape", [this] { return fixture([](b2FixtureDef& d) { d.shape = nullptr; }); },
         "a fixture without a shape"},
        {"a tiny part far from the body's origin",
         [this] {
             // The circle's own share of its inertia, half the radius squared or 0.0000005, is
             // lost in a float beside the squared distance of 10000, so the inertia about its
             // centre cannot be recovered.
             b2CircleShape speck;
             speck.m_radius = 0.001f;
             speck.m_p = {100.0f, 0.0f};
             return fixture([&](b2FixtureDef& d) {
                 d.shape = &speck;
                 d.density = 1.0f;
             });
         },
         "too small for its distance from the body's origin"},
        {"a density that weighs nothing",
         [this] { return fixture([](b2FixtureDef& d) { d.density = 1e-30f; }); },
         "weighs beyond the physics limits"},
        {"zero radius", [] { return physics::checkSize("radius", 0.0f); }, "radius 0 is not above 0"},
        {"negative size", [] { return physics::checkSize("size", -1.0f); }, "size -1 is not above 0"},
        {"huge radius", [] { return physics::checkSize("radius", 1e20f); }, "radius 1e+20 is beyond"},
        {"two polygon points",
         [] {
             return physics::checkPolygon({{0, 0}, {1, 0}});
         },
         "a polygon needs 3 to 8 points, not 2"},
        {"nine polygon points",
         [] {
             std::vector<b2Vec2> points;
             // Steps of 0.7 rad end at 5.6, short of a full turn, so the nine points are distinct
             // and well apart: only their number is wrong.
             for (int i = 0; i < 9; ++i)
                 points.emplace_back(std::cos(0.7f * static_cast<float>(i)),
                                     std::sin(0.7f * static_cast<float>(i)));
             return physics::checkPolygon(points);
         },
         "not 9"},
        {"polygon points too close",
         [] {
             return physics::checkPolygon({{0, 0}, {1, 0}, {1.002f, 0}, {0, 1}});
         },
         "two points of a polygon are closer than 0.0025 m"},
        {"collinear polygon",
         [] {
             return physics::checkPolygon({{0, 0}, {1, 0}, {2, 0}});
         },
         "enclose no area"},
        {"sliver polygon",
         [] {
             // The points are at least 0.5 m apart, so the distance rule passes; the area of
             // 0.000005 square metres is what fails.
             return physics::checkPolygon({{0, 0}, {1, 0}, {0.5f, 0.00001f}});
         },
         "enclose no area"},
        {"NaN polygon point",
         [] {
             return physics::checkPolygon({{0, 0}, {1, 0}, {nan, 1}});
         },
         "a polygon point is not a finite number"},
        {"tiny box", [this] { return physics::checkPolygon(square(0.001f)); }, "closer than 0.0025 m"},
        {"one chain point",
         [] {
             return physics::checkChain({{0, 0}}, false);
         },
         "a chain needs at least 2 points, not 1"},
        {"two loop points",
         [] {
             return physics::checkChain({{0, 0}, {1, 0}}, true);
         },
         "a loop needs at least 3 points, not 2"},
        {"loop closing on its first point",
         [] {
             // Neighbours in the list are 1 m or more apart; only the closing side, from the last
             // point back to the first, is 0.001 m long.
             return physics::checkChain({{0, 0}, {1, 0}, {1, 1}, {0, 0.001f}}, true);
         },
         "not farther apart than 0.005 m"},
        {"chain points too close",
         [] {
             return physics::checkChain({{0, 0}, {0.004f, 0}, {1, 0}}, false);
         },
         "not farther apart than 0.005 m"},
        {"edge of no length",
         [] {
             return physics::checkEdge({1, 1}, {1, 1});
         },
         "the ends of an edge are not farther apart"},
        {"fixture out of range", [this] { return physics::fixtureAt(*left, 3) != nullptr; },
         "fixture 3 asked for, there are 1"},
        {"prismatic limits crossed",
         [this] {
             b2PrismaticJointDef d;
             d.enableLimit = true;
             d.lowerTranslation = 2.0f;
             d.upperTranslation = 1.0f;
             return joint(d);
         },
         "lower_translation 2 is above upper_translation 1"},
        {"prismatic without axis",
         [this] {
             b2PrismaticJointDef d;
             d.localAxisA = {0.0f, 0.0f};
             return joint(d);
         },
         "local_axis_a has no direction"},
        {"gear on a joint of a static body",
         [this] {
             b2GearJointDef d;
             // Joint 1 is acceptable, since its body B is the left ball; joint 2 has the static
             // ground as body B.
             d.joint1 = revolute;
             d.joint2 = onGround;
             return joint(d);
         },
         "joint 2 does not move a dynamic body"},
        {"gear on a joint of an inactive body",
         [this] {
             b2Body* asleep = body(b2_dynamicBody, {4.0f, 0.0f});
             circle(*asleep, 0.5f, 1.0f);
             asleep->SetEnabled(false);
             b2RevoluteJointDef hinge;
             hinge.bodyA = ground;
             hinge.bodyB = asleep;
             b2GearJointDef d;
             d.joint1 = revolute;
             d.joint2 = physics::createJoint(world(), hinge, 4);
             const bool made = joint(d);
             // Box2D destroys the joints of a body along with it, so hinge 4 goes too and the
             // world is back to three bodies and three joints. The result is taken before that.
             physics::destroyBody(world(), *asleep);
             return made;
         },
         "joint 2 joins a body that is not active"},
        {"gear on a distance joint",
         [this] {
             b2GearJointDef d;
             d.joint1 = distance;
             d.joint2 = revolute;
             return joint(d);
         },
         "joint 1 is neither a revolute nor a prismatic joint"},
        {"pulley of ratio 0",
         [this] {
             b2PulleyJointDef d;
             d.bodyA = left;
             d.ratio = 0.0f;
             return joint(d);
         },
         "ratio is 0"},
        {"mouse of negative force",
         [this] {
             b2MouseJointDef d;
             d.bodyA = ground;
             d.bodyB = left;
             d.maxForce = -1.0f;
             return physics::createMouseJoint(world(), d) != nullptr;
         },
         "max_force -1 is below 0"},
        {"mouse of negative frequency",
         [this] {
             b2MouseJointDef d;
             d.bodyA = ground;
             d.bodyB = left;
             return physics::createMouseJoint(world(), d, {-5.0f, 0.7f}) != nullptr;
         },
         "frequency -5 is below 0"},
        {"mouse of negative damping",
         [this] {
             b2MouseJointDef d;
             d.bodyA = ground;
             d.bodyB = left;
             return physics::createMouseJoint(world(), d, {5.0f, -0.7f}) != nullptr;
         },
         "damping_ratio -0.7 is below 0"},
        {"motor correction above 1",
         [this] {
             b2MotorJointDef d;
             d.correctionFactor = 2.0f;
             return joint(d);
         },
         "correction_factor 2 is outside 0 to 1"},
        {"joint of a body with itself",
         [this] {
             b2WeldJointDef d;
             // Both ends are set here because the helper would fill an empty one with another
             // body.
             d.bodyA = left;
             d.bodyB = left;
             return joint(d);
         },
         "a joint of a body with itself"},
        {"NaN rope",
         [this] {
             b2DistanceJointDef d;
             d.bodyA = ground;
             d.bodyB = left;
             return physics::createRopeJoint(world(), d, nan, 1) != nullptr;
         },
         "max_length is not a finite number"},
    };
    for (const Hostile& hostile : cases) {
        // Lines of the previous row must not count for this one.
        logLines.clear();
        EXPECT_FALSE(hostile.make()) << hostile.name;
        // Ends the test on a mismatch, because front() below needs a line to exist; a wrongly
        // accepted value alone lets the other rows run.
        ASSERT_EQ(logLines.size(), 1u) << hostile.name;
        EXPECT_EQ(linesWith(hostile.logged), 1) << hostile.name << ": " << logLines.front();
    }
    // The world steps on with what it holds.
    logLines.clear();
    run(1.0f);
    // Ground, left and right, with the three joints of the setup: a refused definition that still
    // left something behind would show here.
    EXPECT_EQ(world().GetBodyCount(), 3);
    EXPECT_EQ(world().GetJointCount(), 3);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(Checks, UsableValuesPass) {
    EXPECT_TRUE(physics::checkPolygon(square(0.01f)));
    // Three of the points lie on one line, which is allowed as long as the fourth gives the shape
    // an area, here 1 square metre.
    EXPECT_TRUE(physics::checkPolygon({{0, 0}, {1, 0}, {2, 0}, {1, 1}}));
    // Just over the 0.005 m that chain points must exceed; the refused chain has 0.004 m.
    EXPECT_TRUE(physics::checkChain({{0, 0}, {0.006f, 0}}, false));
    EXPECT_TRUE(physics::checkChain({{0, 0}, {1, 0}, {0, 1}}, true));
    EXPECT_TRUE(physics::checkEdge({0, 0}, {0, 0.01f}));
    // Equal limits are in order; only a lower one above the upper is refused.
    EXPECT_TRUE(physics::checkOrder("lower", 1.0f, "upper", 1.0f));
    EXPECT_TRUE(logLines.empty());
}

} // namespace
