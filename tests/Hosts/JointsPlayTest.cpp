// The joints of a page as a book's author meets them: small books played through the player, each joint
// found by the tags of its objects, and its behaviour read back with the body's property names at known
// frames.

#include "Hosts/PlayerRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float gravity = 10.0f;

// The player's stage is 1136 by 639 points; 32 points a metre.
constexpr float metresWide = 1136.0f / 32.0f;
constexpr float metresHigh = 639.0f / 32.0f;

// A world point as a book gives a vector (an anchor of the ground, a target, an offset): stage fractions
// with no stage origin added.
ValueMap worldPoint(float x, float y) { return player_test::point(x / metresWide, y / metresHigh); }
// A length in metres as a book gives it: in stage widths.
float widths(float metres) { return metres / metresWide; }

// A ball of density 1 whose centre stands at the world point, awake and undamped, so that what it does
// is the joints' doing.
ValueMap ball(int tag, float x, float y, ValueMap body = {}) {
    body["type"] = "dynamic";
    body["awake"] = true;
    body["linear_damping"] = 0;
    body["angular_damping"] = 0;
    const ValueMap fixture{{"shape", ValueMap{{"type", "circle"}}}, {"density", 1}};
    return ValueMap{{"type", "image"},
                    {"tag", tag},
                    {"color", "200 120 0"},
                    {"position", player_test::point(x / metresWide, y / metresHigh)},
                    {"size", ValueMap{{"width", 0.03f}, {"height", 0.03f}}},
                    {"physics", ValueMap{{"body", body}, {"fixtures", ValueVector{fixture}}}}};
}

ValueMap joint(const std::string& type, int bodyB, ValueMap keys = {}) {
    keys["type"] = type;
    keys["body_b_tag"] = bodyB;
    return keys;
}

// A joint of body B to the page's ground, held at the world point.
ValueMap grounded(const std::string& type, int bodyB, float x, float y, ValueMap keys = {}) {
    keys["anchor_a"] = worldPoint(x, y);
    return joint(type, bodyB, std::move(keys));
}

ValueMap physicsPage(ValueVector objects, ValueVector joints, float gravityY = -gravity) {
    const ValueMap physics{{"enabled", true}, {"gravity", ValueMap{{"x", 0}, {"y", gravityY}}}};
    return ValueMap{{"objects", std::move(objects)}, {"joints", std::move(joints)}, {"physics", physics}};
}

// Pages read their joints while the book's physics is on: the book gives the page's settings too.
ValueMap bookOf(const ValueMap& page) {
    return player_test::bookOf({page}, {{"physics", page.at("physics")}});
}

struct Probe {
    int tag;
    std::string name;
};

// What the probes read at each sampled frame; a probe that gave no answer reads as not a number.
using Samples = std::vector<std::vector<float>>;

class JointsPlay : public player_test::PlayerRun {
protected:
    // Plays the page and reads every probe `count` times, `every` frames apart, the first time after
    // `every` frames of the running page.
    Samples sample(const std::string& name, const ValueMap& page, const std::vector<Probe>& probes, int count,
                   int every = 1) {
        const auto book = writeBook(name, bookOf(page));
        std::string script = "wait-page\n";
        for (int i = 0; i < count; ++i) {
            script += "frames " + std::to_string(every) + "\n";
            for (const Probe& probe : probes)
                script += "get " + std::to_string(probe.tag) + " " + probe.name + "\n";
        }
        lastRun = play(book, script);
        EXPECT_EQ(lastRun.status, 0) << lastRun.err;
        EXPECT_FALSE(lastRun.sanitizerSpoke()) << lastRun.err;
        Samples samples(static_cast<std::size_t>(count));
        std::istringstream answers(lastRun.answers());
        std::string line;
        for (auto& row : samples) {
            for (std::size_t i = 0; i < probes.size() && std::getline(answers, line); ++i) {
                const std::string value = line.size() > 2 ? line.substr(2) : std::string();
                row.push_back(value.empty() ? NAN : std::strtof(value.c_str(), nullptr));
            }
            row.resize(probes.size(), NAN);
        }
        return samples;
    }

    player_test::Result lastRun;
};

