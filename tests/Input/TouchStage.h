/*
 * Provides a stage for touch tests: a running scene with one node, numbered fingers whose events
 * go through the real dispatcher, and a listener that records which events get through to it. A
 * test calls down before move or up for the same finger, because the later calls look up the touch
 * that down stored. Time has two separate sources: tap advances the clock value without running
 * frames, and wait runs frames without advancing the clock value.
 */
#pragma once

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace inputtest {

// A touch listener on a node, writing what it hears.
struct Witness {
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener =
        engine::EventListenerTouchOneByOne::create();
    std::vector<std::string> heard;

    // The callbacks write through this, so a Witness must stay where it was built and outlive the
    // touches that can reach it. Began returns true to claim the touch; without that the listener
    // would not be told of its end.
    explicit Witness(engine::Node& node) {
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            heard.push_back("began");
            return true;
        };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { heard.push_back("ended"); };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                                    &node);
    }
};

// A running scene with a 100 x 100 node at (200, 200), fingers that touch the stage through the event
// dispatcher, and a clock that moves only when the test says so.
class TouchStage : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::Clock::setSource([this] { return now; });
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        frame();
        node = engine::Node::create();
        node->setContentSize({100.0f, 100.0f});
        node->setPosition(200.0f, 200.0f);
        scene->addChild(node);
    }
    void TearDown() override {
        // Fingers still down are dropped without an ended event, so callbacks into objects local
        // to the test are not run here.
        fingers_.clear();
        node.reset();
        scene.reset();
        engine::Director::reset();
        // The source reads now through this, so it has to go before the fixture does. The log sink
        // is put back last, which keeps lines logged during the teardown in logLines.
        engine::Clock::setSource(nullptr);
        engine::setLogSink(std::move(previousSink_));
    }

    static engine::EventDispatcher& dispatcher() {
        return engine::Director::getInstance().getEventDispatcher();
    }
    static void frame(float delta = 1.0f / 60.0f) { engine::Director::getInstance().mainLoop(delta); }
    // Frames that together last the given seconds.
    static void wait(float seconds, float delta = 0.05f) {
        // The half step absorbs rounding in the running sum: 0.3 seconds at 0.05 gives 6 frames,
        // the loop stopping once passed is about 0.3.
        for (float passed = 0.0f; passed + delta / 2 < seconds; passed += delta)
            frame(delta);
    }

    void down(engine::Vec2 at, int finger = 0) {
        // A finger that is already down is replaced by a new touch with the same id, and no end is
        // sent for the old one.
        fingers_[finger] = std::make_unique<engine::Touch>(finger, at);
        dispatch(engine::EventTouch::Code::Began, finger);
    }
    void move(engine::Vec2 to, int finger = 0) {
        fingers_.at(finger)->moveTo(to);
        dispatch(engine::EventTouch::Code::Moved, finger);
    }
    void up(int finger = 0) {
        // The end is sent before the erase, because dispatch looks the touch up in the map. A
        // finger that is not down makes at throw std::out_of_range.
        dispatch(engine::EventTouch::Code::Ended, finger);
        fingers_.erase(finger);
    }
    void up(engine::Vec2 at, int finger = 0) {
        // The touch is moved without a moved event, so listeners first see the new place in the
        // end itself.
        fingers_.at(finger)->moveTo(at);
        up(finger);
    }
    // Down and up again without moving, the clock advancing by the given seconds in between.
    void tap(engine::Vec2 at, double holdFor = 0.05) {
        down(at);
        now += holdFor;
        up();
    }

    double now = 1000.0;
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<engine::Node> node;
    std::vector<std::string> logLines;

private:
    void dispatch(engine::EventTouch::Code code, int finger) {
        dispatcher().dispatchTouches(code, {fingers_.at(finger).get()});
    }

    std::map<int, std::unique_ptr<engine::Touch>> fingers_;
    engine::LogSink previousSink_;
};

} // namespace inputtest
