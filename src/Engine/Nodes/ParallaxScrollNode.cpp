/*
 * Scrolls children at different speeds and wraps them round a stage. Adding a child through the
 * longer addChild, directly or by way of addInfiniteScroll, also writes a record of its ratio,
 * start, wrap offset and own velocity. The two update methods walk those records and set
 * positions; a child added by the plain Layer overloads has no record and stays put.
 */
#include "Engine/Nodes/ParallaxScrollNode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float velocityFactor = 32.0f;
// How far the running value moves for a velocity, over the square of the stage's side.
constexpr double travelledFactor = 19.7;

// The negated test gives 0 for a side of 0 and for one that is not a number. A velocity of 32 on a
// side of 320 gives 32 x 19.7 / 102400, about 0.0062.
float travelledStep(float velocity, float side) {
    const float square = side * side;
    if (!(square > 0.0f)) return 0.0f;
    return static_cast<float>(velocity * travelledFactor / square);
}

// One axis of the wrap: a child that has left the range on the side it moves towards jumps back.
float wrapped(float at, float step, float extent, float range, float offset) {
    // The step alone decides the way of the jump, so the offset's sign does not matter. With
    // extent 100 and offset 300, a child moving left to -101 lands at 199. One call jumps at most
    // once.
    if (step < 0.0f && at + extent < 0.0f) return at + std::abs(offset);
    if (step > 0.0f && at > range) return at - std::abs(offset);
    return at;
}

} // namespace

std::shared_ptr<ParallaxScrollNode> ParallaxScrollNode::create(Size range) {
    return std::make_shared<ParallaxScrollNode>(range);
}

ParallaxScrollNode::ParallaxScrollNode(Size range) : range_(range) { setAnchorPoint({0.0f, 0.0f}); }

void ParallaxScrollNode::addChild(const std::shared_ptr<Node>& sprite, int z, Vec2 ratio, Vec2 position,
                                  Vec2 scrollOffset, Vec2 relativeVelocity) {
    if (!sprite) return;
    // The wrap takes the position as the lower left corner and adds the size to reach the far
    // edge, so it depends on this anchor.
    sprite->setAnchorPoint({0.0f, 0.0f});
    sprite->setPosition(position);
    records_.push_back({sprite, ratio, position, scrollOffset, relativeVelocity});
    Node::addChild(sprite, z, sprite->getTag());
}

void ParallaxScrollNode::addInfiniteScroll(const std::vector<std::shared_ptr<Node>>& sprites, int z,
                                           Vec2 ratio, Vec2 position, Vec2 direction, Vec2 relativeVelocity,
                                           Vec2 gap) {
    // The whole length is summed first, because each child is given it when added. Two pictures
    // 100 wide along x with a gap of -1 stand at 0 and 99 from the start, with an offset of 198.
    Vec2 total;
    for (const auto& sprite : sprites) {
        const Size size = sprite->getContentSize();
        total.x += size.width * sprite->getScaleX() + direction.x * gap.x;
        total.y += size.height * sprite->getScaleY() + direction.y * gap.y;
    }
    Vec2 cursor = position;
    for (const auto& sprite : sprites) {
        addChild(sprite, z, ratio, cursor, total, relativeVelocity);
        const Size size = sprite->getContentSize();
        cursor += {direction.x * (size.width * sprite->getScaleX() + gap.x),
                   direction.y * (size.height * sprite->getScaleY() + gap.y)};
    }
}

void ParallaxScrollNode::removeChild(Node* child, bool cleanup) {
    const auto found = std::find_if(records_.begin(), records_.end(), [child](const Record& record) {
        return record.child.lock().get() == child;
    });
    // The record goes first: the base class may drop the last reference to the child, after which
    // the weak pointer could no longer be matched.
    if (found != records_.end()) records_.erase(found);
    Node::removeChild(child, cleanup);
}

void ParallaxScrollNode::updateWithVelocity(Vec2 velocity, float dt) {
    // Scaled in place, so both the running value and the steps below use the larger velocity. The
    // running value moves against it: scrolling left makes it grow.
    velocity *= velocityFactor;
    travelled_ -= {travelledStep(velocity.x, range_.width), travelledStep(velocity.y, range_.height)};
    for (const Record& record : records_) {
        const auto child = record.child.lock();
        if (!child) continue;
        // A velocity of -1 for 0.5 seconds at ratio 0.5 moves a child without its own velocity by
        // -8.
        Vec2 step = (velocity + record.relativeVelocity * velocityFactor) * dt;
        step = {step.x * record.ratio.x, step.y * record.ratio.y};
        // A step that is not a number would take the child off the stage for good.
        if (!std::isfinite(step.x) || !std::isfinite(step.y)) continue;
        const Vec2 moved = child->getPosition() + step;
        const Size size = child->getContentSize();
        child->setPosition(wrapped(moved.x, step.x, size.width, range_.width, record.scrollOffset.x),
                           wrapped(moved.y, step.y, size.height, range_.height, record.scrollOffset.y));
    }
}

void ParallaxScrollNode::updateWithYPosition(float y) {
    for (const Record& record : records_) {
        const auto child = record.child.lock();
        if (!child) continue;
        // Measured from the recorded start and not from the present place, so repeated calls do
        // not add up: a start of 100, ratio 0.5 and offset 40 give 120 each time. It overwrites
        // vertical movement made by updateWithVelocity.
        const float placed = record.origin.y + record.ratio.y * y;
        if (std::isfinite(placed)) child->setPosition(child->getPositionX(), placed);
    }
}

} // namespace engine
