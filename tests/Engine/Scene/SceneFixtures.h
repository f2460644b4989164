#pragma once

#include "Engine/Actions/Action.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Surface.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

// What happened, in order. Shared, so that it outlives the nodes that write to it.
using Journal = std::shared_ptr<std::vector<std::string>>;
inline Journal makeJournal() { return std::make_shared<std::vector<std::string>>(); }

// A scene that writes its life on the stage into a journal: "A.enter", "A.finish", "A.leaving", "A.exit".
class RecordingScene : public engine::Scene {
public:
    RecordingScene(std::string name, Journal journal)
        : name_(std::move(name)), journal_(std::move(journal)) {}
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("finish");
        finishedWhileRunning_ = engine::Director::getInstance().getRunningScene() == this;
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        note("leaving");
    }
    void onExit() override {
        Scene::onExit();
        note("exit");
    }
    bool wasRunningSceneAtFinish() const { return finishedWhileRunning_; }

private:
    void note(const char* what) { journal_->push_back(name_ + "." + what); }
    std::string name_;
    Journal journal_;
    bool finishedWhileRunning_ = false;
};

inline std::shared_ptr<RecordingScene> recordingScene(const std::string& name, const Journal& journal) {
    return std::make_shared<RecordingScene>(name, journal);
}

// A node that writes its name into a journal when it draws.
class DrawRecorder : public engine::Node {
public:
    DrawRecorder(std::string name, Journal journal) : name_(std::move(name)), journal_(std::move(journal)) {}
    void draw(engine::Renderer&, const engine::Mat4&) override { journal_->push_back(name_); }

private:
    std::string name_;
    Journal journal_;
};

inline std::shared_ptr<DrawRecorder> drawRecorder(const std::string& name, const Journal& journal) {
    return std::make_shared<DrawRecorder>(name, journal);
}

// An action that never ends and hands each step's time to a call-back.
class StepAction : public engine::Action {
public:
    explicit StepAction(std::function<void(float)> onStep) : onStep_(std::move(onStep)) {}
    std::shared_ptr<engine::Action> clone() const override { return std::make_shared<StepAction>(onStep_); }
    bool isDone() const override { return false; }
    void step(float delta) override { onStep_(delta); }

private:
    std::function<void(float)> onStep_;
};

// A surface without GL: it only counts what the director asks of it.
class CountingSurface : public engine::Surface {
public:
    CountingSurface(int width, int height, Journal journal = nullptr)
        : width_(width), height_(height), journal_(std::move(journal)) {}
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    void makeCurrent() override {}
    void bindFramebuffer() override {}
    void present() override {
        ++presented;
        if (journal_) journal_->push_back("draw");
    }
    void resize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int presented = 0;

private:
    int width_, height_;
    Journal journal_;
};

// Every scene test starts with a fresh director and keeps the log lines it causes.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        engine::Director::reset();
        engine::setLogSink(std::move(previousSink_));
    }

    engine::Director& director() { return engine::Director::getInstance(); }
    engine::Scheduler& scheduler() { return director().getScheduler(); }
    engine::EventDispatcher& dispatcher() { return director().getEventDispatcher(); }

    void frames(int count, float delta = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            director().mainLoop(delta);
    }
    // A running scene to put nodes on the stage.
    std::shared_ptr<engine::Scene> stage() {
        if (!director().getRunningScene()) director().runWithScene(engine::Scene::create());
        return director().getRunningSceneShared();
    }

    std::vector<std::string> logLines;

private:
    engine::LogSink previousSink_;
};

} // namespace scenetest
