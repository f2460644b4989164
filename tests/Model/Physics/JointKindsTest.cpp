#include "PhysicsStage.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

using engine::ValueMap;
using physicstest::heights;
using physicstest::widths;

constexpr float pi = std::numbers::pi_v<float>;

// A joint map's point, in metres: x of the stage's width, y of its height.
ValueMap point(float x, float y) { return {{"x", widths(x)}, {"y", heights(y)}}; }

class JointKinds : public physicstest::PhysicsStage {
protected:
    // A joint map of the kind joining the ground (or body_a_tag) to the object tagged 2.
    static ValueMap map(const std::string& type, ValueMap keys = {}) {
        keys["type"] = type;
        if (!keys.count("body_b_tag")) keys["body_b_tag"] = 2;
        return keys;
    }
    b2Body& bodyOf(int tag) {
        for (const auto& made : objects) {
            if (made->getTag() == tag) return *made->getPhysicsBody();
        }
        throw std::out_of_range("no object tagged " + std::to_string(tag));
    }
    // How `value` rings about `level` over `seconds`: the mean time between its upward crossings of
    // the level, and its mean over the whole periods between the first crossing and the last.
    struct Ringing {
        float period = 0.0f;
        float mean = 0.0f;
    };
    Ringing ring(const std::function<float()>& value, float level, float seconds) {
        std::vector<int> crossings;
        std::vector<float> values{value()};
        for (int frame = 1; frame <= static_cast<int>(seconds * 60.0f); ++frame) {
            run(1.0f / 60.0f);
            values.push_back(value());
            if (values[frame - 1] < level && values[frame] >= level) crossings.push_back(frame);
        }
        Ringing ringing;
        if (crossings.size() < 2) return ringing;
        const int frames = crossings.back() - crossings.front();
        ringing.period = static_cast<float>(frames) / 60.0f / static_cast<float>(crossings.size() - 1);
        for (int frame = crossings.front(); frame < crossings.back(); ++frame)
            ringing.mean += values[static_cast<std::size_t>(frame)] / static_cast<float>(frames);
        return ringing;
    }
    void clear() {
        while (b2Joint* joint = world().GetJointList())
            quillon::physics::destroyJoint(world(), *joint);
        for (const auto& made : objects) {
            if (made->getPhysicsBody()) quillon::physics::destroyBody(world(), *made->getPhysicsBody());
        }
        objects.clear();
    }
};

TEST_F(JointKinds, BodiesAreTheObjectsWithTheTagsTheLastOneCounting) {
    auto first = ball(2, {0.0f, 0.0f});
    auto second = ball(3, {5.0f, 0.0f});
    auto later = ball(3, {10.0f, 0.0f});
    struct Case {
        std::string name;
        ValueMap map;
        b2Body* bodyA;
        b2Body* bodyB;
    };
    const std::vector<Case> cases{
        {"no body b", {{"type", "weld"}, {"body_a_tag", 2}}, nullptr, nullptr},
        {"body b 0", {{"type", "weld"}, {"body_a_tag", 2}, {"body_b_tag", 0}}, nullptr, nullptr},
        {"no body a", {{"type", "weld"}, {"body_b_tag", 2}}, ground, first->getPhysicsBody()},
        {"body a of no object",
         {{"type", "weld"}, {"body_a_tag", 9}, {"body_b_tag", 2}},
         ground,
         first->getPhysicsBody()},
        {"one tag for both", {{"type", "weld"}, {"body_a_tag", 2}, {"body_b_tag", 2}}, nullptr, nullptr},
        {"two objects of a tag",
         {{"type", "weld"}, {"body_a_tag", 2}, {"body_b_tag", 3}},
         first->getPhysicsBody(),
         later->getPhysicsBody()},
        {"unknown type", {{"type", "Weld"}, {"body_b_tag", 2}}, nullptr, nullptr},
    };
    for (const Case& entry : cases) {
        const std::size_t said = logLines.size();
        b2Joint* made = joint(entry.map);
        EXPECT_EQ(made ? made->GetBodyA() : nullptr, entry.bodyA) << entry.name;
        EXPECT_EQ(made ? made->GetBodyB() : nullptr, entry.bodyB) << entry.name;
        // A joint left out is said once.
        EXPECT_EQ(logLines.size() - said, made ? 0u : 1u) << entry.name;
    }
}

