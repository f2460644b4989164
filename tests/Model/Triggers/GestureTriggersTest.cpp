/*
 * Sends finger touches to nodes that carry swipe, hold and pinch triggers and checks which of them
 * fire, how often, and with which action list. placed() makes a trigger and puts it on a node;
 * down(), move() and up() then act as fingers, and wait() or the clock supplies the time. Fired
 * names and the handed-over action lists are collected separately, because one pinch trigger can
 * run different lists under a single name. Tests that reuse a node or finger have to lift or
 * remove it before the next gesture.
 */
#include "Input/LongPressGestureRecognizer.h"
#include "Input/SwipeGestureRecognizer.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/Triggers/QLHoldTrigger.h"
#include "Model/Triggers/QLPinchTrigger.h"
#include "Model/Triggers/QLSwipeTrigger.h"
#include "TriggerStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

class GestureTriggers : public inputtest::TriggerStage {
protected:
    // When the trigger cannot be made as the asked kind, nothing is placed and null is returned,
    // so the caller can test the result.
    template <class Kind> std::shared_ptr<Kind> placed(const char* type, ValueMap map, engine::Node& on) {
        map["type"] = type;
        auto trigger = make<Kind>(map);
        if (trigger) place(trigger, on);
        return trigger;
    }
    // A finger from one point to another in a number of even steps.
    void stroke(Vec2 from, Vec2 to, int steps = 4, int finger = 0) {
        down(from, finger);
        // Starting at step 1 avoids a move on the spot, and the last step lands exactly on the end
        // point. From (250, 250) to (250, 220) in four steps, each move covers 7.5 points.
        for (int step = 1; step <= steps; ++step)
            move(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)), finger);
        up(finger);
    }
    // Two fingers on the node moving apart (or together) in steps of their own.
    void spread(float step, int steps) {
        // Positions are counted from x 500 and 600 at every call, not from where the fingers are.
        // After spread(10, 5) they are at 450 and 650, a gap of 200; a negative step brings them
        // together.
        for (int i = 1; i <= steps; ++i) {
            move({500.0f - step * static_cast<float>(i), 300}, 0);
            move({600.0f + step * static_cast<float>(i), 300}, 1);
        }
    }
    void wide() {
        // Covers the stage from its origin, so that the widely spaced fingers of a pinch all land
        // on this one node.
        node->setPosition(0.0f, 0.0f);
        node->setContentSize({1136.0f, 639.0f});
    }
    // An action list of one map of a type the factory knows, so that the lists can be told apart.
    static ValueVector listOf(int tag) {
        // The number is carried as the target tag, which tagOf() reads back from the first action.
        // Tags start at 1, because tagOf() gives 0 for an empty list.
        return ValueVector{ValueMap{{"type", "move_by"}, {"target_tag", tag}, {"delta", ValueMap{}}}};
    }
    static int tagOf(const quillon::QLActionPtrVector& actions) {
        return actions.empty() ? 0 : actions[0]->getTargetTag();
    }
};

TEST_F(GestureTriggers, SwipeDistanceIsAFractionOfTheStageAlongItsDirection) {
    struct Case {
        const char* direction;
        int bit;
        float points;
    };
    // The stage is 1136 by 639 points. A fraction of 0.1 is therefore 63.9 points for the vertical
    // directions and 113.6 for the horizontal ones.
    const Case cases[] = {{"up", quillon::SwipeDirectionUp, 63.9f},
                          {"down", quillon::SwipeDirectionDown, 63.9f},
                          {"left", quillon::SwipeDirectionLeft, 113.6f},
                          {"right", quillon::SwipeDirectionRight, 113.6f}};
    for (const Case& c : cases) {
        auto trigger = make<quillon::QLSwipeTrigger>(
            {{"type", "swipe"}, {"direction", c.direction}, {"min_distance", 0.1}, {"max_duration", 2}});
        ASSERT_TRUE(trigger);
        EXPECT_EQ(trigger->getDirection(), c.bit) << c.direction;
        EXPECT_NEAR(trigger->getMinDistance(), c.points, 1e-3) << c.direction;
        EXPECT_EQ(trigger->getMaxDuration(), 2.0f);
    }
}

