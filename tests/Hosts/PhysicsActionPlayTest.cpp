// The physics action as a book's author meets it: taps and contacts that push, turn, move, drag and
// destroy bodies and add and remove joints, read back through the player in the world's own units.

#include "Hosts/PhysicsPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

using namespace player_test;

class PhysicsActionPlay : public PlayerRun {
protected:
    // The answers of a run of the book's one page, ended by the script's end, leak checks on.
    std::vector<std::string> answersOf(const ValueMap& page, const std::string& script,
                                       float gravity = 0.0f) {
        const auto book = writeBook("push", physicsBook({page}, gravity));
        const LeakChecks on;
        last = play(book, "wait-page\n" + script);
        EXPECT_EQ(last.status, 0) << last.err;
        EXPECT_FALSE(last.sanitizerSpoke()) << last.err;
        return answerList(last);
    }
    Result last;
};

ValueMap physicsAction(const char* command, ValueMap keys = {}) {
    keys["type"] = "physics";
    keys["action"] = command;
    return keys;
}
ValueMap control(ValueMap keys) { return physicsAction("control", std::move(keys)); }

// The object, whose tap runs the actions on it.
ValueMap tapped(ValueMap object, ValueVector actions) {
    object["triggers"] = ValueVector{tapTrigger(std::move(actions))};
    return object;
}
std::string tap(float x, float y) { return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

// Balls of one kilogram, side by side, each pushed by its tap; gravity pulls them down, so that the
// pushes across show in x alone.
TEST_F(PhysicsActionPlay, PushesLastTheirWindowImpulsesAndTransformsActOncePerRun) {
    const auto at = [](int tag, float x, ValueMap keys) {
        if (!keys.count("duration")) keys["duration"] = 0.5f;
        return tapped(ball(tag, "0 0 255", x, 0.8f, 0.5f), {control(std::move(keys))});
    };
    const ValueMap page = pageOf({
        at(1, 0.2f, {{"force", point(2.0f, 0.0f)}}),
        at(2, 0.4f,
           {{"force", point(20.0f, 0.0f)},
            {"max_linear_velocity", point(widths(1.0f), 1.0f)},
            {"duration", 3}}),
        at(3, 0.6f, {{"linear_impulse", point(1.0f, 0.0f)}}),
        at(4, 0.8f, {{"transform", ValueMap{{"absolute", true}, {"position", point(0.9f, 0.9f)}}}}),
    });
    const std::string taps = tap(0.2f, 0.8f) + tap(0.4f, 0.8f) + tap(0.6f, 0.8f) + tap(0.8f, 0.8f);
    const std::string speeds = ask(1, "physics_body_linear_velocity_x") +
                               ask(2, "physics_body_linear_velocity_x") +
                               ask(3, "physics_body_linear_velocity_x") + ask(4, "physics_body_position_x") +
                               ask(4, "physics_body_linear_velocity_x");
    const auto answers = answersOf(page,
                                   taps + "frames 2\n" + ask(4, "physics_body_position_y") + "wait 1\n" +
                                       speeds + ask(4, "physics_body_position_y") + "wait 1\n" + speeds,
                                   -1.0f);
    ASSERT_EQ(answers.size(), 12u) << last.out << last.err;
    // 2 N on a kilogram for half a second, give or take a frame at either end.
    EXPECT_NEAR(number(answers[1]), 1.0f, 2.0f * 2.0f / 60.0f);
    EXPECT_GE(number(answers[2]), 1.0f) << "pushed up to its cap ...";
    EXPECT_LE(number(answers[2]), 1.0f + 20.0f / 60.0f + 1e-4f) << "... and no further";
    EXPECT_NEAR(number(answers[3]), 1.0f, 1e-4f) << "one impulse of 1 N s";
    EXPECT_NEAR(number(answers[4]), metresX(0.9f), 1e-3f) << "moved where the transform says";
    EXPECT_NEAR(number(answers[0]), metresY(0.9f), 0.01f);
    EXPECT_LT(number(answers[6]), number(answers[0]) - 0.3f) << "and falls from there";
    EXPECT_NEAR(number(answers[5]), 0.0f, 1e-4f) << "no motion across";
    // A second later, no window is open: nothing more.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(answers[7 + i], answers[1 + i]) << i;
}

// Turning, without gravity or damping: a torque of 1 N m spins a ball up to its cap of 90 degrees a
// second and holds it there while its window lasts; a turning impulse acts once. A body without density
// weighs a kilogram but has no inertia to turn with, so these balls have one.
TEST_F(PhysicsActionPlay, ATorqueSpinsUpToItsCapAndATurningImpulseActsOnce) {
    const auto turning = [](int tag, float x, ValueMap keys) {
        return tapped(ball(tag, "0 0 255", x, 0.5f, 0.5f, {{"density", 1}}, {{"angular_damping", 0}}),
                      {control(std::move(keys))});
    };
    const ValueMap page = pageOf({
        turning(1, 0.3f, {{"duration", 2}, {"torque", 1}, {"max_angular_velocity", 90}}),
        turning(2, 0.7f, {{"duration", 1}, {"angular_impulse", 0.125f}}),
    });
    const std::string spins = ask(1, "physics_body_angular_velocity") +
                              ask(2, "physics_body_angular_velocity") + ask(1, "physics_body_inertia");
    const auto answers = answersOf(page, tap(0.3f, 0.5f) + tap(0.7f, 0.5f) + "wait 1\n" + spins);
    ASSERT_EQ(answers.size(), 3u) << last.out << last.err;
    const float cap = 0.5f * std::numbers::pi_v<float>, inertia = number(answers[2]);
    // A disc of half a metre at 1 kg per square metre, turned about its centre.
    EXPECT_NEAR(inertia, 0.5f * std::numbers::pi_v<float> * 0.25f * 0.25f, 1e-4f);
    EXPECT_GE(number(answers[0]), cap) << "spun up to its cap ...";
    EXPECT_LE(number(answers[0]), cap + 1.0f / inertia / 60.0f + 1e-4f) << "... and no further";
    EXPECT_NEAR(number(answers[1]), 0.125f / inertia, 1e-3f) << "one impulse of 0.125 N m s";
}

TEST_F(PhysicsActionPlay, AnImpulseActsOnceForEveryRun) {
    const ValueMap page =
        pageOf({tapped(ball(1, "0 0 255", 0.5f, 0.5f, 0.5f),
                       {control({{"duration", 1}, {"linear_impulse", point(0.0f, 0.5f)}})})});
    const std::string speed = ask(1, "physics_body_linear_velocity_y");
    const auto answers = answersOf(page, tap(0.5f, 0.5f) + "wait 0.5\n" + speed + "wait 1\n" + speed);
    ASSERT_EQ(answers.size(), 2u) << last.out << last.err;
    EXPECT_NEAR(number(answers[0]), 0.5f, 1e-4f);
    EXPECT_EQ(answers[1], answers[0]) << "once, however long the window";
    const auto again =
        answersOf(page, tap(0.5f, 0.5f) + "frames 2\n" + tap(0.5f, 0.5f) + "wait 0.5\n" + speed);
    ASSERT_EQ(again.size(), 1u) << last.out << last.err;
    EXPECT_NEAR(number(again[0]), 1.0f, 1e-4f) << "once more for the second tap";
}

// A control window that a page's start actions or a book action open pushes, turns and moves nothing;
// the same impulse from a tap does. No gravity: a ball left alone stays where it stands.
TEST_F(PhysicsActionPlay, OnlyATriggersWindowMovesTheBody) {
    const auto opened = [](int tag, ValueMap keys) {
        keys["target_tag"] = tag;
        keys["duration"] = 0.5f;
        keys["wake"] = true;
        return control(std::move(keys));
    };
    const ValueMap impulse{{"linear_impulse", point(0.0f, 1.0f)}};
    const ValueVector starts{
        opened(1, impulse),
        opened(2, {{"velocity", ValueMap{{"linear", point(0.0f, 0.1f)}}}}),
        opened(3, {{"transform", ValueMap{{"position", point(0.0f, 0.1f)}}}}),
        opened(4, {{"force", point(0.0f, 20.0f)}}),
    };
    ValueMap timed = opened(5, {{"velocity", ValueMap{{"absolute", true}, {"linear", point(0.1f, 0.0f)}}}});
    timed["delay"] = 0.2f;
    ValueVector objects;
    for (int tag = 1; tag <= 5; ++tag)
        objects.push_back(ball(tag, "0 0 255", 0.15f * static_cast<float>(tag), 0.5f, 0.5f));
    objects.push_back(tapped(ball(6, "0 0 255", 0.9f, 0.5f, 0.5f), {opened(6, impulse)}));
    const auto book = writeBook("lists", physicsBook({pageOf(objects, {{"start_actions", starts}})}, 0.0f,
                                                     {{"book_actions", ValueVector{timed}}}));
    std::string script = "wait-page\n" + tap(0.9f, 0.5f) + "wait 1\n";
    for (int tag = 1; tag <= 6; ++tag)
        script += ask(tag, "physics_body_linear_velocity_x") + ask(tag, "physics_body_linear_velocity_y") +
                  ask(tag, "physics_body_position_y");
    const LeakChecks on;
    const auto run = play(book, script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), 18u) << run.out << run.err;
    for (int tag = 1; tag <= 5; ++tag) {
        SCOPED_TRACE(tag);
        const std::size_t at = 3 * static_cast<std::size_t>(tag - 1);
        EXPECT_EQ(answers[at], "0.000000");
        EXPECT_EQ(answers[at + 1], "0.000000");
        EXPECT_NEAR(number(answers[at + 2]), metresY(0.5f), 1e-4f);
    }
    // One impulse of 1 N s on a ball of a kilogram.
    EXPECT_NEAR(number(answers[16]), 1.0f, 1e-4f);
}

