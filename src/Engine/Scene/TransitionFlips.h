#pragma once

#include "Engine/Render/PictureGrid.h"
#include "Engine/Scene/TransitionOriented.h"
#include "Engine/Scene/TransitionWithPictures.h"

#include <memory>

namespace engine {

// The window turns over like a card, seen in perspective: the outgoing scene on its front face turns
// edge-on over the first half, and the incoming scene on its back face turns on from edge-on over the
// second. The orientation tells which side comes nearer first.
class TransitionFlip : public TransitionWithPictures {
public:
    // Horizontal turns about the upright axis through the centre, vertical about the level one, angular
    // about the diagonal from the bottom left to the top right, half one way and half the other.
    enum class Direction { Horizontal, Vertical, Angular };

    TransitionFlip(float duration, std::shared_ptr<Scene> inScene, Direction direction,
                   TransitionOrientation orientation)
        : TransitionWithPictures(duration, std::move(inScene)), direction_(direction),
          orientation_(orientation) {}

    Direction getDirection() const { return direction_; }
    TransitionOrientation getOrientation() const { return orientation_; }
    bool isInSceneOnTop() const override { return getProgress() >= 0.5f; }

protected:
    void drawPictures(Renderer& renderer, const Mat4& transform, Texture2D& out, Texture2D& in) override;
    // The size of the card at a point of the turn; 1 throughout unless the kind zooms.
    virtual float scaleAt(float) const { return 1.0f; }

private:
    Direction direction_;
    TransitionOrientation orientation_;
    std::unique_ptr<PictureGrid> grid_;
};

// A flip that zooms out to half the size as the card turns edge-on and back in as it turns on.
class TransitionZoomFlip : public TransitionFlip {
public:
    using TransitionFlip::TransitionFlip;

protected:
    float scaleAt(float progress) const override;
};

} // namespace engine
