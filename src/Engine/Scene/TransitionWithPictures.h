#pragma once

#include "Engine/Scene/TransitionPictures.h"
#include "Engine/Scene/TransitionScene.h"

#include <memory>

namespace engine {

class Texture2D;

// The base of the kinds that show the scenes' pictures rather than the scenes themselves (flips, tiles,
// the page turn). It keeps the progress, takes the pictures that the kind asks for every frame, and lets
// them go when the transition is over. When no picture can be made the scenes are drawn as they are, so
// the change of scene still shows.
class TransitionWithPictures : public TransitionScene {
public:
    using TransitionScene::TransitionScene;

    void onExit() override;

protected:
    // Which scenes the kind needs pictures of; a scene without one may still be visited as it is.
    enum class Pictured { Both, Outgoing, Incoming };
    virtual Pictured pictured() const { return Pictured::Both; }
    // Draws the frame from the pictures; the one a kind does not ask for is plain black.
    virtual void drawPictures(Renderer& renderer, const Mat4& transform, Texture2D& out, Texture2D& in) = 0;

    float getProgress() const { return progress_; }
    void onProgress(float progress) override { progress_ = progress; }
    void drawScenes(Renderer& renderer, const Mat4& transform) final;

private:
    TransitionPictures pictures_;
    float progress_ = 0.0f;
};

} // namespace engine
