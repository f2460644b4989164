#include "Engine/Scene/Director.h"

#include "Engine/Actions/ActionManager.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Surface.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Scheduler.h"

namespace engine {

namespace {
std::unique_ptr<Director>& instance() {
    static std::unique_ptr<Director> director;
    return director;
}
} // namespace

Director& Director::getInstance() {
    if (!instance()) instance().reset(new Director());
    return *instance();
}

bool Director::exists() { return instance() != nullptr; }

void Director::reset() { instance().reset(); }

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

Director::~Director() {
    // Scenes go first, while the managers that their nodes unregister from still exist.
    nextScene_.reset();
    if (runningScene_) {
        auto scene = std::move(runningScene_);
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
    }
    eventDispatcher_->removeAllEventListeners();
    renderer_.reset();
    surface_.reset();
}

void Director::setSurface(std::shared_ptr<Surface> surface) {
    renderer_.reset();
    surface_ = std::move(surface);
    if (surface_) {
        surface_->makeCurrent();
        renderer_ = std::make_unique<Renderer>();
    }
    updateWinSize();
}

void Director::setDesignResolutionSize(float width, float height) {
    designSize_ = {width, height};
    updateWinSize();
}

void Director::updateWinSize() {
    if (!surface_ || surface_->getWidth() <= 0 || surface_->getHeight() <= 0) {
        winSize_ = designSize_;
        return;
    }
    // Fixed width: the whole width shows the design width; the height follows the aspect ratio.
    const float scale = static_cast<float>(surface_->getWidth()) / designSize_.width;
    winSize_ = {designSize_.width, static_cast<float>(surface_->getHeight()) / scale};
}

float Director::getPixelsPerPoint() const {
    if (!surface_ || designSize_.width <= 0.0f) return 1.0f;
    return static_cast<float>(surface_->getWidth()) / designSize_.width;
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (runningScene_) {
        replaceScene(std::move(scene));
        return;
    }
    nextScene_ = std::move(scene);
    setNextScene();
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene) return;
    nextScene_ = std::move(scene);
}

void Director::setNextScene() {
    std::shared_ptr<Scene> next = std::move(nextScene_);
    std::shared_ptr<Scene> previous = std::move(runningScene_);
    if (previous && previous->isRunning()) {
        previous->onExitTransitionDidStart();
        previous->onExit();
    }
    if (previous) previous->cleanup();
    runningScene_ = next;
    if (runningScene_) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop(float delta) {
    if (!animating_) return;
    deltaTime_ = paused_ ? 0.0f : delta;
    scheduler_->runFunctionsFromOtherThreads();
    if (!paused_) {
        actionManager_->update(delta * scheduler_->getTimeScale());
        scheduler_->update(delta);
    }
    if (nextScene_) setNextScene();
    if (renderer_ && !paused_) renderer_->advanceTime(delta);
    drawScene();
    ++totalFrames_;
}

void Director::drawScene() {
    if (!surface_ || !renderer_) return;
    surface_->makeCurrent();
    surface_->bindFramebuffer();
    renderer_->beginFrame(surface_->getWidth(), surface_->getHeight(), winSize_);
    if (runningScene_) runningScene_->visit(*renderer_, Mat4(1.0f));
    renderer_->endFrame();
    surface_->present();
}

} // namespace engine
