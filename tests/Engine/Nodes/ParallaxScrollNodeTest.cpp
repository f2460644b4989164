/*
 * Checks how a parallax scroll node moves and wraps its children, using plain nodes with a set
 * size and no drawing. The tests add blocks with a ratio, a place and an offset, drive the node by
 * velocity or by a vertical position, and read the positions back. Steps build on one another, so
 * their order within a test matters.
 */
#include "Engine/Nodes/ParallaxScrollNode.h"

#include "Engine/Scene/Node.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

std::shared_ptr<Node> block(float width, float height = 10.0f) {
    auto node = Node::create();
    node->setContentSize({width, height});
    return node;
}

// A step of the scroll node's own velocity that moves a child of ratio 1 by (dx, dy) in one second.
void step(ParallaxScrollNode& node, float dx, float dy) {
    // Cancels the factor of 32 in the node's step: -110 becomes a velocity of -3.4375, which over
    // one second is -110 again. Dividing by a power of two adds no rounding to the expected
    // positions.
    node.updateWithVelocity({dx / 32.0f, dy / 32.0f}, 1.0f);
}

TEST(ParallaxScrollNode, AStripStandsEndToEndWithItsLengthAsEveryOffset) {
    auto node = ParallaxScrollNode::create({1000.0f, 600.0f});
    const std::vector<std::shared_ptr<Node>> strip{block(100), block(200), block(300)};
    // Neighbours overlap by one point: 10 + 100 - 1 = 109, then 109 + 200 - 1 = 308. The three
    // overlaps also shorten the jump from 600 to 597.
    node->addInfiniteScrollX(0, {1.0f, 1.0f}, {10.0f, 0.0f}, strip);
    EXPECT_FLOAT_EQ(strip[0]->getPositionX(), 10.0f);
    EXPECT_FLOAT_EQ(strip[1]->getPositionX(), 109.0f);
    EXPECT_FLOAT_EQ(strip[2]->getPositionX(), 308.0f);
    // The first leaves on the left once its right edge is past 0, and jumps a strip's length, 597.
    step(*node, -110.0f, 0.0f);
    EXPECT_FLOAT_EQ(strip[0]->getPositionX(), -100.0f) << "its right edge at 0 is not past it";
    step(*node, -0.5f, 0.0f);
    EXPECT_FLOAT_EQ(strip[0]->getPositionX(), -100.5f + 597.0f);
}

TEST(ParallaxScrollNode, WrapsOnlyPastTheRangeOnTheSideItMovesTowards) {
    auto node = ParallaxScrollNode::create({1000.0f, 600.0f});
    const auto right = block(50), up = block(50, 40), still = block(50);
    node->addChild(right, 0, {1.0f, 0.0f}, {940.0f, 0.0f}, {400.0f, 0.0f});
    node->addChild(up, 0, {0.0f, 1.0f}, {0.0f, 590.0f}, {0.0f, -300.0f});
    node->addChild(still, 0, {0.0f, 0.0f}, {-80.0f, 700.0f}, {400.0f, 400.0f});
    step(*node, 60.0f, 10.0f);
    EXPECT_FLOAT_EQ(right->getPositionX(), 1000.0f) << "its right edge past the range is not enough";
    EXPECT_FLOAT_EQ(up->getPositionY(), 600.0f);
    // Both are now one past the range: 1001 - 400 = 601 and 601 - 300 = 301.
    step(*node, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(right->getPositionX(), 601.0f);
    EXPECT_FLOAT_EQ(up->getPositionY(), 301.0f) << "the offset's size, whatever its sign";
    // A ratio of 0 is a step of 0, which never wraps, however far out the child stands.
    EXPECT_EQ(still->getPosition(), (Vec2{-80.0f, 700.0f}));
}

TEST(ParallaxScrollNode, TravelledMovesByTheVelocityWhateverTheTime) {
    auto node = ParallaxScrollNode::create({1136.0f, 639.0f});
    node->updateWithVelocity({-17.75f, 0.0f}, 0.0f);
    node->updateWithVelocity({-17.75f, 0.0f}, 5.0f);
    // Moving left counts as positive. Each call adds 17.75 * 32 = 568 times 19.7, over the width
    // squared, though one call had no time at all.
    EXPECT_NEAR(node->getTravelled().x, 2 * 568.0 * 19.7 / (1136.0 * 1136.0), 1e-7);
    EXPECT_EQ(node->getTravelled().y, 0.0f);
}

TEST(ParallaxScrollNode, TheVerticalOffsetSetsEveryYFromItsPlaceAndAChildTakenOutStops) {
    auto node = ParallaxScrollNode::create({1000.0f, 600.0f});
    const auto half = block(10), whole = block(10);
    node->addChild(half, 0, {1.0f, 0.5f}, {100.0f, 200.0f}, {0.0f, 0.0f});
    node->addChild(whole, 0, {1.0f, 1.0f}, {300.0f, 50.0f}, {0.0f, 0.0f}, {1.0f / 32.0f, 0.0f});
    // Worked out from the place given to addChild, not from the current y: 200 + 40 * 0.5 = 220
    // and 50 + 40 = 90. That is why 0 brings back 50.
    node->updateWithYPosition(40.0f);
    EXPECT_EQ(half->getPosition(), (Vec2{100.0f, 220.0f}));
    EXPECT_EQ(whole->getPosition(), (Vec2{300.0f, 90.0f}));
    node->updateWithYPosition(0.0f);
    EXPECT_FLOAT_EQ(whole->getPositionY(), 50.0f);

    node->removeChild(half.get());
    EXPECT_EQ(node->getScrollingCount(), 1u);
    step(*node, 10.0f, 0.0f);
    EXPECT_FLOAT_EQ(half->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(whole->getPositionX(), 311.0f) << "its own velocity on top of the common one";
}

} // namespace