TEST_F(GestureTriggers, SwipeWithoutAKnownDirectionAnswersEveryDirection) {
    const ValueMap maps[] = {{{"type", "swipe"}, {"direction", "Left"}, {"min_distance", 0.5}},
                             {{"type", "swipe"}, {"min_distance", 0.5}}};
    for (const ValueMap& map : maps) {
        fired.clear();
        auto target = addNode({200, 200});
        auto trigger = make<quillon::QLSwipeTrigger>(map);
        ASSERT_TRUE(trigger);
        EXPECT_EQ(trigger->getDirection(), 15);
        // The 0.5 in the map is not used once the direction fails, and the default of 20 points
        // stays. Half the stage would be more than 300 points, and the 30-point strokes below
        // would not fire. The direction 15 has the bits of all four directions set.
        EXPECT_EQ(trigger->getMinDistance(), 20.0f);
        place(trigger, *target);
        stroke({250, 250}, {250, 220});
        stroke({250, 250}, {220, 250});
        EXPECT_EQ(fired.size(), 2u);
        // Takes the node away with its trigger, so that it cannot answer the strokes of the next
        // map.
        target->removeFromParent();
    }
    EXPECT_EQ(
        logged("QLSwipeTrigger::parseAndUpdateFromValueMap(const engine::ValueMap&), incorrect direction "
               "value: Left"),
        1);
    // One message for each map: a direction that is present but unknown is reported with its
    // value, a missing one as a missing key.
    EXPECT_EQ(logged("QLSwipeTrigger::parseAndUpdateFromValueMap(const engine::ValueMap&), key not found: "
                     "direction"),
              1);
}

