/*
 * Balls are dropped on floors, and the text that the collision and separate triggers write into
 * one shared journal is compared with the entries expected. The usual path is to build the
 * objects, attach the triggers with listen, and step the world, so that the journal fills in the
 * order the triggers fire. The triggers must be attached before the first step, or the first touch
 * goes unrecorded. The last test builds a world of its own, because it has to destroy that world
 * while two bodies still touch.
 */
#include "PhysicsStage.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::ValueMap;
using physicstest::shapePoint;
using Journal = std::vector<std::string>;

// Page objects whose collision and separate triggers write "<name>.collision" and "<name>.separate".
class Contacts : public physicstest::PhysicsStage {
protected:
    // Both triggers share the journal pointer, so the entries of several things land in one list
    // in firing order. The default masks have all 16 category bits set and meet any category but
    // 0.
    void listen(physicstest::Thing& thing, const std::string& name, int collisionMask = 0xffff,
                int separationMask = 0xffff) {
        thing.setCollisionTrigger(
            std::make_shared<physicstest::JournalTrigger>(book, name + ".collision", journal));
        thing.setSeparateTrigger(
            std::make_shared<physicstest::JournalTrigger>(book, name + ".separate", journal));
        thing.setCollisionMask(collisionMask);
        thing.setSeparationMask(separationMask);
    }
    // Floor and ball do not bounce: each touches once.
    std::shared_ptr<physicstest::Thing> floor(ValueMap fixture = {}) {
        // Box2D takes the larger restitution of two touching fixtures, so the floor needs 0 as
        // well as the ball; otherwise a rebound would add entries. A restitution or shape passed
        // in by the caller is overwritten.
        fixture["restitution"] = 0;
        fixture["shape"] =
            ValueMap{{"type", "edge"}, {"vertex_1", shapePoint(-10, 0)}, {"vertex_2", shapePoint(10, 0)}};
        return object(1, {{"type", "static"}}, {fixture});
    }
    // Drops the ball onto what lies below it, then throws it up and away.
    void bounce(b2Body& ball) {
        // A fall of 2 m under gravity 10 takes about 0.63 s, so one second covers the landing.
        run(1.0f);
        // In half a second the ball rises 10 * 0.5 - 5 * 0.25 = 3.75 m and is still climbing at 5
        // m/s, so it can't land a second time.
        ball.SetLinearVelocity({0.0f, 10.0f});
        run(0.5f);
    }
    // Hides the stage's ball of the same name, which is why the call below is qualified.
    std::shared_ptr<physicstest::Thing> ball(int tag, b2Vec2 place) {
        return PhysicsStage::ball(tag, place, {{"restitution", 0}});
    }
    // The owner's name of a contact's fixture.
    static std::string ownerName(b2Fixture* fixture) {
        // The body's user data must hold an object: a body without one would give a null pointer
        // here, and the next line dereferences it. Tag 1 is the one floor() gives; any other tag
        // reads as the ball.
        auto* owner = reinterpret_cast<quillon::QLObject*>(fixture->GetBody()->GetUserData().pointer);
        return owner->getTag() == 1 ? "floor" : "ball";
    }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(Contacts, BothSidesFireInTheContactsOrderWhenTheyTouchAndWhenTheyPart) {
    auto ground = floor();
    auto dropped = ball(2, {0.0f, 2.0f});
    listen(*ground, "floor");
    listen(*dropped, "ball");

    run(1.0f);
    // Stops the test if there is no contact, since the next line dereferences the head of the
    // list.
    ASSERT_EQ(world().GetContactCount(), 1);
    const b2Contact& contact = *world().GetContactList();
    // Which of the two becomes fixture A is Box2D's choice, so the expected order is read from the
    // contact and not assumed.
    const std::string first = ownerName(const_cast<b2Contact&>(contact).GetFixtureA());
    const std::string second = first == "floor" ? "ball" : "floor";
    EXPECT_EQ(*journal, (Journal{first + ".collision", second + ".collision"}));

    dropped->getPhysicsBody()->SetLinearVelocity({0.0f, 10.0f});
    run(0.5f);
    // The journal was not cleared, so the two collision entries still stand before the separate
    // ones.
    EXPECT_EQ(*journal, (Journal{first + ".collision", second + ".collision", first + ".separate",
                                 second + ".separate"}));
}

// Each side is judged by the other fixture's category against its own mask.
TEST_F(Contacts, ASideFiresOnlyWhenTheOtherCategoryMeetsItsMask) {
    struct Case {
        int floorCategory;
        int ballMask;
        bool fires;
    };
    // The test is a bitwise and: 1 & 2 is 0 and stays silent, while 3 & 2 is 2 and fires, so one
    // shared bit is enough and the values need not be equal.
    for (const Case& entry : std::vector<Case>{{1, 2, false}, {3, 2, true}, {2, 2, true}}) {
        // The triggers from listen hold this same vector, so it is emptied in place and not
        // replaced.
        journal->clear();
        auto ground = floor({{"filter", ValueMap{{"category_bits", entry.floorCategory}}}});
        auto dropped = ball(2, {0.0f, 2.0f});
        listen(*dropped, "ball", entry.ballMask, entry.ballMask);
        bounce(*dropped->getPhysicsBody());
        const Journal expected = entry.fires ? Journal{"ball.collision", "ball.separate"} : Journal{};
        EXPECT_EQ(*journal, expected) << entry.floorCategory << " against " << entry.ballMask;
        // Without this the next pass would drop its ball among the bodies of this one.
        for (const auto& made : {ground, dropped})
            quillon::physics::destroyBody(world(), *made->getPhysicsBody());
    }
}

TEST_F(Contacts, ABodyThatNoObjectMadeIsPassedOver) {
    b2EdgeShape edge;
    edge.SetTwoSided({-10.0f, 0.0f}, {10.0f, 0.0f});
    b2FixtureDef fixture;
    fixture.shape = &edge;
    // Here ground is the stage's own body, which the other tests hide behind a local of that name.
    // The edge hangs on it directly, so there is no object on the floor's side of the contact.
    quillon::physics::createFixture(*ground, fixture, 0);
    auto dropped = ball(2, {0.0f, 2.0f});
    listen(*dropped, "ball");

    bounce(*dropped->getPhysicsBody());

    EXPECT_EQ(*journal, (Journal{"ball.collision", "ball.separate"}));
}

TEST_F(Contacts, ASensorIsEnteredAndLeft) {
    auto ground = floor({{"is_sensor", true}});
    auto dropped = ball(2, {0.0f, 2.0f});
    listen(*dropped, "ball");
    // Nothing throws the ball this time: in 1.5 s it falls about 11 m from y = 2, through the
    // sensor and well beyond it.
    run(1.5f);
    EXPECT_EQ(*journal, (Journal{"ball.collision", "ball.separate"}));
    EXPECT_LT(dropped->getPhysicsBody()->GetPosition().y, -2.0f);
}

// Chains and edges with ghost points carry a twin of their other side; a sensor that crosses one meets
// the line, not its twin as well.
TEST_F(Contacts, ASensorCrossesALineOnce) {
    const std::vector<std::pair<std::string, ValueMap>> lines{
        {"chain",
         {{"type", "chain"}, {"vertices", engine::ValueVector{shapePoint(-10, 0), shapePoint(10, 0)}}}},
        {"edge with a ghost",
         {{"type", "edge"},
          {"vertex_0", shapePoint(-11, 0)},
          {"vertex_1", shapePoint(-10, 0)},
          {"vertex_2", shapePoint(10, 0)}}},
    };
    for (const auto& [name, line] : lines) {
        SCOPED_TRACE(name);
        journal->clear();
        auto ground = object(1, {{"type", "static"}}, {ValueMap{{"shape", line}}});
        // Calls the stage's ball directly, because here the ball is the sensor; a sensor is not
        // pushed back, so restitution plays no part.
        auto dropped = PhysicsStage::ball(2, {0.0f, 2.0f}, {{"is_sensor", true}});
        listen(*ground, "floor");
        listen(*dropped, "ball");
        run(1.5f);
        EXPECT_LT(dropped->getPhysicsBody()->GetPosition().y, -2.0f);
        // The exact list matters: a twin that reported as well would add further entries.
        EXPECT_EQ(*journal,
                  (Journal{"floor.collision", "ball.collision", "floor.separate", "ball.separate"}));
        for (const auto& made : {ground, dropped})
            quillon::physics::destroyBody(world(), *made->getPhysicsBody());
    }
}

TEST_F(Contacts, EveryPairOfTouchingFixturesFires) {
    auto ground = floor();
    const ValueMap circle{{"type", "circle"}, {"radius", physicstest::widths(0.5f)}};
    // Both circles sit at the same place on one body, so they reach the floor together and make
    // two contacts, each of which fires on both sides.
    auto twoParts = object(
        2, {{"type", "dynamic"}, {"awake", true}},
        {ValueMap{{"shape", circle}, {"restitution", 0}}, ValueMap{{"shape", circle}, {"restitution", 0}}},
        {0.0f, 1.0f});
    listen(*ground, "floor");
    listen(*twoParts, "ball");
    run(1.0f);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "floor.collision"), 2);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "ball.collision"), 2);
}

