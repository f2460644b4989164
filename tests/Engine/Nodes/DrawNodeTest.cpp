#include "Engine/Render/RenderFixture.h"

#include "Engine/Nodes/DrawNode.h"
#include "support/Pictures.h"

#include <limits>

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
