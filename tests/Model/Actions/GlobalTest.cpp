/*
 * Checks the global commands, which act on the book as a whole: navigation, variables, stored
 * settings, time, triggers, sound, camera, clearing of nodes, objects and achievements. A test
 * builds a map with global(), and command() makes the action and runs it on the page. The effect
 * is then read from the page's recorded call-backs, the state, the director or the events heard.
 * The director and the stored settings are reached through one instance for the whole process, so
 * the fixtures put back their part of them in TearDown.
 */
#include "KindStage.h"

#include "Engine/Core/PropertyList.h"
#include "Engine/Nodes/ClippingNode.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/EventListener.h"
#include "Engine/Scene/Scheduler.h"
#include "Engine/Services/FileUtils.h"
#include "Engine/Services/UserDefaults.h"
#include "Model/Actions/QLActionGlobal.h"
#include "Model/Objects/QLObject.h"
#include "Model/QLPage.h"
#include "Model/Sound/QLAudioManager.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Values/ValueReaders.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using testing::ElementsAre;

namespace {

// Gives a new empty node on each call, which is enough here, since the tests look at the object's
// own settings and not at what it shows.
class Thing : public quillon::QLObject {
public:
    using QLObject::QLObject;
    std::shared_ptr<engine::Node> getDisplayingNode() override { return engine::Node::create(); }
};

// The type and command are written last, so they replace the same keys in the map passed in.
ValueMap global(const std::string& command, ValueMap keys = {}) {
    keys["type"] = "global";
    keys["action"] = command;
    return keys;
}

// A page on the book layer whose navigation call-backs write down what they were asked.
class GlobalCommands : public kindtest::KindStage {
protected:
    void SetUp() override {
        KindStage::SetUp();
        page->setLayer(bookLayer.get());
        // Makes a call-back that records a fixed word with the transition it is given, so one
        // comparison of the list checks which call came, how often and with what.
        const auto note = [this](std::string what) {
            return [this, what](const ValueMap& transition) { asked.push_back({what, transition}); };
        };
        page->onNextPage = note("next");
        page->onPreviousPage = note("previous");
        page->onRefreshPage = note("refresh");
        page->onRestartBook = note("restart");
        // This call-back takes no transition, so an empty one is recorded even when the command
        // carried one.
        page->onCloseBook = [this] { asked.push_back({"close", {}}); };
        // The index becomes part of the recorded text, so a jump to page 2 reads "page 2" and
        // cannot be mistaken for a jump to a scene.
        page->onJumpPage = [this](int index, const ValueMap& transition) {
            asked.push_back({"page " + std::to_string(index), transition});
        };
        page->onJumpScene = [this](const std::string& name, const ValueMap& transition) {
            asked.push_back({"scene " + name, transition});
        };
    }
    void TearDown() override {
        // The director outlives the test, so a pause left on by a command or by a failed check
        // would otherwise hold up the next one.
        engine::Director::getInstance().resume();
        KindStage::TearDown();
    }

    // Makes the command and runs it on the page, as the page's handlers do.
    void command(const ValueMap& map) {
        const auto action = make(map);
        // A failed assertion leaves just this helper and not the test that called it, so the lines
        // after the call still run.
        ASSERT_TRUE(action && action->shouldBeRunOnPage());
        action->runOnPage(page.get());
    }
    std::shared_ptr<Thing> object(int tag) {
        auto made = std::make_shared<Thing>(state());
        made->setTag(tag);
        // The order of these calls is the order in the page's list, on which the test for two
        // objects with one tag depends.
        page->objects.push_back(made);
        return made;
    }
    std::vector<std::string> variable(const std::string& name) {
        std::vector<std::string> values;
        const auto variables = state().variables().getGlobalVariables();
        const auto found = variables.find(name);
        // The marker tells a variable that does not exist from one that exists with an empty list.
        if (found == variables.end()) return {"<none>"};
        for (const Value& value : found->second)
            values.push_back(value.asString());
        return values;
    }
    // What the change events of the variable carry, each time one comes.
    std::shared_ptr<std::vector<ValueMap>> listen(const std::string& name) {
        // The listener shares the list with the test, so an event that comes after the test has
        // let go of it still writes to live memory.
        auto heard = std::make_shared<std::vector<ValueMap>>();
        const auto listener = engine::EventListenerCustom::create(name, [heard](engine::EventCustom* event) {
            // The cast holds for events that carry a ValueMap, as those of a changed variable do.
            // The map is copied, because the event's data need not outlive the call.
            heard->push_back(*static_cast<ValueMap*>(event->getUserData()));
        });
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
        return heard;
    }

