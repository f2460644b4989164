#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/HudScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kindtest {

// Where a node stands and how it is turned, scaled and slanted.
struct Pose {
    engine::Vec2 position;
    float rotation = 0.0f;
    engine::Vec2 scale{1.0f, 1.0f};
    engine::Vec2 skew;
};

// Poses that differ from the untouched one in one respect.
inline Pose at(float x, float y) {
    Pose pose;
    pose.position = {x, y};
    return pose;
}
inline Pose turned(float degrees) {
    Pose pose;
    pose.rotation = degrees;
    return pose;
}
inline Pose scaled(float x, float y) {
    Pose pose;
    pose.scale = {x, y};
    return pose;
}
inline Pose slanted(float x, float y) {
    Pose pose;
    pose.skew = {x, y};
    return pose;
}

inline Pose poseOf(const engine::Node& node) {
    return {node.getPosition(),
            node.getRotation(),
            {node.getScaleX(), node.getScaleY()},
            {node.getSkewX(), node.getSkewY()}};
}

inline void expectNear(engine::Vec2 actual, engine::Vec2 expected, const std::string& what,
                       float tolerance = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

inline void expectPose(const engine::Node& node, const Pose& expected, const std::string& what) {
    const Pose pose = poseOf(node);
    expectNear(pose.position, expected.position, what + ": position");
    EXPECT_NEAR(pose.rotation, expected.rotation, 1e-2f) << what << ": rotation";
    expectNear(pose.scale, expected.scale, what + ": scale", 1e-4f);
    expectNear(pose.skew, expected.skew, what + ": skew");
}

// A page scene as the actions see it: a running 1136 x 640 window with the book layer and the head-up
// layer known to the book state, and node 7 on the book layer. The stage is made 1136 x 500 so that a
// fraction of the stage height and one of the window height differ plainly. Frames last 1/60 s.
class KindStage : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        scene = engine::Scene::create();
        bookLayer = std::make_shared<quillon::BookScene>(state());
        hudLayer = std::make_shared<quillon::HudScene>(state());
        scene->addChild(bookLayer);
        scene->addChild(hudLayer);
        engine::Director::getInstance().runWithScene(scene);
        state().setBookLayer(bookLayer.get());
        state().setHudLayer(hudLayer.get());
        state().setBookLayerNode(bookLayer.get());
        state().setHudLayerNode(hudLayer.get());
        state().setBookSize({1136.0f, 500.0f});
        node = engine::Node::create();
        bookLayer->addChild(node, 0, 7);
    }
    void TearDown() override {
        // The page scene leaves while the book state that it reads is there, as at the end of a run.
        engine::Director::getInstance().clearStage();
        bookState.reset();
        node.reset();
        bookLayer.reset();
        hudLayer.reset();
        scene.reset();
        engine::Director::reset();
        engine::setLogSink(std::move(previousSink_));
    }

    quillon::BookManager& state() const { return *bookState; }

    // An action made by the factory from the map, which must name a known kind.
    std::shared_ptr<quillon::QLNodeAction> make(const engine::ValueMap& map) {
        auto action = quillon::QLActionFactory::createWithValueMap(state(), map);
        EXPECT_NE(action, nullptr) << "no action for the map";
        return action;
    }
    // Makes the action and runs it on `on` (node 7 unless given), as an object's trigger would.
    std::shared_ptr<quillon::QLNodeAction> run(const engine::ValueMap& map, engine::Node* on = nullptr) {
        auto action = make(map);
        if (action) action->runAction(bookLayer.get(), on ? on : node.get());
        return action;
    }
    // Frames of 1/60 s that together last the given time.
    static void wait(float seconds) {
        const int count = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < count; ++i)
            engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    }
    // A fresh node 7 at the origin, unturned, unscaled, without actions.
    void resetNode() {
        node->stopAllActions();
        node->setPosition(0.0f, 0.0f);
        node->setRotation(0.0f);
        node->setScale(1.0f);
        node->setSkewX(0.0f);
        node->setSkewY(0.0f);
        node->setVisible(true);
    }
    int loggedLines(const std::string& text) const {
        int count = 0;
        for (const auto& line : logLines)
            count += line.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // Made with the fixture, so that what a test's fixture makes at its construction can be handed it.
    std::unique_ptr<quillon::BookManager> bookState = std::make_unique<quillon::BookManager>();
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<quillon::BookScene> bookLayer;
    std::shared_ptr<quillon::HudScene> hudLayer;
    std::shared_ptr<engine::Node> node;
    std::vector<std::string> logLines;

private:
    engine::LogSink previousSink_;
};

} // namespace kindtest
