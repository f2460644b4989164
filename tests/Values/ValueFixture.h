#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Value.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Values/BookFacts.h"
#include "Values/ValueScope.h"
#include "Values/VariableStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace booktest {

// Facts that a test sets as it pleases: no book open, the clocks at 0, a stage of 1136 by 639 whose
// bottom edge is the window's.
struct SetFacts : quillon::BookFacts {
    std::optional<Names> names;
    std::optional<float> pageLimit;
    float bookTime = 0.0f;
    float bookMaxTime = -1.0f;
    float sceneTime = 0.0f;
    engine::Vec2 touch{0.5f, 0.5f};
    engine::Size stage{1136.0f, 639.0f};
    float bottom = 0.0f;
    quillon::PhysicsSettings physics;
    engine::Layer* book = nullptr;
    engine::Layer* hud = nullptr;

    std::optional<Names> bookNames() const override { return names; }
    std::optional<float> pageTimeLimit() const override { return pageLimit; }
    float bookClock() const override { return bookTime; }
    float bookTimeLimit() const override { return bookMaxTime; }
    float sceneClock() const override { return sceneTime; }
    engine::Vec2 lastTouch() const override { return touch; }
    engine::Size stageSize() const override { return stage; }
    float stageBottom() const override { return bottom; }
    quillon::PhysicsSettings physicsSettings() const override { return physics; }
    std::optional<std::string> physicsBodyProperty(const std::string&, int) const override {
        return std::nullopt;
    }
    engine::Layer* bookLayer() const override { return book; }
    engine::Layer* hudLayer() const override { return hud; }
};

// A store on a dispatcher of its own and facts of its own, in scope for each test; the shared generator
// seeded, and the log kept.
class ValueTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Random::shared().seed(20240601);
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override { engine::setLogSink(std::move(previousSink_)); }

    quillon::VariableStore& store() { return store_; }
    const quillon::VariableStore& store() const { return store_; }
    engine::EventDispatcher& dispatcher() { return dispatcher_; }
    void setVariable(const std::string& name, engine::ValueVector values) {
        store_.setGlobalVariable(name, values);
    }

    // Lines that begin with the prefix.
    int logged(const std::string& prefix) const {
        int count = 0;
        for (const std::string& line : logLines)
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    SetFacts facts;
    std::vector<std::string> logLines;

private:
    engine::EventDispatcher dispatcher_;
    quillon::VariableStore store_{[this]() -> engine::EventDispatcher& { return dispatcher_; }};
    quillon::ValueScope scope_{store_, facts};
    engine::LogSink previousSink_;
};

} // namespace booktest