    struct Asked {
        std::string what;
        ValueMap transition;
        // Lets whole lists of calls be compared, so a missing, extra or misplaced call fails the
        // check.
        bool operator==(const Asked&) const = default;
    };
    std::shared_ptr<quillon::QLPage> page = std::make_shared<quillon::QLPage>(state());
    std::vector<Asked> asked;
};

TEST_F(GlobalCommands, RunnersRunItOnThePageAndOnlyThere) {
    const auto action = make(global("next"));
    ASSERT_NE(std::dynamic_pointer_cast<quillon::QLActionGlobal>(action), nullptr);
    EXPECT_TRUE(action->shouldBeRunOnPage());
    // The ordinary way of running does nothing for a global command. The work is done by
    // createFromActionMap() on the page, which returns null as there is no engine action to start,
    // so one "next" is recorded after both calls.
    action->runAction(bookLayer.get(), node.get());
    EXPECT_TRUE(asked.empty()) << "a runner that ignores the page gets nothing done";
    EXPECT_EQ(action->createFromActionMap(page.get()), nullptr) << "it builds no engine action";
    EXPECT_EQ(asked, (std::vector<Asked>{{"next", {}}}));
}

TEST_F(GlobalCommands, NavigationReachesThePagesCallBacksWithTheCommandsTransition) {
    const ValueMap fade{{"type", "fade"}, {"rate", 0.5f}};
    struct Case {
        ValueMap map;
        std::vector<Asked> asked;
    };
    // With both a page and a scene given, the page wins, and its number may be text. A jump
    // without either, a command in the wrong case and a map without a command call nothing.
    // Closing drops the transition.
    const std::vector<Case> cases{
        {global("next"), {{"next", {}}}},
        {global("next", {{"transition", fade}}), {{"next", fade}}},
        {global("previous", {{"transition", fade}}), {{"previous", fade}}},
        {global("refresh"), {{"refresh", {}}}},
        {global("restart", {{"transition", fade}}), {{"restart", fade}}},
        {global("close", {{"transition", fade}}), {{"close", {}}}},
        {global("jump", {{"page", 0}}), {{"page 0", {}}}},
        {global("jump", {{"page", "2"}, {"scene", "four"}, {"transition", fade}}), {{"page 2", fade}}},
        {global("jump", {{"scene", "four"}}), {{"scene four", {}}}},
        {global("jump"), {}},
        {global("Next"), {}},
        {{{"type", "global"}, {"transition", fade}}, {}},
    };
    for (const Case& c : cases) {
        asked.clear();
        command(c.map);
        EXPECT_EQ(asked, c.asked) << *engine::PropertyList::writeString(c.map);
    }
}

TEST_F(GlobalCommands, AVariableIsChangedAndAnnouncedWhateverHappened) {
    struct Case {
        ValueMap keys;
        std::vector<std::string> after;
    };
    const ValueVector ab{"a", "b"};
    // Values win over a removal: with values given, "add" appends them, and a missing "change",
    // "remove" there or the "remove" key leaves exactly those values. "remove" deletes the
    // variable when there are no values, and with neither key the variable stays as it was.
    const std::vector<Case> cases{
        {{{"values", ab}, {"change", "add"}}, {"x", "a", "b"}},
        {{{"values", ab}}, {"a", "b"}},
        {{{"values", ab}, {"change", "remove"}}, {"a", "b"}},
        {{{"values", ab}, {"remove", true}}, {"a", "b"}},
        {{{"remove", true}}, {"<none>"}},
        {{}, {"x"}},
    };
    const auto heard = listen("x");
    for (const Case& c : cases) {
        // Set anew for each case, since an earlier one may have changed or removed the variable.
        state().variables().setGlobalVariables({{"x", {"x"}}});
        ValueMap keys = c.keys;
        keys["variable"] = "x";
        command(global("variable", keys));
        EXPECT_EQ(variable("x"), c.after) << *engine::PropertyList::writeString(keys);
    }
    EXPECT_EQ(heard->size(), cases.size()) << "announced every time";

    state().variables().setGlobalVariables({{"which", {"x"}}});
    // The name "{which}" resolves to "x", the number 7 is stored so that it reads as "7", and the
    // delay given as text reaches the listeners as the number 0.25.
    command(
        global("variable",
               {{"variable", "{which}"}, {"values", ValueVector{7}}, {"duration", 0.5f}, {"delay", "0.25"}}));
    EXPECT_EQ(variable("x"), std::vector<std::string>{"7"}) << "the name by reference";
    EXPECT_EQ(heard->back(), (ValueMap{{"duration", 0.5f}, {"delay", 0.25f}}));
    // The first event came from a command without these keys, so both are present with zero and a
    // listener need not check for them.
    EXPECT_EQ(heard->front(), (ValueMap{{"duration", 0.0f}, {"delay", 0.0f}}));
    EXPECT_EQ(heard->front().at("delay").getType(), Value::Type::Float);

    const auto nobody = listen("nobody");
    // The variable never existed, yet its removal is announced once like a change.
    command(global("variable", {{"variable", "nobody"}, {"remove", true}}));
    EXPECT_EQ(variable("nobody"), std::vector<std::string>{"<none>"});
    EXPECT_EQ(nobody->size(), 1u);
}

TEST_F(GlobalCommands, AVariableNamedLikeTheTriggerEventIsStoredButNotAnnounced) {
    // Its listeners would take the change's map for a list of trigger names.
    const auto heard = listen(quillon::triggerEventName);
    command(global("variable", {{"variable", quillon::triggerEventName}, {"values", ValueVector{1}}}));
    EXPECT_EQ(variable(quillon::triggerEventName), std::vector<std::string>{"1"});
    EXPECT_TRUE(heard->empty());
    EXPECT_EQ(loggedLines("is not announced"), 1);
}

class StoredSettings : public GlobalCommands {
protected:
    void SetUp() override {
        GlobalCommands::SetUp();
        // The path comes before the reset, so the store opened next has its file in the test's own
        // folder.
        engine::FileUtils::getInstance().setWritablePath(folder.path());
        engine::UserDefaults::reset();
    }
    void TearDown() override {
        // Done while the folder member still exists, since members are destroyed after TearDown.
        engine::UserDefaults::reset();
        GlobalCommands::TearDown();
    }
    void store(const std::string& name, const std::string& type) {
        // The setting takes the variable's name as its key, and load() reads it back into the
        // variable of that name.
        command(global("defaults", {{"set", ValueMap{{"variable", name}, {"type", type}}}}));
    }
    void load(const std::string& name, const std::string& type) {
        command(global("defaults", {{"get", ValueMap{{"variable", name}, {"type", type}}}}));
    }
    test::TempDir folder;
};

TEST_F(StoredSettings, EachTypeIsWrittenAndReadBackAcrossARestartOfTheStore) {
    state().variables().setGlobalVariables({{"level", {"4"}},
                                            {"speed", {"1.5"}},
                                            {"sound", {"true"}},
                                            {"name", {"Ada"}},
                                            {"floor", {"-100000"}}});
    const std::pair<const char*, const char*> settings[] = {
        {"level", "int"}, {"speed", "float"}, {"sound", "bool"}, {"name", "string"}, {"floor", "int"}};
    for (const auto& [name, type] : settings)
        store(name, type);

    // Another run of the app: the store is read from its file again.
    engine::UserDefaults::reset();
    // With the variables emptied, the values found below can have come from the store alone.
    state().variables().setGlobalVariables({});
    for (const auto& [name, type] : settings)
        load(name, type);
    EXPECT_EQ(quillon::parseString(Value("{level}")), "4");
    EXPECT_EQ(quillon::parseFloat(Value("{speed}")), 1.5f);
    EXPECT_EQ(quillon::parseString(Value("{sound}")), "true");
    EXPECT_EQ(quillon::parseString(Value("{name}")), "Ada");
    EXPECT_EQ(quillon::parseString(Value("{floor}")), "-100000") << "every value can be stored";
    EXPECT_EQ(loggedLines("Not Available"), 0);
}

TEST_F(StoredSettings, WhatIsNotStoredIsLoggedAndLeavesTheVariable) {
    state().variables().setGlobalVariables({{"level", {"4"}}});
    // Each of the four types is asked for once, which gives the four log lines counted below.
    for (const char* type : {"int", "float", "bool", "string"})
        load("level", type);
    EXPECT_EQ(loggedLines("User Default: level Not Available"), 4);
    EXPECT_EQ(variable("level"), std::vector<std::string>{"4"});

    // Neither call writes anything: the first names a variable that does not exist, the second a
    // type that is not among the known ones.
    store("missing", "int");
    store("level", "double");
    EXPECT_FALSE(engine::UserDefaults::getInstance().hasKey("missing"));
    EXPECT_FALSE(engine::UserDefaults::getInstance().hasKey("level"));

    // With both, only the setting is written.
    state().variables().setGlobalVariables({{"level", {"9"}}});
    command(global("defaults", {{"set", ValueMap{{"variable", "level"}, {"type", "int"}}},
                                {"get", ValueMap{{"variable", "level"}, {"type", "int"}}}}));
    state().variables().setGlobalVariables({{"level", {"1"}}});
    EXPECT_EQ(engine::UserDefaults::getInstance().getIntegerForKey("level"), 9);
    EXPECT_EQ(variable("level"), std::vector<std::string>{"1"});
}

TEST_F(GlobalCommands, TimeAndFiredCountsAreResetByThePresenceOfReset) {
    state().setBookTime(12.0f);
    state().setCurrentSceneTime(3.0f);
    // It is the key that counts: "reset" resets both times here although it is false. The greatest
    // time is set by the same command.
    command(global("time", {{"reset", false}, {"max_time", 30.0f}}));
    EXPECT_EQ(state().getBookTime(), 0.0f);
    EXPECT_EQ(state().getCurrentSceneTime(), 0.0f);
    EXPECT_EQ(state().getBookMaxTime(), 30.0f);

    auto& triggers = state().triggers();
    triggers.incrementFiredTriggerWithName("bell");
    triggers.incrementFiredTriggerWithName("gong");
    command(global("trigger", {{"trigger_name", "bell"}}));
    EXPECT_EQ(triggers.wasFiredTimesTriggerWithName("bell"), 1) << "without reset nothing happens";
    command(global("trigger", {{"trigger_name", "bell"}, {"reset", false}}));
    EXPECT_EQ(triggers.wasFiredTimesTriggerWithName("bell"), 0);
    EXPECT_EQ(triggers.wasFiredTimesTriggerWithName("gong"), 1);
    // The count of "gong" was still 1, so an empty name with "reset" clears it without naming it.
    command(global("trigger", {{"trigger_name", ""}, {"reset", true}}));
    EXPECT_EQ(triggers.wasFiredTimesTriggerWithName("gong"), 0);
}

TEST_F(GlobalCommands, TimeScaleNeedsItsRateAndPauseAndResumeComeInPairs) {
    auto& director = engine::Director::getInstance();
    // Without a rate the scale keeps its 1 and is not set to zero, which would stop time.
    command(global("timescale"));
    EXPECT_EQ(director.getScheduler().getTimeScale(), 1.0f);
    command(global("timescale", {{"rate", 0.25f}}));
    EXPECT_EQ(director.getScheduler().getTimeScale(), 0.25f);

    // Resuming what is not paused changes nothing. The two pauses that follow do not add up
    // either, as one "pauseresume" ends them.
    command(global("resume"));
    EXPECT_FALSE(director.isPaused());
    command(global("pause"));
    command(global("pause"));
    EXPECT_TRUE(director.isPaused());
    command(global("pauseresume"));
    EXPECT_FALSE(director.isPaused());
    command(global("pauseresume"));
    EXPECT_TRUE(director.isPaused());
    command(global("resume"));
    EXPECT_FALSE(director.isPaused());

    auto& sounds = state().sounds();
    // The first pair of commands switches to the opposite of the present state, while "mute" and
    // "unmute" name the state they want.
    command(global("muteunmute"));
    EXPECT_TRUE(sounds.getIsMuted());
    command(global("muteunmute"));
    EXPECT_FALSE(sounds.getIsMuted());
    command(global("mute"));
    EXPECT_TRUE(sounds.getIsMuted());
    command(global("unmute"));
    EXPECT_FALSE(sounds.getIsMuted());
}

TEST_F(GlobalCommands, TheCameraFollowsABookLayerChildAndStopsOnUnfollow) {
    command(global("follow", {{"tag", 7}}));
    EXPECT_EQ(state().getCameraFollowTag(), 7);
    // The following is an action on the book layer under a fixed tag, so looking for that tag
    // tells whether it is running.
    ASSERT_NE(bookLayer->getActionByTag(quillon::cameraFollowActionTag), nullptr);

    // A tag that no child has still ends the earlier following, so the camera does not stay with
    // the old node.
    command(global("follow", {{"tag", 99}}));
    EXPECT_EQ(state().getCameraFollowTag(), 99) << "stored though no child has it";
    EXPECT_EQ(bookLayer->getActionByTag(quillon::cameraFollowActionTag), nullptr);

    // Started again because the missing tag ended the following, which would leave "unfollow" with
    // nothing to end.
    command(global("follow", {{"tag", 7}}));
    command(global("unfollow"));
    EXPECT_EQ(state().getCameraFollowTag(), 0);
    EXPECT_EQ(bookLayer->getActionByTag(quillon::cameraFollowActionTag), nullptr);
}

TEST_F(GlobalCommands, ClearTakesOffThePlainAndDrawnNodesAndLeavesPicturesAndLayers) {
    const auto plain = engine::Node::create();
    const auto clipping = engine::ClippingNode::create();
    const auto picture = engine::Sprite::create();
    const auto layer = engine::LayerColor::create();
    // A sprite and a colour layer are nodes too, so the command must tell the kinds apart and not
    // take off whatever derives from Node.
    const std::vector<std::shared_ptr<engine::Node>> children{plain, clipping, picture, layer};
    for (const auto& child : children)
        node->addChild(child);
    command(global("clear", {{"tag", 8}}));
    EXPECT_EQ(node->getChildrenCount(), 4u) << "no node with that tag";
    command(global("clear", {{"tag", 7}}));
    // The two that stay keep their order among the children.
    EXPECT_THAT(node->getChildren(),
                ElementsAre(std::shared_ptr<engine::Node>(picture), std::shared_ptr<engine::Node>(layer)));
}

TEST_F(GlobalCommands, DynamicChangesOnlyTheFirstObjectWithTheTag) {
    const auto first = object(5);
    const auto second = object(5);
    // An update rate alone is not enough: the key "dynamic" has to be there for the command to
    // act.
    command(global("dynamic", {{"tag", 5}, {"update_rate", 0.5f}}));
    EXPECT_FALSE(first->getDynamic()) << "without \"dynamic\" nothing happens";
    // Both objects carry tag 5, and the search ends at the one that was added first.
    command(global("dynamic", {{"tag", 5}, {"dynamic", true}, {"update_rate", 0.5f}}));
    EXPECT_TRUE(first->getDynamic());
    EXPECT_EQ(first->getUpdateRate(), 0.5f);
    EXPECT_FALSE(second->getDynamic());
}

TEST_F(GlobalCommands, AnAchievementGoalIsCompletedByName) {
    state().registerAchievements({ValueMap{
        {"achievement_name", "stars"},
        {"goals", ValueVector{ValueMap{{"goal_name", "first"}}, ValueMap{{"goal_name", "second"}}}}}});
    // No goal is named, so nothing may be completed. The check on "first" below would catch a
    // command that took the first goal or all of them.
    command(global("achievement", {{"achievement", "stars"}}));
    command(global("achievement", {{"achievement", "stars"}, {"goal", "second"}}));
    const ValueVector goals = state().getGoalsForAchievement("stars");
    ASSERT_EQ(goals.size(), 2u);
    // The key is there for the open goal as well, with false, so a reader can tell the two apart
    // by its value.
    EXPECT_FALSE(goals[0].asValueMap().at("completed").asBool());
    EXPECT_TRUE(goals[1].asValueMap().at("completed").asBool());
}

} // namespace