// A ball asleep in the air: a drag wakes it, pulls it to the point and holds it there against gravity
// for the window; then it lets go and the ball falls.
TEST_F(PhysicsActionPlay, ADragWakesPullsAndLetsGo) {
    ValueMap hanging =
        bodyObject(1, "0 0 255", 0.25f, 0.5f, widths(1.0f), "dynamic", {fixture(circle(0.5f))});
    const ValueMap page =
        pageOf({tapped(hanging, {control({{"duration", 1.5f}, {"position", point(0.75f, 0.6f)}})})});
    const auto answers = answersOf(page,
                                   "frames 10\n" + ask(1, "physics_body_is_awake") + tap(0.25f, 0.5f) +
                                       ask(1, "physics_body_is_awake") + "wait 1.2\n" +
                                       ask(1, "physics_body_position_x") + ask(1, "physics_body_position_y") +
                                       "wait 1\n" + ask(1, "physics_body_linear_velocity_y"),
                                   -10.0f);
    ASSERT_EQ(answers.size(), 5u) << last.out << last.err;
    EXPECT_EQ(answers[0], "0") << "asleep, it hangs";
    EXPECT_EQ(answers[1], "1");
    EXPECT_NEAR(number(answers[2]), metresX(0.75f), 0.5f);
    EXPECT_NEAR(number(answers[3]), metresY(0.6f), 0.5f);
    EXPECT_LT(number(answers[4]), -3.0f) << "let go, it falls";
}