std::vector<Probe> positionOf(int tag) {
    return {{tag, "physics_body_position_x"}, {tag, "physics_body_position_y"}};
}

// The values of the first probe where it turns back, the start included.
std::vector<float> turningPoints(const Samples& samples) {
    std::vector<float> points{samples.front()[0]};
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
        const float before = samples[i - 1][0], now = samples[i][0], after = samples[i + 1][0];
        if ((now - before) * (after - now) < 0.0f) points.push_back(now);
    }
    return points;
}

float distance(float x1, float y1, float x2, float y2) { return std::hypot(x2 - x1, y2 - y1); }

// A rod holds its ball at its length all through the swing; a rope lets its ball fall freely until the
// rope is taut, and then never lets it farther. A second rod joins two falling balls by their tags, held
// off their centres while one of them spins.
TEST_F(JointsPlay, ARodKeepsItsLengthAndARopeIsSlackUntilItsLimit) {
    const ValueMap page =
        physicsPage({ball(1, 24.0f, 16.0f), ball(2, 10.0f, 14.0f),
                     ball(3, 26.0f, 12.0f, {{"angular_velocity", 360}}), ball(4, 29.0f, 12.0f)},
                    {grounded("distance", 1, 18.0f, 16.0f, {{"length", widths(6.0f)}}),
                     grounded("rope", 2, 10.0f, 16.0f, {{"max_length", widths(5.0f)}}),
                     joint("distance", 4,
                           {{"body_a_tag", 3},
                            {"anchor_a", worldPoint(0.3f, 0.0f)},
                            {"anchor_b", worldPoint(-0.3f, 0.0f)},
                            {"length", widths(2.4f)}})});
    auto probes = positionOf(1);
    for (const Probe& probe : positionOf(2))
        probes.push_back(probe);
    probes.push_back({2, "physics_body_linear_velocity_y"});
    for (const char* name : {"physics_joint_anchor_a_x_0", "physics_joint_anchor_a_y_0",
                             "physics_joint_anchor_b_x_0", "physics_joint_anchor_b_y_0"})
        probes.push_back({3, name});
    probes.push_back({3, "physics_body_angle"});
    const Samples samples = sample("rods", page, probes, 120);
    ASSERT_EQ(samples.size(), 120u);

    float lowest = 16.0f;
    float longestRope = 0.0f;
    for (const auto& row : samples) {
        EXPECT_NEAR(distance(18.0f, 16.0f, row[0], row[1]), 6.0f, 0.01f);
        lowest = std::min(lowest, row[1]);
        longestRope = std::max(longestRope, distance(10.0f, 16.0f, row[2], row[3]));
        EXPECT_NEAR(distance(row[5], row[6], row[7], row[8]), 2.4f, 0.01f);
    }
    EXPECT_GT(std::abs(samples.back()[9]), 1.0f) << "the rod holds a point that goes round with its ball";
    EXPECT_LT(lowest, 11.0f) << "the rod's ball swings down";
    // Slack: after 20 frames, half a metre down of the three to its limit, it falls as freely as it would
    // without the rope.
    EXPECT_NEAR(samples[19][4], -gravity * 20.0f / 60.0f, 0.01f);
    EXPECT_LT(longestRope, 5.0f + 0.01f);
    EXPECT_NEAR(distance(10.0f, 16.0f, samples.back()[2], samples.back()[3]), 5.0f, 0.01f);
}

