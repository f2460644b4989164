/*
 * Checks the actions that move, rotate, scale, skew or bend the path of a node. Relative actions
 * are run side by side to show that their changes add up, and in sequence with their reverse to
 * show that the node comes back; absolute ones must end on their target and have no reverse. Paths
 * are sampled at chosen times against points worked out by hand. Look and its two helpers take a
 * snapshot of a node and compare two of them, and degreesWithinTurn() makes angles from different
 * turns comparable.
 */
#include "Stage.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;
using test::expectNear;

class Transforms : public test::ActionStage {};

namespace {

// What the transform and look actions change, to compare a node before and after.
struct Look {
    Vec2 position, scale, skew;
    float rotation;
    std::uint8_t opacity;
    Color3B color;
};

Look lookOf(const Node& n) {
    return {n.getPosition(),
            {n.getScaleX(), n.getScaleY()},
            {n.getSkewX(), n.getSkewY()},
            n.getRotation(),
            n.getOpacity(),
            n.getColor()};
}

// Geometry is compared within a tolerance, as it is summed in floats over many frames; opacity and
// colour are whole bytes and must match exactly.
void expectSameLook(const Look& a, const Look& b) {
    expectNear(a.position, b.position);
    expectNear(a.scale, b.scale);
    expectNear(a.skew, b.skew);
    EXPECT_NEAR(a.rotation, b.rotation, 1e-3f);
    EXPECT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.color, b.color);
}

float degreesWithinTurn(float degrees) {
    // fmod keeps the sign of its input, so -45 stays -45 and needs a full turn added to become
    // 315.
    const float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

} // namespace