// The body goes with the step of the run; the picture at once, or when its fade is over.
TEST_F(PhysicsActionPlay, ADestroyedBodyGoesAtOnceAndItsPictureAfterTheFade) {
    const ValueMap page = pageOf({
        tapped(ball(1, "0 0 255", 0.25f, 0.5f, 0.5f), {physicsAction("destroy_body")}),
        tapped(ball(2, "0 0 255", 0.75f, 0.5f, 0.5f), {physicsAction("destroy_body", {{"fade_out", 0.5f}})}),
    });
    const auto answers = answersOf(page, tap(0.25f, 0.5f) + tap(0.75f, 0.5f) + ask(1, "physics_body_mass") +
                                             ask(1, "position_x") + ask(2, "physics_body_mass") +
                                             ask(2, "position_x") + "wait 0.6\n" + ask(2, "position_x"));
    ASSERT_EQ(answers.size(), 5u) << last.out << last.err;
    EXPECT_EQ(answers[0], "");
    EXPECT_EQ(answers[1], "") << "its picture went at once";
    EXPECT_EQ(answers[2], "") << "the fading one's body went at once too";
    EXPECT_EQ(answers[3], "0.750000") << "while its picture fades";
    EXPECT_EQ(answers[4], "") << "and goes after the fade";
}

