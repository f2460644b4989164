#pragma once

#include "Engine/Core/Log.h"
#include "Physics/Behaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace physicstest {

// A page's world under the earth's gravity, stepped as the page scene steps it, with the log caught.
class WorldStage : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override { engine::setLogSink(std::move(previousSink_)); }

    b2World& world() { return physics.world(); }
    void run(float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f + 0.5f); ++frame)
            physics.step(1.0f / 60.0f, 8, 3);
    }
    // A body as books make it: asleep unless told otherwise.
    b2Body* body(b2BodyType type, b2Vec2 position, bool awake = false) {
        b2BodyDef definition;
        definition.type = type;
        definition.position = position;
        definition.awake = awake;
        return quillon::physics::createBody(world(), definition);
    }
    b2Fixture* circle(b2Body& body, float radius, float density = 0.0f, bool sensor = false) {
        b2CircleShape shape;
        shape.m_radius = radius;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = density;
        fixture.isSensor = sensor;
        return quillon::physics::createFixture(body, fixture, 0);
    }
    b2Fixture* box(b2Body& body, float halfWidth, float halfHeight, float density = 0.0f) {
        b2PolygonShape shape;
        shape.SetAsBox(halfWidth, halfHeight);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = density;
        return quillon::physics::createFixture(body, fixture, 0);
    }
    b2Body* ball(b2Vec2 position, float radius = 0.5f, float density = 1.0f, bool awake = true) {
        b2Body* made = body(b2_dynamicBody, position, awake);
        circle(*made, radius, density);
        return made;
    }
    // The static ground: a wide box whose top is at y = 0.
    b2Body* ground() {
        b2Body* made = body(b2_staticBody, {0.0f, -1.0f});
        box(*made, 50.0f, 1.0f);
        return made;
    }
    // The times, in seconds, at which `value` crosses `level` going up, over `seconds` of steps.
    template <class Reading> std::vector<float> upwardCrossings(Reading value, float level, float seconds) {
        std::vector<float> times;
        float previous = value();
        for (int frame = 1; frame <= static_cast<int>(seconds * 60.0f); ++frame) {
            physics.step(1.0f / 60.0f, 8, 3);
            const float now = value();
            if (previous < level && now >= level) times.push_back(static_cast<float>(frame) / 60.0f);
            previous = now;
        }
        return times;
    }
    int linesWith(const std::string& text) const {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    quillon::physics::PhysicsWorld physics{b2Vec2(0.0f, -10.0f)};
    std::vector<std::string> logLines;

private:
    engine::LogSink previousSink_;
};

// The mean period between the crossings; 0 with fewer than two.
inline float meanPeriod(const std::vector<float>& crossings) {
    if (crossings.size() < 2) return 0.0f;
    return (crossings.back() - crossings.front()) / static_cast<float>(crossings.size() - 1);
}

} // namespace physicstest