TEST_F(JointKinds, ARodKeepsItsLength) {
    auto bob = ball(2, {2.0f, 5.0f});
    ASSERT_TRUE(joint(map("distance", {{"anchor_a", point(0, 5)}, {"length", widths(2)}})));
    bob->getPhysicsBody()->SetLinearVelocity({-3.0f, 0.0f});
    float worst = 0.0f;
    for (int frame = 0; frame < 120; ++frame) {
        run(1.0f / 60.0f);
        worst =
            std::max(worst, std::fabs(b2Distance(bob->getPhysicsBody()->GetPosition(), {0.0f, 5.0f}) - 2.0f));
    }
    EXPECT_LT(worst, 0.01f);
}

// A ball let go where its spring is at rest rings about the point where the spring carries it, g / ω²
// lower, at the spring's frequency: the mouse and wheel joints at their own springs.
TEST_F(JointKinds, SpringsRingAtTheirFrequencyAndSagByGravityOverOmegaSquared) {
    struct Case {
        std::string name;
        ValueMap map;
        float frequency;
        // Of the period: a stiff spring steps coarsely at 60 steps a second, in 2.3 as now.
        float tolerance;
    };
    const std::vector<Case> cases{
        {"distance at 1 Hz",
         map("distance", {{"anchor_a", point(0, 2)}, {"length", widths(2)}, {"frequency", 1}}), 1.0f, 0.03f},
        {"distance at 2 Hz",
         map("distance", {{"anchor_a", point(0, 2)}, {"length", widths(2)}, {"frequency", 2}}), 2.0f, 0.03f},
        {"wheel", map("wheel", {{"local_axis_a", point(0, 1)}, {"damping_ratio", 0}}), 2.0f, 0.03f},
        {"mouse", map("mouse", {{"max_force", 1000}, {"damping_ratio", 0}}), 5.0f, 0.1f},
    };
    for (const Case& entry : cases) {
        auto bob = ball(2, {0.0f, 0.0f});
        ASSERT_TRUE(joint(entry.map)) << entry.name;
        const float omega = 2.0f * pi * entry.frequency;
        const float sag = 10.0f / (omega * omega);
        const Ringing ringing = ring([&] { return bob->getPhysicsBody()->GetPosition().y; }, -sag, 3.0f);
        EXPECT_NEAR(ringing.period, 1.0f / entry.frequency, entry.tolerance / entry.frequency) << entry.name;
        EXPECT_NEAR(ringing.mean, -sag, 0.05f * sag) << entry.name;
        clear();
    }
}

// The bob starts half a metre over the rope's anchor, falls through it freely and hangs 3 m below.
TEST_F(JointKinds, ARopeIsSlackUntilItsLimit) {
    auto bob = ball(2, {0.0f, 0.5f});
    ASSERT_TRUE(joint(map("rope", {{"max_length", widths(3)}})));
    run(0.5f);
    EXPECT_NEAR(bob->getPhysicsBody()->GetPosition().y, 0.5f - 0.5f * 10.0f * 0.25f, 0.05f);
    run(3.0f);
    EXPECT_NEAR(b2Distance(bob->getPhysicsBody()->GetPosition(), {0.0f, 0.0f}), 3.0f, 0.02f);
}

