/*
 * Checks how achievements are registered, completed, counted and reset through the book state that
 * the fixture's `state()` hands out. Definitions are built as value maps by small helpers,
 * registered, and then changed by marking goals by name. The results are read back as pairs of
 * goal name and flag, and counters record how often a marking refreshed them. The later tests
 * cover counters that call back into the state during a refresh, and the registering and clearing
 * done when a book is opened and cleaned.
 */
#include "Model/PageFixtures.h"

#include "Engine/Core/Limits.h"
#include "Model/QLBook.h"
#include "Model/Triggers/QLTriggerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// A counter that counts its refreshes; `then` runs inside each refresh.
class CountingCounter : public quillon::QLTriggerCounterProtocol {
public:
    void updateCounter() override {
        // The count goes up before `then` runs, so a refresh that starts another one from inside
        // is already counted; the depth limit test depends on this.
        ++refreshes;
        if (then) then();
    }
    int refreshes = 0;
    // Empty unless a test sets it, which may be after the counter was registered, as it is read
    // anew at each refresh.
    std::function<void()> then;
};

// `extra` is a copy to fill in, and a "goal_name" already in it is overwritten by `name`.
ValueMap goal(const std::string& name, ValueMap extra = {}) {
    extra["goal_name"] = name;
    return extra;
}

ValueMap achievement(const std::string& name, ValueVector goals) {
    return {{"achievement_name", name}, {"goals", std::move(goals)}};
}

class Achievements : public pagetest::PageStage {
protected:
    // Goal name to "completed", in the achievement's order; goals without a name show as "".
    std::vector<std::pair<std::string, bool>> progress(const std::string& name) {
        // A vector of pairs and not a map, because goals may share a name and their order is
        // compared too.
        std::vector<std::pair<std::string, bool>> goals;
        for (const Value& entry : state().getGoalsForAchievement(name)) {
            const ValueMap& map = entry.asValueMap();
            const auto goalName = map.find("goal_name");
            // The name may be missing, but `at` throws when "completed" is, so a goal registered
            // without its flag fails the test.
            goals.emplace_back(goalName == map.end() ? "" : goalName->second.asString(),
                               map.at("completed").asBool());
        }
        return goals;
    }
    // The caller has to hold on to the result if the counter is to stay alive: registering it does
    // not keep it.
    std::shared_ptr<CountingCounter> counter() {
        auto made = std::make_shared<CountingCounter>();
        state().addAchievementCounter(made);
        return made;
    }
};

using Progress = std::vector<std::pair<std::string, bool>>;

TEST_F(Achievements, RegisteringStartsEveryGoalNotCompletedAndKeepsTheOtherKeys) {
    state().variables().setGlobalVariable("which", "stars");
    // Of these four entries only the first is registered: the others have no goals, no name, or
    // are no map at all.
    state().registerAchievements({
        ValueMap{{"achievement_name", "{which}"},
                 {"points", 10},
                 {"goals",
                  ValueVector{goal("one", {{"completed", true}, {"goal_value", 5}}), Value("not a map")}}},
        ValueMap{{"achievement_name", "no goals"}},
        ValueMap{{"goals", ValueVector{goal("orphan")}}},
        Value(3),
    });

    const auto state_ = state().getAchievements();
    ASSERT_EQ(state_.size(), 1u);
    // The key is the evaluated name, "stars", while the stored map keeps the text "{which}" as it
    // was written.
    const ValueMap& stars = state_.at("stars");
    EXPECT_EQ(stars.at("points").asInt(), 10);
    EXPECT_EQ(stars.at("achievement_name").asString(), "{which}");
    const ValueVector goals = state().getGoalsForAchievement("stars");
    ASSERT_EQ(goals.size(), 2u);
    // The definition said completed, yet registering sets the flag back to false; "goal_value"
    // comes through untouched.
    EXPECT_EQ(goals[0].asValueMap(),
              (ValueMap{{"goal_name", "one"}, {"goal_value", 5}, {"completed", false}}));
    // A goal that is no map becomes a map of its flag alone.
    EXPECT_EQ(goals[1].asValueMap(), (ValueMap{{"completed", false}}));
    EXPECT_TRUE(state().getGoalsForAchievement("no goals").empty());
    EXPECT_TRUE(state().getGoalsForAchievement("").empty());
    // The original list keeps all four entries, including those that were not registered.
    EXPECT_EQ(state().getOriginalAchievementsVector().size(), 4u);
}

TEST_F(Achievements, OfTwoWithOneNameTheLaterCounts) {
    state().registerAchievements({achievement("a", {goal("first")}), achievement("a", {goal("second")})});
    // The later definition replaces the earlier one whole; the goals are not merged, so "first" is
    // gone.
    EXPECT_EQ(progress("a"), (Progress{{"second", false}}));
}

TEST_F(Achievements, MarkingCompletesEveryGoalOfExactlyThatName) {
    state().registerAchievements(
        {achievement("a", {goal("x"), goal("X"), ValueMap{{"goal_value", 1}}, goal("x")}),
         achievement("b", {goal("x")})});

    // Both goals named "x" in "a" are completed. "X" differs in case, the nameless goal matches
    // nothing, and the "x" of "b" belongs to another achievement.
    state().markAchievementGoalCompleted("a", "x");

    EXPECT_EQ(progress("a"), (Progress{{"x", true}, {"X", false}, {"", false}, {"x", true}}));
    EXPECT_EQ(progress("b"), (Progress{{"x", false}}));

    // Once more: it stays completed.
    state().markAchievementGoalCompleted("a", "x");
    EXPECT_EQ(progress("a"), (Progress{{"x", true}, {"X", false}, {"", false}, {"x", true}}));
}

