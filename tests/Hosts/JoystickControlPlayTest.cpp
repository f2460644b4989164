// What a joystick drives: pictures in each mode and bodies pushed, turned and placed, read back by `get`
// while the stick rests, while a finger pushes it up and to the right (velocity (0.7071, 0.7071), 45
// degrees) for half a second, and after it lifts.

#include "Hosts/JoystickPlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

using namespace player_test;

constexpr float diagonal = 0.70710678f;
const std::string push = onStick("down", 0, 0) + onStick("move", 300, 300);
const std::string lift = onStick("up", 300, 300) + "frames 1\n";

ValueMap square(int tag, float x, float y) { return rectangle(tag, "200 0 0", x, y, 0.05f); }

// At rest the node modes hold the middle of their bounds and the setters set nothing moving.
TEST_F(JoystickPlay, AtRestTheControlsHoldTheMiddle) {
    const auto answers = answersOf(
        ValueVector{
            square(1, 0.2f, 0.2f), square(2, 0.8f, 0.8f), square(3, 0.3f, 0.7f),
            joystick(7, {{"control", ValueVector{controlling(1, "position"), controlling(2, "scale"),
                                                 controlling(3, "rotation"), controlling(3, "velocity")}}})},
        "frames 2\n" + ask(1, "position_x") + ask(1, "position_y") + ask(2, "scale_x") + ask(2, "scale_y") +
            ask(3, "rotation") + ask(3, "position_x"));
    ASSERT_EQ(answers.size(), 6u) << last.out << last.err;
    EXPECT_NEAR(number(answers[0]), 0.5f, 1e-3f);
    EXPECT_NEAR(number(answers[1]), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(number(answers[2]), 2.125f);
    EXPECT_FLOAT_EQ(number(answers[3]), 2.125f);
    EXPECT_FLOAT_EQ(number(answers[4]), 0.0f);
    EXPECT_FLOAT_EQ(number(answers[5]), 0.3f) << "a velocity of 0";
}

// One entry for each mode, each on its own square. Velocity, spin and growth act while the finger
// pushes (30 frames give half a second, within a frame); the node modes follow the stick at once.
TEST_F(JoystickPlay, TheStickDrivesPicturesInEveryMode) {
    const ValueVector controls{
        controlling(1, "velocity", {{"factor", ValueMap{{"xy", 0.1}}}}),
        controlling(2, "position"),
        controlling(3, "spin"),
        controlling(4, "rotation", {{"factor", ValueMap{{"x", 2}}}}),
        controlling(5, "growth", {{"factor", ValueMap{{"x", 0.001}, {"y", 0}}}}),
        controlling(6, "scale"),
        controlling(6, "no such mode"),
        ValueMap{{"mode", "scale"}},
    };
    ValueVector objects{square(1, 0.2f, 0.2f),
                        square(2, 0.5f, 0.5f),
                        square(3, 0.3f, 0.7f),
                        square(4, 0.7f, 0.3f),
                        square(5, 0.8f, 0.8f),
                        square(6, 0.9f, 0.5f),
                        joystick(7, {{"control", controls}})};
    const auto answers = answersOf(
        objects, push + "wait 0.5\n" + ask(2, "position_x") + ask(2, "position_y") + ask(4, "rotation") +
                     ask(6, "scale_x") + ask(6, "scale_y") + lift + "wait 0.5\n" + ask(1, "position_x") +
                     ask(1, "position_y") + ask(3, "rotation") + ask(5, "scale_x") + ask(5, "scale_y"));
    ASSERT_EQ(answers.size(), 10u) << last.out << last.err;
    const float middle = (diagonal + 1.0f) / 2.0f;
    EXPECT_NEAR(number(answers[0]), middle, 1e-3f) << "the stick's range over the stage";
    EXPECT_NEAR(number(answers[1]), middle, 2e-3f);
    EXPECT_NEAR(number(answers[2]), -90.0f, 1e-3f) << "the factor times 45 degrees, counter-clockwise";
    EXPECT_NEAR(number(answers[3]), 0.25f + middle * 3.75f, 1e-4f) << "the stick's range over 0.25 to 4";
    EXPECT_NEAR(number(answers[4]), 0.25f + middle * 3.75f, 1e-4f);
    const float frame = 1.0f / 60.0f;
    EXPECT_NEAR(number(answers[5]), 0.2f + 0.1f * diagonal * 0.5f, 0.1f * frame + 1e-3f)
        << "0.1 stage a second";
    EXPECT_NEAR(number(answers[6]), 0.2f + 0.1f * diagonal * 0.5f, 0.1f * frame + 1e-3f);
    EXPECT_NEAR(number(answers[7]), 360.0f * std::cos(0.78539816f) * 0.5f, 360.0f * frame)
        << "the velocity's length times 360 by the direction's cosine, each second";
    EXPECT_NEAR(number(answers[8]), 1.0f + 1.136f * diagonal * 0.5f, 1.136f * frame + 1e-3f);
    EXPECT_FLOAT_EQ(number(answers[9]), 1.0f) << "a factor of 0 on y";
}

// Lock x keeps the thumb on the vertical and the controls from the stick's horizontal motion. On white,
// the thumb alone shows as 149: at (0, 110) from the centre it is there, at (50, 90) it is not.
TEST_F(JoystickPlay, ALockedAxisReachesNeitherTheControlsNorTheThumb) {
    const auto answers = answersOf(
        ValueVector{rectangle(1, "255 255 255", 0.5f, 0.5f, 1.0f), square(2, 0.5f, 0.5f),
                    joystick(7, {{"lock_x", true}, {"control", ValueVector{controlling(2, "position")}}})},
        push + "frames 1\n" + ask(2, "position_x") + ask(2, "position_y") + shot("locked.png"));
    ASSERT_EQ(answers.size(), 2u) << last.out << last.err;
    EXPECT_NEAR(number(answers[0]), 0.5f, 1e-3f);
    EXPECT_NEAR(number(answers[1]), (diagonal + 1.0f) / 2.0f, 2e-3f);
    const engine::Image image = snapshot("locked.png");
    EXPECT_NEAR(pixelAt(image, 568, 429).r, 149, 6);
    EXPECT_EQ(pixelAt(image, 618, 409).r, 255);
}

// Pushed, turned and placed bodies in a world without gravity: a force of factor x velocity newtons on
// a body of 1 kg, a torque of the spin's size on a disc, and transforms set from the stick.
TEST_F(JoystickPlay, TheStickPushesTurnsAndPlacesBodies) {
    const ValueVector controls{
        controlling(1, "force", {{"factor", ValueMap{{"x", 100}, {"y", 0}}}}),
        controlling(2, "torque", {{"factor", ValueMap{{"xy", 0.01}}}}),
        controlling(3, "position"),
        controlling(4, "rotation"),
    };
    const ValueVector objects{
        ball(1, "200 0 0", 0.1f, 0.2f, 1.0f),
        ball(2, "0 200 0", 0.1f, 0.8f, 1.0f, {{"density", 1}}, {{"angular_damping", 0}}),
        ball(3, "0 0 200", 0.9f, 0.2f, 1.0f), ball(4, "200 200 0", 0.9f, 0.8f, 1.0f),
        joystick(7, {{"control", controls}})};
    auto answers =
        answersOf(physicsBook({pageOf(objects)}, 0.0f),
                  push + "wait 0.5\n" + ask(3, "physics_body_position_x") +
                      ask(3, "physics_body_position_y") + ask(4, "physics_body_angle") + lift +
                      ask(1, "physics_body_linear_velocity_x") + ask(1, "physics_body_linear_velocity_y") +
                      ask(2, "physics_body_angular_velocity") + ask(3, "physics_body_position_x") +
                      ask(3, "physics_body_position_y") + ask(4, "physics_body_angle"));
    ASSERT_EQ(answers.size(), 9u) << last.out << last.err;
    const float middle = (diagonal + 1.0f) / 2.0f;
    EXPECT_NEAR(number(answers[0]), middle * stageWidth / pointsPerMetre, 1e-3f);
    EXPECT_NEAR(number(answers[1]), middle * stageHeight / pointsPerMetre, 1e-3f);
    EXPECT_NEAR(number(answers[2]), 0.78539816f, 1e-5f) << "45 degrees, counter-clockwise";
    answers.erase(answers.begin(), answers.begin() + 3);
    EXPECT_NEAR(number(answers[0]), 100.0f * diagonal * 0.5f, 100.0f * diagonal / 60.0f + 0.01f);
    EXPECT_FLOAT_EQ(number(answers[1]), 0.0f);
    // A disc of 1 m and pi kg turns up at 2.5456 / (pi / 2) radians a second, each second.
    EXPECT_NEAR(number(answers[2]), 2.5456f / 1.5707963f * 0.5f, 0.03f) << "counter-clockwise";
    EXPECT_NEAR(number(answers[3]), 0.5f * stageWidth / pointsPerMetre, 1e-3f)
        << "back to the middle at rest";
    EXPECT_NEAR(number(answers[4]), 0.5f * stageHeight / pointsPerMetre, 1e-3f);
    EXPECT_NEAR(number(answers[5]), 0.0f, 1e-5f) << "the direction of the resting stick";
}

} // namespace