// A destroyed body's object is spent for the reading: the next visit of its page shows it no more, and a
// refresh of the page brings it back with a new body.
TEST_F(PhysicsActionPlay, ADestroyedBodyStaysGoneOnLaterVisitsUntilARefresh) {
    const auto button = [](int tag, float x, const char* command) {
        return rectangle(tag, "90 90 90", x, 0.1f, 0.05f, {global(command)});
    };
    const ValueMap first =
        pageOf({tapped(ball(1, "0 0 255", 0.5f, 0.5f, 0.5f), {physicsAction("destroy_body")}),
                button(2, 0.1f, "next"), button(3, 0.3f, "refresh")});
    const auto book = writeBook("spent", physicsBook({first, pageOf({button(4, 0.1f, "previous")})}));
    const std::string body = ask(1, "physics_body_type") + ask(1, "position_x");
    const LeakChecks on;
    const auto run = play(book, "wait-page\n" + tap(0.5f, 0.5f) + "frames 2\n" + body + tap(0.1f, 0.1f) +
                                    "wait-page\n" + tap(0.1f, 0.1f) + "wait-page\nframes 1\n" + body +
                                    tap(0.3f, 0.1f) + "wait 0.2\nwait-page\nframes 1\n" + body);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    EXPECT_EQ(answerList(run), (std::vector<std::string>{"", "", "", "", "dynamic", "0.500000"})) << run.out;
}

TEST_F(PhysicsActionPlay, ANewDensityCountsOnceTheMassIsReset) {
    const ValueMap page = pageOf({
        ball(1, "0 0 255", 0.5f, 0.5f, 0.5f, {{"density", 1}}),
        rectangle(
            2, "255 0 0", 0.1f, 0.1f, 0.05f,
            {physicsAction("property",
                           {{"target_tag", 1}, {"property", "fixture_set_density_0"}, {"value", "4"}})}),
        rectangle(3, "0 255 0", 0.9f, 0.1f, 0.05f, {physicsAction("reset_mass_data", {{"target_tag", 1}})}),
    });
    const std::string mass = ask(1, "physics_body_mass");
    const auto answers = answersOf(page, mass + tap(0.1f, 0.1f) + mass + tap(0.9f, 0.1f) + mass);
    ASSERT_EQ(answers.size(), 3u) << last.out << last.err;
    EXPECT_NEAR(number(answers[0]), 0.25f * 3.14159265f, 1e-4f);
    EXPECT_EQ(answers[1], answers[0]) << "a new density alone weighs nothing more";
    EXPECT_NEAR(number(answers[2]), 4.0f * number(answers[0]), 1e-4f);
}

