// The joystick itself as a reader uses it: the stick drawn and its thumb following the finger, the
// velocity that the touches give, the touches that it keeps from what lies behind, and its hold lists.

#include "Hosts/JoystickPlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

using namespace player_test;

// A white stage that counts the taps that reach it.
ValueMap whiteStage() { return rectangle(1, "255 255 255", 0.5f, 0.5f, 1.0f, {setting("tapped", "yes")}); }

int grey(const engine::Image& image, float x, float y) {
    return pixelAt(image, static_cast<int>(x), static_cast<int>(y)).r;
}

// Black at 106 of 255 over white is 149; the thumb over the background, 87.
TEST_F(JoystickPlay, TheDrawnStickIsTranslucentAndItsThumbFollowsTheFinger) {
    answersOf(ValueVector{whiteStage(), joystick(7)},
              shot("rest.png") + onStick("down", 0, 0) + onStick("move", 56.8f, 0) + "frames 1\n" +
                  shot("moved.png") + onStick("up", 56.8f, 0) + "frames 1\n" + shot("back.png"));
    const float cx = 568.0f, cy = 319.5f;
    for (const char* name : {"rest.png", "back.png"}) {
        SCOPED_TRACE(name);
        const engine::Image rest = snapshot(name);
        EXPECT_NEAR(grey(rest, cx, cy), 87, 6) << "the thumb over the background";
        EXPECT_NEAR(grey(rest, cx + 75, cy), 149, 6) << "the background alone, radius 100";
        EXPECT_NEAR(grey(rest, cx - 45, cy), 87, 6) << "the thumb, radius 50";
        EXPECT_EQ(grey(rest, cx + 110, cy), 255);
    }
    const engine::Image moved = snapshot("moved.png");
    EXPECT_NEAR(grey(moved, cx + 57, cy), 87, 6);
    EXPECT_NEAR(grey(moved, cx - 30, cy), 149, 6) << "the thumb has left the centre";
    EXPECT_NEAR(grey(moved, cx + 102, cy), 149, 6) << "the thumb alone, past the background's rim";
}

TEST_F(JoystickPlay, TouchesGiveTheStickItsVelocity) {
    struct Step {
        const char* what;
        std::string fingers;
        float x, y;
    };
    const std::vector<Step> steps{
        {"inside", onStick("down", 30, 0), 0.3f, 0.0f},
        {"beyond the rim", onStick("move", 300, 400), 0.6f, 0.8f},
        {"straight down", onStick("move", 0, -150), 0.0f, -1.0f},
        {"lifted", onStick("up", 0, -150), 0.0f, 0.0f},
    };
    std::string script;
    for (const Step& step : steps)
        script += step.fingers + ask(7, "velocity_x") + ask(7, "velocity_y");
    const auto answers = answersOf(ValueVector{joystick(7)}, script + ask(7, "position_x"));
    ASSERT_EQ(answers.size(), 2 * steps.size() + 1) << last.out << last.err;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k].what);
        EXPECT_NEAR(number(answers[2 * k]), steps[k].x, 2e-3f);
        EXPECT_NEAR(number(answers[2 * k + 1]), steps[k].y, 2e-3f);
    }
    EXPECT_NEAR(number(answers.back()), 0.5f, 1e-4f) << "the joystick answers the node names too";
}

// A touch on the stick is its own; one in the corner of its box, off the circle, reaches the page.
TEST_F(JoystickPlay, TheStickKeepsItsTouchesFromWhatLiesBehind) {
    const auto answers =
        answersOf(ValueVector{whiteStage(), joystick(7)},
                  onStick("down", 20, 20) + "frames 1\n" + onStick("up", 20, 20) +
                      "frames 1\nprint {tapped}\n" + onStick("down", 90, 90) + "frames 1\n" +
                      onStick("up", 90, 90) + "frames 1\nprint {tapped}\n" + ask(7, "velocity_x"));
    ASSERT_EQ(answers.size(), 3u) << last.out << last.err;
    EXPECT_EQ(answers[0], "");
    EXPECT_EQ(answers[1], "yes");
    EXPECT_EQ(number(answers[2]), 0.0f);
}

