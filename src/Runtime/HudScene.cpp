#include "Runtime/HudScene.h"

#include "Runtime/BookManager.h"

namespace quillon {

std::shared_ptr<HudScene> HudScene::create() {
    auto layer = std::make_shared<HudScene>();
    return layer->init() ? layer : nullptr;
}

std::shared_ptr<engine::Scene> HudScene::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

HudScene::~HudScene() {
    if (!BookManager::exists()) return;
    auto& state = BookManager::getInstance();
    if (state.getHudLayer() != this) return;
    state.setHudLayer(nullptr);
    state.setHudLayerNode(nullptr);
}

bool HudScene::init() {
    auto& state = BookManager::getInstance();
    state.setHudLayer(this);
    state.setHudLayerNode(this);
    return true;
}

} // namespace quillon
