#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Model/Objects/QLObject.h"
#include "Model/Physics/QLBody.h"
#include "Model/Physics/QLFixture.h"
#include "Model/Physics/QLJoint.h"
#include "Model/Physics/QLJointFactory.h"
#include "Model/Physics/QLWorldListeners.h"
#include "Model/RunningBook.h"
#include "Model/Triggers/QLTrigger.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Physics/Behaviour.h"
#include "Runtime/BookManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace physicstest {

// A window 1136 by 768 points for as long as it lives: the book state made in it has a stage of 1136 by
// 639 points whose origin stands 64 points up, so that the stage's origin and the window's height show
// in every conversion.
struct TallWindow {
    static constexpr float height = 768.0f;
    TallWindow() { engine::Director::getInstance().setDesignResolutionSize(1136.0f, height); }
    ~TallWindow() { engine::Director::reset(); }
    TallWindow(const TallWindow&) = delete;
    TallWindow& operator=(const TallWindow&) = delete;
};

// The book state of a tall window with physics on, as the physics descriptions read it.
struct PhysicsBook {
    PhysicsBook() { state.setPhysicsEnabled(true); }
    operator quillon::BookManager&() { return state; }
    TallWindow window;
    quillon::BookManager state;
};

// A trigger that writes its firings into a shared journal as its name.
class JournalTrigger : public quillon::QLTrigger {
public:
    JournalTrigger(quillon::RunningBook& book, std::string name,
                   std::shared_ptr<std::vector<std::string>> journal)
        : QLTrigger(book), journal_(std::move(journal)) {
        setTriggerName(std::move(name));
    }
    void fire() override { journal_->push_back(getTriggerName()); }

private:
    std::shared_ptr<std::vector<std::string>> journal_;
};

// A page object without a node of its own.
class Thing : public quillon::QLObject {
public:
    using QLObject::QLObject;
    std::shared_ptr<engine::Node> getDisplayingNode() override { return nullptr; }
};

// A page's world under the earth's gravity with the book's listeners, the page's objects, and the log.
class PhysicsStage : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        quillon::installWorldListeners(physics);
        ground = quillon::physics::createBody(world(), b2BodyDef());
    }
    void TearDown() override { engine::setLogSink(std::move(previousSink_)); }

    b2World& world() { return physics.world(); }
    void run(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f + 0.5f); ++frame)
            physics.step(1.0f / 60.0f, 8, 3);
    }
    // A page object with the tag whose body and fixtures are made from the maps, as the page makes
    // them: standing at `place` (metres) unless the body map says otherwise, its fixtures for a node of
    // `size` points.
    std::shared_ptr<Thing> object(int tag, const engine::ValueMap& body, const engine::ValueVector& fixtures,
                                  b2Vec2 place = {0.0f, 0.0f}, engine::Size size = {64.0f, 64.0f}) {
        auto made = std::make_shared<Thing>(book);
        made->setTag(tag);
        objects.push_back(made);
        const auto description = quillon::QLBodyFactory::createWithValueMap(book, body);
        if (!description) return made;
        b2Body* physicsBody = description->createBody(world(), place);
        if (!physicsBody) return made;
        physicsBody->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(made.get());
        made->setPhysicsBody(physicsBody);
        for (const engine::Value& entry : fixtures) {
            quillon::QLFixtureFactory::createWithValueMap(book, entry.asValueMap())
                ->createFixture(*physicsBody, size);
        }
        return made;
    }
    // A ball of radius 0.5 m and density 1 at the place, awake and undamped, so that it falls freely.
    std::shared_ptr<Thing> ball(int tag, b2Vec2 place, engine::ValueMap fixture = {}) {
        fixture["density"] = 1.0f;
        fixture["shape"] = engine::ValueMap{{"type", "circle"}, {"radius", 0.5f * 32.0f / 1136.0f}};
        return object(tag, {{"type", "dynamic"}, {"awake", true}, {"linear_damping", 0}}, {fixture}, place);
    }
    // The joint of the map between the objects made so far.
    b2Joint* joint(const engine::ValueMap& map) {
        return quillon::QLJointFactory::createJoint(book, world(), map, objects, ground);
    }
    int linesWith(const std::string& text) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    PhysicsBook book;
    // The objects outlive the world, whose teardown ends their contacts.
    quillon::QLObjectPtrArray objects;
    quillon::physics::PhysicsWorld physics{b2Vec2(0.0f, -10.0f)};
    b2Body* ground = nullptr;
    std::vector<std::string> logLines;

private:
    engine::LogSink previousSink_;
};

// Stage fractions of the 1136-point stage width for a length in metres.
inline float widths(float metres) { return metres * 32.0f / 1136.0f; }
// Stage fractions of the 639-point stage height for a length in metres.
inline float heights(float metres) { return metres * 32.0f / 639.0f; }
// The point map of a shape's point (x of the stage's width, y of the 768-point window) in metres.
inline engine::ValueMap shapePoint(float x, float y) {
    return {{"x", widths(x)}, {"y", y * 32.0f / TallWindow::height}};
}

} // namespace physicstest