// The while list every second of the hold (at 1 and 2 s of 2.5), the start and end lists once each; a
// hold shorter than the rate runs no while list.
TEST_F(JoystickPlay, HoldingTheStickRunsItsLists) {
    ValueMap stick = joystick(7, {{"rate", 1},
                                  {"start_hold_actions", ValueVector{setting("phase", "held")}},
                                  {"while_hold_actions", ValueVector{turnBy(10)}},
                                  {"end_hold_actions", ValueVector{setting("phase", "let go")}}});
    const auto answers = answersOf(ValueVector{stick},
                                   onStick("down", 10, 0) + "print {phase}\nwait 2.5\n" + ask(7, "rotation") +
                                       onStick("up", 10, 0) + "print {phase}\nwait 1.5\n" +
                                       ask(7, "rotation") + onStick("down", 10, 0) + "wait 0.9\n" +
                                       onStick("up", 10, 0) + "wait 1.5\n" + ask(7, "rotation"));
    ASSERT_EQ(answers.size(), 5u) << last.out << last.err;
    EXPECT_EQ(answers[0], "held");
    EXPECT_FLOAT_EQ(number(answers[1]), 20.0f);
    EXPECT_EQ(answers[2], "let go");
    EXPECT_FLOAT_EQ(number(answers[3]), 20.0f) << "no tick once the finger has lifted";
    EXPECT_FLOAT_EQ(number(answers[4]), 20.0f) << "a hold of 0.9 s has no tick";
}

// A clipped joystick keeps its hold lists: the stick inside the clipping node still takes the touch.
TEST_F(JoystickPlay, AClippedStickStillRunsItsLists) {
    ValueMap stick = joystick(7, {{"start_hold_actions", ValueVector{setting("phase", "held")}},
                                  {"end_hold_actions", ValueVector{setting("phase", "let go")}}});
    stick["clipping_node"] = ValueMap{{"stencil", rectangle(0, "255 255 255", 0.5f, 0.5f, 0.5f)}};
    const auto answers = answersOf(ValueVector{stick}, onStick("down", 10, 0) + "print {phase}\n" +
                                                           onStick("up", 10, 0) + "print {phase}\n");
    ASSERT_EQ(answers.size(), 2u) << last.out << last.err;
    EXPECT_EQ(answers[0], "held");
    EXPECT_EQ(answers[1], "let go");
}

// The stick area follows "size" (fractions of the stage's height), a hidden background, a picture's
// width and the d-pad's snapping; the velocity of one touch shows each.
TEST_F(JoystickPlay, TheStickAreaFollowsSizePicturesAndModes) {
    struct Case {
        const char* what;
        ValueMap keys;
        float dx, dy;
        float x, y;
    };
    const ValueMap picture = rectangle(0, "0 200 0", 0.0f, 0.0f, 0.1f);
    const std::vector<Case> cases{
        {"size", {{"size", ValueMap{{"thumb", 0.1}, {"background", 0.25}}}}, 100, 0, 100 / 159.75f, 0},
        {"hidden background of size",
         {{"hide_background", true}, {"size", ValueMap{{"background", 0.25}}}},
         100,
         0,
         100 / 159.75f,
         0},
        {"picture of 0.1 stage widths",
         {{"background", picture}, {"size", ValueMap{{"background", 0.25}}}},
         30,
         0,
         30 / 56.8f,
         0},
        {"d-pad", {{"dpad", true}}, 40, 25, 1, 0},
        {"square corner", {{"square", true}}, 90, -90, 0.9f, -0.9f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto answers =
            answersOf(ValueVector{joystick(7, c.keys)},
                      onStick("down", c.dx, c.dy) + ask(7, "velocity_x") + ask(7, "velocity_y"));
        ASSERT_EQ(answers.size(), 2u) << last.out << last.err;
        EXPECT_NEAR(number(answers[0]), c.x, 2e-3f);
        EXPECT_NEAR(number(answers[1]), c.y, 2e-3f);
    }
}

// A square stick draws a square with a white rim, its fill as translucent as the circles' (blue 200 under
// it shows as 117); the thumb stays round.
TEST_F(JoystickPlay, ASquareStickDrawsASquareWithAWhiteBorder) {
    answersOf(ValueVector{rectangle(1, "0 0 200", 0.5f, 0.5f, 1.0f), joystick(7, {{"square", true}})},
              shot("square.png"));
    const engine::Image image = snapshot("square.png");
    const float cx = 568.0f, cy = 319.5f;
    EXPECT_GT(grey(image, cx + 99.5f, cy), 200) << "the rim";
    EXPECT_GT(grey(image, cx + 99.5f, cy + 99.5f), 200) << "the rim's corner";
    const engine::Color4B fill = pixelAt(image, static_cast<int>(cx + 90), static_cast<int>(cy + 90));
    EXPECT_EQ(fill.r, 0);
    EXPECT_NEAR(fill.b, 117, 6) << "the fill, in the corner the thumb does not reach";
    EXPECT_NEAR(pixelAt(image, static_cast<int>(cx + 110), static_cast<int>(cy)).b, 200, 2);
    const PixelBox rim = boxWhere(image, wholeImage(image), [](engine::Color4B p) { return p.r > 200; });
    EXPECT_NEAR(rim.width(), 202, 2);
    EXPECT_NEAR(rim.height(), 202, 2);
}

} // namespace

