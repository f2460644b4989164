/*
 * Makes a layer that enters itself in the book state from init, once as layer and once as node,
 * before createScene adds it to a scene.
 */
#include "Runtime/HudScene.h"

#include "Runtime/BookManager.h"

namespace quillon {

std::shared_ptr<HudScene> HudScene::create(BookManager& state) {
    auto layer = std::make_shared<HudScene>(state);
    return layer->init() ? layer : nullptr;
}

std::shared_ptr<engine::Scene> HudScene::createScene(BookManager& state) {
    auto scene = engine::Scene::create();
    if (auto layer = create(state)) scene->addChild(layer);
    return scene;
}

bool HudScene::init() {
    state_.setHudLayer(this);
    state_.setHudLayerNode(this);
    return true;
}

} // namespace quillon