TEST_F(Transforms, RelativeActionsOnOneNodeAddUp) {
    struct Case {
        std::string name;
        // A function rather than a list, so that the actions are made when the case runs.
        std::function<FiniteActions()> actions;
        std::function<Vec2(const Node&)> read;
        Vec2 expected;
    };
    const auto position = [](const Node& n) { return n.getPosition(); };
    // Shared as a pattern by the last three cases, which each run a clone of it.
    const auto lift = MoveBy::create(0.5f, {0.0f, 20.0f});
    const std::vector<Case> cases{
        {"moves",
         [] {
             return FiniteActions{MoveBy::create(1.0f, {100.0f, 0.0f}), MoveBy::create(0.5f, {0.0f, 50.0f})};
         },
         position,
         {100.0f, 50.0f}},
        {"rotations",
         [] {
             return FiniteActions{RotateBy::create(1.0f, 90.0f), RotateBy::create(0.5f, 30.0f)};
         },
         [](const Node& n) {
             return Vec2{n.getRotation(), 0.0f};
         },
         {120.0f, 0.0f}},
        {"scales",
         [] {
             return FiniteActions{ScaleBy::create(1.0f, 2.0f), ScaleBy::create(0.5f, 3.0f, 1.0f)};
         },
         [](const Node& n) {
             return Vec2{n.getScaleX(), n.getScaleY()};
         },
         {4.0f, 2.0f}},
        {"skews",
         [] {
             return FiniteActions{SkewBy::create(1.0f, 10.0f, 0.0f), SkewBy::create(0.5f, 0.0f, 20.0f)};
         },
         [](const Node& n) {
             return Vec2{n.getSkewX(), n.getSkewY()};
         },
         {10.0f, 20.0f}},
        {"jump and move",
         [&] {
             return FiniteActions{JumpBy::create(1.0f, {100.0f, 0.0f}, 30.0f, 2), cloneAs(*lift)};
         },
         position,
         {100.0f, 20.0f}},
        {"Bezier and move",
         [&] {
             return FiniteActions{BezierBy::create(1.0f, {{0.0f, 50.0f}, {100.0f, 50.0f}, {100.0f, 0.0f}}),
                                  cloneAs(*lift)};
         },
         position,
         {100.0f, 20.0f}},
        {"spline and move",
         [&] {
             return FiniteActions{CatmullRomBy::create(1.0f, {{0.0f, 0.0f}, {50.0f, 30.0f}, {100.0f, 0.0f}}),
                                  cloneAs(*lift)};
         },
         position,
         {100.0f, 20.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = Node::create();
        scene->addChild(n);
        // The actions of a case run at the same time with different durations, so neither may
        // write back an absolute value computed from its own start. For the scales the increases
        // are added, not multiplied: x is 1 + (2 - 1) + (3 - 1) = 4 and y is 1 + 1 + 0 = 2.
        for (auto& action : c.actions())
            n->runAction(action);
        frames(60);
        expectNear(c.read(*n), c.expected);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(Transforms, RotateToTakesTheShorterWayAndEndsOnTheAngle) {
    struct Case {
        float from, to, halfway;
    };
    // From 350 to 10 the short way is 20 degrees forward through 360, which reads as 0. From 0 to
    // 270 it is 90 back, halfway at -45 or 315. 750 is two turns and 30, so halfway to 60 is 45.
    const std::vector<Case> cases{
        {350.0f, 10.0f, 0.0f},  {10.0f, 350.0f, 0.0f},     {0.0f, 270.0f, 315.0f},
        {750.0f, 60.0f, 45.0f}, {-170.0f, 170.0f, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1.0f, c.to));
        frame(0.5f);
        // Both sides are shifted by half a degree because a halfway angle of 0 may come out
        // slightly below it, which would wrap to nearly 360 and fail the comparison.
        EXPECT_NEAR(degreesWithinTurn(node->getRotation() + 0.5f), c.halfway + 0.5f, 1e-3f);
        frame(0.5f);
        // The end is the angle as given: from 350 the node finishes on 10, not on 370.
        EXPECT_FLOAT_EQ(node->getRotation(), c.to);
    }
}

TEST_F(Transforms, RelativeActionsReverseToWhereTheyStarted) {
    const std::vector<std::pair<std::string, std::shared_ptr<FiniteTimeAction>>> cases{
        {"move", MoveBy::create(1.0f, {30.0f, -20.0f})},
        {"scale", ScaleBy::create(1.0f, 2.0f, 0.5f)},
        {"rotation", RotateBy::create(1.0f, 45.0f)},
        {"skew", SkewBy::create(1.0f, 10.0f, -5.0f)},
        {"jump", JumpBy::create(1.0f, {40.0f, 10.0f}, 25.0f, 3)},
        {"Bezier", BezierBy::create(1.0f, {{10.0f, 40.0f}, {60.0f, -30.0f}, {80.0f, 10.0f}})},
        {"spline", CardinalSplineBy::create(1.0f, {{0.0f, 0.0f}, {20.0f, 40.0f}, {60.0f, 10.0f}}, 0.2f)},
        {"tint", TintBy::create(1.0f, -60, 40, -10)},
        {"fade out", FadeOut::create(1.0f)},
        {"blink", Blink::create(1.0f, 3)},
    };
    node->setPosition(200.0f, 200.0f);
    // A middle grey leaves room for the tint by -60, 40 and -10 in both directions. From white the
    // green would be cut off at 255, and the reverse would then end below where it began.
    node->setColor({100, 100, 100});
    for (const auto& [name, action] : cases) {
        SCOPED_TRACE(name);
        const Look before = lookOf(*node);
        auto back = reverseOf(*action);
        ASSERT_NE(back, nullptr);
        // Each action and its reverse last one second, hence the 120 frames. The node is shared by
        // all cases, so the snapshot is taken anew for each one.
        node->runAction(Sequence::create(action, back));
        frames(120);
        expectSameLook(lookOf(*node), before);
        EXPECT_TRUE(node->isVisible());
    }
}

TEST_F(Transforms, AbsoluteActionsHaveNoReverse) {
    const std::vector<std::shared_ptr<Action>> cases{
        MoveTo::create(1.0f, {}),         ScaleTo::create(1.0f, 2.0f),        RotateTo::create(1.0f, 90.0f),
        SkewTo::create(1.0f, 1.0f, 1.0f), JumpTo::create(1.0f, {}, 10.0f, 1), BezierTo::create(1.0f, {}),
        FadeTo::create(1.0f, 128),        TintTo::create(1.0f, {}),
    };
    // An absolute action holds its goal but not where the node will stand when it runs, so there
    // is no reverse to build in advance.
    for (const auto& action : cases)
        EXPECT_EQ(action->reverse(), nullptr);
}

TEST_F(Transforms, PathsPassTheirPoints) {
    node->runAction(JumpBy::create(1.0f, {100.0f, 0.0f}, 30.0f, 1));
    frame(0.5f);
    expectNear(node->getPosition(), {50.0f, 30.0f}); // the top of the hop
    frame(0.5f);
    expectNear(node->getPosition(), {100.0f, 0.0f});

    // The start is the first control point of the curve, so it has to be the origin for the
    // halfway value: x = (3 * 80 + 80) / 8 = 40 and y = (3 * 80 + 3 * 80) / 8 = 60.
    node->setPosition(0.0f, 0.0f);
    node->runAction(BezierTo::create(1.0f, {{0.0f, 80.0f}, {80.0f, 80.0f}, {80.0f, 0.0f}}));
    frame(0.5f);
    expectNear(node->getPosition(), {40.0f, 60.0f}); // (p0 + 3 c1 + 3 c2 + end) / 8
    frame(0.5f);
    expectNear(node->getPosition(), {80.0f, 0.0f});

    const std::vector<Vec2> points{{10.0f, 10.0f}, {50.0f, 90.0f}, {100.0f, 20.0f}};
    // Three points make two segments that get equal time, so the middle point is due at 0.5.
    node->runAction(CatmullRomTo::create(1.0f, points));
    // A step of no time still applies the curve at 0, which takes the node from (80, 0) to the
    // first point.
    frame(0.0f);
    expectNear(node->getPosition(), points[0]);
    frame(0.5f);
    expectNear(node->getPosition(), points[1]);
    frame(0.5f);
    expectNear(node->getPosition(), points[2]);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Transforms, SplineTensionShapesTheCurve) {
    // Time is split evenly over the two segments, so 0.25 is the middle of the first and 0.6 is a
    // fifth into the second.
    const std::vector<Vec2> points{{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}};
    // At tension 1 each segment leaves and reaches its points at rest: a straight line between them.
    expectNear(cardinalSplineAt(points, 1.0f, 0.25f), {50.0f, 0.0f});
    // A looser curve swings out further beyond the corner after it.
    EXPECT_NEAR(cardinalSplineAt(points, 0.0f, 0.6f).x, 106.4f, 1e-3f);
    // At a fifth of the segment the tangent of the corner has weight 0.2 - 2 * 0.04 + 0.008 =
    // 0.128. Its x is (1 - tension) * (100 - 0) / 2, so tension 0 adds 50 * 0.128 = 6.4 to the
    // corner's 100 and tension 0.5 adds half of that.
    EXPECT_NEAR(cardinalSplineAt(points, 0.5f, 0.6f).x, 103.2f, 1e-3f);
}
