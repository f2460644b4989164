#include "WorldStage.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace physics = quillon::physics;
using Bodies = physicstest::WorldStage;

// Books leave density at 0: such a body must still fall, and take a push, after every recount of its mass.
TEST_F(Bodies, WithoutDensityWeighOneKilogramAfterEveryRecount) {
    const std::vector<std::pair<std::string, std::function<void(b2Body&)>>> recounts{
        {"a new fixture", [this](b2Body& body) { box(body, 0.5f, 0.5f); }},
        {"a mass reset", [](b2Body& body) { physics::resetMassData(body); }},
        {"a type change",
         [](b2Body& body) {
             physics::setType(body, b2_staticBody);
             physics::setType(body, b2_dynamicBody);
         }},
        {"fixed rotation", [](b2Body& body) { physics::setFixedRotation(body, true); }},
        {"a destroyed fixture",
         [this](b2Body& body) {
             b2Fixture* extra = circle(body, 0.25f);
             physics::destroyFixture(body, *extra);
         }},
    };
    std::vector<b2Body*> bodies;
    for (const auto& [name, recount] : recounts) {
        b2Body* made = body(b2_dynamicBody, {3.0f * static_cast<float>(bodies.size()), 0.0f}, true);
        circle(*made, 0.5f);
        recount(*made);
        EXPECT_FLOAT_EQ(made->GetMass(), 1.0f) << name;
        bodies.push_back(made);
    }

    run(1.0f);

    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_NEAR(bodies[i]->GetLinearVelocity().y, -10.0f, 0.1f) << recounts[i].first;
        // A push off its centre moves it without turning it: it has no inertia to turn with.
        bodies[i]->ApplyLinearImpulse({0.0f, 1.0f}, bodies[i]->GetWorldPoint({0.5f, 0.0f}), true);
        EXPECT_NEAR(bodies[i]->GetLinearVelocity().y, -9.0f, 0.1f) << recounts[i].first;
        EXPECT_EQ(bodies[i]->GetAngularVelocity(), 0.0f) << recounts[i].first;
    }
}

TEST_F(Bodies, WithDensityKeepTheirOwnMass) {
    b2Body* heavy = body(b2_dynamicBody, {0.0f, 0.0f});
    box(*heavy, 1.0f, 1.0f, 3.0f);
    physics::resetMassData(*heavy);
    EXPECT_FLOAT_EQ(heavy->GetMass(), 12.0f);
    EXPECT_GT(heavy->GetInertia(), 0.0f);
}

// A ball that a book leaves asleep 5 cm over the ground, close enough for the two to make a contact.
TEST_F(Bodies, ANewContactWakesBothBodiesUnlessOneIsASensor) {
    ground();
    for (const bool sensor : {false, true}) {
        b2Body* hovering = body(b2_dynamicBody, {sensor ? 5.0f : 0.0f, 0.55f});
        circle(*hovering, 0.5f, 1.0f, sensor);
        ASSERT_FALSE(hovering->IsAwake());

        run(0.1f);
        EXPECT_EQ(hovering->IsAwake(), !sensor) << "sensor " << sensor;

        run(1.0f);
        // Woken, it falls onto the ground and rests there; asleep, it hangs where it was.
        EXPECT_NEAR(hovering->GetPosition().y, sensor ? 0.55f : 0.5f, 0.02f) << "sensor " << sensor;
    }
}

TEST_F(Bodies, FilteredOutPairsDoNotWake) {
    ground();
    b2Body* hovering = body(b2_dynamicBody, {0.0f, 0.55f});
    b2Fixture* fixture = circle(*hovering, 0.5f, 1.0f);
    b2Filter filter;
    filter.maskBits = 0x0002;
    physics::setFilter(*fixture, filter);

    run(1.0f);

    EXPECT_FALSE(hovering->IsAwake());
}

} // namespace
