/*
 * Checks changes made by name to bodies and fixtures that already live in a world, through
 * trackProperties with its values as text. They cover a change asked for during a contact, the
 * numbering of fixtures, and values that must be refused with a line in the log.
 */
#include "PhysicsStage.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using engine::ValueMap;
using engine::ValueVector;
using physicstest::shapePoint;
using physicstest::widths;

// A collision trigger that does what a book's trigger does from inside a contact: changes its object.
class ChangingTrigger : public quillon::QLTrigger {
public:
    // The function runs at every firing, inside the world's step if a contact fires it, so
    // whatever it captures has to be alive then.
    ChangingTrigger(quillon::RunningBook& book, std::function<void()> change)
        : QLTrigger(book), change_(std::move(change)) {}
    void fire() override { change_(); }

private:
    std::function<void()> change_;
};

using TrackedBodies = physicstest::PhysicsStage;

// Box2D refuses such changes inside its step; they wait for its end, and then hold.
TEST_F(TrackedBodies, ChangesMadeInsideAContactHoldAfterTheStep) {
    object(1, {{"type", "static"}},
           {ValueMap{{"shape", ValueMap{{"type", "edge"},
                                        {"vertex_1", shapePoint(-5, 0)},
                                        {"vertex_2", shapePoint(5, 0)}}}}});
    auto dropped = ball(2, {0.0f, 1.0f});
    b2BodyType inside = b2_staticBody;
    // Captures by reference, so the trigger holds no shared pointer to the ball that owns it. The
    // function must not run after this test's body has returned.
    dropped->setCollisionTrigger(std::make_shared<ChangingTrigger>(book, [&] {
        dropped->trackProperties("physics_body_type", "static");
        dropped->trackProperties("physics_body_set_active", "false");
        dropped->trackProperties("physics_body_set_transform_x", "3");
        // Read while the step is still running: it must still be dynamic, which shows that the
        // change was put off and not made at once.
        inside = dropped->getPhysicsBody()->GetType();
    }));

    run(1.0f);

    b2Body& body = *dropped->getPhysicsBody();
    EXPECT_EQ(inside, b2_dynamicBody);
    EXPECT_EQ(body.GetType(), b2_staticBody);
    EXPECT_FALSE(body.IsEnabled());
    // The tracked "3" is taken as metres, not as a fraction of the stage.
    EXPECT_FLOAT_EQ(body.GetPosition().x, 3.0f);
}

// The chain, made last, is the first fixture; its other side is no fixture of the book's.
TEST_F(TrackedBodies, FixtureNumbersCountAChainOnce) {
    const ValueMap circle{{"type", "circle"}};
    const ValueMap chain{{"type", "chain"}, {"vertices", ValueVector{shapePoint(-1, 0), shapePoint(1, 0)}}};
    // Box2D puts a new fixture at the head of the body's list, so the chain gets number 0 and the
    // circle number 1.
    auto thing = object(1, {{"type", "dynamic"}}, {ValueMap{{"shape", circle}}, ValueMap{{"shape", chain}}});
    b2Body& body = *thing->getPhysicsBody();

    thing->trackProperties("fixture_set_friction_0", "0.25");
    thing->trackProperties("fixture_set_friction_1", "0.75");
    thing->trackProperties("fixture_set_density_2", "9");

    // Walks Box2D's own list, so every fixture of chain type has to show the friction set for
    // number 0. The density asked for number 2 must have reached none of them.
    for (b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const bool isChain = fixture->GetType() == b2Shape::e_chain;
        EXPECT_FLOAT_EQ(fixture->GetFriction(), isChain ? 0.25f : 0.75f);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.0f);
    }
    EXPECT_EQ(linesWith("fixture 2 asked for, there are 2"), 1);
}

// No step is run, so the velocity checked is the one the ball was made with and gravity has no
// part in it.
TEST_F(TrackedBodies, TrackedValuesThatTheWorldCannotTakeChangeNothing) {
    auto thing = ball(1, {1.0f, 2.0f});
    b2Body& body = *thing->getPhysicsBody();
    thing->trackProperties("physics_body_set_linear_damping", "-1");
    thing->trackProperties("physics_body_set_transform_x", "nan");
    thing->trackProperties("physics_body_set_linear_velocity_y", "inf");
    thing->trackProperties("fixture_set_density_0", "-3");

    EXPECT_FLOAT_EQ(body.GetLinearDamping(), 0.0f);
    EXPECT_FLOAT_EQ(body.GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(body.GetLinearVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(body.GetFixtureList()->GetDensity(), 1.0f);
    // One line for each refusal, which also means that making the ball logged nothing.
    EXPECT_EQ(logLines.size(), 4u);
    EXPECT_EQ(linesWith("linear_damping -1 is below 0"), 1);
}

} // namespace