TEST_F(PhysicsActionPlay, JointsAreRemovedAndAddedByNumber) {
    const auto rod = [](int number) {
        return ValueMap{{"type", "distance"}, {"body_a_tag", 1}, {"body_b_tag", 2}, {"user_data", number}};
    };
    ValueMap page = pageOf({
        ball(1, "0 0 255", 0.4f, 0.5f, 0.5f),
        ball(2, "0 0 255", 0.6f, 0.5f, 0.5f),
        rectangle(3, "255 0 0", 0.1f, 0.1f, 0.05f,
                  {physicsAction("destroy_joint", {{"target_tag", 1}, {"user_data", 7}})}),
        rectangle(4, "0 255 0", 0.9f, 0.1f, 0.05f, {physicsAction("add_joint", {{"joint", rod(9)}})}),
    });
    page["joints"] = ValueVector{rod(7), rod(8)};
    // The body's joints, the newest first.
    const std::string joints = ask(1, "physics_joint_user_data_0") + ask(1, "physics_joint_user_data_1") +
                               ask(1, "physics_joint_user_data_2");
    const auto answers =
        answersOf(page, joints + tap(0.1f, 0.1f) + joints + tap(0.9f, 0.1f) + tap(0.9f, 0.1f) + joints);
    ASSERT_EQ(answers.size(), 9u) << last.out << last.err;
    EXPECT_EQ(std::vector<std::string>(answers.begin(), answers.begin() + 3),
              (std::vector<std::string>{"8", "7", ""}));
    EXPECT_EQ(std::vector<std::string>(answers.begin() + 3, answers.begin() + 6),
              (std::vector<std::string>{"8", "", ""}));
    EXPECT_EQ(std::vector<std::string>(answers.begin() + 6, answers.end()),
              (std::vector<std::string>{"9", "8", ""}))
        << "added once however often asked";
}

// A contact fires its trigger inside the world's step, where nothing may be made or destroyed: the ball
// that lands goes, and the joint that its landing adds, once the step is over.
TEST_F(PhysicsActionPlay, AContactDestroysItsBodyAndAddsAJointAfterTheStep) {
    ValueMap dropped = ball(1, "0 0 255", 0.5f, 0.35f, 0.5f, {{"restitution", 0}});
    const ValueMap rope{{"type", "rope"}, {"body_b_tag", 3}, {"max_length", widths(2.0f)}, {"user_data", 5}};
    dropped["triggers"] =
        ValueVector{ValueMap{{"type", "collision"},
                             {"actions", ValueVector{physicsAction("add_joint", {{"joint", rope}}),
                                                     physicsAction("destroy_body", {{"target_tag", 1}})}}}};
    const ValueMap floor =
        bodyObject(2, "255 0 0", 0.5f, 0.1f, 0.3f, "static", {fixture(ValueMap{{"type", "polygon"}})});
    // Asleep, the ball that the rope ties waits where it is.
    const ValueMap tied =
        bodyObject(3, "0 255 0", 0.2f, 0.8f, widths(1.0f), "dynamic", {fixture(circle(0.5f))});
    const ValueMap page = pageOf({dropped, floor, tied});
    const auto answers = answersOf(page,
                                   "wait 1.5\n" + ask(1, "physics_body_mass") + ask(1, "position_x") +
                                       ask(3, "physics_joint_user_data_0") + ask(2, "physics_body_type"),
                                   -10.0f);
    ASSERT_EQ(answers.size(), 4u) << last.out << last.err;
    EXPECT_EQ(answers[0], "");
    EXPECT_EQ(answers[1], "");
    EXPECT_EQ(answers[2], "5");
    EXPECT_EQ(answers[3], "static") << "the floor stays";
    EXPECT_FALSE(last.logged("refused")) << last.err;
}

