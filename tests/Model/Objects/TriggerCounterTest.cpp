/*
 * Feeds a trigger counter with trigger firings or achievement markings and checks what comes out:
 * the text or picture of its item, its completion, and the marks that its actions leave in `ran`.
 * The fixture builds the counter on a menu stage and starts it, so the start itself already
 * refreshes the display and may run actions. The score is not kept in the test but read back from
 * the item's label. Counts and registered counters live in the book's triggers, so a test that
 * starts over has to clear them there as well as on the object.
 */
#include "Engine/Nodes/Sprite.h"
#include "Model/Objects/MenuStage.h"
#include "Model/Objects/QLTriggerCounter.h"
#include "Model/Triggers/QLTriggerFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using namespace displaytest;

namespace {

class Counters : public MenuStage {
protected:
    // A counter on the stage's middle showing its score in a text item that reads "-" until then, started
    // as its page starts it.
    std::shared_ptr<quillon::QLObject> counter(ValueMap keys) {
        // The map is taken by value, so these additions do not reach the caller's keys. The
        // default item is put in only when the key is absent: an empty list given by a test stays
        // empty.
        keys["type"] = "trigger_counter";
        keys["position"] = point(0.5f, 0.5f);
        if (!keys.count("items")) keys["items"] = ValueVector{textItem("-")};
        return stage(keys, true);
    }
    // The cast to a reference throws std::bad_cast for an object of another type, so a wrongly
    // built object ends the test here instead of giving a null pointer.
    static quillon::QLTriggerCounter& counterOf(const std::shared_ptr<quillon::QLObject>& object) {
        return dynamic_cast<quillon::QLTriggerCounter&>(*object);
    }
    // Reads the first item only, which is the one that displays the score. at() throws when the
    // counter has no items, so a test without items must look at the menu instead.
    static std::string shown(const std::shared_ptr<quillon::QLObject>& object) {
        return labelOf(itemsOf(object).at(0)).getString();
    }
    // Needs no trigger registered under the name: the firing is counted by name, and most tests
    // here fire names that have no trigger behind them. Such a firing is worth 1.
    void fire(const std::string& name) const { book().triggers().incrementFiredTriggerWithName(name); }
    // A trigger of the page with the name, each firing worth the value.
    void running(const std::string& name, int value) const {
        book().triggers().addTrigger(quillon::QLTriggerFactory::createWithValueMap(
            book(), {{"type", "event_trigger"}, {"trigger_name", name}, {"trigger_value", value}}));
    }
    // Registers one achievement with three goals and completes the first ones in list order, so 1
    // completes "moon" and leaves "sun" and "star" open. The number must lie from 0 to 3, as the
    // index into the goals is not checked.
    void achievements(int completed) const {
        const ValueVector goals{ValueMap{{"goal_name", "moon"}}, ValueMap{{"goal_name", "sun"}},
                                ValueMap{{"goal_name", "star"}}};
        book().registerAchievements({ValueMap{{"achievement_name", "sky"}, {"goals", goals}}});
        for (int i = 0; i < completed; ++i)
            book().markAchievementGoalCompleted(
                "sky", goals[static_cast<std::size_t>(i)].asValueMap().at("goal_name").asString());
    }
};

TEST_F(Counters, TheScoreShowsAsANumberAPercentageOrAText) {
    struct Case {
        const char* what;
        ValueMap keys;
        std::vector<std::string> firings;
        // At the start, then after each firing.
        std::vector<std::string> shown;
        // Left at 1, no trigger is registered for "a" at all; another value makes the loop
        // register one worth that much.
        int valueOfA = 1;
    };
    const ValueVector ab{"a", "b"};
    // Each row lists one more shown text than firings. With "a" worth 5, the firings a, b, a give
    // 5, 5 + 1 = 6 and 6 + 5 = 11. Percentages round to the nearest: 1 of 3 shows 33%, 2 of 3
    // shows 67%, and a decreasing one shows the rest, 100 - 25 = 75. In the threshold row a score
    // of 1 meets no entry and keeps "none"; at 2 the first of the two equal thresholds wins, and 3
    // keeps its text.
    const Case cases[] = {
        {"a count of two names that completes at 3, then stands still",
         {{"trigger_names", ab}, {"complete_count", 3}},
         {"a", "b", "a", "a"},
         {"0", "1", "2", "3", "3"}},
        {"points of a trigger worth 5", {{"trigger_names", ab}}, {"a", "b", "a"}, {"0", "5", "6", "11"}, 5},
        {"a percentage of 4",
         {{"trigger_names", ab}, {"counter_type", "percent"}, {"complete_count", 4}},
         {"a"},
         {"0%", "25%"}},
        {"a decreasing percentage",
         {{"trigger_names", ab}, {"counter_type", "percent"}, {"complete_count", 4}, {"decreasing", true}},
         {"a"},
         {"100%", "75%"}},
        {"a percentage rounded",
         {{"trigger_names", ab}, {"counter_type", "percent"}, {"complete_count", 3}},
         {"a", "a"},
         {"0%", "33%", "67%"}},
        {"a percentage of nothing is the points",
         {{"trigger_names", ab}, {"counter_type", "percent"}},
         {"a"},
         {"0", "1"}},
        {"a count down from the maximum",
         {{"trigger_names", ab}, {"complete_count", 10}, {"maximum_points", 10}, {"decreasing", true}},
         {"a", "a", "b"},
         {"10", "9", "8", "7"}},
        {"a count down from the complete count",
         {{"trigger_names", ab}, {"complete_count", 5}, {"decreasing", true}},
         {"a"},
         {"5", "4"}},
        {"the number in its template",
         {{"trigger_names", ab}, {"counter_template", "Stars: #"}, {"counter_placeholder", "#"}},
         {"a", "b"},
         {"Stars: 0", "Stars: 1", "Stars: 2"}},
        {"a placeholder that is not in the template",
         {{"trigger_names", ab}, {"counter_template", "Stars"}, {"counter_placeholder", "#"}},
         {"a"},
         {"0", "1"}},
        {"a template without a placeholder",
         {{"trigger_names", ab}, {"counter_template", "Stars"}},
         {"a"},
         {"Stars", "Stars"}},
        {"texts by threshold, kept between thresholds",
         {{"trigger_names", ab},
          {"counter_type", "string"},
          {"counter_strings", ValueVector{ValueMap{{"threshold", 0}, {"text", "none"}},
                                          ValueMap{{"threshold", 2}, {"text", "two"}},
                                          ValueMap{{"threshold", 2}, {"text", "not this"}}}}},
         {"a", "b", "a"},
         {"none", "none", "two", "two"}},
        {"no texts", {{"trigger_names", ab}, {"counter_type", "string"}}, {"a"}, {"", ""}},
        {"no names", {{"complete_count", 1}}, {"a"}, {"", ""}},
        {"a type that shows nothing", {{"trigger_names", ab}, {"counter_type", "stars"}}, {"a"}, {"-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one stage. Without these four steps an earlier row would leave its node
        // on the layer, its counter still registered, its trigger worth 5 in place, and its counts
        // added to the next row's score.
        layer->removeAllChildren();
        book().triggers().clearTriggerCounters();
        book().triggers().clearTriggers();
        book().triggers().resetFiredTriggerCount("");
        // Done before the counter is made, so that the value is already known when the counter
        // starts and when "a" first fires.
        if (c.valueOfA != 1) running("a", c.valueOfA);
        const auto object = counter(c.keys);
        // The start text is taken before the loop, which gives the extra first entry that the
        // expected list has.
        std::vector<std::string> seen{shown(object)};
        for (const std::string& name : c.firings) {
            fire(name);
            seen.push_back(shown(object));
        }
        EXPECT_EQ(seen, c.shown);
    }
}

TEST_F(Counters, IncrementsRunAtEveryCountedFiringUntilTheCounterCompletesOnce) {
    const auto object =
        counter({{"trigger_names", ValueVector{"a"}},
                 {"complete_count", 3},
                 {"increment_actions", ValueVector{marked("step")}},
                 {"complete_actions", ValueVector{marked("done"), ValueMap{{"type", "nothing"}}}}});
    // The start refreshes the counter at a score of 0, which is below 1 and so runs no increments.
    EXPECT_TRUE(ran.empty());
    // A firing of any name refreshes the counter; from 1 on, every refresh runs the increments.
    for (const char* name : {"other", "a", "other", "a", "a", "a", "other"})
        fire(name);
    // Traced: "other" at 0 runs nothing, "a" makes 1 and steps, "other" steps again at 1, "a"
    // makes 2 and steps, "a" makes 3 and completes without a step. The last two firings come after
    // completion and run nothing.
    EXPECT_EQ(ran, (std::vector<std::string>{"step", "step", "step", "done"}));
    EXPECT_TRUE(counterOf(object).getCompleted());

    // The page starts again with its counts forgotten.
    ran.clear();
    // "a" has fired four times by now, so with the old counts kept the next firing could not read
    // as 1.
    book().triggers().resetFiredTriggerCount("");
    book().triggers().clearTriggerCounters();
    object->resetStarted();
    object->reset();
    fire("a");
    EXPECT_EQ(shown(object), "1");
    // A single "step" shows that the restarted counter is refreshed once by one firing, and that
    // its earlier completion no longer holds it back.
    EXPECT_EQ(ran, (std::vector<std::string>{"step"}));
}

TEST_F(Counters, ACounterWithoutItemsCountsAndRunsItsActionsButShowsNothing) {
    const auto object = counter({{"items", ValueVector{}},
                                 {"trigger_names", ValueVector{"a"}},
                                 {"complete_count", 1},
                                 {"complete_actions", ValueVector{marked("done")}}});
    // The first counted firing already reaches the complete count of 1.
    fire("a");
    EXPECT_EQ(ran, (std::vector<std::string>{"done"}));
    EXPECT_TRUE(menuOf(object).getChildren().empty());
}

TEST_F(Counters, APictureByThresholdFromTheBooksFolder) {
    savePicture("red.png", solidImage(40, 40, red));
    savePicture("blue.png", solidImage(40, 40, blue));
    const auto object =
        counter({{"items", ValueVector{pictureItem("red.png")}},
                 {"trigger_names", ValueVector{"a"}},
                 {"counter_type", "image"},
                 {"counter_images", ValueVector{ValueMap{{"threshold", 2}, {"image_path", "blue.png"}}}}});
    // A score of 1 is below the only threshold, so the item keeps its own red picture. The second
    // firing reaches 2 and swaps it for the blue one.
    fire("a");
    EXPECT_TRUE(near(at(frame(), 568, 320), red));
    fire("a");
    // The path from the map is relative; the counter holds it joined to the book's folder.
    EXPECT_EQ(counterOf(object).getImagePath(), folder.path() + "/blue.png");
    EXPECT_TRUE(near(at(frame(), 568, 320), blue));
    snapshot("counter-picture");
}

TEST_F(Counters, AnAchievementCounterCountsCompletedGoalsAndIsRefreshedByEachMarking) {
    achievements(1);
    // One goal is complete before the counter exists, so the start refresh finds a score of 1 and
    // runs the first "step". No complete count is given: it comes from the achievement's three
    // goals.
    const auto object = counter({{"trigger_names", ValueVector{"sky"}},
                                 {"is_achievement_counter", true},
                                 {"increment_actions", ValueVector{marked("step")}},
                                 {"complete_actions", ValueVector{marked("done")}}});
    EXPECT_EQ(shown(object), "1");
    EXPECT_EQ(counterOf(object).getCompleteCount(), 3);
    // Trigger firings do not refresh it.
    fire("sky");
    EXPECT_EQ(ran, (std::vector<std::string>{"step"}));
    book().markAchievementGoalCompleted("sky", "sun");
    EXPECT_EQ(shown(object), "2");

    // Off its page it is not refreshed; back on it, it is refreshed once for each marking.
    object->setOnLeave(*layer);
    // "sun" is already completed, so the score would stay at 2 either way. The absent third "step"
    // is what tells that no refresh took place.
    book().markAchievementGoalCompleted("sky", "sun");
    EXPECT_EQ(ran, (std::vector<std::string>{"step", "step"}));
    object->resetStarted();
    object->reset();
    book().markAchievementGoalCompleted("sky", "star");
    EXPECT_EQ(shown(object), "3");
    // The third "step" comes from starting again at a score of 2, and "done" from the third goal,
    // which completes the counter in place of another step.
    EXPECT_EQ(ran, (std::vector<std::string>{"step", "step", "step", "done"}));
}

TEST_F(Counters, CompletedGoalsCompleteTheCounterAtItsPageStartOnceItStandsOnItsLayer) {
    achievements(3);
    counter({{"trigger_names", ValueVector{"sky"}},
             {"is_achievement_counter", true},
             {"complete_actions", ValueVector{marked("done")}}});
    EXPECT_EQ(ran, (std::vector<std::string>{"done"}));
    // Completion at the start must wait until the node is on the layer, since completing actions
    // may need to find it there.
    EXPECT_EQ(onLayer, (std::vector<bool>{true}));
}

TEST_F(Counters, AGoalNamedAsItsAchievementSaysWhatEachCompletedGoalIsWorth) {
    // The 100 on "sun" must not count. If goals were worth their own values, the three markings
    // below would give 100 + 5 + 100 = 205 instead of 11.
    const ValueVector goals{ValueMap{{"goal_name", "sky"}, {"goal_value", 5}},
                            ValueMap{{"goal_name", "sun"}, {"goal_value", 100}},
                            ValueMap{{"goal_name", "moon"}}};
    book().registerAchievements({ValueMap{{"achievement_name", "sky"}, {"goals", goals}},
                                 ValueMap{{"achievement_name", "sea"}, {"goals", goals}}});
    // The order of the names matters: the score sums over all three, while the complete count
    // follows the last one.
    const auto object =
        counter({{"trigger_names", ValueVector{"sky", "sea", "nowhere"}}, {"is_achievement_counter", true}});
    EXPECT_EQ(shown(object), "0");
    book().markAchievementGoalCompleted("sky", "sun");
    book().markAchievementGoalCompleted("sky", "sky");
    book().markAchievementGoalCompleted("sea", "sun");
    // "sky": two goals at 5; "sea": one goal at 1, its goal named "sky" not being its own name.
    EXPECT_EQ(shown(object), "11");
    // The last name has no goals: the counter cannot complete.
    EXPECT_EQ(counterOf(object).getCompleteCount(), 0);
}

TEST_F(Counters, EveryItemCarriesTheCountersTagWhileTheActionsKeepTheItemTags) {
    // Only the first item has a tag of its own, equal to the counter's; the second gets its 7 from
    // the counter alone.
    const auto object = counter({{"tag", 7},
                                 {"items", ValueVector{textItem("-", {{"tag", 7}}, {marked("seven")}),
                                                       textItem("+", {}, {marked("own")})}},
                                 {"trigger_names", ValueVector{"a"}}});
    const auto items = itemsOf(object);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getTag(), 7);
    EXPECT_EQ(items[1]->getTag(), 7);
    // The tapped node carries 7, and actions are looked up by that tag among the items' own tags.
    // So the first item's action runs, and "own" does not.
    tap(middleOf(*items[1]));
    EXPECT_EQ(ran, (std::vector<std::string>{"seven"}));
    // The first item shows the score.
    fire("a");
    // The items were fetched before the firing, so the score is written into the existing label
    // and no new one is built.
    EXPECT_EQ(labelOf(items[0]).getString(), "1");
    EXPECT_EQ(labelOf(items[1]).getString(), "+");
}

TEST_F(Counters, TrackedNamesChangeTheCounter) {
    const auto object = counter({{"trigger_names", ValueVector{"a"}}});
    auto& tracked = counterOf(object);
    // Values arrive as text and are converted: "4 goals" gives its leading 4, "yes" and "true"
    // give true, "0" gives false. Two names differ from the keys of the map, where the template is
    // "counter_template" and its placeholder "counter_placeholder".
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"complete_count", "4 goals"},
                                                          {"maximum_points", "9"},
                                                          {"decreasing", "true"},
                                                          {"is_achievement_counter", "yes"},
                                                          {"string_template", "Got #"},
                                                          {"counter_template_placeholder", "#"},
                                                          {"text", "shown"},
                                                          {"image_path", "a.png"},
                                                          {"enabled", "0"}})
        object->trackProperties(name, value);
    EXPECT_EQ(tracked.getCompleteCount(), 4);
    EXPECT_EQ(tracked.getMaximumPoints(), 9);
    EXPECT_TRUE(tracked.getDecreasing());
    EXPECT_TRUE(tracked.getIsAchievementCounter());
    EXPECT_EQ(tracked.getStringTemplate(), "Got #");
    EXPECT_EQ(tracked.getCounterPlaceholder(), "#");
    EXPECT_EQ(tracked.getText(), "shown");
    EXPECT_EQ(tracked.getImagePath(), "a.png");
    // The menu's names still count.
    EXPECT_FALSE(menuOf(object).isEnabled());
    // The display follows at the next refresh.
    EXPECT_EQ(shown(object), "0");
    // Nothing has fired, so the flag comes from the tracked value and not from the score.
    object->trackProperties("completed", "1");
    EXPECT_TRUE(tracked.getCompleted());
}

} // namespace
