#pragma once

#include "Engine/Scene/Scene.h"

#include <memory>

namespace engine {

// The base of scene transitions, run with Director::replaceScene. At the start the outgoing scene (the
// one running before) is told that it is leaving and the incoming scene enters; input is off for the
// transition's length. At the end the outgoing scene exits, the incoming one becomes the running scene
// (without entering a second time) and is then told that the transition has finished. Both scenes go
// on running meanwhile: their actions and timers advance, and the transition draws them both.
//
// Subclasses decide how the two scenes look: they follow the progress in onProgress and may draw the
// scenes otherwise in drawScenes.
class TransitionScene : public Scene {
public:
    // Empty (logged) without an incoming scene.
    static std::shared_ptr<TransitionScene> create(float duration, std::shared_ptr<Scene> inScene);
    // A negative duration counts as 0: such a transition ends in the first frame after it starts.
    TransitionScene(float duration, std::shared_ptr<Scene> inScene);
    ~TransitionScene() override;

    float getDuration() const { return duration_; }
    float getElapsed() const { return elapsed_; }
    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    // Whether the incoming scene draws over the outgoing one.
    virtual bool isInSceneOnTop() const { return true; }

    // Ends the transition now; the director completes it at this frame's change of scene.
    void finish();
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void update(float delta) override;
    void draw(Renderer& renderer, const Mat4& transform) override;

protected:
    // Every frame from the start, with the progress from 0 to 1; the last call has 1.
    virtual void onProgress(float) {}
    // Draws the two scenes; by default the outgoing one first unless the outgoing one is on top.
    virtual void drawScenes(Renderer& renderer, const Mat4& transform);

private:
    friend class Director;
    // The director hands over the scene that was running before the transition came.
    void setOutScene(std::shared_ptr<Scene> outScene) { outScene_ = std::move(outScene); }
    // The director takes the incoming scene back when the transition is complete.
    std::shared_ptr<Scene> takeInScene() { return std::move(inScene_); }

    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
    bool finished_ = false;
    std::shared_ptr<Scene> inScene_;
    std::shared_ptr<Scene> outScene_;
};

} // namespace engine