TEST_F(Achievements, AGoalNameIsReadThroughTheValueLanguageAtEachMarking) {
    state().variables().setGlobalVariable("target", "gold");
    state().registerAchievements({achievement("a", {goal("{target}")})});

    // "{target}" reads as "gold" here, so "silver" matches nothing; once the variable is "silver",
    // the same call completes the goal. `progress` shows the unevaluated name throughout.
    state().markAchievementGoalCompleted("a", "silver");
    EXPECT_EQ(progress("a"), (Progress{{"{target}", false}}));
    state().variables().setGlobalVariable("target", "silver");
    state().markAchievementGoalCompleted("a", "silver");
    EXPECT_EQ(progress("a"), (Progress{{"{target}", true}}));
}

TEST_F(Achievements, EveryMarkingRefreshesEveryCounterOnceHoweverOftenItRegistered) {
    state().registerAchievements({achievement("a", {goal("x")})});
    const auto one = counter();
    const auto other = counter();
    state().addAchievementCounter(other);
    auto gone = counter();
    gone.reset();

    // Nothing to complete: the counters are refreshed all the same.
    state().markAchievementGoalCompleted("none", "x");
    EXPECT_EQ(one->refreshes, 1);
    EXPECT_EQ(other->refreshes, 1);

    // One removal is enough although `other` was registered twice.
    state().removeAchievementCounter(other.get());
    state().markAchievementGoalCompleted("a", "x");
    EXPECT_EQ(one->refreshes, 2);
    EXPECT_EQ(other->refreshes, 1);
    // Only `one` is left: `other` was removed, and the counter behind `gone` was destroyed while
    // still registered.
    EXPECT_EQ(state().getAchievementCounters().size(), 1u);
}

TEST_F(Achievements, ACounterMayRegisterAnotherWhileRefreshed) {
    state().registerAchievements({achievement("a", {goal("x")})});
    const auto late = std::make_shared<CountingCounter>();
    const auto first = counter();
    // `late` joins during a refresh and is first called by the next marking. That marking
    // registers it again, and it is still refreshed just once.
    first->then = [&] { state().addAchievementCounter(late); };

    state().markAchievementGoalCompleted("a", "x");
    EXPECT_EQ(late->refreshes, 0);
    state().markAchievementGoalCompleted("a", "x");
    EXPECT_EQ(late->refreshes, 1);
}

TEST_F(Achievements, CountersThatCompleteGoalsWhileRefreshedStopAtTheDepthLimit) {
    state().registerAchievements({achievement("a", {goal("x")})});
    const auto echo = counter();
    // Each refresh marks the goal again, which refreshes this same counter one level deeper, until
    // the limit drops a refresh.
    echo->then = [&] { state().markAchievementGoalCompleted("a", "x"); };

    state().markAchievementGoalCompleted("a", "x");

    // Every level goes down only once, so the refreshes equal the depth reached and a single line
    // is logged. The text spells out 32, which has to agree with the constant.
    EXPECT_EQ(echo->refreshes, engine::limits::maxEventDepth);
    EXPECT_EQ(logLines,
              (std::vector<std::string>{
                  "achievement counters refreshed more than 32 deep; the innermost refresh is dropped"}));
}

TEST_F(Achievements, ResettingStartsAgainWithoutCounters) {
    state().registerAchievements({achievement("a", {goal("x"), goal("y")})});
    const auto registered = counter();
    state().markAchievementGoalCompleted("a", "x");

    state().resetAchievements();

    EXPECT_EQ(progress("a"), (Progress{{"x", false}, {"y", false}}));
    // `registered` still holds its counter, so the list is empty because of the reset and not
    // because the counter died.
    EXPECT_TRUE(state().getAchievementCounters().empty());
    state().markAchievementGoalCompleted("a", "y");
    // Marking "y" after the reset no longer reaches the counter, which stays at the one refresh
    // from before.
    EXPECT_EQ(registered->refreshes, 1);
}

TEST_F(Achievements, TheBookRegistersItsAchievementsAndClearingTheBookStateResetsThem) {
    const ValueVector definitions{achievement("a", {goal("x")})};
    // An empty "pages" list is enough for the achievements to be registered.
    state().setBook(state().openBook(ValueMap{{"pages", ValueVector{}}, {"achievements", definitions}}, ""));
    ASSERT_EQ(progress("a"), (Progress{{"x", false}}));
    state().markAchievementGoalCompleted("a", "x");
    counter();

    state().cleanBook();

    // Cleaning clears the progress but not the registration: "a" is still there with its goal
    // open.
    EXPECT_EQ(progress("a"), (Progress{{"x", false}}));
    EXPECT_TRUE(state().getAchievementCounters().empty());
}

TEST_F(Achievements, ABookWithoutPagesRegistersNone) {
    state().registerAchievements({achievement("old", {goal("x")})});
    // This book has no "pages" key at all, unlike one whose list is empty, and opening it leaves
    // the earlier registrations in place.
    const auto book =
        state().openBook(ValueMap{{"achievements", ValueVector{achievement("new", {goal("x")})}}}, "");
    EXPECT_EQ(state().getAchievements().count("new"), 0u);
    EXPECT_EQ(state().getAchievements().count("old"), 1u);
}

} // namespace
