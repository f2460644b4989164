/*
 * Checks the actions that move a node along Bezier curves and splines. Maps give points as
 * fractions: the "by" kinds scale them to the window as offsets from the start, the "to" kinds
 * scale them to the stage as positions. Most tests run an action on node 7 and play frames to
 * compare positions. One builds the spline without running it, to look at its points and tension.
 */
#include "KindStage.h"

#include "Engine/Actions/Transform.h"
#include "Model/Actions/QLActionPath.h"

#include <string>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

class PathActions : public kindtest::KindStage {};

// The same fractions serve both kinds, which differ in y: 0.2 is 0.2 * 640 = 128 as an offset but
// 0.2 * 500 = 100 as a point of the stage. A coordinate left out, such as the end point's y,
// counts as 0.
const ValueMap bendingCurve{{"control_one", ValueMap{{"x", 0.1}, {"y", 0.2}}},
                            {"control_two", ValueMap{{"xy", 0.3}}},
                            {"end_point", ValueMap{{"x", 0.5}}}};

// The stage is 1136 x 500 in a window 640 high; every path starts at (100, 100). Half way along a cubic
// Bezier curve lies (p0 + 3 c1 + 3 c2 + e) / 8, and half way along a spline of two points (by symmetry)
// the middle between them.
TEST_F(PathActions, EachKindFollowsItsPointsInItsUnits) {
    // With a duration of 1 second, the halves are reached after 30 and 60 frames. The middle
    // position shows the control points at work, which the end alone would not.
    struct Case {
        ValueMap map;
        engine::Vec2 atHalf;
        engine::Vec2 atEnd;
    };
    const Case cases[] = {
        // Offsets: (113.6, 128), (340.8, 192), (568, 0).
        {{{"type", "bezier_by"}, {"bezier_config", bendingCurve}}, {341.4f, 220.0f}, {668.0f, 100.0f}},
        // Points of the stage: (113.6, 100), (340.8, 150), (568, 0).
        {{{"type", "bezier_to"}, {"bezier_config", bendingCurve}}, {253.9f, 106.25f}, {568.0f, 0.0f}},
        {{{"type", "bezier_by"}}, {100.0f, 100.0f}, {100.0f, 100.0f}},
        // Control points not given are (0, 0).
        {{{"type", "bezier_to"}}, {12.5f, 12.5f}, {0.0f, 0.0f}},
        {{{"type", "bezier_to"},
          {"bezier_config", ValueMap{{"end_point", ValueMap{{"x", 0.2}, {"xy", 0.5}}}}}},
         {83.5f, 43.75f},
         {568.0f, 250.0f}},
        {{{"type", "bezier_to"}, {"bezier_config", ValueMap{{"end_point", ValueMap{{"y", 0.3}}}}}},
         {12.5f, 31.25f},
         {0.0f, 150.0f}},
        {{{"type", "catmullrom_by"}, {"control_points", ValueVector{ValueMap{{"x", 0.1}, {"y", 0.5}}}}},
         {156.8f, 260.0f},
         {213.6f, 420.0f}},
        {{{"type", "catmullrom_to"}, {"control_points", ValueVector{ValueMap{{"x", 0.5}, {"y", 0.5}}}}},
         {334.0f, 175.0f},
         {568.0f, 250.0f}},
        {{{"type", "catmullrom_by"}, {"control_points", ValueVector{ValueMap{}}}},
         {100.0f, 100.0f},
         {100.0f, 100.0f}},
        {{{"type", "catmullrom_to"}, {"control_points", ValueVector{ValueMap{}}}},
         {50.0f, 50.0f},
         {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        resetNode();
        node->setPosition(100.0f, 100.0f);
        ValueMap map = c.map;
        map["duration"] = 1;
        run(map);
        const std::string type = map.at("type").asString();
        wait(0.5f);
        kindtest::expectNear(node->getPosition(), c.atHalf, type + " half way");
        wait(0.5f);
        kindtest::expectNear(node->getPosition(), c.atEnd, type + " at the end");
    }
    EXPECT_TRUE(logLines.empty());
}

TEST_F(PathActions, ReversedPathsRunBackwardsAndTheAbsoluteCurvePlaysForwards) {
    struct Case {
        ValueMap map;
        engine::Vec2 atEnd;
        bool logsNoReverse;
    };
    // Each offset counts from the start, not from the point before. The last one is 0.2 * 1136 =
    // 227.2, so the reversed spline ends at 100 - 227.2 = -127.2; adding both up would give
    // -240.8.
    const ValueVector twoOffsets{ValueMap{{"x", 0.1}}, ValueMap{{"x", 0.2}}};
    const Case cases[] = {
        {{{"type", "bezier_by"}, {"bezier_config", bendingCurve}}, {-468.0f, 100.0f}, false},
        {{{"type", "catmullrom_by"}, {"control_points", twoOffsets}}, {-127.2f, 100.0f}, false},
        // From the last point back to where the node stood when the action was built.
        {{{"type", "catmullrom_to"}, {"control_points", twoOffsets}}, {100.0f, 100.0f}, false},
        {{{"type", "bezier_to"}, {"bezier_config", bendingCurve}}, {568.0f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        resetNode();
        // Cleared for each case, since the "has no reverse" line of one case would otherwise count
        // for the next.
        logLines.clear();
        node->setPosition(100.0f, 100.0f);
        ValueMap map = c.map;
        map["duration"] = 1;
        map["reverse"] = true;
        run(map);
        wait(1.0f);
        const std::string type = map.at("type").asString();
        kindtest::expectNear(node->getPosition(), c.atEnd, type + " reversed");
        EXPECT_EQ(loggedLines("has no reverse") > 0, c.logsNoReverse) << type;
    }
}

TEST_F(PathActions, SplineToStartsWhereTheGivenNodeStoodWhenItWasBuilt) {
    const ValueMap map{{"type", "catmullrom_to"},
                       {"duration", 1},
                       {"delay", 1},
                       {"control_points", ValueVector{ValueMap{{"x", 0.5}, {"y", 0.5}}}}};
    node->setPosition(100.0f, 100.0f);
    run(map);
    wait(0.5f);
    // Moved during the delay: a path that took its start when it begins to play would set out from
    // (300, 300).
    node->setPosition(300.0f, 300.0f);
    // The extra frame gets past the delay. The path may have moved on a little by then, hence the
    // tolerance of 10.
    wait(0.5f + 1.0f / 60.0f);
    kindtest::expectNear(node->getPosition(), {100.0f, 100.0f}, "after the delay", 10.0f);

    // Moving another node, the path still starts at the given one.
    auto other = engine::Node::create();
    other->setPosition(500.0f, 500.0f);
    bookLayer->addChild(other, 0, 9);
    node->stopAllActions();
    node->setPosition(100.0f, 100.0f);
    // The action is handed node 7 at (100, 100) but moves node 9 from (500, 500), so node 9 jumps
    // to node 7's place before it follows the path.
    ValueMap targeted = map;
    targeted["target_tag"] = 9;
    targeted["delay"] = 0;
    run(targeted);
    wait(1.0f / 60.0f);
    kindtest::expectNear(other->getPosition(), {100.0f, 100.0f}, "the other node's start", 10.0f);
    wait(1.0f);
    kindtest::expectNear(other->getPosition(), {568.0f, 250.0f}, "the other node's end");
}

// Covers both a missing list and an empty one. Had the delay been built on its own, one action
// would be running on the node.
TEST_F(PathActions, SplineWithoutPointsRunsNothingNotEvenItsDelay) {
    for (const ValueMap& map :
         {ValueMap{{"type", "catmullrom_by"}, {"delay", 2}},
          ValueMap{{"type", "catmullrom_to"}, {"delay", 2}, {"control_points", ValueVector{}}}}) {
        run(map);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(PathActions, SplineListAndTensionStartAfreshAtEveryBuild) {
    auto action = make({{"type", "catmullrom_by"},
                        {"control_points", ValueVector{ValueMap{{"x", 0.1}}, ValueMap{{"y", 0.1}}}},
                        {"tension", 0.9}});
    auto spline = std::dynamic_pointer_cast<quillon::QLActionCatmullRomBy>(action);
    ASSERT_NE(spline, nullptr);
    auto built = std::dynamic_pointer_cast<engine::CardinalSplineBy>(
        spline->createFromActionMap(bookLayer.get(), node.get()));
    ASSERT_NE(built, nullptr);
    EXPECT_FLOAT_EQ(built->getTension(), 0.9f);
    // The start is put in front as (0, 0), so two offsets make three points. The last is (0, 0.1 *
    // 640) = (0, 64), with no x carried over from the point before.
    ASSERT_EQ(built->getPoints().size(), 3u);
    kindtest::expectNear(built->getPoints()[0], {0.0f, 0.0f}, "first point");
    kindtest::expectNear(built->getPoints()[2], {0.0f, 64.0f}, "last point");

    auto plain = std::dynamic_pointer_cast<quillon::QLActionCatmullRomBy>(
        make({{"type", "catmullrom_by"}, {"control_points", ValueVector{ValueMap{{"x", 0.1}}}}}));
    // Both setters are overruled by the build, which reads the map again: its single point plus
    // the start makes 2 points, and the tension it does not name returns to 0.5.
    plain->setTension(0.2f);
    plain->setControlPoints({ValueMap{}, ValueMap{}, ValueMap{}});
    auto rebuilt = std::dynamic_pointer_cast<engine::CardinalSplineBy>(
        plain->createFromActionMap(bookLayer.get(), node.get()));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FLOAT_EQ(rebuilt->getTension(), 0.5f);
    EXPECT_EQ(rebuilt->getPoints().size(), 2u);
}

// Unlike the spline's list, an end point set on the action survives a run whose map has no
// bezier_config. It is scaled to 0.5 * 1136 = 568 for the movement only; writing the scaled value
// back would make a later run scale it twice.
TEST_F(PathActions, BezierPointsKeepTheirValuesBetweenRuns) {
    auto action = make({{"type", "bezier_by"}, {"duration", 1}});
    auto bezier = std::dynamic_pointer_cast<quillon::QLActionBezierBy>(action);
    ASSERT_NE(bezier, nullptr);
    bezier->setEndPoint({0.5f, 0.0f});
    bezier->runAction(bookLayer.get(), node.get());
    wait(1.0f);
    kindtest::expectNear(node->getPosition(), {568.0f, 0.0f}, "end");
    kindtest::expectNear(bezier->getEndPoint(), {0.5f, 0.0f}, "kept in stage fractions");
}

} // namespace