TEST_F(Contacts, LeavingThePageEndsWhatTouches) {
    auto page = std::make_unique<quillon::physics::PhysicsWorld>(b2Vec2(0.0f, -10.0f));
    quillon::installWorldListeners(*page);
    // The body will hold a raw pointer to this object, so the object has to outlive the world,
    // whose end still fires its separate trigger.
    auto resting = std::make_shared<physicstest::Thing>(book);
    listen(*resting, "ball");
    b2BodyDef place;
    b2PolygonShape box;
    // SetAsBox takes half extents: the lower box ends at y = 0.5, and the upper one, centred at y
    // = 1, begins there. They meet from the start, so a single step is enough.
    box.SetAsBox(5.0f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    quillon::physics::createFixture(*quillon::physics::createBody(page->world(), place), fixture, 0);
    // The same definition is used again; the first body was made from its default type, which is
    // static.
    place.type = b2_dynamicBody;
    place.position = {0.0f, 1.0f};
    b2Body* body = quillon::physics::createBody(page->world(), place);
    body->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(resting.get());
    quillon::physics::createFixture(*body, fixture, 0);
    page->step(1.0f / 60.0f, 8, 3);
    ASSERT_EQ(*journal, Journal{"ball.collision"});

    // Destroying the world while the boxes touch is what must write the separate entry; no step
    // runs after it.
    page.reset();

    EXPECT_EQ(*journal, (Journal{"ball.collision", "ball.separate"}));
}

} // namespace