namespace {

using namespace player_test;

// Sizes, rates, directions and dead radii that make no stick are refused with a line each and the
// defaults stand; a background without a type leaves that joystick off the page; absurd factors never
// reach the world. The page plays on and the run ends clean.
TEST_F(JoystickPlay, AbsurdSettingsAreRefusedAndThePagePlaysOn) {
    const ValueMap absurd = joystick(
        7, {{"size", ValueMap{{"thumb", -1}, {"background", 1e9}}},
            {"rate", -3},
            {"directions", 0},
            {"dpad", false},
            {"dead_radius", "nan"},
            {"control", ValueVector{controlling(2, "force", {{"factor", ValueMap{{"xy", 1e30}}}}),
                                    controlling(2, "position", {{"factor", ValueMap{{"x", "nan"}}}}),
                                    controlling(2, "rotation", {{"factor", ValueMap{{"x", 1e38}}}})}}});
    ValueMap typeless = joystick(8, {{"background", ValueMap{{"color", "0 0 0"}}}});
    typeless["position"] = point(0.1f, 0.1f);
    const ValueVector objects{ball(2, "200 0 0", 0.2f, 0.8f, 1.0f), absurd, typeless};
    const auto answers = answersOf(
        physicsBook({pageOf(objects)}, 0.0f),
        onStick("down", 50, 0) + ask(7, "velocity_x") + onStick("move", 300, 300) + "wait 0.5\n" +
            onStick("up", 300, 300) + "frames 1\n" + ask(2, "physics_body_linear_velocity_x") +
            ask(2, "physics_body_position_y") + ask(8, "position_x") + "background\nforeground\nframes 2\n");
    ASSERT_EQ(answers.size(), 4u) << last.out << last.err;
    EXPECT_NEAR(number(answers[0]), 0.5f, 1e-4f) << "the default radius of 100 points";
    EXPECT_FLOAT_EQ(number(answers[1]), 0.0f) << "no force of 1e30";
    EXPECT_TRUE(std::isfinite(number(answers[2])));
    EXPECT_EQ(answers[3], "") << "the joystick without a node";
    for (const char* refused : {"thumb of -639 points is refused", "background of 6.39e+11 points is refused",
                                "a rate of -3 seconds is refused", "0 directions are refused",
                                "dead_radius of nan points is refused"})
        EXPECT_TRUE(last.logged(refused)) << refused << "\n" << last.err;
    EXPECT_TRUE(last.logged("QLJoystick::getDisplayingNode()")) << last.err;
}

} // namespace
