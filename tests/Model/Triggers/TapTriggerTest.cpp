/*
 * Drives tap triggers with simulated touches, from the reading of their limits to the hand-over of
 * their actions. Placing a trigger puts a tap recognizer on the node as a child; the recognizer
 * judges the touches and reports to the trigger, which fires. Time is the stage's `now`, which
 * tests move by hand between touches. The last tests remove the node or the trigger in the middle
 * of a tap, since the recognizer belongs to the node and can outlive its trigger.
 */
#include "Engine/Scene/Scene.h"
#include "Input/TapGestureRecognizer.h"
#include "Model/Objects/QLObject.h"
#include "Model/Triggers/QLTapTrigger.h"
#include "TriggerStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using quillon::QLTapTrigger;
using testing::HasSubstr;

namespace {

class TapTriggers : public inputtest::TriggerStage {
protected:
    std::shared_ptr<QLTapTrigger> tapTrigger(ValueMap map) {
        map["type"] = "tap";
        return make<QLTapTrigger>(map);
    }
};

// An object whose node is a plain 100 x 100 node at (200, 200).
class PlainObject : public quillon::QLObject {
public:
    using QLObject::QLObject;
    std::shared_ptr<engine::Node> getDisplayingNode() override {
        auto node = engine::Node::create();
        node->setContentSize({100.0f, 100.0f});
        node->setPosition(200.0f, 200.0f);
        return node;
    }
};

TEST_F(TapTriggers, ObjectTapHandsTheTriggersActionsToTheObjectsOwner) {
    const ValueMap shader{{"type", "shader"}};
    auto object = std::make_shared<PlainObject>(book());
    // The object reads its own triggers from the map. They have no node until createDisplayingNode
    // is called, so the layer has to exist before any tap can arrive.
    ASSERT_TRUE(object->initWithValueMap(
        {{"type", "plain"},
         {"tag", 7},
         {"triggers", ValueVector{ValueMap{
                          {"type", "tap"}, {"tap_count", 1}, {"actions", ValueVector{shader, shader}}}}}}));
    ASSERT_EQ(object->getTriggers().size(), 1u);
    const quillon::QLActionPtrVector actions = object->getTriggers()[0]->getActions();
    ASSERT_EQ(actions.size(), 2u);

    std::vector<int> owners;
    // The test listens on the object instead of the trigger: the trigger's actions must come out
    // here together with the object that owns it, told by its tag 7.
    object->actionsHandler = [&](quillon::QLObject& from, const quillon::QLActionPtrVector& list) {
        owners.push_back(from.getTag());
        handed.push_back(list);
    };
    auto layer = engine::Layer::create();
    scene->addChild(layer);
    object->createDisplayingNode(layer.get());

    tap({250, 250});
    tap({150, 150}); // beside the object
    // One point inside the corner at (300, 200), so it still hits the node that spans 200 to 300
    // on both axes.
    tap({299, 201});
    EXPECT_EQ(owners, (std::vector<int>{7, 7}));
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0], actions);
}

TEST_F(TapTriggers, TapCountsAndLimits) {
    using Gestures = std::function<void()>;
    struct Case {
        const char* story;
        ValueMap keys;
        Gestures gestures;
        int firings;
    };
    const engine::Vec2 at{250, 250};
    // Each gesture runs against a fresh node and trigger. A pair with a limit of 0.4 seconds
    // survives a gap of 0.3 but not one of 0.5; the late tap then counts as the first of a new
    // pair, so a third tap 0.3 later completes it. Six taps with a count of 3 make two firings. A
    // count that is missing, zero, negative or a word never fires.
    const Case cases[] = {
        {"a tap held ten seconds counts", {{"tap_count", 1}}, [&] { tap(at, 10.0); }, 1},
        {"with a duration limit it does not",
         {{"tap_count", 1}, {"max_duration", 0.3}},
         [&] { tap(at, 0.5); },
         0},
        {"moving 10 points",
         {{"tap_count", 1}, {"max_distance", 5}},
         [&] {
             // The finger lifts 10 points from where it went down, past the limit of 5.
             down(at), up(at + engine::Vec2{10, 0});
         },
         0},
        {"moving 25 points past the default",
         {{"tap_count", 1}},
         [&] {
             // 25 points exceed the default limit of 20, which applies because the map names none.
             down(at), up(at + engine::Vec2{0, 25});
         },
         0},
        {"a second tap soon enough",
         {{"tap_count", 2}, {"max_duration_between_taps", 0.4}},
         [&] { tap(at), now += 0.3, tap(at); },
         1},
        {"a late second tap starts again",
         {{"tap_count", 2}, {"max_duration_between_taps", 0.4}},
         [&] { tap(at), now += 0.5, tap(at); },
         0},
        {"and is the first of the next pair",
         {{"tap_count", 2}, {"max_duration_between_taps", 0.4}},
         [&] { tap(at), now += 0.5, tap(at), now += 0.3, tap(at); },
         1},
        {"a second tap 30 points away",
         {{"tap_count", 2}},
         [&] {
             tap(at), tap(at + engine::Vec2{30, 0});
         },
         0},
        {"three taps", {{"tap_count", 3}}, [&] { tap(at), tap(at), tap(at), tap(at), tap(at), tap(at); }, 2},
        {"no tap count", {{"max_distance", 100}}, [&] { tap(at), tap(at); }, 0},
        {"a tap count of 0", {{"tap_count", 0}}, [&] { tap(at); }, 0},
        {"a negative tap count", {{"tap_count", -1}}, [&] { tap(at), tap(at); }, 0},
        {"all taps", {{"tap_count", "all"}}, [&] { tap(at), tap(at); }, 0},
    };
    for (const Case& c : cases) {
        fired.clear();
        // Every case uses the same spot on the screen, so the node has to leave the scene at the
        // end of its round; otherwise the earlier recognizer could take the next case's taps.
        auto target = addNode({200, 200});
        auto trigger = tapTrigger(c.keys);
        place(trigger, *target);
        c.gestures();
        EXPECT_EQ(static_cast<int>(fired.size()), c.firings) << c.story;
        target->removeFromParent();
    }
    // The missing count is told once, by the reading that missed it.
    EXPECT_EQ(logged("key not found: tap_count"), 1);
}