// Each case measures one thing with the limit or motor enabled and again without; a value that is not
// enabled must not act.
TEST_F(JointKinds, LimitsAndMotorsActOnlyWhenEnabled) {
    struct Case {
        std::string name;
        ValueMap map;
        // Places the bodies, and then gives the measure after two seconds.
        std::function<float()> measure;
        float enabled;
        float disabled;
        std::string flag;
    };
    // A ball hinged 1 m left of its centre swings down from the right, turning clockwise.
    const auto swing = [this] {
        float lowest = 0.0f;
        for (int frame = 0; frame < 120; ++frame) {
            run(1.0f / 60.0f);
            lowest = std::min(lowest, bodyOf(2).GetAngle());
        }
        return lowest;
    };
    const auto after = [this](std::function<float(b2Body&)> reading) {
        return [this, reading] {
            world().SetGravity({0.0f, 0.0f});
            run(2.0f);
            return reading(bodyOf(2));
        };
    };
    const auto spin = after([](b2Body& body) { return body.GetAngularVelocity(); });
    const auto slide = after([](b2Body& body) { return body.GetLinearVelocity().x; });
    const std::vector<Case> cases{
        {"revolute motor", map("revolute", {{"motor_speed", 90}, {"max_motor_torque", 1000}}), spin, pi / 2,
         0.0f, "enable_motor"},
        {"revolute limit",
         map("revolute", {{"anchor_a", point(1, 0)},
                          {"anchor_b", point(-1, 0)},
                          {"lower_angle", -45},
                          {"upper_angle", 45}}),
         swing, -pi / 4, -pi, "enable_limit"},
        {"prismatic motor", map("prismatic", {{"motor_speed", 180}, {"max_motor_force", 1000}}), slide, pi,
         0.0f, "enable_motor"},
        {"prismatic limit", map("prismatic", {{"upper_translation", widths(1)}}),
         [this] {
             bodyOf(2).SetLinearVelocity({5.0f, 0.0f});
             run(2.0f);
             return bodyOf(2).GetPosition().x;
         },
         1.0f, 10.0f, "enable_limit"},
        {"wheel motor", map("wheel", {{"motor_speed", 90}, {"max_motor_torque", 1000}}), spin, pi / 2, 0.0f,
         "enable_motor"},
    };
    for (const Case& entry : cases) {
        for (const bool enabled : {true, false}) {
            ValueMap keys = entry.map;
            keys[entry.flag] = enabled;
            ball(2, {entry.name == "revolute limit" ? 1.0f : 0.0f, 0.0f});
            ASSERT_TRUE(joint(keys)) << entry.name;
            const float measured = entry.measure();
            if (entry.disabled == -pi) {
                // Box2D lets a limit give by its angular slop, 2 degrees.
                EXPECT_TRUE(enabled ? measured > entry.enabled - 0.04f : measured < -pi / 2)
                    << entry.name << " " << measured;
            } else {
                EXPECT_NEAR(measured, enabled ? entry.enabled : entry.disabled, 0.02f)
                    << entry.name << " " << enabled;
            }
            world().SetGravity({0.0f, -10.0f});
            clear();
        }
    }
}

