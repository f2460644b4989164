/*
 * Nothing is kept between calls: createScene builds a new scene and a new layer each time.
 */
#include "Runtime/NullScene.h"

namespace quillon {

std::shared_ptr<NullScene> NullScene::create() { return std::make_shared<NullScene>(); }

std::shared_ptr<engine::Scene> NullScene::createScene() {
    auto scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

} // namespace quillon
