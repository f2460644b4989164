// The windows of the physics action's "control" as a book's author meets them, played through the
// player with several seeds: each action's window lasts its own duration, whatever other windows are
// open, and a later run of the same action is what closes its earlier one.

#include "Hosts/PhysicsPlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using namespace player_test;

namespace {

class PhysicsWindowsPlay : public PlayerRun {};

constexpr int balls = 8;
constexpr float force = 2.0f;    // newtons, on balls of one kilogram
constexpr float duration = 0.5f; // seconds
// A frame more or less of pushing at either end of the window.
constexpr float frameOfPush = 2.0f * force / 60.0f;

// A push along x for the window, on the ball with the tag.
ValueMap push(int tag) {
    return {{"type", "physics"},
            {"action", "control"},
            {"target_tag", tag},
            {"duration", duration},
            {"force", point(force, 0.0f)}};
}

ValueVector pushes() {
    ValueVector all;
    for (int tag = 1; tag <= balls; ++tag)
        all.push_back(push(tag));
    return all;
}

// Eight balls in a row without gravity; one list of eight controls pushes each ball for its own window.
// The list is the page's own tap trigger, or the tap trigger of an object of the page.
TEST_F(PhysicsWindowsPlay, EveryWindowOfOneListLastsItsOwnDuration) {
    ValueVector row;
    for (int tag = 1; tag <= balls; ++tag)
        row.push_back(ball(tag, "0 0 255", 0.1f * static_cast<float>(tag), 0.6f, 0.3f));
    ValueMap pageList = pageOf(row, {{"page_triggers", ValueVector{tapTrigger(pushes())}}});
    ValueVector withButton = row;
    withButton.push_back(rectangle(20, "200 200 200", 0.5f, 0.1f, 0.1f, pushes()));
    const ValueMap objectList = pageOf(withButton);
    std::string script = "wait-page\ntap 0.5 0.1\nwait 2\n";
    for (int tag = 1; tag <= balls; ++tag)
        script += ask(tag, "physics_body_linear_velocity_x");
    for (const auto& [name, page] : {std::pair{"page", pageList}, std::pair{"object", objectList}}) {
        const auto book = writeBook(name, physicsBook({page}, 0.0f));
        for (const char* seed : {"1", "2", "3", "5"}) {
            SCOPED_TRACE(std::string(name) + "'s list, seed " + seed);
            const LeakChecks on;
            const auto run = play(book, script, {"--seed", seed});
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
            const auto answers = answerList(run);
            ASSERT_EQ(answers.size(), static_cast<std::size_t>(balls)) << run.out;
            for (int i = 0; i < balls; ++i)
                EXPECT_NEAR(number(answers[static_cast<std::size_t>(i)]), force * duration, frameOfPush)
                    << "ball " << i + 1;
        }
    }
}

// A second run of the same control within its window closes it and opens it again for the second run's
// whole duration; the first run's end no longer cuts the second short.
TEST_F(PhysicsWindowsPlay, ALaterRunOfTheSameActionReplacesItsWindow) {
    ValueMap pusher = ball(1, "0 0 255", 0.2f, 0.6f, 0.3f);
    pusher["triggers"] = ValueVector{tapTrigger({push(1)})};
    const auto book = writeBook("again", physicsBook({pageOf({pusher})}, 0.0f));
    const std::string script =
        "wait-page\ntap 0.2 0.6\nwait 0.25\ntap 0.2 0.6\nwait 2\n" + ask(1, "physics_body_linear_velocity_x");
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        const LeakChecks on;
        const auto run = play(book, script, {"--seed", seed});
        ASSERT_EQ(run.status, 0) << run.err;
        const auto answers = answerList(run);
        ASSERT_EQ(answers.size(), 1u) << run.out;
        // A quarter of a second and two frames (the first tap's lift and the wait's start), then the
        // second window's whole half second.
        const float pushed = 0.25f + 2.0f / 60.0f + duration;
        EXPECT_NEAR(number(answers[0]), force * pushed, frameOfPush);
    }
}

} // namespace