// The pulley's ratio makes one side's rope count double; the gear's makes the second wheel turn half
// as far, the other way.
TEST_F(JointKinds, PulleysAndGearsKeepTheirRatios) {
    ball(2, {-2.0f, 0.0f});
    ball(3, {2.0f, 0.0f}, {{"density", 3}});
    ASSERT_TRUE(joint({{"type", "pulley"},
                       {"body_a_tag", 2},
                       {"body_b_tag", 3},
                       {"ground_anchor_a", point(-2, 5)},
                       {"ground_anchor_b", point(2, 5)},
                       {"length_a", widths(5)},
                       {"length_b", widths(5)},
                       {"ratio", 2}}));
    run(1.0f);
    const b2Vec2 a = bodyOf(2).GetPosition(), b = bodyOf(3).GetPosition();
    EXPECT_GT(std::fabs(a.y), 0.1f); // it moved
    EXPECT_NEAR(b2Distance(a, {-2, 5}) + 2.0f * b2Distance(b, {2, 5}), 15.0f, 0.02f);
    clear();

    world().SetGravity({0.0f, 0.0f});
    ball(2, {-2.0f, 0.0f});
    ball(3, {2.0f, 0.0f});
    ASSERT_TRUE(joint(map("revolute", {{"anchor_a", point(-2, 0)}, {"body_b_tag", 2}, {"user_data", 11}})));
    ASSERT_TRUE(joint(map("revolute", {{"anchor_a", point(2, 0)}, {"body_b_tag", 3}, {"user_data", 12}})));
    EXPECT_FALSE(joint(map("gear", {{"joint_1_user_data", 11}, {"joint_2_user_data", 11}})));
    EXPECT_FALSE(joint(map("gear", {{"joint_1_user_data", 11}, {"joint_2_user_data", 13}})));
    ASSERT_TRUE(joint(map(
        "gear", {{"joint_1_user_data", 11}, {"joint_2_user_data", 12}, {"ratio", 2}, {"user_data", 13}})));
    bodyOf(2).SetAngularVelocity(2.0f);
    run(1.0f);
    EXPECT_GT(bodyOf(2).GetAngle(), 0.5f);
    EXPECT_NEAR(bodyOf(3).GetAngle(), -bodyOf(2).GetAngle() / 2.0f, 0.01f);
    // The two gears without a partner, once each.
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(JointKinds, AWeldHoldsItsAngle) {
    auto box = object(
        2, {{"type", "dynamic"}, {"awake", true}},
        {ValueMap{{"density", 1},
                  {"shape", ValueMap{{"type", "polygon"},
                                     {"center", physicstest::shapePoint(1, 0)},
                                     {"size", ValueMap{{"width", widths(2)}, {"height", heights(1)}}}}}}});
    ASSERT_TRUE(joint(map("weld")));
    run(2.0f);
    EXPECT_NEAR(box->getPhysicsBody()->GetAngle(), 0.0f, 0.01f);
    EXPECT_NEAR(box->getPhysicsBody()->GetPosition().y, 0.0f, 0.01f);
}

// Without gravity, a ball of mass m pushed at 2 m/s against a largest friction force of m stops 2 m on.
TEST_F(JointKinds, FrictionBrakesUpToItsLargestForce) {
    world().SetGravity({0.0f, 0.0f});
    auto puck = ball(2, {0.0f, 0.0f});
    b2Body& body = *puck->getPhysicsBody();
    ASSERT_TRUE(joint(map("friction", {{"max_force", body.GetMass()}, {"max_torque", body.GetInertia()}})));
    body.SetLinearVelocity({2.0f, 0.0f});
    body.SetAngularVelocity(3.0f);
    run(1.0f);
    EXPECT_NEAR(body.GetLinearVelocity().x, 1.0f, 0.02f);
    run(2.0f);
    EXPECT_NEAR(body.GetPosition().x, 2.0f, 0.05f);
    EXPECT_NEAR(body.GetAngularVelocity(), 0.0f, 0.01f);
}

TEST_F(JointKinds, TheMotorJointSteersBodyBToItsOffset) {
    world().SetGravity({0.0f, 0.0f});
    auto steered = ball(2, {0.0f, 0.0f});
    ASSERT_TRUE(joint(map(
        "motor",
        {{"linear_offset", point(3, 2)}, {"angle_offset", 90}, {"max_force", 100}, {"max_torque", 100}})));
    run(4.0f);
    EXPECT_NEAR(steered->getPhysicsBody()->GetPosition().x, 3.0f, 0.02f);
    EXPECT_NEAR(steered->getPhysicsBody()->GetPosition().y, 2.0f, 0.02f);
    EXPECT_NEAR(steered->getPhysicsBody()->GetAngle(), pi / 2, 0.02f);
}

// The joint takes hold of body B at its target; moved, the target pulls that point after it.
TEST_F(JointKinds, TheMouseJointPullsTowardItsTarget) {
    world().SetGravity({0.0f, 0.0f});
    auto dragged = ball(2, {0.0f, 0.0f});
    auto* mouse = static_cast<b2MouseJoint*>(joint(map("mouse", {{"max_force", 1000}})));
    ASSERT_TRUE(mouse);
    mouse->SetTarget({4.0f, 1.0f});
    run(1.0f);
    EXPECT_NEAR(dragged->getPhysicsBody()->GetPosition().x, 4.0f, 0.02f);
    EXPECT_NEAR(dragged->getPhysicsBody()->GetPosition().y, 1.0f, 0.02f);
}

} // namespace
