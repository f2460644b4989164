#include "Runtime/LoadingScene.h"

#include "Runtime/HostBridge.h"

namespace quillon {

std::shared_ptr<LoadingScene> LoadingScene::create() { return std::make_shared<LoadingScene>(); }

LoadingScene::LoadingScene() {
    setColor(engine::Color3B::black());
    setOpacity(255);
}

std::shared_ptr<engine::Scene> LoadingScene::createScene() {
    auto scene = engine::Scene::create();
    scene->addChild(create(), 0);
    return scene;
}

void LoadingScene::onEnter() {
    engine::LayerColor::onEnter();
    android_update_book_header(headerTitle, headerSubtitle);
}

} // namespace quillon