namespace {

using namespace player_test;

// The body falls from the page's start. With caps below its speed, pushed up and to the right, it is held
// against gravity at the speed it had and pushed no further along x; once the stick rests it falls on.
TEST_F(JoystickPlay, ABodyAtItsSpeedCapIsHeldAgainstGravity) {
    const ValueMap capped = controlling(
        1, "force", {{"factor", ValueMap{{"xy", 5}}}, {"max_linear_velocity", ValueMap{{"xy", -1}}}});
    const auto answers =
        answersOf(physicsBook({pageOf({ball(1, "200 0 0", 0.2f, 0.5f, 1.0f),
                                       joystick(7, {{"control", ValueVector{capped}}})})}),
                  push + ask(1, "physics_body_linear_velocity_y") + "wait 0.5\n" +
                      ask(1, "physics_body_linear_velocity_x") + ask(1, "physics_body_linear_velocity_y") +
                      lift + "wait 0.5\n" + ask(1, "physics_body_linear_velocity_y"));
    ASSERT_EQ(answers.size(), 4u) << last.out << last.err;
    const float before = number(answers[0]);
    ASSERT_LT(before, 0.0f) << "falling when the push begins";
    EXPECT_FLOAT_EQ(number(answers[1]), 0.0f);
    EXPECT_NEAR(number(answers[2]), before, 0.2f) << "gravity balanced, step by step";
    EXPECT_NEAR(number(answers[3]), before - 10.0f * (0.5f + 1.0f / 60.0f), 0.4f)
        << "falling once the stick rests";
}

// Tracked names reach the stick at once: a d-pad turned on by a variable snaps the direction.
TEST_F(JoystickPlay, TrackedNamesReachTheStick) {
    ValueMap stick = joystick(7, {{"control", ValueVector{controlling(2, "rotation")}}});
    stick["track"] = ValueVector{ValueMap{{"property", "dpad"}, {"track", ValueMap{{"variable", "pad"}}}},
                                 ValueMap{{"property", "lock_y"}, {"track", ValueMap{{"variable", "pad"}}}}};
    const ValueVector variables{ValueMap{{"variable", "pad"}, {"values", ValueVector{"true"}}}};
    const auto answers = answersOf(
        bookOf({pageOf({rectangle(2, "200 0 0", 0.2f, 0.2f, 0.05f), stick})}, {{"variables", variables}}),
        onStick("down", 40, 30) + "frames 1\n" + ask(7, "velocity_x") + ask(7, "velocity_y") +
            ask(2, "rotation"));
    ASSERT_EQ(answers.size(), 3u) << last.out << last.err;
    EXPECT_NEAR(number(answers[0]), 1.0f, 1e-5f) << "37 degrees snap to 0 with four directions";
    EXPECT_NEAR(number(answers[1]), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(number(answers[2]), 0.0f);
}

// The start list turns the page while the finger holds the stick: the hold goes with the page, the
// finger lifts on the next one, and the run ends clean.
TEST_F(JoystickPlay, APageTurnedWhileTheStickIsHeldPlaysOn) {
    const ValueMap stick = joystick(7, {{"rate", 0},
                                        {"start_hold_actions", ValueVector{global("next")}},
                                        {"while_hold_actions", ValueVector{setting("ticks", "some")}}});
    const auto answers =
        answersOf(bookOf({pageOf({stick}), pageOf({rectangle(3, "0 200 0", 0.5f, 0.5f, 0.2f)})}),
                  onStick("down", 20, 0) + "wait-page\n" + onStick("move", 40, 0) + onStick("up", 40, 0) +
                      "frames 2\n" + ask(3, "position_x"));
    ASSERT_EQ(answers.size(), 1u) << last.out << last.err;
    EXPECT_FLOAT_EQ(number(answers[0]), 0.5f) << "the next page";
}

} // namespace
