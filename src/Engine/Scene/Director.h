#pragma once

#include "Engine/Core/Geometry.h"

#include <functional>
#include <memory>

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class Renderer;
class Scene;
class Scheduler;
class Surface;
class TransitionScene;

// Runs the frames. One frame: results from other threads; actions; per-frame updates and timers;
// the pending change of scene; drawing. While paused it draws and delivers input, and nothing else
// advances (a change of scene asked for meanwhile still happens). The host drives it: it calls
// mainLoop with the frame time of its own clock, one frame every animation interval.
//
// A host whose frames nobody watches may have them drawn on demand. A frame is then drawn only when
// something in it needs pixels: a render texture drawn into, or a picture to be saved, during its
// update. Otherwise the host calls drawFrame() when it wants to see the frame, before anything
// changes the stage; the picture is the one that drawing in the frame would have made, since nothing
// that a frame leaves behind depends on whether it was drawn.
class Director {
public:
    static Director& getInstance();
    static bool exists();
    // Drops every scene, action, timer and listener and restores the defaults, so tests run in any order.
    static void reset();
    // From any thread: the work runs on the main thread in the director's next frame. Without a director
    // (the engine has ended, or ends before that frame) it is dropped.
    static void performInMainThread(std::function<void()> work);
    // The running scene and a pending one leave the stage and go, as at a reset, while the director and
    // whatever their exits reach stay. A host that ends calls this before it lets go of what they reach.
    void clearStage();

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    EventDispatcher& getEventDispatcher() { return *eventDispatcher_; }

    // The drawing surface; without one, frames advance and nothing is drawn.
    void setSurface(std::shared_ptr<Surface> surface);
    // The host tells when the surface has changed its size.
    void surfaceSizeChanged() { updateWinSize(); }
    // The host tells when the surface's context was lost and a new one is current: what the engine drew
    // with is made again in it, and the next frames draw as before.
    void surfaceContextRecreated();
    Surface* getSurface() const { return surface_.get(); }
    Renderer* getRenderer() const { return renderer_.get(); }

    // Fixed width: the whole width shows the design width and the height follows the surface's aspect.
    void setDesignResolutionSize(float width, float height);
    Size getDesignResolutionSize() const { return designSize_; }
    // The window in points.
    Size getWinSize() const { return winSize_; }
    Size getVisibleSize() const { return winSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    // Surface pixels per point.
    float getPixelsPerPoint() const;
    float getContentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }

    // Seconds between frames that the host should keep: 1/60 unless set.
    double getAnimationInterval() const { return animationInterval_; }
    void setAnimationInterval(double seconds);
    // A stopped director runs no frames. The first frame after a start counts no time, so that the
    // time spent stopped does not reach actions and timers.
    void startAnimation();
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // The first scene, entered at once; with a scene already running, the same as replaceScene.
    void runWithScene(std::shared_ptr<Scene> scene);
    // Takes effect in the frame's scene step: the old scene is told that it is leaving and exits, then
    // the new one enters and is told that its transition has finished. A transition scene takes the old
    // scene with it instead. When a change arrives while a transition runs, that transition is completed
    // first (its outgoing scene exits, its incoming scene becomes the running scene), and the change
    // then replaces the incoming scene. The latest request of a frame wins.
    void replaceScene(std::shared_ptr<Scene> scene);
    // During a transition, the transition scene.
    Scene* getRunningScene() const { return runningScene_.get(); }
    std::shared_ptr<Scene> getRunningSceneShared() const { return runningScene_; }
    bool isSceneChangePending() const { return nextScene_ != nullptr; }

    // One frame of the host's frame time, in seconds. Does nothing while the animation is stopped.
    void mainLoop(double delta);
    // Draws the running scene now.
    void drawScene();
    // Off by default: every frame is drawn.
    void setDrawOnDemand(bool onDemand) { drawOnDemand_ = onDemand; }
    // Whether the surface holds the last frame run (true before the first).
    bool isFrameDrawn() const { return !frameUndrawn_; }
    // Draws the last frame run, unless it is drawn already.
    void drawFrame();
    // Frames run, drawn or not.
    unsigned getTotalFrames() const { return totalFrames_; }
    // Frames run times the animation interval: the engine's own clock, which stands still while no frame
    // runs.
    double getEngineTime() const { return totalFrames_ * animationInterval_; }
    // The time of the frame being run, unscaled, as the host gave it: clocks that add it up frame by
    // frame add it in this precision, so that frames of a sixtieth make whole seconds.
    double getDeltaTime() const { return deltaTime_; }

    ~Director();

private:
    Director();
    void shutdown();
    // True when a scene left the stage.
    bool setNextScene();
    void completeTransition(const std::shared_ptr<TransitionScene>& transition);
    void updateWinSize();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::shared_ptr<Surface> surface_;
    std::unique_ptr<Renderer> renderer_;

    std::shared_ptr<Scene> runningScene_;
    std::shared_ptr<Scene> nextScene_;

    Size designSize_{1136.0f, 640.0f};
    Size winSize_{1136.0f, 640.0f};
    float contentScaleFactor_ = 1.0f;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool nextDeltaZero_ = false;
    bool paused_ = false;
    bool drawOnDemand_ = false;
    bool frameUndrawn_ = false;
    unsigned totalFrames_ = 0;
    double deltaTime_ = 0.0;
};

} // namespace engine
