#pragma once

#include "Engine/Actions/ActionInterval.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class SpriteFrame;

// Frames of a sprite sheet shown one after the other, each for the same time, the whole list played a
// number of times over.
class Animation {
public:
    using Frames = std::vector<std::shared_ptr<SpriteFrame>>;

    // A count of loops below 1 plays the frames once.
    static std::shared_ptr<Animation> create(Frames frames, float delayPerFrame, int loops = 1);
    Animation(Frames frames, float delayPerFrame, int loops);

    const Frames& getFrames() const { return frames_; }
    float getDelayPerFrame() const { return delayPerFrame_; }
    int getLoops() const { return loops_; }
    // Every loop of every frame; 0 without frames.
    float getDuration() const;

private:
    Frames frames_;
    float delayPerFrame_;
    int loops_;
};

// Plays an animation on a sprite: each frame in turn, through every loop, over the animation's duration.
// The last frame shown stays when it ends. Backwards it plays the frames from the last to the first. A
// node that is not a sprite is left as it is; an animation without frames ends at once.
class Animate : public ActionInterval {
public:
    static std::shared_ptr<Animate> create(std::shared_ptr<Animation> animation);
    explicit Animate(std::shared_ptr<Animation> animation);
    std::shared_ptr<Action> clone() const override;
    std::shared_ptr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    const std::shared_ptr<Animation>& getAnimation() const { return animation_; }

private:
    static constexpr std::size_t noFrame = static_cast<std::size_t>(-1);

    std::shared_ptr<Animation> animation_;
    // What the sprite shows now, so that a frame is set only when it changes.
    std::size_t shown_ = noFrame;
};

} // namespace engine
