/*
 * Provides the fixture and the comparison helper shared by the action tests. SetUp() starts a
 * scene on the Director and adds a node; tests then run actions on it and advance time through
 * frame(), which calls the Director's main loop. TearDown() releases both and resets the Director,
 * so no stage carries over to the next test.
 */
#pragma once

#include "Engine/Actions/Actions.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"

#include <gtest/gtest.h>

#include <memory>

namespace test {

// A running scene with one node on it, driven frame by frame as a host would drive it.
class ActionStage : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        node = engine::Node::create();
        scene->addChild(node);
    }
    void TearDown() override {
        // The fixture lets go of its own references first, leaving the reset to end whatever the
        // Director still holds.
        node.reset();
        scene.reset();
        engine::Director::reset();
    }

    static void frame(float delta = 1.0f / 60.0f) { engine::Director::getInstance().mainLoop(delta); }
    static void frames(int count, float delta = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            frame(delta);
    }

    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<engine::Node> node;
};

inline void expectNear(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace test