TEST_F(TapTriggers, EveryPlacingStartsFromTheDefaultLimits) {
    auto trigger = tapTrigger({{"max_distance", 5}, {"max_duration", 1}});
    // The two setters show what placing does: the count of 1 survives, while the distance of 5 is
    // overwritten by the default 20. The limits in the map are passed over because the count is
    // missing there.
    trigger->setTapCount(1);
    trigger->setMaxDistance(5);
    place(trigger, *node);
    // Without "tap_count" nothing else is read, and the count keeps its value.
    EXPECT_EQ(trigger->getTapCount(), 1);
    EXPECT_EQ(trigger->getMaxDistance(), 20.0f);
    EXPECT_EQ(trigger->getMaxDuration(), 150.0f);
    EXPECT_THAT(logLines.back(), HasSubstr("QLTapTrigger"));
    // The recognizer takes what the trigger holds.
    down({250, 250});
    now += 5.0;
    up({260, 250});
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TapTriggers, TheUpperOfTwoOverlappingObjectsTakesTheTap) {
    auto lower = addNode({200, 200});
    auto upper = addNode({250, 250});
    auto below = tapTrigger({{"trigger_name", "below"}, {"tap_count", 1}});
    auto above = tapTrigger({{"trigger_name", "above"}, {"tap_count", 1}, {"max_fire_number", 1}});
    place(below, *lower);
    place(above, *upper);

    // The nodes span 200 to 300 and 250 to 350, so (275, 275) lies in both and (225, 225) in the
    // lower one only. The upper node was added to the scene last.
    tap({275, 275});
    tap({225, 225}); // the lower one alone
    EXPECT_EQ(fired, (std::vector<std::string>{"above", "below"}));

    // Spent, the upper one still takes the tap: the touch ends there and the lower one hears nothing.
    tap({275, 275});
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(logged("trigger name: above, can not be fired"), 1);
}

TEST_F(TapTriggers, AGestureElsewhereStartsADoubleTapAgain) {
    auto left = addNode({0, 0});
    auto doubleTap = tapTrigger({{"trigger_name", "double"}, {"tap_count", 2}});
    auto single = tapTrigger({{"trigger_name", "single"}, {"tap_count", 1}});
    place(doubleTap, *node);
    place(single, *left);

    // The first tap brings the double tap to 1, and the single tap's firing sets it back to 0. The
    // third tap is therefore a first one again, and only the fourth completes the pair.
    tap({250, 250});
    tap({50, 50});
    tap({250, 250});
    EXPECT_EQ(fired, (std::vector<std::string>{"single"}));
    tap({250, 250});
    EXPECT_EQ(fired, (std::vector<std::string>{"single", "double"}));
}

TEST_F(TapTriggers, PlacedAgainTheTriggerKeepsOneRecognizer) {
    auto trigger = tapTrigger({{"tap_count", 1}});
    place(trigger, *node);
    place(trigger, *node);
    // The recognizer is the node's only child, so a second placing that added another one would
    // show here as 2, and a tap would fire twice.
    EXPECT_EQ(node->getChildrenCount(), 1u);
    tap({250, 250});
    EXPECT_EQ(fired.size(), 1u);

    // Its new node has it; the old one is left without.
    auto rebuilt = addNode({200, 200});
    // Placing on another node has to move the recognizer. Left on the old node, it would keep
    // firing the trigger from there.
    place(trigger, *rebuilt);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(trigger->getRecognizer()->getParent(), rebuilt.get());
}

TEST_F(TapTriggers, ActionsThatTakeAwayTheObjectEndTheTapSafely) {
    auto trigger = tapTrigger({{"tap_count", 1}});
    place(trigger, *node);
    int runs = 0;
    // This runs while the recognizer is still handling the touch, and it drops the node that holds
    // the recognizer. The trigger itself stays alive here; the second tap finds nothing to hit.
    trigger->actionsHandler = [&](const quillon::QLActionPtrVector&) {
        ++runs;
        node->removeFromParent();
        node.reset();
    };
    tap({250, 250});
    tap({250, 250});
    EXPECT_EQ(runs, 1);
}

TEST_F(TapTriggers, ARecognizerWhoseTriggerHasGoneReportsToNoOne) {
    auto trigger = tapTrigger({{"tap_count", 1}});
    place(trigger, *node);
    int runs = 0;
    // Here the node stays and the trigger goes, from within its own firing. The handler is stored
    // in the trigger it destroys, so the firing has to keep what it still uses until it returns.
    trigger->actionsHandler = [&](const quillon::QLActionPtrVector&) {
        ++runs;
        manager().clearTriggers();
        trigger.reset();
    };
    tap({250, 250});
    // The recognizer is still on the node and receives the second tap; its link to the trigger
    // must notice that the trigger is gone.
    ASSERT_EQ(node->getChildrenCount(), 1u);
    tap({250, 250});
    EXPECT_EQ(runs, 1);
}

} // namespace
