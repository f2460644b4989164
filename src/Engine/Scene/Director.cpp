#include "Engine/Scene/Director.h"

#include "Engine/Actions/ActionManager.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Surface.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Scheduler.h"
#include "Engine/Scene/TransitionScene.h"

#include <cmath>
#include <mutex>

namespace engine {

namespace {
std::unique_ptr<Director>& instance() {
    static std::unique_ptr<Director> director;
    return director;
}

// Held while the instance is made or let go on the main thread and while another thread hands it work,
// so that a worker never reaches a director that is going.
std::mutex& instanceMutex() {
    static std::mutex mutex;
    return mutex;
}

// The end of a scene's life on the stage.
void leave(const std::shared_ptr<Scene>& scene) {
    if (!scene) return;
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    scene->cleanup();
}
} // namespace

Director& Director::getInstance() {
    if (!instance()) {
        auto made = std::unique_ptr<Director>(new Director());
        std::lock_guard lock(instanceMutex());
        instance() = std::move(made);
    }
    return *instance();
}

void Director::performInMainThread(std::function<void()> work) {
    std::lock_guard lock(instanceMutex());
    if (instance()) instance()->getScheduler().performFunctionInMainThread(std::move(work));
}

bool Director::exists() { return instance() != nullptr; }

void Director::reset() {
    // The scenes' exit call-backs reach the director through getInstance: it must still be the
    // instance while they run, or they would make a new one.
    if (instance()) instance()->shutdown();
    std::unique_ptr<Director> going;
    {
        std::lock_guard lock(instanceMutex());
        going = std::move(instance());
    }
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

Director::~Director() { shutdown(); }

void Director::clearStage() {
    nextScene_.reset();
    std::shared_ptr<Scene> scene = std::move(runningScene_);
    leave(scene);
}

void Director::shutdown() {
    // Scenes go first, while the managers that their nodes unregister from still exist.
    clearStage();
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

void Director::surfaceContextRecreated() {
    remakeAfterContextLoss();
    // The renderer's record of the GL state was of the old context.
    if (surface_) renderer_ = std::make_unique<Renderer>();
    updateWinSize();
}

void Director::setDesignResolutionSize(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        log("design size %gx%g is not a size; it stays %gx%g", width, height, designSize_.width,
            designSize_.height);
        return;
    }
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
    if (!surface_ || surface_->getWidth() <= 0) return 1.0f;
    return static_cast<float>(surface_->getWidth()) / designSize_.width;
}

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0.0)) {
        log("animation interval %g is not a time; it stays %g", seconds, animationInterval_);
        return;
    }
    animationInterval_ = seconds;
}

void Director::startAnimation() {
    if (!animating_) nextDeltaZero_ = true;
    animating_ = true;
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    if (runningScene_) {
        replaceScene(std::move(scene));
        return;
    }
    if (!scene) return;
    nextScene_ = std::move(scene);
    setNextScene();
}

void Director::replaceScene(std::shared_ptr<Scene> scene) {
    if (!scene) {
        log("no scene to replace the running scene with");
        return;
    }
    nextScene_ = std::move(scene);
}

void Director::completeTransition(const std::shared_ptr<TransitionScene>& transition) {
    std::shared_ptr<Scene> in = transition->takeInScene();
    // The transition exits, and with it the outgoing scene; the incoming one has entered already.
    runningScene_.reset();
    leave(transition);
    runningScene_ = in;
    if (in) in->onEnterTransitionDidFinish();
}

bool Director::setNextScene() {
    // A transition ends here once it has finished, or when another change of scene overtakes it.
    bool left = false;
    if (auto transition = std::dynamic_pointer_cast<TransitionScene>(runningScene_)) {
        if (transition->isFinished() || nextScene_) {
            completeTransition(transition);
            left = true;
        }
    }
    if (!nextScene_) return left;
    std::shared_ptr<Scene> next = std::move(nextScene_);
    if (next == runningScene_) return left;
    auto* transition = dynamic_cast<TransitionScene*>(next.get());
    Scene* entering = transition ? transition->getInScene() : next.get();
    if (next->isRunning() || next->getParent() || !entering || entering->isRunning() ||
        entering->getParent()) {
        log("a scene that is already on the stage cannot be shown again; the change of scene is dropped");
        return left;
    }
    if (transition) {
        // The transition takes the old scene with it and ends its life on the stage.
        transition->setOutScene(std::move(runningScene_));
    } else {
        std::shared_ptr<Scene> previous = std::move(runningScene_);
        leave(previous);
        left = left || previous;
    }
    runningScene_ = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    return left;
}

void Director::mainLoop(double delta) {
    if (!animating_) return;
    if (nextDeltaZero_ || !std::isfinite(delta) || delta < 0.0) delta = 0.0;
    nextDeltaZero_ = false;
    deltaTime_ = paused_ ? 0.0 : delta;
    scheduler_->runFunctionsFromOtherThreads();
    const auto step = static_cast<float>(delta);
    if (!paused_) {
        actionManager_->update(step * scheduler_->getTimeScale());
        scheduler_->update(step);
    }
    // Pictures beyond the budget that only the scene gone held go with it.
    if (setNextScene()) TextureCache::getInstance().keepWithinBudget();
    if (renderer_ && !paused_) renderer_->advanceTime(step);
    // What a render texture was given during the update, and a picture to be saved, need this frame.
    frameUndrawn_ = true;
    if (!drawOnDemand_ || (renderer_ && renderer_->hasWorkWaiting())) drawScene();
    ++totalFrames_;
}

void Director::drawFrame() {
    if (frameUndrawn_) drawScene();
}

void Director::drawScene() {
    if (!surface_ || !renderer_) return;
    frameUndrawn_ = false;
    surface_->makeCurrent();
    surface_->bindFramebuffer();
    renderer_->beginFrame(surface_->getWidth(), surface_->getHeight(), winSize_);
    if (runningScene_) runningScene_->visit(*renderer_, Mat4(1.0f));
    renderer_->endFrame();
    surface_->present();
}

} // namespace engine
