/*
 * Captures the pictures that a kind asks for in each frame and hands their textures to its
 * drawPictures, or draws the scenes plainly when the capture fails.
 */
#include "Engine/Scene/TransitionWithPictures.h"

#include "Engine/Nodes/Sprite.h"

namespace engine {

void TransitionWithPictures::onExit() {
    TransitionScene::onExit();
    pictures_.release();
}

void TransitionWithPictures::drawScenes(Renderer& renderer, const Mat4& transform) {
    const Pictured which = pictured();
    // A scene passed as null is not drawn into its texture, which stays black; the kind may still
    // visit that scene itself.
    Scene* out = which == Pictured::Incoming ? nullptr : getOutScene();
    Scene* in = which == Pictured::Outgoing ? nullptr : getInScene();
    if (!pictures_.capture(out, in)) {
        TransitionScene::drawScenes(renderer, transform);
        return;
    }
    drawPictures(renderer, transform, *pictures_.outPicture().getTexture(),
                 *pictures_.inPicture().getTexture());
}

} // namespace engine