// A ball hung on a spring from the ground, let go where the spring is neither stretched nor pressed,
// rings about the point g/w^2 below, at the spring's frequency.
TEST_F(JointsPlay, SpringsRingAtTheirFrequencyAndSagByGravityOverOmegaSquared) {
    struct Case {
        const char* name;
        ValueMap joint;
        float frequency;
    };
    const std::vector<Case> cases{
        {"distance, 1 Hz",
         grounded("distance", 1, 18.0f, 16.0f, {{"length", widths(6.0f)}, {"frequency", 1}}), 1.0f},
        {"distance, 2 Hz",
         grounded("distance", 1, 18.0f, 16.0f, {{"length", widths(6.0f)}, {"frequency", 2}}), 2.0f},
        // A wheel's axis is a vector of stage fractions, not of unit length.
        {"wheel on an upright axis, its own 2 Hz",
         grounded("wheel", 1, 18.0f, 10.0f,
                  {{"local_axis_a", player_test::point(0, 1)}, {"damping_ratio", 0}}),
         2.0f},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const Samples samples = sample("springs", physicsPage({ball(1, 18.0f, 10.0f)}, {entry.joint}),
                                       {{1, "physics_body_position_y"}}, 150);
        // The spring rings down a little, as Box2D's springs do at 60 steps a second: the middle is
        // taken between the first two highs and the low between them.
        const auto extremes = turningPoints(samples);
        ASSERT_GE(extremes.size(), 3u);
        const float middle = (extremes[0] + 2.0f * extremes[1] + extremes[2]) / 4.0f;
        const float omega = 2.0f * pi * entry.frequency;
        const float sag = gravity / (omega * omega);
        EXPECT_NEAR(10.0f - middle, sag, 0.05f * sag);
        // The times at which it passes the middle going down, between frames.
        std::vector<float> passes;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            const float before = samples[i - 1][0] - middle, now = samples[i][0] - middle;
            if (before > 0.0f && now <= 0.0f)
                passes.push_back((static_cast<float>(i) + before / (before - now)) / 60.0f);
        }
        ASSERT_GE(passes.size(), 2u);
        EXPECT_NEAR(passes[1] - passes[0], 1.0f / entry.frequency, 0.03f / entry.frequency);
    }
}

// Each body is held to the ground at its centre; its limit or motor is given in full, and acts only
// with its switch on. Read after one second.
TEST_F(JointsPlay, MotorsAndLimitsActOnlyWhenEnabled) {
    struct Case {
        const char* name;
        const char* type;
        ValueMap keys;
        std::string probe;
        // The probe's reading with the switches on, and with them off; the limit cases read how far the
        // body went from its start.
        float on;
        float off;
    };
    const ValueMap revoluteMotor{{"motor_speed", 90}, {"max_motor_torque", 100}};
    const ValueMap hinge{{"motor_speed", 90},
                         {"max_motor_torque", 100},
                         {"enable_motor", true},
                         {"lower_angle", -10},
                         {"upper_angle", 10}};
    const ValueMap prismaticMotor{{"motor_speed", 180}, {"max_motor_force", 100}};
    const ValueMap slide{{"motor_speed", 180},
                         {"max_motor_force", 100},
                         {"enable_motor", true},
                         {"lower_translation", 0},
                         {"upper_translation", widths(1.0f)}};
    const std::vector<Case> cases{
        {"revolute motor", "revolute", revoluteMotor, "physics_body_angular_velocity", pi / 2, 0.0f},
        {"revolute limit", "revolute", hinge, "physics_body_angle", 10.0f * pi / 180.0f, pi / 2},
        // A book's axis of one stage width is 35.5 m long; the speed is along it all the same.
        {"prismatic motor", "prismatic", prismaticMotor, "physics_body_linear_velocity_x", pi, 0.0f},
        {"prismatic limit", "prismatic", slide, "physics_body_position_x", 1.0f, pi},
        {"wheel motor", "wheel", revoluteMotor, "physics_body_angular_velocity", pi / 2, 0.0f},
    };
    ValueVector objects, joints;
    std::vector<Probe> probes;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (const bool on : {true, false}) {
            const int tag = static_cast<int>(2 * i + (on ? 1 : 2));
            // Side by side, far enough apart that a sliding body meets no other.
            const float x = 3.0f + 6.0f * static_cast<float>(i);
            const float y = on ? 12.0f : 6.0f;
            objects.push_back(ball(tag, x, y));
            ValueMap keys = cases[i].keys;
            keys[cases[i].probe == "physics_body_angle" || cases[i].probe == "physics_body_position_x"
                     ? "enable_limit"
                     : "enable_motor"] = on;
            if (std::string(cases[i].type) != "revolute") keys["local_axis_a"] = player_test::point(1, 0);
            joints.push_back(grounded(cases[i].type, tag, x, y, keys));
            probes.push_back({tag, cases[i].probe});
        }
    }
    const Samples samples = sample("motors", physicsPage(objects, joints), probes, 1, 60);
    ASSERT_EQ(samples.size(), 1u);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const bool travel = cases[i].probe == "physics_body_position_x";
        const float start = travel ? 3.0f + 6.0f * static_cast<float>(i) : 0.0f;
        // A limit gives by Box2D's slop: 2 degrees, or half a centimetre.
        EXPECT_NEAR(samples[0][2 * i] - start, cases[i].on, travel ? 0.01f : 0.04f);
        // A motor reaches its speed within the first step.
        EXPECT_NEAR(samples[0][2 * i + 1] - start, cases[i].off, 0.03f);
    }
}

