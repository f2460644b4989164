/*
 * Makes a layer that registers itself with the book state and holds at most one window-sized
 * render texture, centred as its child. The texture is made and dropped on request, not in init.
 */
#include "Runtime/RenderScene.h"

#include "Engine/Render/RenderTexture.h"
#include "Engine/Scene/Director.h"
#include "Runtime/BookManager.h"

namespace quillon {

std::shared_ptr<RenderScene> RenderScene::create(BookManager& state) {
    auto layer = std::make_shared<RenderScene>(state);
    return layer->init() ? layer : nullptr;
}

std::shared_ptr<engine::Scene> RenderScene::createScene(BookManager& state) {
    auto scene = engine::Scene::create();
    if (auto layer = create(state)) scene->addChild(layer);
    return scene;
}

bool RenderScene::init() {
    state_.setRenderLayer(this);
    return true;
}

void RenderScene::createRenderTexture() {
    const engine::Size window = engine::Director::getInstance().getWinSize();
    auto texture =
        engine::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    if (!texture) return;
    texture->setAnchorPoint({0.5f, 0.5f});
    texture->setPosition(window.width / 2.0f, window.height / 2.0f);
    // The old texture goes only now that its successor exists; a failed creation has returned
    // above and left it in place.
    if (renderTexture_) renderTexture_->removeFromParent();
    addChild(texture);
    renderTexture_ = std::move(texture);
}

void RenderScene::destroyRenderTexture() {
    // Calling this twice, or before a texture was made, does nothing.
    if (!renderTexture_) return;
    renderTexture_->removeFromParent();
    renderTexture_.reset();
}

} // namespace quillon
