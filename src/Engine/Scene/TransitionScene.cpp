#include "Engine/Scene/TransitionScene.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"

#include <algorithm>

namespace engine {

namespace {
// The end of a scene's life on the stage, for a scene that the transition still holds.
void leave(const std::shared_ptr<Scene>& scene, bool toldLeaving) {
    if (!scene) return;
    if (scene->isRunning()) {
        if (!toldLeaving) scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
}
} // namespace

std::shared_ptr<TransitionScene> TransitionScene::create(float duration, std::shared_ptr<Scene> inScene) {
    if (!inScene) {
        log("a transition needs an incoming scene");
        return nullptr;
    }
    return std::make_shared<TransitionScene>(duration, std::move(inScene));
}

TransitionScene::TransitionScene(float duration, std::shared_ptr<Scene> inScene)
    : duration_(std::max(0.0f, duration)), inScene_(std::move(inScene)) {}

TransitionScene::~TransitionScene() = default;

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance().getEventDispatcher().setInputEnabled(false);
    if (outScene_) outScene_->onExitTransitionDidStart();
    if (inScene_) inScene_->onEnter();
    onProgress(0.0f);
    scheduleUpdate();
}

void TransitionScene::onExit() {
    Scene::onExit();
    unscheduleUpdate();
    // The outgoing scene was told at the start that it is leaving. The incoming scene is still here
    // only when the transition is dropped before its end (the director goes away): it leaves too.
    auto out = std::move(outScene_);
    auto in = std::move(inScene_);
    leave(out, true);
    leave(in, false);
    Director::getInstance().getEventDispatcher().setInputEnabled(true);
}

void TransitionScene::update(float delta) {
    if (finished_) return;
    elapsed_ += delta;
    const float progress = duration_ > 0.0f ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    onProgress(progress);
    if (progress >= 1.0f) finish();
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    unscheduleUpdate();
}

void TransitionScene::draw(Renderer& renderer, const Mat4& transform) { drawScenes(renderer, transform); }

void TransitionScene::drawScenes(Renderer& renderer, const Mat4& transform) {
    Scene* first = isInSceneOnTop() ? outScene_.get() : inScene_.get();
    Scene* second = isInSceneOnTop() ? inScene_.get() : outScene_.get();
    if (first) first->visit(renderer, transform);
    if (second) second->visit(renderer, transform);
}

} // namespace engine
