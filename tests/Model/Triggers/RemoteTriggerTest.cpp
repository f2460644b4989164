/*
 * Sends key presses through the stage's event dispatcher and checks which remote triggers hand
 * over their actions. Each test builds its triggers from a value map, puts them on a node and
 * registers them with the manager; a press then runs them before it returns, so the recorded names
 * can be compared at once. The later tests place a trigger again or take its node away to pin down
 * how long it listens.
 */
#include "Model/Triggers/QLRemoteTrigger.h"
#include "TriggerStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::KeyCode;
using engine::ValueMap;
using quillon::QLRemoteTrigger;

namespace {

class RemoteTriggers : public inputtest::TriggerStage {
protected:
    std::shared_ptr<QLRemoteTrigger> placedRemote(ValueMap keys) {
        keys["type"] = "remote";
        auto trigger = make<QLRemoteTrigger>(keys);
        place(trigger, *node);
        return trigger;
    }
};

TEST_F(RemoteTriggers, EachOfTheFiveKeysFiresItsOwnTrigger) {
    // The key doubles as the trigger's name, so the recorded order shows which key reached which
    // trigger. Enter and Back must add nothing to it.
    for (const char* key : {"left", "right", "up", "down", "center"})
        placedRemote({{"key", key}, {"trigger_name", key}});
    press(KeyCode::Center);
    press(KeyCode::Left);
    press(KeyCode::Down);
    press(KeyCode::Right);
    press(KeyCode::Up);
    press(KeyCode::Enter);
    press(KeyCode::Back);
    EXPECT_EQ(fired, (std::vector<std::string>{"center", "left", "down", "right", "up"}));
}

TEST_F(RemoteTriggers, OtherKeyNamesMakeATriggerThatOnlyFiresByName) {
    // "Left" differs from a known key by its capital alone, so key names are matched case by case.
    for (const char* key : {"enter", "Left", ""}) {
        fired.clear();
        auto trigger = placedRemote({{"key", key}, {"trigger_name", "remote"}});
        EXPECT_EQ(trigger->getKeyCode(), KeyCode::None) << key;
        // None is pressed as well: a trigger without a key holds that same code, and comparing
        // codes alone would make it fire.
        for (KeyCode code : {KeyCode::None, KeyCode::Left, KeyCode::Center, KeyCode::Enter, KeyCode::Other})
            press(code);
        EXPECT_TRUE(fired.empty()) << key;
        trigger->fire();
        EXPECT_EQ(fired.size(), 1u) << key;
    }
}

TEST_F(RemoteTriggers, WithoutAKeyTheTriggerIsMadeAndTheMissingKeyTold) {
    auto trigger = placedRemote({{"trigger_name", "keyless"}});
    ASSERT_NE(trigger, nullptr);
    ASSERT_EQ(logged("key not found: key"), 1);
    EXPECT_THAT(logLines.front(), testing::HasSubstr("QLRemoteTrigger::QLRemoteTrigger("));
    press(KeyCode::None);
    EXPECT_TRUE(fired.empty());
    trigger->fire();
    EXPECT_EQ(fired, (std::vector<std::string>{"keyless"}));
}

TEST_F(RemoteTriggers, ThePlacedTriggerHearsEachPressOnceWhileItsNodeIsOnTheStage) {
    auto trigger = placedRemote({{"key", "up"}});
    // A second placing on the same node must replace the first listener; with two of them a single
    // press would record 2 firings.
    place(trigger, *node);
    press(KeyCode::Up);
    EXPECT_EQ(fired.size(), 1u);

    node->removeFromParent();
    press(KeyCode::Up);
    EXPECT_EQ(fired.size(), 1u);
    // Placed on its page again, it hears again.
    auto next = addNode({0, 0});
    place(trigger, *next);
    press(KeyCode::Up);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(RemoteTriggers, ThePressThatTakesAwayTheTriggersNodeEndsSafely) {
    auto trigger = placedRemote({{"key", "center"}});
    auto second = placedRemote({{"key", "center"}});
    int runs = 0;
    // The handler drops the node and all owners of both triggers while the press is still being
    // dispatched. The second trigger waits for the same key, yet runs stays at 1.
    const auto takeAll = [&](const quillon::QLActionPtrVector&) {
        ++runs;
        node->removeFromParent();
        node.reset();
        manager().clearTriggers();
        trigger.reset();
        second.reset();
    };
    trigger->actionsHandler = takeAll;
    second->actionsHandler = takeAll;
    press(KeyCode::Center);
    press(KeyCode::Center);
    EXPECT_EQ(runs, 1);
}

} // namespace
