#pragma once

#include "Engine/Render/PictureGrid.h"
#include "Engine/Scene/TransitionWithPictures.h"

#include <memory>

namespace engine {

// A page curling over, as in a book. Forwards, the outgoing scene's page lifts at its bottom right
// corner and rolls over to the left, showing its shaded back and casting a shadow on the incoming scene
// that it uncovers. Backwards, the incoming scene's page rolls back from the left over the outgoing one
// and lies down flat.
class TransitionPageTurn : public TransitionWithPictures {
public:
    TransitionPageTurn(float duration, std::shared_ptr<Scene> inScene, bool backwards = false);

    bool isBackwards() const { return backwards_; }
    // The page that turns is on top.
    bool isInSceneOnTop() const override { return backwards_; }

protected:
    Pictured pictured() const override { return backwards_ ? Pictured::Incoming : Pictured::Outgoing; }
    void drawPictures(Renderer& renderer, const Mat4& transform, Texture2D& out, Texture2D& in) override;

private:
    // Where the fold stands when the page has turned this far (0 flat, 1 gone).
    struct Fold {
        float slant = 0.0f;    // radians: the fold leans so that the bottom of the page goes first
        float position = 0.0f; // where the fold crosses the bottom of the window
        float radius = 0.0f;   // of the roll
    };
    Fold foldAt(float turned, Size window) const;
    void curl(PictureGrid& grid, const Fold& fold) const;
    void drawShadow(Renderer& renderer, const Mat4& transform, const Fold& fold, float strength) const;

    bool backwards_;
    std::unique_ptr<PictureGrid> grid_;
};

} // namespace engine
