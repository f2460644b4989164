/*
 * Draws just the outgoing scene, if there is one, whatever the progress.
 */
#include "Engine/Scene/TransitionOriented.h"

namespace engine {

void TransitionSceneOriented::drawScenes(Renderer& renderer, const Mat4& transform) {
    if (Scene* out = getOutScene()) out->visit(renderer, transform);
}

} // namespace engine