// A pulley's ratio makes body B's side count double; a gear makes its second wheel turn half as far
// as the first, the other way.
TEST_F(JointsPlay, PulleysAndGearsKeepTheirRatios) {
    const float hanging = 6.0f;
    const ValueVector objects{ball(1, 8.0f, 10.0f), ball(2, 14.0f, 10.0f), ball(3, 22.0f, 10.0f),
                              ball(4, 28.0f, 10.0f)};
    const ValueVector joints{
        joint("pulley", 2,
              {{"body_a_tag", 1},
               {"ground_anchor_a", worldPoint(8.0f, 16.0f)},
               {"ground_anchor_b", worldPoint(14.0f, 16.0f)},
               {"length_a", widths(hanging)},
               {"length_b", widths(hanging)},
               {"ratio", 2}}),
        grounded("revolute", 3, 22.0f, 10.0f,
                 {{"user_data", 11}, {"enable_motor", true}, {"motor_speed", 90}, {"max_motor_torque", 100}}),
        grounded("revolute", 4, 28.0f, 10.0f, {{"user_data", 12}}),
        joint("gear", 4,
              {{"body_a_tag", 3}, {"joint_1_user_data", 11}, {"joint_2_user_data", 12}, {"ratio", 2}}),
    };
    const std::vector<Probe> probes{{1, "physics_body_position_y"},
                                    {2, "physics_body_position_y"},
                                    {3, "physics_body_angle"},
                                    {4, "physics_body_angle"}};
    const Samples samples = sample("ratios", physicsPage(objects, joints), probes, 6, 10);
    ASSERT_EQ(samples.size(), 6u);
    for (const auto& row : samples) {
        EXPECT_NEAR((16.0f - row[0]) + 2.0f * (16.0f - row[1]), 3.0f * hanging, 0.02f);
        EXPECT_NEAR(row[2] + 2.0f * row[3], 0.0f, 0.01f);
    }
    EXPECT_GT(std::abs(samples.back()[0] - 10.0f), 0.5f) << "the pulley's bodies move";
    EXPECT_GT(samples.back()[2], 1.0f) << "the gear's first wheel turns";
}

// Under gravity: a ball welded to the ground two metres from its centre stays at the weld's angle, level
// or turned to its reference angle. A mouse joint takes hold of its ball at its target, a metre above the
// centre, and holds it there on its 5 Hz spring, sagging by g/w^2; one too weak for the ball's weight
// lets it fall.
TEST_F(JointsPlay, AWeldHoldsItsAngleAndAMouseJointHoldsWhereItTookHold) {
    ValueVector objects, joints;
    for (const int degrees : {0, 30}) {
        const int tag = degrees == 0 ? 1 : 2;
        const float x = degrees == 0 ? 10.0f : 20.0f;
        objects.push_back(ball(tag, x, 10.0f));
        joints.push_back(grounded("weld", tag, x - 2.0f, 10.0f,
                                  {{"anchor_b", worldPoint(-2.0f, 0.0f)}, {"reference_angle", degrees}}));
    }
    objects.push_back(ball(3, 26.0f, 14.0f));
    objects.push_back(ball(4, 30.0f, 14.0f));
    joints.push_back(joint("mouse", 3, {{"target", worldPoint(26.0f, 15.0f)}, {"max_force", 1000}}));
    joints.push_back(joint("mouse", 4, {{"target", worldPoint(30.0f, 15.0f)}, {"max_force", 1}}));
    const std::vector<Probe> probes{{1, "physics_body_angle"},
                                    {2, "physics_body_angle"},
                                    {3, "physics_body_position_x"},
                                    {3, "physics_body_position_y"},
                                    {4, "physics_body_position_y"}};
    const Samples samples = sample("weld", physicsPage(objects, joints), probes, 2, 60);
    ASSERT_EQ(samples.size(), 2u);
    for (const auto& row : samples) {
        EXPECT_NEAR(row[0], 0.0f, 0.01f);
        EXPECT_NEAR(row[1], pi / 6, 0.01f);
    }
    const float omega = 2.0f * pi * 5.0f;
    EXPECT_NEAR(samples.back()[2], 26.0f, 0.01f);
    EXPECT_NEAR(samples.back()[3], 14.0f - gravity / (omega * omega), 0.005f);
    EXPECT_LT(samples.back()[4], 5.0f);
}

