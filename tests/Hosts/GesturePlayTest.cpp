// Swipe, hold, pinch and target triggers as a reader meets them, through the player: each firing moves a
// marker one step to the right, and the markers' places say how often each list ran. Bad fingers (ten at
// once, ones the page never saw land) leave the page playing and the sanitizer player ending clean.

#include "Hosts/PhysicsPlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using namespace player_test;

namespace {

constexpr float markerStart = 0.05f;
constexpr float markerStep = 0.05f;

// Moves the marker with the tag one step to the right: the record of one run of a list.
ValueMap step(int tag) {
    return ValueMap{
        {"type", "move_by"}, {"target_tag", tag}, {"delta", point(markerStep, 0.0f)}, {"duration", 0}};
}

// A small marker on the top row, one for each tag.
ValueMap marker(int tag) {
    return rectangle(tag, "255 255 255", markerStart, 0.95f - 0.05f * static_cast<float>(tag % 10), 0.01f);
}

ValueMap withTriggers(ValueMap object, ValueVector triggers) {
    object["triggers"] = std::move(triggers);
    return object;
}

ValueMap trigger(const char* type, ValueMap keys) {
    keys["type"] = type;
    return keys;
}

class GesturePlay : public PlayerRun {
protected:
    // How many steps each marker asked about (in order) has moved.
    static std::vector<int> steps(const Result& run) {
        std::vector<int> counts;
        for (const std::string& answer : answerList(run))
            counts.push_back(static_cast<int>(std::lround((number(answer) - markerStart) / markerStep)));
        return counts;
    }
    // Plays under the leak checker and expects a clean run.
    Result playClean(const std::string& book, const std::string& script) {
        const LeakChecks on;
        Result run = play(book, script);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        return run;
    }
};

// Marker 9 counts right swipes of at least a tenth of the stage's width within half a second.
TEST_F(GesturePlay, ASwipeNeedsItsDirectionDistanceAndSpeed) {
    const ValueMap swipe = trigger("swipe", {{"direction", "right"},
                                             {"min_distance", 0.1},
                                             {"max_duration", 0.5},
                                             {"actions", ValueVector{step(9)}}});
    const auto book =
        writePage("swipe", {withTriggers(rectangle(1, "90 90 200", 0.5f, 0.5f, 0.4f), {swipe}), marker(9)});
    const auto run = playClean(book, "wait-page\n"
                                     "drag 0.45 0.5 0.53 0.5 0.1\n"   // 91 points: too short
                                     "drag 0.40 0.5 0.60 0.5 0.2\n"   // fires
                                     "drag 0.60 0.5 0.40 0.5 0.2\n"   // the wrong way
                                     "drag 0.40 0.5 0.60 0.5 1.0\n"   // too slow
                                     "drag 0.40 0.45 0.52 0.55 0.2\n" // up and right: right comes first
                                     "drag 0.45 0.4 0.46 0.6 0.2\n"   // up
                                     "get 9 position_x\n");
    EXPECT_EQ(steps(run), std::vector<int>{2}) << run.err;
}

// Object 1 lists a tap before its hold, object 2 after: the hold takes the touches of the one before it.
TEST_F(GesturePlay, AHoldFiresOnceWhenItsTimeIsUpAndSwallowsTheTriggersBeforeIt) {
    const auto hold = [](int marker) {
        return trigger("hold",
                       {{"duration", 1}, {"distance_tolerance", 20}, {"actions", ValueVector{step(marker)}}});
    };
    const auto tap = [](int marker) { return tapTrigger({step(marker)}); };
    const auto book =
        writePage("hold", {withTriggers(rectangle(1, "200 90 90", 0.3f, 0.5f, 0.2f), {tap(8), hold(9)}),
                           withTriggers(rectangle(2, "90 200 90", 0.7f, 0.5f, 0.2f), {hold(7), tap(6)}),
                           marker(9), marker(8), marker(7), marker(6)});
    const auto run =
        playClean(book, "wait-page\n"
                        "tap 0.3 0.5\ntap 0.7 0.5\n"
                        "down 0 0.3 0.5\nwait 0.5\nup 0 0.3 0.5\nwait 1\n"           // lifted too soon
                        "down 0 0.3 0.5\nwait 1.2\nup 0 0.3 0.5\n"                   // once
                        "down 0 0.3 0.5\nmove 0 0.33 0.5\nwait 1.2\nup 0 0.33 0.5\n" // 34 points off
                        "down 0 0.3 0.5\nwait 3\nup 0 0.3 0.5\n"                     // once, however long
                        "get 9 position_x\nget 8 position_x\nget 7 position_x\nget 6 position_x\n");
    EXPECT_EQ(steps(run), (std::vector<int>{2, 0, 0, 1})) << run.err;
}

// Marker 9 counts opening pinches, marker 8 closing ones.
TEST_F(GesturePlay, APinchFiresOncePerPinchWithTheListOfItsFirstMove) {
    const ValueMap pinch = trigger("pinch", {{"trigger_name", "zoom"},
                                             {"open_actions", ValueVector{step(9)}},
                                             {"close_actions", ValueVector{step(8)}},
                                             {"actions", ValueVector{step(7)}}});
    const ValueMap byName{{"type", "event"}, {"trigger_names", ValueVector{"zoom"}}};
    const auto book = writePage("pinch", {withTriggers(rectangle(1, "90 90 200", 0.5f, 0.5f, 0.5f), {pinch}),
                                          rectangle(2, "200 200 90", 0.9f, 0.1f, 0.05f, {byName}), marker(9),
                                          marker(8), marker(7)});
    const auto run = playClean(book, "wait-page\n"
                                     "down 0 0.45 0.5\ndown 1 0.55 0.5\n"
                                     "move 0 0.43 0.5\nmove 1 0.57 0.5\n" // opens: fires
                                     "move 0 0.40 0.5\nmove 1 0.60 0.5\n" // opens on
                                     "move 0 0.46 0.5\nmove 1 0.54 0.5\n" // closes
                                     "up 1 0.54 0.5\ndown 1 0.60 0.5\n"   // a new pinch
                                     "move 0 0.48 0.5\nmove 1 0.58 0.5\n" // closes: fires
                                     "up 0 0.48 0.5\nup 1 0.58 0.5\n"
                                     "tap 0.9 0.1\nframes 1\n"
                                     "get 9 position_x\nget 8 position_x\nget 7 position_x\n");
    EXPECT_EQ(steps(run), (std::vector<int>{1, 1, 1})) << run.err;
}

// Object 1 travels to object 2, stays, leaves and comes back: two arrivals.
TEST_F(GesturePlay, ATargetFiresOnEachArrivalNotWhileItStays) {
    const ValueMap target =
        trigger("target", {{"target", ValueMap{{"tag", 2}}}, {"actions", ValueVector{step(9)}}});
    const auto moveTo = [](float x, float delay) {
        return ValueMap{{"type", "move_to"},
                        {"target_tag", 1},
                        {"position", point(x, 0.5f)},
                        {"duration", 0.3},
                        {"delay", delay}};
    };
    ValueMap page{{"start_actions", ValueVector{moveTo(0.6f, 0.0f), moveTo(0.2f, 1.0f), moveTo(0.6f, 2.0f)}}};
    const auto book = writePage("target",
                                {withTriggers(rectangle(1, "200 90 90", 0.2f, 0.5f, 0.05f), {target}),
                                 rectangle(2, "90 200 90", 0.6f, 0.5f, 0.05f), marker(9)},
                                page);
    const auto run = playClean(book, "wait-page\nwait 0.9\nget 9 position_x\nwait 2\nget 9 position_x\n"
                                     "get 1 position_x\n");
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), 3u) << run.out;
    EXPECT_EQ(steps(run)[0], 1);
    EXPECT_EQ(steps(run)[1], 2);
    EXPECT_NEAR(number(answers[2]), 0.6f, 1e-3);
}