// Values that the world could not take, each logged once as the action runs; the page plays on.
TEST_F(PhysicsActionPlay, BadCommandsAreLoggedOnceAndThePagePlaysOn) {
    const ValueMap far{{"x", 1e9f}};
    // Each with the line it leaves in the log.
    const std::vector<std::pair<std::string, ValueMap>> refused{
        {"physics: force ", control({{"force", ValueMap{{"x", 1e30f}}}, {"duration", 1}})},
        {"physics: torque ", control({{"torque", 1e30f}, {"duration", 1}})},
        {"physics: point ", control({{"point", far}, {"duration", 1}})},
        {"physics: angle ", control({{"transform", ValueMap{{"angle", 1e30f}}}, {"duration", 1}})},
        {"physics: linear ",
         control({{"velocity", ValueMap{{"linear", ValueMap{{"y", 1e30f}}}}}, {"duration", 1}})},
        {"physics: max_linear_velocity ",
         control({{"max_linear_velocity", ValueMap{{"x", 1e30f}}}, {"duration", 1}})},
        {"physics: duration ", control({{"duration", -1}})},
        // A drag to a place beyond the world.
        {"physics: position ", control({{"position", far}, {"duration", 1}})},
    };
    ValueVector actions;
    for (const auto& [line, action] : refused)
        actions.push_back(action);
    // Commands whose body or joint is not there, then a fade that cannot be.
    actions.push_back(physicsAction("destroy_joint", {{"user_data", 42}}));
    actions.push_back(
        physicsAction("control", {{"target_tag", 77}, {"force", point(1, 1)}, {"duration", 1}}));
    actions.push_back(physicsAction("reset_mass_data", {{"target_tag", 77}}));
    actions.push_back(physicsAction(
        "add_joint", {{"joint", ValueMap{{"type", "weld"}, {"body_b_tag", 77}, {"user_data", 3}}}}));
    actions.push_back(physicsAction("destroy_body", {{"fade_out", -1}}));
    const ValueMap page =
        pageOf({tapped(ball(1, "0 0 255", 0.5f, 0.5f, 0.5f), actions), ball(2, "0 255 0", 0.2f, 0.5f, 0.5f)});
    const auto answers = answersOf(page, tap(0.5f, 0.5f) + "wait 1\n" + ask(1, "position_x") +
                                             ask(2, "physics_body_position_x"));
    ASSERT_EQ(answers.size(), 2u) << last.out << last.err;
    const auto lines = last.errLines();
    const auto times = [&](const std::string& text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& each) { return each.find(text) != std::string::npos; });
    };
    for (const auto& [line, action] : refused)
        EXPECT_EQ(times(line), 1) << line;
    EXPECT_EQ(times("physics: fade_out "), 1);
    EXPECT_EQ(times("refused"), static_cast<long>(refused.size()) + 1) << last.err;
    EXPECT_EQ(answers[0], "") << "the fade that cannot be is none: the ball went at once";
    EXPECT_NEAR(number(answers[1]), metresX(0.2f), 1e-4f) << "the other ball is untouched";
}

// Esc in a window while a drag holds one ball, a window pushes another and a third fades out: the run
// ends in order with the action's calls still waiting.
TEST_F(PhysicsActionPlay, EscEndsARunWithWindowsOpenInOrder) {
    ValueMap hanging =
        bodyObject(1, "0 0 255", 0.25f, 0.5f, widths(1.0f), "dynamic", {fixture(circle(0.5f))});
    const ValueMap page = pageOf({
        tapped(hanging, {control({{"duration", 60}, {"position", point(0.75f, 0.6f)}})}),
        tapped(ball(2, "0 255 0", 0.5f, 0.5f, 0.5f),
               {control({{"duration", 60}, {"force", point(0.0f, 12.0f)}})}),
        tapped(ball(3, "255 0 0", 0.75f, 0.5f, 0.5f), {physicsAction("destroy_body", {{"fade_out", 60}})}),
    });
    const auto book = writeBook("esc", physicsBook({page}, -10.0f, {{"title", "Esc"}}));
    const auto run = playInWindow(book, "escape", "Esc | Page 1 of 1",
                                  "wait-page\n" + tap(0.25f, 0.5f) + tap(0.5f, 0.5f) + tap(0.75f, 0.5f) +
                                      "wait 30\nprint never\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    EXPECT_EQ(run.answers(), "");
}

} // namespace
