/*
 * Draws the book layer into a render texture and shows it through the scene's shader. The shader
 * map is stored first; enabling then makes the texture if needed, fills it and hands its sprite to
 * the shader action, and updateRenderTexture redraws the picture from then on. An empty map stands
 * for no shader: enabling with one destroys the texture.
 */
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/ProgramState.h"
#include "Engine/Render/RenderTexture.h"
#include "Model/Actions/QLActionShader.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/RenderScene.h"

namespace quillon {

namespace {

void drawInto(engine::RenderTexture& texture, engine::Node& book) {
    texture.begin();
    texture.drawNode(book);
    texture.end();
}

} // namespace

void BookManager::loadRenderTextureShader(engine::ValueMap shaderMap, bool local) {
    book_.localShader = local;
    // Stored before enabling, which reads both the map and the local flag. They outlast the call,
    // so a later page scene can enable the same shader again.
    play_.sceneShader = std::move(shaderMap);
    enableRenderTextureShader();
}

void BookManager::enableRenderTextureShader() {
    RenderScene* render = getRenderLayer();
    BookScene* bookLayer = getBookLayer();
    if (!render || !bookLayer) return;
    if (play_.sceneShader.empty()) {
        render->destroyRenderTexture();
        return;
    }
    if (!render->getRenderTexture()) render->createRenderTexture();
    const auto texture = render->getRenderTexture();
    if (!texture) return;
    drawInto(*texture, *bookLayer);
    // A copy of the full window's picture drawn with no program of its own would only hide the page
    // under itself.
    if (!QLActionShader::enableShader(*this, play_.sceneShader, *texture->getSprite(), book_.localShader)) {
        render->destroyRenderTexture();
        return;
    }
    play_.shaderTouch = bookLayer->getTouchPoint();
}

void BookManager::updateRenderTexture() {
    if (play_.sceneShader.empty()) return;
    RenderScene* render = getRenderLayer();
    BookScene* bookLayer = getBookLayer();
    if (!render || !bookLayer || !render->getRenderTexture()) return;
    engine::RenderTexture& texture = *render->getRenderTexture();
    const engine::Vec2 touch = bookLayer->getTouchPoint();
    // The uniforms are set only when the touch differs from the last one recorded; the texture
    // below is redrawn either way.
    if (touch != play_.shaderTouch) {
        play_.shaderTouch = touch;
        if (auto* uniforms = texture.getSprite()->getProgramState()) {
            uniforms->setUniform("inputParamX", touch.x);
            uniforms->setUniform("inputParamY", touch.y);
        }
    }
    drawInto(texture, *bookLayer);
}

} // namespace quillon
