#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Model/Objects/QLObject.h"
#include "Model/Triggers/QLTrigger.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Runtime/BookManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace objecttest {

// The smallest page object: its node is a plain 40 x 20 node at the object's position, turned, scaled
// and anchored as the object says. `buildsNode` false makes it a class that builds no node.
class Piece : public quillon::QLObject {
public:
    using QLObject::QLObject;
    std::shared_ptr<engine::Node> getDisplayingNode() override {
        QLObject::getDisplayingNode();
        ++builds;
        if (!buildsNode) return nullptr;
        auto node = engine::Node::create();
        node->setContentSize({40.0f, 20.0f});
        node->setAnchorPoint(getAnchorPoint());
        node->setPosition(getAbsolutePosition());
        node->setRotation(getRotation());
        node->setScale(getScale().x, getScale().y);
        return node;
    }
    void cleanup() override {
        ++cleanups;
        QLObject::cleanup();
    }

    bool buildsNode = true;
    int builds = 0;
    int cleanups = 0;
};

// A trigger that writes what is done to it into a shared journal as "<name>.<what>".
class RecordingTrigger : public quillon::QLTrigger {
public:
    RecordingTrigger(quillon::RunningBook& book, std::string name,
                     std::shared_ptr<std::vector<std::string>> journal)
        : QLTrigger(book), journal_(std::move(journal)) {
        setTriggerName(std::move(name));
    }
    void setOnNode(engine::Node& node) override {
        attachedTo = &node;
        note("on_node");
    }
    void setOnLeave(engine::Node& node) override {
        leftFrom = &node;
        note("on_leave");
    }
    void fire() override { note("fire"); }

    engine::Node* attachedTo = nullptr;
    engine::Node* leftFrom = nullptr;

private:
    void note(const char* what) { journal_->push_back(getTriggerName() + "." + what); }
    std::shared_ptr<std::vector<std::string>> journal_;
};

// A 1136 x 640 window with a page layer and a head-up layer on the running scene, a fresh book state
// and trigger registry, and the log captured.
class ObjectStage : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        layer = engine::Layer::create();
        hudLayer = engine::Layer::create();
        scene->addChild(layer);
        scene->addChild(hudLayer);
        bookState = std::make_unique<quillon::BookManager>();
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(previousSink);
        bookState.reset();
        layer.reset();
        hudLayer.reset();
        scene.reset();
        engine::Director::reset();
    }

    std::shared_ptr<Piece> piece(const engine::ValueMap& map) {
        auto object = std::make_shared<Piece>(book());
        object->initWithValueMap(map);
        return object;
    }
    std::shared_ptr<RecordingTrigger> trigger(const std::string& name) {
        return std::make_shared<RecordingTrigger>(book(), name, journal);
    }
    quillon::BookManager& book() const { return *bookState; }
    bool logged(const std::string& text) const {
        for (const auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<quillon::BookManager> bookState;
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<engine::Layer> layer;
    std::shared_ptr<engine::Layer> hudLayer;
    std::shared_ptr<std::vector<std::string>> journal = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> logLines;
    engine::LogSink previousSink;
};

inline void expectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace objecttest
