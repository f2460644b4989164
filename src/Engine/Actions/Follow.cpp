/*
 * Works out, on each step, where the target must stand for the followed node to land on the
 * window's centre, and puts it there. The limits of that position are computed once, in
 * startWithTarget, and step clamps against them, so the start has to come before the first step.
 * The followed node is held weakly, so each use locks it first, and its loss ends the action
 * through isDone.
 */
#include "Engine/Actions/Follow.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Follow> Follow::create(const std::shared_ptr<Node>& followed, Rect world) {
    if (!followed) {
        log("A follow was given no node to follow");
        return nullptr;
    }
    return std::make_shared<Follow>(followed, world);
}

Follow::Follow(const std::shared_ptr<Node>& followed, Rect world)
    : followed_(followed), world_(world), bounded_(world.size.width > 0.0f && world.size.height > 0.0f) {}

// Once the followed node is gone, lock gives null and create logs and refuses, so clone, and
// reverse through it, returns null.
std::shared_ptr<Action> Follow::clone() const {
    auto copy = create(followed_.lock(), world_);
    return copy ? withSettings(copy) : nullptr;
}

std::shared_ptr<Action> Follow::reverse() const { return clone(); }

void Follow::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (!bounded_) return;
    const Size window = Director::getInstance().getWinSize();
    // A window 480 wide and a world from x = 0 to 1000 give the range -520 to 0: at -520 the right
    // edges meet, at 0 the left ones. The window's size is read only here for the limits, so a
    // later resize leaves them as they are.
    minX_ = window.width - world_.getMaxX();
    maxX_ = -world_.getMinX();
    minY_ = window.height - world_.getMaxY();
    maxY_ = -world_.getMinY();
    // A world smaller than the window stays centred in it.
    if (maxX_ < minX_) minX_ = maxX_ = (minX_ + maxX_) / 2.0f;
    // A world 200 high from y = 0 in a window 320 high gives 120 and 0, which both become 60. This
    // also keeps the minimum from exceeding the maximum, which std::clamp requires.
    if (maxY_ < minY_) minY_ = maxY_ = (minY_ + maxY_) / 2.0f;
}

bool Follow::isDone() const {
    auto followed = followed_.lock();
    return !followed || !followed->isRunning();
}

void Follow::step(float) {
    auto followed = followed_.lock();
    if (!followed || !target_) return;
    // Where the followed node stands, in the space that the target's position is measured in.
    const Node* parent = followed->getParent();
    const Vec2 world =
        parent ? parent->convertToWorldSpace(followed->getPosition()) : followed->getPosition();
    const Node* targetParent = target_->getParent();
    const Vec2 seen = targetParent ? targetParent->convertToNodeSpace(world) : world;
    const Size window = Director::getInstance().getWinSize();
    // The target moves by the gap between the window's centre and the followed node: seen at x =
    // 300 with the centre at 240, it shifts by -60.
    Vec2 position = target_->getPosition() + (Vec2{window.width / 2.0f, window.height / 2.0f} - seen);
    if (bounded_) position = {std::clamp(position.x, minX_, maxX_), std::clamp(position.y, minY_, maxY_)};
    target_->setPosition(position);
}

} // namespace engine
