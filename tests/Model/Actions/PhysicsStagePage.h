#pragma once

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLActionPhysics.h"
#include "Model/Objects/QLObject.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Model/Types.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/PageWatch.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace physicsaction {

using engine::ValueMap;
using engine::ValueVector;

// Stage fractions of the 1136-point stage width, and of its 639-point height, for metres.
inline float widths(float metres) { return metres * 32.0f / 1136.0f; }
inline float heights(float metres) { return metres * 32.0f / 639.0f; }

// A ball of radius 0.5 m and density 1, undamped, at a place of the stage; asleep unless told.
inline ValueMap ball(int tag, float x, float y, ValueMap body = {}) {
    body["type"] = "dynamic";
    body["linear_damping"] = 0;
    body["angular_damping"] = 0;
    const ValueMap fixture{{"density", 1}, {"shape", ValueMap{{"type", "circle"}, {"radius", widths(0.5f)}}}};
    return {{"type", "image"},
            {"tag", tag},
            {"color", "0 0 255"},
            {"position", ValueMap{{"x", x}, {"y", y}}},
            {"size", ValueMap{{"width", widths(1.0f)}, {"height", heights(1.0f)}}},
            {"physics", ValueMap{{"body", body}, {"fixtures", ValueVector{fixture}}}}};
}
inline ValueMap awakeBall(int tag, float x, float y) { return ball(tag, x, y, {{"awake", true}}); }

inline ValueMap gravity(float y) { return {{"enabled", true}, {"gravity", ValueMap{{"x", 0.0f}, {"y", y}}}}; }

// A page with physics on screen, its world stepping with every frame, and physics actions run on its
// objects as their triggers run them: the actions' per-frame step comes before each frame.
class PhysicsActionStage : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        if (engine::Director::exists()) engine::Director::getInstance().clearStage();
        quillon::PageWatch::reset();
        stepped.clear();
        book.reset();
        state.reset();
        engine::Director::reset();
        engine::AudioEngine::reset();
        engine::setLogSink(std::move(previousSink_));
    }

    // A new page scene; the actions of the one before are no longer stepped.
    void open(ValueVector objects, ValueMap physics = gravity(0.0f), ValueVector joints = {}) {
        stepped.clear();
        const ValueMap page{{"objects", objects}, {"joints", joints}};
        book = state->openBook(
            ValueMap{{"title", "Push"}, {"physics", physics}, {"pages", ValueVector{page}}}, "");
        state->setBook(book);
        scene = quillon::BookScene::createScene(*state);
        engine::Director::getInstance().runWithScene(scene);
        engine::Director::getInstance().mainLoop(frame);
        ASSERT_NE(world(), nullptr);
    }
    b2World* world() const { return state->pageWorld(); }
    quillon::BookScene& layer() const { return *state->getBookLayer(); }
    quillon::QLObject& object(int tag) const {
        for (const auto& each : book->getCurrentPage()->objects) {
            if (each->getTag() == tag) return *each;
        }
        throw std::out_of_range("no object with the tag");
    }
    b2Body& body(int tag) const { return *object(tag).getPhysicsBody(); }

    // An action of the map, run on the object with the tag (0: on no node) and stepped from then on.
    std::shared_ptr<quillon::QLActionPhysics> run(ValueMap map, int tag) {
        map["type"] = "physics";
        auto action = std::dynamic_pointer_cast<quillon::QLActionPhysics>(
            quillon::QLActionFactory::createWithValueMap(*state, map));
        EXPECT_NE(action, nullptr);
        stepped.push_back(action);
        again(*action, tag);
        return action;
    }
    void again(quillon::QLActionPhysics& action, int tag) {
        const auto node = tag != 0 ? object(tag).getNode() : nullptr;
        action.runAction(&layer(), node.get());
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            for (const auto& action : stepped)
                action->updateOnLayer(layer(), frame);
            engine::Director::getInstance().mainLoop(frame);
        }
    }
    void seconds(float time) { frames(static_cast<int>(time * 60.0f + 0.5f)); }
    int linesWith(const std::string& text) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    static constexpr float frame = 1.0f / 60.0f;
    std::unique_ptr<quillon::BookManager> state = std::make_unique<quillon::BookManager>();
    std::shared_ptr<quillon::QLBook> book;
    std::shared_ptr<engine::Scene> scene;
    std::vector<std::shared_ptr<quillon::QLActionPhysics>> stepped;
    std::vector<std::string> logLines;

private:
    engine::LogSink previousSink_;
};

} // namespace physicsaction