TEST_F(GestureTriggers, SwipeFiresOnlyForTheFirstDirectionTheStrokePasses) {
    wide();
    auto trigger = placed<quillon::QLSwipeTrigger>("swipe", {{"direction", "down"}}, *node);
    // Further down than right, but right is tested first.
    stroke({300, 400}, {400, 200});
    EXPECT_TRUE(fired.empty());
    // Ten seconds is well within the default time.
    down({300, 400});
    // Moves the clock on between touch and lift, so the stroke lasts ten seconds without any
    // frames being run.
    now += 10.0;
    up({300, 300});
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(GestureTriggers, HoldReadsItsDurationFirst) {
    struct Case {
        ValueMap keys;
        float duration;
        float tolerance;
        int errors;
    };
    // Reading stops at the first missing key. Without a duration the given tolerance of 50 is
    // ignored and stays at 20; without a tolerance the duration of 2 is already taken and kept.
    const Case cases[] = {{{{"duration", 2}, {"distance_tolerance", 50}}, 2.0f, 50.0f, 0},
                          {{{"distance_tolerance", 50}}, 1.0f, 20.0f, 1},
                          {{{"duration", 2}}, 2.0f, 20.0f, 1}};
    for (const Case& c : cases) {
        logLines.clear();
        auto trigger = placed<quillon::QLHoldTrigger>("hold", c.keys, *node);
        EXPECT_EQ(trigger->getDuration(), c.duration);
        EXPECT_EQ(trigger->getDistanceTolerance(), c.tolerance);
        // The keys are read when the trigger is put on its node, so the message comes from there,
        // and the recognizer gets the same values as the trigger.
        EXPECT_EQ(logged("QLHoldTrigger::setOnNode"), c.errors);
        EXPECT_EQ(trigger->getRecognizer()->allowableMovement, c.tolerance);
        EXPECT_EQ(trigger->getRecognizer()->getMinimumPressDuration(), c.duration);
    }
}

TEST_F(GestureTriggers, HoldFiresOnceWhenTheTimeIsUpAndTheFingerNear) {
    placed<quillon::QLHoldTrigger>("hold", {{"duration", 2}, {"distance_tolerance", 20}}, *node);
    down({250, 250});
    // 1.5 s is too short for a hold of 2 s. The second wait passes the 2 s mark with the finger
    // already lifted, which must not fire either.
    wait(1.5);
    up();
    wait(1.0);
    EXPECT_TRUE(fired.empty());
    down({250, 250});
    // A shift of 15 and 5 points is about 15.8 in all, inside the tolerance of 20.
    move({265, 255});
    wait(2.05);
    EXPECT_EQ(fired.size(), 1u);
    // Holding on for as long again, and then lifting, must not add a second firing.
    wait(2.0);
    up();
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(GestureTriggers, PinchFiresOncePerPinchWithTheListOfItsFirstMove) {
    wide();
    auto trigger = placed<quillon::QLPinchTrigger>(
        "pinch", {{"open_actions", listOf(1)}, {"close_actions", listOf(2)}, {"actions", listOf(3)}}, *node);
    down({500, 300}, 0);
    down({600, 300}, 1);
    // The fingers stay down through both calls, so this is still the same pinch, which has already
    // fired.
    spread(10, 5);
    // Going on, then closing without lifting, fires nothing more.
    spread(5, 5);
    spread(-10, 4);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(tagOf(handed[0]), 1);
    // A finger lifts: the next pinch, closing, fires again.
    up(1);
    // Finger 0 was left at x 540, so the new gap is 60. The moves below shrink it to 50 and then
    // 40, which makes this pinch a closing one.
    down({600, 300}, 1);
    move({550, 300}, 0);
    move({590, 300}, 1);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(tagOf(handed[1]), 2);
    up(0);
    up(1);

    // Fired by name it runs its own actions.
    trigger->fire();
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(tagOf(handed[2]), 3);
}

TEST_F(GestureTriggers, PinchNeitherOpeningNorClosingRunsTheCloseList) {
    wide();
    placed<quillon::QLPinchTrigger>(
        "pinch", {{"open_actions", listOf(1)}, {"close_actions", listOf(2)}, {"threshold", 1}}, *node);
    down({500, 300}, 0);
    down({600, 300}, 1);
    // The fingers move across the line that joins them, so the gap hardly changes: from 100 to
    // about 100.1 and then 100.5. The close list is the one that runs in such a case.
    move({500, 305}, 0);
    move({600, 295}, 1);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(tagOf(handed[0]), 2);
}

TEST_F(GestureTriggers, PinchListsShareOneCount) {
    wide();
    placed<quillon::QLPinchTrigger>("pinch",
                                    {{"trigger_name", "zoom"},
                                     {"max_fire_number", 1},
                                     {"open_actions", listOf(1)},
                                     {"close_actions", listOf(2)}},
                                    *node);
    down({500, 300}, 0);
    down({600, 300}, 1);
    spread(10, 2);
    up(1);
    // Finger 0 is at 480, so the new pinch starts with a gap of 220 and then closes. The opening
    // one has used the single firing allowed, and the close list has no allowance of its own.
    down({700, 300}, 1);
    spread(-10, 2);
    EXPECT_EQ(fired, (std::vector<std::string>{"zoom"}));
    EXPECT_EQ(manager().wasFiredTimesTriggerWithName("zoom"), 1);
    EXPECT_EQ(logged("QLPinchTrigger::fire(bool), trigger name: zoom, can not be fired"), 1);
}

TEST_F(GestureTriggers, APinchStopsTheHoldThatWasBeingTimed) {
    wide();
    auto holdNode = addNode({0, 0});
    auto hold =
        placed<quillon::QLHoldTrigger>("hold", {{"duration", 1}, {"distance_tolerance", 20}}, *holdNode);
    placed<quillon::QLPinchTrigger>("pinch", {{"open_actions", listOf(1)}}, *node);
    // A third finger starts the hold and is never lifted, so what ends the timing is the pinch
    // made by the other two.
    down({50, 50}, 5);
    EXPECT_TRUE(hold->getRecognizer()->getIsRecognizing());
    down({500, 300}, 0);
    down({600, 300}, 1);
    spread(10, 2);
    EXPECT_FALSE(hold->getRecognizer()->getIsRecognizing());
    wait(1.5);
    // After 1.5 s a hold of 1 s would have added a second entry; the one found is from the pinch.
    EXPECT_EQ(handed.size(), 1u);
}

} // namespace
