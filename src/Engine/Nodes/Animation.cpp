/*
 * Holds a list of sprite frames with their timing, and an interval action that turns its progress
 * from 0 to 1 into the frame to show. Animate takes its length from the animation; each update
 * works out a frame index and touches the sprite when that index differs from the last one.
 */
#include "Engine/Nodes/Animation.h"

#include "Engine/Nodes/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<Animation> Animation::create(Frames frames, float delayPerFrame, int loops) {
    return std::make_shared<Animation>(std::move(frames), delayPerFrame, loops);
}

Animation::Animation(Frames frames, float delayPerFrame, int loops)
    : frames_(std::move(frames)), delayPerFrame_(delayPerFrame), loops_(std::max(loops, 1)) {}

float Animation::getDuration() const {
    return static_cast<float>(frames_.size()) * delayPerFrame_ * static_cast<float>(loops_);
}

std::shared_ptr<Animate> Animate::create(std::shared_ptr<Animation> animation) {
    return std::make_shared<Animate>(std::move(animation));
}

// It changes no more than the sprite's frame.
Animate::Animate(std::shared_ptr<Animation> animation)
    : ActionInterval(animation ? animation->getDuration() : 0.0f, propertiesOnly),
      animation_(std::move(animation)) {}

// The clone shares the animation itself, as only the progress belongs to an action.
std::shared_ptr<Action> Animate::clone() const { return withSettings(create(animation_)); }

std::shared_ptr<Action> Animate::reverse() const {
    if (!animation_) return create(nullptr);
    Animation::Frames frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
    return create(
        Animation::create(std::move(frames), animation_->getDelayPerFrame(), animation_->getLoops()));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Forgets the last index, so that a new run sets its first frame even if the previous run
    // ended on the same one.
    shown_ = noFrame;
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite || !animation_ || animation_->getFrames().empty()) return;
    const auto& frames = animation_->getFrames();
    const int loops = animation_->getLoops();
    // An ease may overshoot; the animation holds at its ends.
    const double passes = std::clamp(static_cast<double>(t), 0.0, 1.0) * loops;
    // With 4 frames and 2 loops, t = 0.6 gives 1.2 passes: loop 1, 0.2 within it, frame 0. At t =
    // 1 the loop is held at 1, so `within` is 1.0 and the index 4 is cut to 3, the last frame.
    const double loop = std::min(std::floor(passes), static_cast<double>(loops - 1));
    const double within = passes - loop;
    const std::size_t index =
        std::min(static_cast<std::size_t>(within * static_cast<double>(frames.size())), frames.size() - 1);
    if (index == shown_) return;
    shown_ = index;
    sprite->setSpriteFrame(frames[index]);
}

} // namespace engine