// Without gravity: friction brakes a sliding and a spinning ball by at most its force and torque, while
// a ball without it keeps going; the motor joint steers its ball to its offset and angle.
TEST_F(JointsPlay, FrictionBrakesAndTheMotorJointSteers) {
    const ValueMap sliding{{"linear_velocity", player_test::point(4.0f / metresWide, 0)},
                           {"angular_velocity", 180}};
    const ValueVector objects{ball(1, 5.0f, 10.0f, sliding), ball(2, 5.0f, 5.0f, sliding),
                              ball(3, 20.0f, 5.0f)};
    const ValueVector joints{
        grounded("friction", 1, 5.0f, 10.0f, {{"max_force", 1}, {"max_torque", 0.01f}}),
        joint("motor", 3,
              {{"linear_offset", worldPoint(24.0f, 8.0f)},
               {"angle_offset", 45},
               {"max_force", 50},
               {"max_torque", 50}}),
    };
    const std::vector<Probe> probes{{1, "physics_body_mass"},
                                    {1, "physics_body_inertia"},
                                    {1, "physics_body_linear_velocity_x"},
                                    {1, "physics_body_angular_velocity"},
                                    {2, "physics_body_linear_velocity_x"},
                                    {2, "physics_body_angular_velocity"},
                                    {3, "physics_body_position_x"},
                                    {3, "physics_body_position_y"},
                                    {3, "physics_body_angle"}};
    const Samples samples = sample("brakes", physicsPage(objects, joints, 0.0f), probes, 3, 60);
    ASSERT_EQ(samples.size(), 3u);
    const auto& second = samples[0];
    const float mass = second[0], inertia = second[1];
    EXPECT_NEAR(second[2], 4.0f - 1.0f / mass, 0.02f);
    EXPECT_NEAR(second[3], pi - 0.01f / inertia, 0.02f);
    EXPECT_NEAR(second[4], 4.0f, 1e-4f);
    EXPECT_NEAR(second[5], pi, 1e-4f);
    const auto& last = samples.back();
    EXPECT_NEAR(last[6], 24.0f, 0.05f);
    EXPECT_NEAR(last[7], 8.0f, 0.05f);
    EXPECT_NEAR(last[8], pi / 4, 0.02f);
}

