#include "Engine/Render/RenderFixture.h"

#include "Engine/Nodes/DrawCurves.h"
#include "Engine/Nodes/DrawNode.h"
#include "support/Pictures.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

using namespace engine;
using namespace pictures;

namespace {

using DrawNodes = RenderFixture;

// A line of radius 5 from (50, 50) to (150, 50), a dot of radius 10 at (100, 20), and a half-clear dot
// at (30, 80), drawn by a node placed at (0, 0).
TEST_F(DrawNodes, SegmentsHaveRoundEndsAndDotsAreFilledCircles) {
    auto shapes = DrawNode::create();
    shapes->drawSegment({50.0f, 50.0f}, {150.0f, 50.0f}, 5.0f, {1.0f, 0.0f, 0.0f, 1.0f});
    shapes->drawDot({100.0f, 20.0f}, 10.0f, {0.0f, 1.0f, 0.0f, 1.0f});
    shapes->drawDot({30.0f, 80.0f}, 6.0f, {0.0f, 0.0f, 1.0f, 0.5f});
    scene->addChild(shapes);
    const Image image = frame();
    EXPECT_TRUE(near(at(image, 100, 50), red));
    EXPECT_TRUE(near(at(image, 100, 53), red)) << "within the radius of the line";
    EXPECT_TRUE(near(at(image, 100, 57), black)) << "beyond it";
    EXPECT_TRUE(near(at(image, 153, 50), red)) << "the round end reaches past the end point";
    EXPECT_TRUE(near(at(image, 154, 54), black)) << "but not its corner";
    EXPECT_TRUE(near(at(image, 100, 20), green));
    EXPECT_TRUE(near(at(image, 107, 27), black)) << "a circle, not a square";
    EXPECT_TRUE(near(at(image, 30, 80), Color4B{0, 0, 128, 255}, 3)) << "alpha blends";
}

TEST_F(DrawNodes, ShapesWithoutAWidthOrWithoutAPlaceDrawNothing) {
    auto shapes = DrawNode::create();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    shapes->drawSegment({0.0f, 0.0f}, {10.0f, 0.0f}, 0.0f, {});
    shapes->drawSegment({0.0f, 0.0f}, {10.0f, 0.0f}, -2.0f, {});
    shapes->drawDot({nan, 0.0f}, 3.0f, {});
    shapes->drawSegment({0.0f, 0.0f}, {nan, 1.0f}, 3.0f, {});
    EXPECT_EQ(shapes->getShapeCount(), 0u);
    shapes->drawSegment({40.0f, 40.0f}, {40.0f, 40.0f}, 4.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(shapes->getShapeCount(), 1u) << "a segment without length is a dot";
    scene->addChild(shapes);
    EXPECT_TRUE(near(at(frame(), 40, 43), white));
    shapes->clear();
    EXPECT_TRUE(near(at(frame(), 40, 40), black));
}

} // namespace

namespace {

// Past 65,535 corners a node's triangles go out in more than one call, each counting from its own first
// corner: 20,000 squares of one point cover the surface to its last pixel, and a fan of 70,000 rim points
// is filled all the way round.
TEST_F(DrawNodes, ShapesBeyondOneCallsCornersAreDrawnWhole) {
    auto squares = DrawNode::create();
    std::vector<Vec2> grid;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grid.push_back({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
    squares->drawPoints(grid, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    scene->addChild(squares);
    Image image = frame();
    EXPECT_TRUE(near(at(image, 0, 0), white));
    EXPECT_TRUE(near(at(image, 199, 99), white)) << "the last square, past the first call's corners";
    EXPECT_TRUE(near(at(image, 120, 70), white));

    squares->clear();
    std::vector<Vec2> rim;
    const int count = 70000;
    for (int k = 0; k < count; ++k) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / count;
        rim.push_back({100.0f + 40.0f * std::cos(angle), 50.0f + 40.0f * std::sin(angle)});
    }
    squares->drawSolidPoly(rim, {1.0f, 0.0f, 0.0f, 1.0f});
    image = frame();
    for (const auto& [x, y] : {std::pair{130, 50}, {100, 80}, {70, 50}, {100, 20}, {125, 30}})
        EXPECT_TRUE(near(at(image, x, y), red)) << x << ", " << y;
    EXPECT_TRUE(near(at(image, 145, 50), black)) << "nothing past the rim";
}

// The samples of the curves: one more than the pieces, ending on the destination itself, and none for
// no pieces or no points.
TEST(DrawCurves, SamplesEndOnTheirLastPointAndNeedPiecesAndPoints) {
    std::vector<Vec2> samples;
    const Vec2 end{100.0f, 0.0f};
    curves::quadBezier({}, {50.0f, 80.0f}, end, 7, samples);
    ASSERT_EQ(samples.size(), 8u);
    EXPECT_EQ(samples.back(), end) << "not what seven steps of 1/7 add up to";
    curves::cubicBezier({}, {0.0f, 80.0f}, {100.0f, 80.0f}, end, 3, samples);
    ASSERT_EQ(samples.size(), 4u);
    EXPECT_EQ(samples.back(), end);
    EXPECT_NEAR(samples[1].x, 100.0f * (3.0f * (2.0f / 3) / 9 + 1.0f / 27), 1e-3f) << "at t = 1/3";

    curves::quadBezier({}, {}, end, 0, samples);
    EXPECT_TRUE(samples.empty());
    curves::cardinalSpline({}, 0.5f, 10, samples);
    EXPECT_TRUE(samples.empty());

    // Through one point every sample is that point.
    const std::vector<Vec2> one{{5.0f, 6.0f}};
    curves::cardinalSpline(one, 0.5f, 4, samples);
    ASSERT_EQ(samples.size(), 5u);
    for (const Vec2& sample : samples)
        EXPECT_EQ(sample, one.front());

    // Four points cut the samples into four pieces; the fourth, from the last point back to itself, swings
    // out past it and returns.
    const std::vector<Vec2> four{{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.0f}, {30.0f, 0.0f}};
    curves::cardinalSpline(four, 0.5f, 8, samples);
    ASSERT_EQ(samples.size(), 9u);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(samples[static_cast<std::size_t>(2 * k)].x, four[static_cast<std::size_t>(k)].x, 1e-4f);
    EXPECT_GT(samples[7].x, 30.0f);
    EXPECT_EQ(samples[8], four.back());
}

} // namespace