// Ten fingers on a hold and a pinch (listed after it, so that the hold does not take its touches); fingers
// that landed before the page (or on the page before) move and lift on a page that never saw them land. The
// next pinch still fires, and the book closes.
TEST_F(GesturePlay, BadFingersLeaveThePagePlaying) {
    const auto pinchPage = [](int tag) {
        const ValueMap pinch = trigger("pinch", {{"open_actions", ValueVector{step(9)}}});
        const ValueMap hold = trigger(
            "hold", {{"duration", 0.5}, {"distance_tolerance", 20}, {"actions", ValueVector{step(8)}}});
        return ValueMap{
            {"objects",
             ValueVector{withTriggers(rectangle(tag, "90 90 200", 0.5f, 0.5f, 0.5f), {hold, pinch}),
                         rectangle(2, "200 200 90", 0.9f, 0.1f, 0.05f, {global("next")}),
                         rectangle(3, "200 90 90", 0.1f, 0.1f, 0.05f, {global("close")}), marker(9),
                         marker(8)}}};
    };
    const auto book = writeBook("fingers", bookOf({pinchPage(1), pinchPage(1)}));
    std::string tenDown, tenMove, tenUp;
    for (int finger = 0; finger < 10; ++finger) {
        const std::string x = std::to_string(0.35 + 0.03 * finger);
        tenDown += "down " + std::to_string(finger) + " " + x + " 0.5\n";
        tenMove += "move " + std::to_string(finger) + " " + x + " 0.45\n";
        tenUp += "up " + std::to_string(finger) + " " + x + " 0.45\n";
    }
    const auto run = playClean(book, "down 5 0.5 0.5\n"
                                     "wait-page\n"
                                     "move 5 0.52 0.5\nup 5 0.52 0.5\n" +
                                         tenDown + "frames 2\n" + tenMove + "wait 1\n" + tenUp +
                                         "down 3 0.45 0.5\ndown 4 0.55 0.5\n"
                                         "tap 0.9 0.1\nwait 0.2\nwait-page\n"
                                         "move 3 0.40 0.5\nmove 4 0.60 0.5\nup 3 0.40 0.5\nup 4 0.60 0.5\n"
                                         "down 0 0.45 0.5\ndown 1 0.55 0.5\n"
                                         "move 0 0.43 0.5\nmove 1 0.57 0.5\n"
                                         "up 0 0.43 0.5\nup 1 0.57 0.5\nframes 1\n"
                                         "get 9 position_x\nget 8 position_x\n"
                                         "tap 0.1 0.1\nprint never\n");
    EXPECT_EQ(steps(run), (std::vector<int>{1, 0})) << run.err;
    EXPECT_NE(run.out.find("\nclose\n"), std::string::npos) << run.out;
}

} // namespace