// A page of joints that cannot be made, and one rod that can. Each bad map is said once in the log and
// left out; the rod holds and the page plays on to the end of the script, with the leak checks on.
TEST_F(JointsPlay, BadJointMapsAreSaidOnceAndThePagePlaysOn) {
    const player_test::LeakChecks on;
    // Two balls share tag 6: the second is not shown and has no body.
    const ValueVector objects{ball(1, 18.0f, 10.0f), ball(2, 8.0f, 10.0f),
                              ball(3, 12.0f, 10.0f), player_test::rectangle(5, "0 0 200", 0.8f, 0.8f, 0.05f),
                              ball(6, 33.0f, 10.0f), ball(6, 2.0f, 10.0f)};
    struct Bad {
        ValueMap map;
        std::string said;
    };
    const std::vector<Bad> bad{
        {joint("Revolute", 1), "type \"Revolute\", which is none of the joint kinds"},
        {ValueMap{{"type", "revolute"}}, "revolute joint without a body_b_tag"},
        {joint("weld", 99), "body_b_tag 99 names no object with a body"},
        {joint("weld", 5), "body_b_tag 5 names no object with a body"},
        {joint("weld", 6), "body_b_tag 6 names no object with a body"},
        {joint("weld", 1, {{"body_a_tag", 1}}), "weld joint with 1 for both bodies"},
        {joint("gear", 3, {{"body_a_tag", 2}, {"joint_1_user_data", 21}, {"joint_2_user_data", 22}}),
         "gear joint's joint 1 is neither a revolute nor a prismatic joint"},
        {joint("gear", 3, {{"body_a_tag", 2}, {"joint_1_user_data", 21}, {"joint_2_user_data", 23}}),
         "gear joint finds no joint numbered 23"},
        {joint("prismatic", 1,
               {{"enable_limit", true}, {"lower_translation", 0.1f}, {"upper_translation", 0}}),
         "lower_translation 3.55 is above upper_translation 0"},
        {joint("distance", 1, {{"length", "nan"}}), "physics: length is not a finite number"},
        {joint("rope", 1, {{"max_length", 1e39}}), "max_length is not a finite number"},
    };
    ValueVector joints{grounded("distance", 2, 8.0f, 12.0f, {{"user_data", 21}, {"length", widths(2.0f)}}),
                       grounded("distance", 3, 12.0f, 12.0f, {{"user_data", 22}, {"length", widths(2.0f)}})};
    for (const Bad& entry : bad)
        joints.push_back(entry.map);
    joints.push_back(grounded("distance", 1, 24.0f, 10.0f, {{"length", widths(6.0f)}, {"user_data", 7}}));

    const Samples samples = sample("bad", physicsPage(objects, joints),
                                   {{1, "physics_body_position_x"},
                                    {1, "physics_body_position_y"},
                                    {1, "physics_joint_user_data_0"},
                                    {1, "physics_joint_user_data_1"}},
                                   2, 60);
    ASSERT_EQ(samples.size(), 2u);
    for (const Bad& entry : bad) {
        const auto first = lastRun.err.find(entry.said);
        EXPECT_NE(first, std::string::npos) << entry.said << "\n" << lastRun.err;
        EXPECT_EQ(lastRun.err.find(entry.said, first + 1), std::string::npos) << entry.said;
    }
    // The rod is the ball's only joint.
    EXPECT_EQ(samples[1][2], 7.0f);
    EXPECT_TRUE(std::isnan(samples[1][3]));
    EXPECT_NEAR(distance(24.0f, 10.0f, samples[1][0], samples[1][1]), 6.0f, 0.01f);
    EXPECT_LT(samples[1][1], 9.0f) << "the rod's ball swings down";
}

// A reader who leaves a page of joints swinging with Esc, or by the window's close button, ends the run in
// order, with nothing for the sanitizers to report; the script's last line is never reached.
TEST_F(JointsPlay, EscAndTheWindowsCloseEndAPageOfJoints) {
    const ValueMap page = physicsPage(
        {ball(1, 24.0f, 16.0f), ball(2, 10.0f, 14.0f), ball(3, 20.0f, 10.0f), ball(4, 22.0f, 10.0f)},
        {grounded("distance", 1, 18.0f, 16.0f, {{"length", widths(6.0f)}, {"frequency", 1}}),
         grounded("rope", 2, 10.0f, 16.0f, {{"max_length", widths(5.0f)}}),
         grounded("revolute", 3, 20.0f, 10.0f,
                  {{"user_data", 1}, {"enable_motor", true}, {"motor_speed", 90}, {"max_motor_torque", 100}}),
         grounded("revolute", 4, 22.0f, 10.0f, {{"user_data", 2}}),
         joint("gear", 4, {{"body_a_tag", 3}, {"joint_1_user_data", 1}, {"joint_2_user_data", 2}})});
    const auto book = writeBook("swinging", ::bookOf(page));
    for (const char* gesture : {"escape", "close"}) {
        SCOPED_TRACE(gesture);
        const auto run = playInWindow(book, gesture, " | Page 1 of 1", "wait-page\nwait 30\nprint never\n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        EXPECT_EQ(run.answers(), "");
    }
}

} // namespace
