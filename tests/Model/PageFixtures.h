#pragma once

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/Objects/QLObject.h"
#include "Model/QLPage.h"
#include "Model/Triggers/QLTrigger.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/HudScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace pagetest {

// One run of an action: the layer and node it was given, or the page it ran on.
struct ActionRun {
    std::string action;
    engine::Node* layer = nullptr;
    engine::Node* node = nullptr;
    quillon::QLPage* page = nullptr;
    bool operator==(const ActionRun&) const = default;
};
using Runs = std::shared_ptr<std::vector<ActionRun>>;

inline std::ostream& operator<<(std::ostream& out, const ActionRun& run) {
    return out << run.action << "(layer " << run.layer << ", node " << run.node << ", page " << run.page
               << ")";
}

// An action that only writes down where it was run; with `onPage` it belongs to the page.
class RecordingAction : public quillon::QLNodeAction {
public:
    RecordingAction(quillon::RunningBook& book, std::string name, Runs runs, bool onPage = false)
        : QLNodeAction(book), name_(std::move(name)), runs_(std::move(runs)), onPage_(onPage) {}
    void runAction(engine::Layer* layer, engine::Node* node) override {
        runs_->push_back({name_, layer, node, nullptr});
        if (then) then();
    }
    void runOnPage(quillon::QLPage* page) override {
        runs_->push_back({name_, nullptr, nullptr, page});
        if (then) then();
    }
    bool shouldBeRunOnPage() const override { return onPage_; }
    // Runs after the action has written itself down: what the action does to the page.
    std::function<void()> then;

private:
    std::string name_;
    Runs runs_;
    bool onPage_;
};

// An object with a plain node; it counts what the page tells it.
class TestObject : public quillon::QLObject {
public:
    using QLObject::QLObject;
    std::shared_ptr<engine::Node> getDisplayingNode() override { return engine::Node::create(); }
    void setOnLeave(engine::Layer& layer) override {
        QLObject::setOnLeave(layer);
        ++leaves;
    }
    void resetStarted() override { ++resets; }
    int leaves = 0;
    int resets = 0;
};

// A trigger that only counts its firings.
class CountingTrigger : public quillon::QLTrigger {
public:
    CountingTrigger(quillon::RunningBook& book, std::string name) : QLTrigger(book) {
        setTriggerName(std::move(name));
    }
    void fire() override { ++fired; }
    int fired = 0;
};

// A page scene as the page sees it: a running scene with the book layer and the head-up layer, both
// known to the book state. Every test starts from fresh process-wide state.
class PageStage : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        scene = engine::Scene::create();
        bookLayer = std::make_shared<quillon::BookScene>(state());
        hudLayer = std::make_shared<quillon::HudScene>(state());
        scene->addChild(bookLayer);
        scene->addChild(hudLayer);
        director().runWithScene(scene);
        state().setBookLayer(bookLayer.get());
        state().setHudLayer(hudLayer.get());
    }
    void TearDown() override {
        // The page scene leaves while the book state that it reads is there, as at the end of a run.
        director().clearStage();
        bookState.reset();
        engine::Director::reset();
        engine::AudioEngine::reset();
        engine::setLogSink(std::move(previousSink_));
    }

    engine::Director& director() { return engine::Director::getInstance(); }
    quillon::BookManager& state() const { return *bookState; }
    void frames(int count, float delta = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            director().mainLoop(delta);
    }

    // A page whose layer is the book layer, as the page scene binds it.
    std::shared_ptr<quillon::QLPage> pageOnStage(const engine::ValueMap& map = {}) {
        auto page = std::make_shared<quillon::QLPage>(state(), map);
        auto* layer = bookLayer.get();
        page->layerProvider = [layer] { return layer; };
        page->setLayer(layer);
        return page;
    }
    // An object of the page with the tag; with a parent its node is put there under the tag.
    std::shared_ptr<TestObject> addObject(quillon::QLPage& page, int tag, engine::Node* parent = nullptr) {
        auto object = std::make_shared<TestObject>(state());
        object->setTag(tag);
        if (parent) {
            auto node = engine::Node::create();
            parent->addChild(node, 0, tag);
            object->setNode(node);
        }
        page.objects.push_back(object);
        return object;
    }
    std::shared_ptr<RecordingAction> action(const std::string& name, bool onPage = false) {
        return std::make_shared<RecordingAction>(state(), name, runs, onPage);
    }

    // Made with the fixture, so that what a test's fixture makes at its construction can be handed it.
    std::unique_ptr<quillon::BookManager> bookState = std::make_unique<quillon::BookManager>();
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<quillon::BookScene> bookLayer;
    std::shared_ptr<quillon::HudScene> hudLayer;
    Runs runs = std::make_shared<std::vector<ActionRun>>();
    std::vector<std::string> logLines;

private:
    engine::LogSink previousSink_;
};

} // namespace pagetest
