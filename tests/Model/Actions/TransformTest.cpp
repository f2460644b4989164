/*
 * Plays transform actions made from book maps on a node of a known stage and compares the pose on
 * the way and at the end. make() builds an action from its map, runAction() reads the keys, has
 * createFromActionMap() build the engine action and starts it on the target, and wait() moves the
 * clock. The tests pin down the unit of each key, what a missing key does, how delay, repeat, ease
 * and reverse wrap an action, and the flags by which running actions can be stopped.
 */
#include "KindStage.h"

#include "Engine/Actions/Transform.h"
#include "Model/Actions/QLActionTransform.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using kindtest::at;
using kindtest::Pose;
using kindtest::scaled;
using kindtest::slanted;
using kindtest::turned;

namespace {

class TransformActions : public kindtest::KindStage {};

// The stage is 1136 x 500 in a window 640 high, its bottom edge at 0.
TEST_F(TransformActions, EachKindByItsKeysOnTheWayAndAtTheEnd) {
    struct Case {
        ValueMap map;
        Pose atHalf;
        Pose atEnd;
    };
    // A "delta" scales y by the 640 of the window, a position by the 500 of the stage: 0.5 is 320
    // in move_by and 250 in move_to. x is a fraction of 1136 in both. "xy" wins over "x", and an
    // axis that a scale does not name stays at 1.
    const Case cases[] = {
        {{{"type", "move_by"}, {"delta", ValueMap{{"x", 0.1}, {"y", 0.5}}}},
         at(56.8f, 160.0f),
         at(113.6f, 320.0f)},
        {{{"type", "move_to"}, {"position", ValueMap{{"x", 0.25}, {"y", 0.5}}}},
         at(142.0f, 125.0f),
         at(284.0f, 250.0f)},
        {{{"type", "move_to"}, {"position", ValueMap{{"x", 0.2}, {"xy", 0.5}}}},
         at(284.0f, 125.0f),
         at(568.0f, 250.0f)},
        // Two hops of 0.2 of the stage height: half way the second one begins.
        {{{"type", "jump_by"},
          {"delta", ValueMap{{"x", 0.1}, {"y", 0.1}}},
          {"jump_height", 0.2},
          {"num_jumps", 2}},
         at(56.8f, 32.0f),
         at(113.6f, 64.0f)},
        // No position: one hop of half the stage height to the middle of the stage.
        {{{"type", "jump_to"}}, at(284.0f, 375.0f), at(568.0f, 250.0f)},
        {{{"type", "rotate_by"}, {"angle", 90}}, turned(45.0f), turned(90.0f)},
        // The shorter way: back by 90 degrees from 0 (which is 360), ending on the angle asked for.
        {{{"type", "rotate_to"}, {"angle", 270}}, turned(315.0f), turned(270.0f)},
        {{{"type", "scale_by"}, {"delta", ValueMap{{"x", 2}}}}, scaled(1.5f, 1.0f), scaled(2.0f, 1.0f)},
        {{{"type", "scale_by"}, {"delta", ValueMap{{"xy", 3}}}}, scaled(2.0f, 2.0f), scaled(3.0f, 3.0f)},
        {{{"type", "scale_to"}, {"scale", ValueMap{{"x", 0.5}}}}, scaled(0.75f, 1.0f), scaled(0.5f, 1.0f)},
        {{{"type", "skew_by"}, {"delta", ValueMap{{"skew_xy", 10}}}},
         slanted(5.0f, 5.0f),
         slanted(10.0f, 10.0f)},
        {{{"type", "skew_by"}}, Pose{}, Pose{}},
        // A skew to that reads no "skew" slants to 1 degree, not 0.
        {{{"type", "skew_to"}}, slanted(0.5f, 0.5f), slanted(1.0f, 1.0f)},
        {{{"type", "skew_to"}, {"skew", ValueMap{{"skew_x", 30}}}},
         slanted(15.0f, 0.5f),
         slanted(30.0f, 1.0f)},
    };
    for (const Case& c : cases) {
        // The expected poses count from an untouched node, and the duration of 1 set below puts
        // the two checks at 0.5 and 1 s.
        resetNode();
        ValueMap map = c.map;
        map["duration"] = 1;
        run(map);
        const std::string type = map.at("type").asString();
        wait(0.5f);
        kindtest::expectPose(*node, c.atHalf, type + " half way");
        wait(0.5f);
        kindtest::expectPose(*node, c.atEnd, type + " at the end");
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << type;
    }
    // Holds over the whole table: a jump_to without "position" and a skew without its key are
    // accepted without a word.
    EXPECT_TRUE(logLines.empty());
}

// The action is run twice so that a warning given just once, at building or at the first run,
// would fail: a logged key needs exactly two lines.
TEST_F(TransformActions, MissingMainKeyOfAMoveOrATurnIsLoggedAtEveryRunAndTheActionStillRuns) {
    struct Case {
        const char* type;
        const char* key;
        bool logged;
    };
    // Moves and turns report their missing key; jumps, scales and skews fall back on a default in
    // silence.
    const Case cases[] = {
        {"move_by", "delta", true},   {"move_to", "position", true}, {"rotate_by", "angle", true},
        {"rotate_to", "angle", true}, {"jump_by", "delta", false},   {"jump_to", "position", false},
        {"scale_by", "delta", false}, {"scale_to", "scale", false},  {"skew_by", "delta", false},
        {"skew_to", "skew", false},
    };
    for (const Case& c : cases) {
        resetNode();
        logLines.clear();
        auto action = make({{"type", c.type}, {"duration", 1}});
        action->runAction(bookLayer.get(), node.get());
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << c.type;
        action->runAction(bookLayer.get(), node.get());
        EXPECT_EQ(loggedLines(std::string("key not found: ") + c.key), c.logged ? 2 : 0) << c.type;
        if (c.logged) {
            EXPECT_THAT(logLines.front(), testing::HasSubstr("createFromActionMap")) << c.type;
        }
    }
}

TEST_F(TransformActions, MoveWithoutDeltaMovesByTheLastDeltaWithItsDelayTagAndFlag) {
    auto action = make({{"type", "move_by"}, {"duration", 1}, {"delay", 0.5}, {"action_tag", 5}});
    auto move = std::dynamic_pointer_cast<quillon::QLActionMoveBy>(action);
    ASSERT_NE(move, nullptr);
    // With no "delta" in the map the value set here is the one used: 0.1 * 1136 = 113.6 points.
    move->setRelativeDelta({0.1f, 0.0f});
    move->runAction(bookLayer.get(), node.get());
    EXPECT_EQ(loggedLines("key not found: delta"), 1);
    ASSERT_NE(node->getActionByTag(5), nullptr);
    // The flag has to sit on the engine action that runs, delay included, since that is where
    // stopActionsByFlags() looks for it.
    EXPECT_EQ(node->getActionByTag(5)->getFlags(), quillon::transformActionFlag);
    wait(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    wait(1.0f);
    EXPECT_NEAR(node->getPositionX(), 113.6f, 1e-2f);
}

// Several actions of one kind run at once, so each has to add its own step to the node's present
// value; one that wrote its start plus its progress would wipe out the others.
TEST_F(TransformActions, RelativeKindsOnOneNodeAddUp) {
    run({{"type", "move_by"}, {"duration", 1}, {"delta", ValueMap{{"x", 0.1}}}});
    run({{"type", "move_by"}, {"duration", 0.5}, {"delta", ValueMap{{"x", 0.1}}}});
    run({{"type", "jump_by"}, {"duration", 1}, {"delta", ValueMap{{"y", 0.1}}}, {"jump_height", 0.1}});
    run({{"type", "rotate_by"}, {"duration", 1}, {"angle", 30}});
    run({{"type", "rotate_by"}, {"duration", 0.25}, {"angle", -10}});
    run({{"type", "skew_by"}, {"duration", 1}, {"delta", ValueMap{{"skew_x", 4}}}});
    run({{"type", "skew_by"}, {"duration", 1}, {"delta", ValueMap{{"skew_x", 6}}}});
    wait(1.0f);
    // x is 2 * 113.6, y is 0.1 * 640 with the hop back at 0, rotation is 30 - 10 and skew 4 + 6.
    // The shorter actions have ended by then, and their share has to stay.
    Pose together = at(227.2f, 64.0f);
    together.rotation = 20.0f;
    together.skew = {10.0f, 0.0f};
    kindtest::expectPose(*node, together, "all together");
}

TEST_F(TransformActions, KeysAreReadAnewAtEveryRun) {
    // "0::0.2" draws a random number between the two. The move draws once for x and once for y,
    // while the jump uses one draw for both.
    auto scatter = make({{"type", "move_by"}, {"delta", ValueMap{{"xy", "0::0.2"}}}});
    auto hop = make({{"type", "jump_by"}, {"delta", ValueMap{{"xy", "0::0.2"}}}});
    int uneven = 0;
    for (int i = 0; i < 20; ++i) {
        auto move = std::dynamic_pointer_cast<engine::MoveBy>(
            scatter->createFromActionMap(bookLayer.get(), node.get()));
        auto jump =
            std::dynamic_pointer_cast<engine::JumpBy>(hop->createFromActionMap(bookLayer.get(), node.get()));
        ASSERT_TRUE(move && jump);
        // x is a fraction of 1136 points, y of 640: the same fraction gives y = x * 640 / 1136.
        const float moveY = move->getDelta().x * 640.0f / 1136.0f;
        // One round may by chance draw two nearly equal fractions, so it is enough that one of the
        // 20 differs.
        uneven += std::abs(moveY - move->getDelta().y) > 1e-3f ? 1 : 0;
        EXPECT_NEAR(jump->getDelta().x * 640.0f / 1136.0f, jump->getDelta().y, 1e-3f);
        EXPECT_LE(move->getDelta().x, 0.2f * 1136.0f + 1e-3f);
    }
    EXPECT_GT(uneven, 0) << "the two draws of \"xy\" were always equal";

    state().variables().setGlobalVariables({{"turn", ValueVector{30}}});
    // The same action object is asked twice; had it resolved "{turn}" when it was made, the second
    // angle would be 30 as well.
    auto turn = make({{"type", "rotate_by"}, {"angle", "{turn}"}});
    auto first =
        std::dynamic_pointer_cast<engine::RotateBy>(turn->createFromActionMap(bookLayer.get(), node.get()));
    state().variables().setGlobalVariable("turn", 60);
    auto second =
        std::dynamic_pointer_cast<engine::RotateBy>(turn->createFromActionMap(bookLayer.get(), node.get()));
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(first->getAngle(), 30.0f);
    EXPECT_FLOAT_EQ(second->getAngle(), 60.0f);
}

TEST_F(TransformActions, EasedReversedAndRepeatedTimelines) {
    struct Case {
        ValueMap map;
        float after;
        // Lambdas without captures convert to this function pointer, so each row can name the
        // property it reads.
        float (*value)(const engine::Node&);
        float expected;
        bool logsNoReverse;
    };
    const auto x = [](const engine::Node& n) { return n.getPositionX(); };
    const auto rotation = [](const engine::Node& n) { return n.getRotation(); };
    const auto scale = [](const engine::Node& n) { return n.getScaleX(); };
    const auto skew = [](const engine::Node& n) { return n.getSkewX(); };
    // Easing in at rate 2 gives 0.5 * 0.5 = 0.25 of the way at half time. Scaling multiplies, so
    // two passes by 2 give 4. The skew passes last 1.5 s each: after 4 s two are done (20
    // degrees), and the third has waited for 0.5 s and slanted for 0.5 s, 5 degrees more.
    const Case cases[] = {
        {{{"type", "move_by"},
          {"delta", ValueMap{{"x", 0.1}}},
          {"ease", ValueMap{{"type", "in"}, {"rate", 2}}}},
         0.5f,
         x,
         113.6f * 0.25f,
         false},
        {{{"type", "rotate_by"}, {"angle", 90}, {"reverse", true}}, 1.0f, rotation, -90.0f, false},
        {{{"type", "jump_by"}, {"delta", ValueMap{{"x", 0.1}}}, {"reverse", true}}, 1.0f, x, -113.6f, false},
        {{{"type", "scale_by"}, {"delta", ValueMap{{"xy", 2}}}, {"repeat", 2}}, 2.0f, scale, 4.0f, false},
        // Three passes of a half-second wait and a second of slant.
        {{{"type", "skew_by"}, {"delta", ValueMap{{"skew_x", 10}}}, {"repeat", 3}, {"delay", 0.5}},
         4.0f,
         skew,
         25.0f,
         false},
        // A "to" kind has no way back: it plays forwards.
        {{{"type", "move_to"}, {"position", ValueMap{{"x", 0.5}}}, {"reverse", true}}, 1.0f, x, 568.0f, true},
        {{{"type", "rotate_to"}, {"angle", 40}, {"reverse", true}}, 1.0f, rotation, 40.0f, true},
    };
    for (const Case& c : cases) {
        resetNode();
        logLines.clear();
        ValueMap map = c.map;
        map["duration"] = 1;
        run(map);
        wait(c.after);
        EXPECT_NEAR(c.value(*node), c.expected, 1e-2f) << map.at("type").asString() << " after " << c.after;
        EXPECT_EQ(loggedLines("has no reverse") > 0, c.logsNoReverse) << map.at("type").asString();
    }
}

TEST_F(TransformActions, AnActionThatARunnerBuildsReadsNoKey) {
    // As the tilt interaction turns its object.
    quillon::QLActionRotateTo tilt(state());
    // This action has no map, just setters. A rotate_to made from a map without "angle" logs the
    // missing key; this one has to stay silent.
    tilt.setAngle(45.0f);
    tilt.setDuration(0.5f);
    tilt.setDelay(0.25f);
    tilt.runAction(bookLayer.get(), node.get());
    wait(0.25f);
    EXPECT_FLOAT_EQ(node->getRotation(), 0.0f);
    wait(0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 45.0f);
    EXPECT_FLOAT_EQ(tilt.getDelay(), 0.25f);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(TransformActions, TargetTagPicksTheNodeAndATagThatNoNodeHasMovesNothingSilently) {
    auto onHud = engine::Node::create();
    hudLayer->addChild(onHud, 0, 9);
    // Without "duration" the move has arrived before the 0.1 s below are over. The tag is found
    // although its node hangs on the HUD layer and not on the book layer.
    run({{"type", "move_by"}, {"delta", ValueMap{{"x", 0.1}}}, {"target_tag", 9}});
    run({{"type", "move_by"}, {"delta", ValueMap{{"x", 0.1}}}, {"target_tag", 404}});
    wait(0.1f);
    EXPECT_NEAR(onHud->getPositionX(), 113.6f, 1e-2f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(TransformActions, ACollisionStopsAMoveAlsoWhileItsDelayIsPending) {
    run({{"type", "move_by"}, {"duration", 1}, {"delay", 1}, {"delta", ValueMap{{"x", 0.1}}}});
    wait(0.5f);
    // The stop comes at 0.5 s, inside the delay of 1. The wait after it runs to 2.5 s, past the 2
    // s at which the move would have ended, so a delay that survived the stop would show.
    node->stopActionsByFlags(quillon::transformActionFlag);
    wait(2.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// An action without a delay takes its start values in the frame after it is run, so a change of the node in
// between counts: a turn to 90 degrees, run and then set to 45, turns from 45. An absolute turn asked to
// play backwards has no reverse and plays forwards, the same way.
TEST_F(TransformActions, WithoutADelayTheStartValuesAreTakenAtTheFirstFrame) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "asked to reverse" : "forwards");
        // Both passes use the same node, so what the first one left has to be cleared by hand.
        node->stopAllActions();
        node->setRotation(0.0f);
        run({{"type", "rotate_to"}, {"duration", 1}, {"angle", 90}, {"reverse", reversed}});
        // Set after run() and before the next frame: a start value taken inside run() would give
        // 45 half way, not 45 + 45 / 2 = 67.5.
        node->setRotation(45.0f);
        wait(0.5f);
        EXPECT_NEAR(node->getRotation(), 67.5f, 0.5f);
        wait(1.0f);
        EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
    }
}

// Every kind that these tests build, with the flags its engine actions carry.
TEST_F(TransformActions, EveryKindCarriesItsFlagAndWithoutANodeDoesNothing) {
    struct Case {
        const char* type;
        unsigned flag;
    };
    // The flags are written as plain numbers, so a change of a kind's flag shows here. A sequence
    // carries 10000 although its step, a move_by, has 10001 on its own.
    const Case cases[] = {
        {"move_to", 10001},   {"move_by", 10001},   {"scale_to", 10001},      {"scale_by", 10001},
        {"skew_to", 10001},   {"skew_by", 10001},   {"jump_to", 10001},       {"jump_by", 10001},
        {"bezier_to", 10001}, {"bezier_by", 10001}, {"catmullrom_to", 10001}, {"catmullrom_by", 10001},
        {"rotate_to", 10001}, {"rotate_by", 10001}, {"tint_to", 10000},       {"tint_by", 10000},
        {"fade_to", 10000},   {"blink", 10000},     {"instant", 10001},       {"sequence", 10000},
        {"vibrate", 10000},   {"stop", 10000},      {"velocity", 10001},      {"growth", 10001},
        {"event", 10000},
    };
    // One set of keys serves the whole table, so that what stops the actions below is the missing
    // node and not a missing key.
    const ValueMap keys{
        {"duration", 1},
        {"delta", ValueMap{{"x", 0.1}}},
        {"control_points", ValueVector{ValueMap{{"x", 0.1}}}},
        {"actions", ValueVector{ValueMap{{"type", "move_by"}, {"delta", ValueMap{{"x", 0.1}}}}}},
        {"opacity", 0}};
    for (const Case& c : cases) {
        ValueMap map = keys;
        map["type"] = c.type;
        auto action = make(map);
        ASSERT_NE(action, nullptr) << c.type;
        EXPECT_EQ(action->getDefaultActionFlag(), c.flag) << c.type;
        if (std::string(c.type) == "event") continue; // it needs no node
        action->runAction(nullptr, nullptr);
        EXPECT_EQ(action->createFromActionMap(nullptr, nullptr), nullptr) << c.type;
    }
    // Time has to pass before the checks: an action started by mistake would by then be counted or
    // have moved the node.
    wait(0.1f);
    // The layer and the scene are looked at too, in case an action without a node fell back on one
    // of them. The casts give the braced list a single element type, which the loop needs to
    // deduce it.
    for (const engine::Node* on :
         {node.get(), static_cast<engine::Node*>(bookLayer.get()), static_cast<engine::Node*>(scene.get())})
        EXPECT_EQ(on->getNumberOfRunningActions(), 0u);
    kindtest::expectPose(*node, Pose{}, "untouched");
}

} // namespace
