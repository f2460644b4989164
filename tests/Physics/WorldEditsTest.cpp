#include "WorldStage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace physics = quillon::physics;

// A listener that hands every beginning and end of a contact to the test.
class Listener : public b2ContactListener {
public:
    std::function<void(b2Contact*)> began;
    std::function<void(b2Contact*)> ended;
    void BeginContact(b2Contact* contact) override {
        if (began) began(contact);
    }
    void EndContact(b2Contact* contact) override {
        if (ended) ended(contact);
    }
};

class WorldEdits : public physicstest::WorldStage {
protected:
    void SetUp() override {
        WorldStage::SetUp();
        auto made = std::make_unique<Listener>();
        listener = made.get();
        physics.setCallbacks(nullptr, std::move(made), nullptr);
    }
    Listener* listener = nullptr;
};

// A contact may make the body static, take another one away and join the two: inside the step nothing
// changes, and right after it everything has, in the order asked for.
TEST_F(WorldEdits, ChangesAskedForDuringAStepApplyRightAfterItInOrder) {
    b2Body* floor = ground();
    b2Body* falling = ball({0.0f, 0.52f});
    b2Body* doomed = ball({5.0f, 5.0f});
    std::vector<std::string> seen;
    listener->began = [&](b2Contact*) {
        if (!seen.empty()) return;
        physics::setType(*falling, b2_kinematicBody);
        physics::setType(*falling, b2_staticBody);
        physics::destroyBody(world(), *doomed);
        physics::edit(world(), [&] {
            b2WeldJointDef weld;
            weld.bodyA = floor;
            weld.bodyB = falling;
            seen.push_back(physics::createWeldJoint(world(), weld, {}, 3) ? "joined" : "not joined");
        });
        seen.push_back(falling->GetType() == b2_dynamicBody && physics::hasBody(world(), doomed)
                           ? "unchanged inside"
                           : "changed inside");
    };

    for (int frame = 0; frame < 60 && seen.empty(); ++frame)
        physics.step(1.0f / 60.0f, 8, 3);

    EXPECT_EQ(seen, (std::vector<std::string>{"unchanged inside", "joined"}));
    EXPECT_EQ(falling->GetType(), b2_staticBody);
    EXPECT_FALSE(physics::hasBody(world(), doomed));
    EXPECT_EQ(world().GetJointCount(), 1);
}

// Destroying a touching body ends its contact, and what that end asks for waits for the destruction.
TEST_F(WorldEdits, ChangesAskedForDuringAChangeWaitForIt) {
    ground();
    b2Body* resting = ball({0.0f, 0.5f});
    b2Body* other = ball({5.0f, 5.0f});
    run(0.5f);
    std::vector<std::string> seen;
    listener->ended = [&](b2Contact*) {
        physics::setType(*other, b2_staticBody);
        seen.push_back(other->GetType() == b2_dynamicBody ? "other waits" : "other changed");
    };

    physics::destroyBody(world(), *resting);

    EXPECT_EQ(seen, std::vector<std::string>{"other waits"});
    EXPECT_EQ(other->GetType(), b2_staticBody);
}

TEST_F(WorldEdits, ChangesOfABodyThatIsGoneAreDropped) {
    ground();
    b2Body* falling = ball({0.0f, 0.6f});
    listener->began = [&](b2Contact*) {
        physics::destroyBody(world(), *falling);
        physics::setType(*falling, b2_staticBody);
        physics::setEnabled(*falling, false);
    };

    run(0.5f);

    EXPECT_FALSE(physics::hasBody(world(), falling));
    EXPECT_EQ(world().GetBodyCount(), 1);
}

TEST_F(WorldEdits, TearingTheWorldDownEndsItsContacts) {
    auto page = std::make_unique<physics::PhysicsWorld>(b2Vec2(0.0f, -10.0f));
    b2World& pageWorld = page->world();
    auto made = std::make_unique<Listener>();
    int ended = 0;
    made->ended = [&](b2Contact*) {
        ++ended;
        // What the separation asks for comes too late: the world is going.
        physics::edit(pageWorld, [] { FAIL() << "a change ran in a world being torn down"; });
    };
    page->setCallbacks(nullptr, std::move(made), nullptr);
    b2BodyDef still;
    b2PolygonShape floor;
    floor.SetAsBox(5.0f, 0.5f);
    b2FixtureDef floorFixture;
    floorFixture.shape = &floor;
    physics::createFixture(*physics::createBody(page->world(), still), floorFixture, 0);
    still.type = b2_dynamicBody;
    still.position = {0.0f, 1.0f};
    physics::createFixture(*physics::createBody(page->world(), still), floorFixture, 0);
    page->step(1.0f / 60.0f, 8, 3);

    page.reset();

    EXPECT_EQ(ended, 1);
}

// A Box2D world that is no PhysicsWorld's (a test's own) has no queue: a change waits for nothing.
TEST_F(WorldEdits, AWorldWithoutQueueTakesChangesAtOnceOrDropsThem) {
    b2World bare({0.0f, -10.0f});
    EXPECT_EQ(physics::PhysicsWorld::of(bare), nullptr);
    EXPECT_EQ(physics::PhysicsWorld::of(world()), &physics);
    bool applied = false;
    physics::edit(bare, [&] { applied = true; });
    EXPECT_TRUE(applied);
}

} // namespace
