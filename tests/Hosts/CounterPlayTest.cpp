// Trigger counters as a reader meets them, through the player: the score in each of its forms, seen in
// the pixels of the page beside a menu that shows what the score should be; the actions of its
// increments and of its completion; and achievement goals counted across pages and a refresh.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using engine::ValueMap;
using engine::ValueVector;
using player_test::global;
using player_test::point;
using player_test::rectangle;

namespace {

ValueMap text(const std::string& words) {
    return ValueMap{{"text", ValueMap{{"text", words}, {"font_size", 40}}}};
}

// A menu of one text item: what a counter beside it should show, drawn as a counter draws it.
ValueMap shows(const std::string& words, float x, float y) {
    return ValueMap{{"type", "menu"}, {"position", point(x, y)}, {"items", ValueVector{text(words)}}};
}

ValueMap counter(int tag, float x, float y, ValueMap keys) {
    keys["type"] = "trigger_counter";
    keys["tag"] = tag;
    keys["position"] = point(x, y);
    if (!keys.count("items")) keys["items"] = ValueVector{text("-")};
    return keys;
}

// Moves the object with the tag a twentieth of the stage to the right: the marker of a run.
ValueMap step(int tag) {
    return ValueMap{{"type", "move_by"}, {"target_tag", tag}, {"delta", point(0.05f, 0.0f)}, {"duration", 0}};
}

ValueMap tapNamed(const std::string& name, ValueVector actions) {
    ValueMap trigger = player_test::tapTrigger(std::move(actions));
    trigger["trigger_name"] = name;
    return trigger;
}

class CounterPlay : public player_test::PlayerRun {
protected:
    // The script's answers without the calls back that page changes bring between them.
    static std::string answersOf(const player_test::Result& run) {
        std::string answers;
        std::istringstream out(run.out);
        for (std::string line; std::getline(out, line);) {
            if (line.rfind("= ", 0) == 0) answers += line + "\n";
        }
        return answers;
    }
    // The counter on the left half of its row and what it should show on the right half: the same
    // picture, 568 points further right.
    static bool showsAsExpected(const engine::Image& image, float y) {
        const auto shown = player_test::drawnAround(image, 0.25f, y, 200, 40);
        const auto expected = player_test::drawnAround(image, 0.75f, y, 200, 40);
        return player_test::samePicture(image, shown, expected);
    }
};

// Four counters of the button's firings, each beside the look it should have after two. The first counts
// to 3: each firing before that moves a marker, the third sets a variable.
TEST_F(CounterPlay, EachFormShowsItsScoreAndTheActionsFollowTheCount) {
    const ValueVector a{"a"};
    ValueMap button = rectangle(1, "90 90 90", 0.5f, 0.05f, 0.04f);
    button["triggers"] =
        ValueVector{tapNamed("a", {global("variable", {{"variable", "taps"}, {"values", ValueVector{1}}})})};
    const ValueVector objects{
        button,
        rectangle(2, "200 200 200", 0.85f, 0.05f, 0.02f),
        counter(10, 0.25f, 0.85f,
                {{"trigger_names", a},
                 {"counter_template", "Stars: #"},
                 {"counter_placeholder", "#"},
                 {"complete_count", 3},
                 {"increment_actions", ValueVector{step(2)}},
                 {"complete_actions",
                  ValueVector{global("variable", {{"variable", "done"}, {"values", ValueVector{"yes"}}})}}}),
        shows("Stars: 2", 0.75f, 0.85f),
        counter(11, 0.25f, 0.65f, {{"trigger_names", a}, {"counter_type", "percent"}, {"complete_count", 4}}),
        shows("50%", 0.75f, 0.65f),
        counter(12, 0.25f, 0.45f,
                {{"trigger_names", a},
                 {"counter_type", "string"},
                 {"counter_strings", ValueVector{ValueMap{{"threshold", 0}, {"text", "none"}},
                                                 ValueMap{{"threshold", 2}, {"text", "two"}}}}}),
        shows("two", 0.75f, 0.45f),
        counter(13, 0.25f, 0.25f,
                {{"trigger_names", a},
                 {"counter_type", "image"},
                 {"items",
                  ValueVector{ValueMap{{"type", "image"}, {"image", ValueMap{{"image_path", "red.png"}}}}}},
                 {"counter_images", ValueVector{ValueMap{{"threshold", 1}, {"image_path", "green.png"}},
                                                ValueMap{{"threshold", 2}, {"image_path", "blue.png"}}}}}),
    };
    const ValueVector variables{ValueMap{{"variable", "done"}, {"values", ValueVector{"no"}}}};
    const auto book = writeBook(
        "counters", player_test::bookOf({ValueMap{{"objects", objects}}}, {{"variables", variables}}));
    pictures::solidImage(40, 40, pictures::red).saveToFile(book + "/bookassets/red.png");
    pictures::solidImage(40, 40, pictures::green).saveToFile(book + "/bookassets/green.png");
    pictures::solidImage(40, 40, pictures::blue).saveToFile(book + "/bookassets/blue.png");

    const std::string before = temp.file("counters-before.png"), after = temp.file("counters-after.png");
    const auto run =
        play(book, "wait-page\nsnapshot " + before + "\ntap 0.5 0.05\ntap 0.5 0.05\nsnapshot " + after +
                       "\nget 2 position_x\nprint {done}\n"
                       "tap 0.5 0.05\nget 2 position_x\nprint {done}\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Two increments, then the completion, which moves nothing.
    EXPECT_EQ(answersOf(run), "= 0.950000\n= no\n= 0.950000\n= yes\n");

    const engine::Image first = player_test::snapshotAt(before), second = player_test::snapshotAt(after);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    for (const float row : {0.85f, 0.65f, 0.45f}) {
        SCOPED_TRACE("the row at " + std::to_string(row));
        EXPECT_FALSE(showsAsExpected(first, row));
        EXPECT_TRUE(showsAsExpected(second, row));
    }
    const int x = static_cast<int>(0.25f * player_test::stageWidth),
              y = static_cast<int>(0.25f * player_test::stageHeight);
    EXPECT_TRUE(player_test::alike(player_test::pixelAt(first, x, y), pictures::red));
    EXPECT_TRUE(player_test::alike(player_test::pixelAt(second, x, y), pictures::blue));
}

// Goals completed on the first page show on the second's counter, which is refreshed once for each goal
// however often its page was entered, completes, and completes again when the page is refreshed. Each
// increment moves marker 20, each completion marker 21; both stand at 0.1 when their page starts.
TEST_F(CounterPlay, AchievementGoalsCountAcrossPagesAndARefresh) {
    const auto complete = [](const char* goal) {
        return global("achievement", {{"achievement", "sky"}, {"goal", goal}});
    };
    const ValueMap first{
        {"objects", ValueVector{rectangle(1, "90 90 90", 0.1f, 0.05f, 0.04f, {complete("moon")}),
                                rectangle(2, "90 90 90", 0.9f, 0.05f, 0.04f, {global("next")})}}};
    const ValueMap second{
        {"objects",
         ValueVector{rectangle(1, "90 90 90", 0.1f, 0.05f, 0.04f, {complete("sun")}),
                     rectangle(2, "90 90 90", 0.3f, 0.05f, 0.04f, {complete("star")}),
                     rectangle(3, "90 90 90", 0.5f, 0.05f, 0.04f, {global("refresh")}),
                     rectangle(4, "90 90 90", 0.9f, 0.05f, 0.04f, {global("previous")}),
                     rectangle(20, "200 200 200", 0.1f, 0.3f, 0.02f),
                     rectangle(21, "200 200 200", 0.1f, 0.2f, 0.02f),
                     counter(10, 0.125f, 0.5f,
                             {{"trigger_names", ValueVector{"sky"}},
                              {"is_achievement_counter", true},
                              {"increment_actions", ValueVector{step(20)}},
                              {"complete_actions", ValueVector{step(21)}}}),
                     shows("1", 0.375f, 0.5f), shows("2", 0.625f, 0.5f), shows("3", 0.875f, 0.5f)}}};
    const ValueVector goals{ValueMap{{"goal_name", "moon"}}, ValueMap{{"goal_name", "sun"}},
                            ValueMap{{"goal_name", "star"}}};
    const auto book = writeBook(
        "sky", player_test::bookOf(
                   {first, second},
                   {{"achievements", ValueVector{ValueMap{{"achievement_name", "sky"}, {"goals", goals}}}}}));

    const auto shot = [&](const std::string& name) { return "snapshot " + temp.file(name) + "\n"; };
    const auto run =
        play(book, "wait-page\ntap 0.1 0.05\ntap 0.9 0.05\nwait-page\n" + shot("one.png") +
                       "get 20 position_x\n"
                       "tap 0.9 0.05\nwait-page\ntap 0.9 0.05\nwait-page\nget 20 position_x\n"
                       "tap 0.1 0.05\nget 20 position_x\n" +
                       shot("two.png") + "tap 0.3 0.05\nget 20 position_x\nget 21 position_x\n" +
                       shot("three.png") +
                       "tap 0.5 0.05\nwait 0.2\nwait-page\nget 20 position_x\nget 21 position_x\n" +
                       shot("refreshed.png"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(answersOf(run), "= 0.150000\n"               // one goal when the page starts
                              "= 0.150000\n= 0.200000\n"   // entered again, then a second goal: one step each
                              "= 0.200000\n= 0.150000\n"   // the third completes it
                              "= 0.100000\n= 0.150000\n"); // refreshed: it completes again as the page starts

    // The counter beside what it should show: (142, 319.5) against 250 points and more to the right.
    struct Look {
        const char* file;
        float expected;
    };
    for (const Look& look : {Look{"one.png", 0.375f}, Look{"two.png", 0.625f}, Look{"three.png", 0.875f},
                             Look{"refreshed.png", 0.875f}}) {
        SCOPED_TRACE(look.file);
        const engine::Image image = player_test::snapshotAt(temp.file(look.file));
        const auto shown = player_test::drawnAround(image, 0.125f, 0.5f, 60, 40);
        for (const float other : {0.375f, 0.625f, 0.875f}) {
            const auto reference = player_test::drawnAround(image, other, 0.5f, 60, 40);
            EXPECT_EQ(player_test::samePicture(image, shown, reference), other == look.expected) << other;
        }
    }
}

// After one refresh of its page and after two, marking a goal runs the counter's increment once: the
// counter of the page before the refresh is asked no more, nor is the new one asked twice.
TEST_F(CounterPlay, AnAchievementCounterCountsEachGoalOnceAfterRefreshes) {
    const ValueMap page{
        {"objects",
         ValueVector{rectangle(1, "90 90 90", 0.1f, 0.05f, 0.04f,
                               {global("achievement", {{"achievement", "sky"}, {"goal", "moon"}})}),
                     rectangle(2, "90 90 90", 0.3f, 0.05f, 0.04f,
                               {global("achievement", {{"achievement", "sky"}, {"goal", "sun"}})}),
                     rectangle(3, "90 90 90", 0.5f, 0.05f, 0.04f, {global("refresh")}),
                     rectangle(20, "200 200 200", 0.1f, 0.3f, 0.02f),
                     counter(10, 0.125f, 0.5f,
                             {{"trigger_names", ValueVector{"sky"}},
                              {"is_achievement_counter", true},
                              {"increment_actions", ValueVector{step(20)}}})}}};
    const ValueVector goals{ValueMap{{"goal_name", "moon"}}, ValueMap{{"goal_name", "sun"}},
                            ValueMap{{"goal_name", "star"}}};
    const auto book = writeBook(
        "refreshed", player_test::bookOf(
                         {page}, {{"achievements",
                                   ValueVector{ValueMap{{"achievement_name", "sky"}, {"goals", goals}}}}}));

    const std::string refresh = "tap 0.5 0.05\nwait 0.2\nwait-page\n";
    const auto run = play(book, "wait-page\n" + refresh + "tap 0.1 0.05\nframes 1\nget 20 position_x\n" +
                                    refresh + "tap 0.3 0.05\nframes 1\nget 20 position_x\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The page starts again with the goals completed before: the marker comes back to 0.1 and takes one
    // step for the goal already reached, then one for the new goal.
    EXPECT_EQ(answersOf(run), "= 0.150000\n= 0.200000\n");
}

} // namespace
