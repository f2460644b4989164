/*
 * Checks the Box2D world that belongs to a page scene: its settings, the step, the nodes that
 * follow the bodies, delayed removals and the end of the world when the page is left. The first
 * tests never run the scene; they lift the halt by hand, make bodies themselves and call
 * stepPhysics directly. The later ones let the director run a page whose bodies and joints come
 * from its own maps. The book state gives access to the world and holds the removal queues, while
 * the layer steps the world and works the queues off after a step. A body and its object point at
 * each other, and both links matter.
 */
#include "LoadingFixture.h"

#include "Model/Objects/QLObject.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Physics/Behaviour.h"

#include <box2d/box2d.h>

using namespace loadingtest;
using engine::ValueMap;
using engine::ValueVector;
using quillon::physics::hold;

namespace {

// The world of a page scene, on a page of two pictures; the page's physics map names the settings.
class PageWorld : public ::testing::Test {
protected:
    void SetUp() override {
        quillon::HostBridge::install(bridge);
        bookState = std::make_unique<quillon::BookManager>();
    }
    void TearDown() override {
        quillon::HostBridge::install(nullptr);
        quillon::PageWatch::reset();
        // The stage is cleared while the book state still exists. The fixture's own scene pointer
        // is let go later, when its members are destroyed, so that scene outlives the state.
        if (engine::Director::exists()) engine::Director::getInstance().clearStage();
        bookState.reset();
        engine::Director::reset();
        engine::AudioEngine::reset();
    }
    static ValueMap picture(int tag) {
        return {{"type", "image"},
                {"tag", tag},
                {"color", "255 0 0"},
                {"size", ValueMap{{"width", 0.1f}, {"height", 0.1f}}}};
    }
    // The book layer of a new page scene, its world stepping.
    quillon::BookScene& open(ValueMap physics) {
        // The physics map sits on the page here; PhysicsPage below gives it to the book instead.
        const ValueMap page{{"physics", physics}, {"objects", ValueVector{picture(10), picture(11)}}};
        book = bookState->openBook(ValueMap{{"title", "Drift"}, {"pages", ValueVector{page}}}, "");
        bookState->setBook(book);
        // On a second call in the same test the new scene is built before the assignment lets go
        // of the old one, so for a moment both exist.
        scene = quillon::BookScene::createScene(*bookState);
        auto& layer = *dynamic_cast<quillon::BookScene*>(scene->getChildren().at(0).get());
        // A new layer starts halted, and the scene is not on the stage to lift that. Without this
        // line stepPhysics would do nothing.
        layer.setHaltPhysics(false);
        // The reference is good only while the scene member holds this scene, so a later call to
        // open ends it.
        return layer;
    }
    quillon::QLObject& object(std::size_t index) { return *book->getCurrentPage()->objects.at(index); }
    // A dynamic body of the object, weightless and unturned unless told.
    b2Body* bodyOf(quillon::QLObject& owner, b2Vec2 at, float angle = 0.0f) {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.position = at;
        definition.angle = angle;
        // The link from the body back to its object. setPhysicsBody below makes the other
        // direction, and a body made by hand needs both.
        definition.userData.pointer = reinterpret_cast<std::uintptr_t>(&owner);
        b2Body* body = bookState->pageWorld()->CreateBody(&definition);
        owner.setPhysicsBody(body);
        return body;
    }
    // The ground body is counted too, so a page with one body of its own gives 2.
    int bodyCount() const { return bookState->pageWorld()->GetBodyCount(); }

    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    std::unique_ptr<quillon::BookManager> bookState;
    std::shared_ptr<quillon::QLBook> book;
    std::shared_ptr<engine::Scene> scene;
};

// Without gravity a body at rest stays where it was put, so a step changes nothing that a test did
// not ask for.
const ValueMap weightless{{"enabled", true}, {"gravity", ValueMap{{"x", 0.0f}, {"y", 0.0f}}}};

TEST_F(PageWorld, OnlyAPageWithPhysicsHasAWorldBuiltFromTheSettings) {
    open(ValueMap{{"enabled", false}});
    EXPECT_EQ(bookState->pageWorld(), nullptr);
    EXPECT_EQ(bookState->pageGroundBody(), nullptr);

    open(ValueMap{{"enabled", true},
                  {"gravity", ValueMap{{"x", 1.0f}, {"y", -4.0f}}},
                  {"allow_sleeping", false},
                  {"continuous", true},
                  {"sub_stepping", true},
                  {"warm_starting", false}});
    // Three of the four switches differ from Box2D's own defaults, so finding them here shows that
    // the map was read. Continuous physics is on by default as well.
    const b2World* world = bookState->pageWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->GetGravity().x, 1.0f);
    EXPECT_EQ(world->GetGravity().y, -4.0f);
    EXPECT_FALSE(world->GetAllowSleeping());
    EXPECT_TRUE(world->GetContinuousPhysics());
    EXPECT_TRUE(world->GetSubStepping());
    EXPECT_FALSE(world->GetWarmStarting());
    b2Body* ground = bookState->pageGroundBody();
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    // The ground belongs to no object, and a zero pointer is how code that goes from a body to its
    // object can tell.
    EXPECT_EQ(ground->GetUserData().pointer, 0u);
}

TEST_F(PageWorld, NodesFollowTheirBodiesInPointsAndClockwiseDegrees) {
    auto& layer = open(weightless);
    // At 32 points to the metre, (2, 3) becomes (64, 96). Box2D measures angles anticlockwise in
    // radians and the node clockwise in degrees, so a quarter turn becomes -90.
    bodyOf(object(0), {2.0f, 3.0f}, b2_pi / 2.0f);
    layer.stepPhysics(1.0f / 60.0f);
    const auto node = object(0).getNode();
    EXPECT_FLOAT_EQ(node->getPosition().x, 64.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 96.0f);
    EXPECT_NEAR(node->getRotation(), -90.0f, 1e-3f);
}

TEST_F(PageWorld, TheTimeStepFactorScalesTheStep) {
    // Each round opens a new page with its own world, so no speed is carried over from one factor
    // to the next.
    for (const float factor : {1.0f, 0.5f, 2.0f}) {
        auto& layer = open(ValueMap{{"enabled", true},
                                    {"gravity", ValueMap{{"x", 0.0f}, {"y", -10.0f}}},
                                    {"time_step_factor", factor}});
        b2Body* body = bodyOf(object(0), {0.0f, 0.0f});
        body->SetLinearDamping(0.0f);
        // The body has no fixture that could give it a mass, so it is set here before gravity is
        // to act on it.
        quillon::physics::keepUnitMass(*body);
        layer.stepPhysics(0.1f);
        // After one step the speed is gravity times the scaled time: a factor of 2 turns 0.1 s
        // into 0.2 s and gives -2, a factor of 0.5 gives -0.5.
        EXPECT_NEAR(body->GetLinearVelocity().y, -10.0f * 0.1f * factor, 1e-4f) << "factor " << factor;
    }
}

TEST_F(PageWorld, QueuedJointsAndBodiesGoRightAfterTheNextStep) {
    auto& layer = open(weightless);
    b2Body* first = bodyOf(object(0), {1.0f, 1.0f});
    b2Body* second = bodyOf(object(1), {2.0f, 1.0f});
    // Box2D destroys the joints of a body together with it, so this rod could go through either of
    // the two queues.
    b2DistanceJointDef rod;
    rod.Initialize(first, second, first->GetPosition(), second->GetPosition());
    b2Joint* joint = bookState->pageWorld()->CreateJoint(&rod);
    // The same body twice, and one that is gone by its turn, are passed over.
    bookState->setPhysicsJointsToRemove({hold(*joint), hold(*joint)});
    bookState->setPhysicsBodiesToRemove({hold(*first), hold(*first)});
    // The ground and the two bodies: queuing alone removes nothing.
    EXPECT_EQ(bodyCount(), 3);
    layer.stepPhysics(1.0f / 60.0f);
    EXPECT_EQ(bookState->pageWorld()->GetJointCount(), 0);
    EXPECT_EQ(bodyCount(), 2);
    // The object's link is cleared with its body, so it is not left pointing at freed memory. The
    // other object keeps its own.
    EXPECT_EQ(object(0).getPhysicsBody(), nullptr);
    EXPECT_EQ(object(1).getPhysicsBody(), second);
    EXPECT_TRUE(bookState->getPhysicsBodiesToRemove().empty());
    EXPECT_TRUE(bookState->getPhysicsJointsToRemove().empty());
}

// A joint queued for removal goes another way before the step, and Box2D makes the next joint in its
// memory: the queue knows the one it holds by its serial and leaves the new one alone.
TEST_F(PageWorld, AQueuedJointRemovalSparesAJointMadeWhereItsJointWas) {
    auto& layer = open(weightless);
    b2World& world = *bookState->pageWorld();
    b2Body* first = bodyOf(object(0), {1.0f, 1.0f});
    b2Body* second = bodyOf(object(1), {2.0f, 1.0f});
    b2DistanceJointDef rod;
    rod.Initialize(first, second, first->GetPosition(), second->GetPosition());
    // The last argument is the joint's number, read back below by jointNumber: 5 for the first
    // joint and 6 for the one that replaces it.
    b2Joint* queued = quillon::physics::createDistanceJoint(world, rod, {}, 5);
    ASSERT_NE(queued, nullptr);
    bookState->removeJointAfterStep(queued);
    // The joint goes at once while its entry stays in the queue, which now refers to a joint that
    // no longer exists.
    quillon::physics::destroyJoint(world, *queued);
    b2Joint* made = quillon::physics::createDistanceJoint(world, rod, {}, 6);
    // The case depends on this: if the new joint lay elsewhere, a queue that compared plain
    // addresses would pass as well.
    ASSERT_EQ(made, queued) << "Box2D gave the new joint the memory of the one destroyed";
    layer.stepPhysics(1.0f / 60.0f);
    ASSERT_EQ(world.GetJointCount(), 1);
    EXPECT_EQ(quillon::physics::jointNumber(*world.GetJointList()), 6);
    // The stale entry is used up although it removed nothing, so it cannot strike at a later step.
    EXPECT_TRUE(bookState->getPhysicsJointsToRemove().empty());
}

TEST_F(PageWorld, AHaltedWorldNeitherStepsNorRemovesNorMovesNodes) {
    auto& layer = open(weightless);
    b2Body* body = bodyOf(object(0), {1.0f, 1.0f});
    // At 5 m/s one step moves the body by about 8 cm, so a step taken in spite of the halt would
    // show clearly.
    body->SetLinearVelocity({5.0f, 0.0f});
    layer.stepPhysics(1.0f / 60.0f);
    const engine::Vec2 shown = object(0).getNode()->getPosition();
    const b2Vec2 at = body->GetPosition();
    layer.setHaltPhysics(true);
    bookState->setPhysicsBodiesToRemove({hold(*body)});
    layer.stepPhysics(1.0f / 60.0f);
    EXPECT_EQ(body->GetPosition().x, at.x);
    EXPECT_EQ(object(0).getNode()->getPosition(), shown);
    // The ground and the body: the queued removal was not carried out, because the queue is worked
    // off only after a real step.
    EXPECT_EQ(bodyCount(), 2);
}

TEST_F(PageWorld, LeavingThePageEndsTheWorldAndEmptiesTheQueues) {
    auto& layer = open(weightless);
    b2Body* body = bodyOf(object(0), {1.0f, 1.0f});
    // Queued but never stepped, so the entry is still waiting when the page is left.
    bookState->setPhysicsBodiesToRemove({hold(*body)});
    // Leaving ends the world and the bodies in it. The queue entries and the object's link have to
    // go too, since they would refer to memory that is gone.
    layer.prepareScene();
    EXPECT_EQ(layer.getWorld(), nullptr);
    EXPECT_EQ(bookState->pageWorld(), nullptr);
    EXPECT_TRUE(layer.getHaltPhysics());
    EXPECT_TRUE(bookState->getPhysicsBodiesToRemove().empty());
    EXPECT_EQ(object(0).getPhysicsBody(), nullptr);
    // No check follows: the call itself is the point, and a layer without a world has to return
    // from it quietly.
    layer.stepPhysics(1.0f / 60.0f);
}

} // namespace

namespace {

// A page with physics on screen: a falling ball held by a rope to the ground, and a still picture.
class PhysicsPage : public PageWorld {
protected:
    // Builds the scene but does not put it on the stage, so a test can look at the world before
    // the entry ends. The caller hands the scene member to the director.
    quillon::BookScene& show() {
        const ValueMap circle{{"type", "circle"}};
        const ValueMap ball{{"type", "image"},
                            {"tag", 10},
                            {"color", "0 0 255"},
                            {"position", ValueMap{{"x", 0.5f}, {"y", 0.5f}}},
                            {"size", ValueMap{{"width", 0.1f}, {"height", 0.1f}}},
                            {"physics", ValueMap{{"body", ValueMap{{"type", "dynamic"}, {"awake", true}}},
                                                 {"fixtures", ValueVector{ValueMap{{"shape", circle}}}}}}};
        // The rope names only its second body, so its first is the ground. At ten metres it is
        // long enough to leave the ball's short fall free.
        const ValueMap rope{{"type", "rope"}, {"body_b_tag", 10}, {"max_length", 10.0f}};
        const ValueMap page{{"objects", ValueVector{ball, picture(11)}}, {"joints", ValueVector{rope}}};
        // This map goes to the book and not to the page, and the page still gets a world with this
        // gravity.
        const ValueMap physics{{"enabled", true}, {"gravity", ValueMap{{"x", 0.0f}, {"y", -10.0f}}}};
        book = bookState->openBook(
            ValueMap{{"title", "Drop"}, {"physics", physics}, {"pages", ValueVector{page}}}, "");
        bookState->setBook(book);
        scene = quillon::BookScene::createScene(*bookState);
        return *dynamic_cast<quillon::BookScene*>(scene->getChildren().at(0).get());
    }
    static void frames(int count) {
        for (int i = 0; i < count; ++i)
            engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    }
};

TEST_F(PhysicsPage, BodiesAndJointsComeAtTheEndOfTheEntryAndCarryTheirPictures) {
    auto& layer = show();
    EXPECT_TRUE(layer.getHaltPhysics()) << "halted until the page is on screen";
    // The world exists as soon as the scene is built, but the bodies and joints of the page are
    // added only when the entry ends.
    EXPECT_EQ(bookState->pageWorld()->GetBodyCount(), 1) << "the ground only";
    engine::Director::getInstance().runWithScene(scene);
    // With no transition, one frame is enough for the entry to end and the halt to be lifted.
    frames(1);
    ASSERT_FALSE(layer.getHaltPhysics());
    b2Body* body = object(0).getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(object(1).getPhysicsBody(), nullptr) << "an object without physics gets no body";
    EXPECT_EQ(body->GetUserData().pointer, reinterpret_cast<std::uintptr_t>(&object(0)));
    EXPECT_FLOAT_EQ(body->GetMass(), 1.0f) << "no density weighs a kilogram";
    b2World& world = *bookState->pageWorld();
    ASSERT_EQ(world.GetJointCount(), 1);
    EXPECT_EQ(world.GetJointList()->GetBodyA(), bookState->pageGroundBody());
    EXPECT_EQ(world.GetJointList()->GetBodyB(), body);

    const float startY = body->GetPosition().y;
    frames(30);
    // Half a second of free fall at 10 m/s² is about 1.25 m, so the half metre asked for leaves a
    // wide margin.
    EXPECT_LT(body->GetPosition().y, startY - 0.5f) << "it falls under the book's gravity";
    EXPECT_NEAR(object(0).getNode()->getPosition().y, body->GetPosition().y * quillon::pointsPerMetre, 1e-3f);
}

TEST_F(PhysicsPage, EveryVisitGetsAFreshWorld) {
    show();
    engine::Director::getInstance().runWithScene(scene);
    frames(2);
    // Kept to compare addresses and never read through, since this world may be gone by then.
    const b2World* first = bookState->pageWorld();
    scene = quillon::BookScene::createScene(*bookState);
    engine::Director::getInstance().replaceScene(scene);
    frames(2);
    ASSERT_NE(bookState->pageWorld(), nullptr);
    EXPECT_NE(bookState->pageWorld(), first);
    EXPECT_EQ(bookState->pageWorld()->GetJointCount(), 1);
    // The counts are those of a single visit: nothing from the first world was carried over or
    // added twice.
    EXPECT_EQ(bookState->pageWorld()->GetBodyCount(), 2) << "the ground and the ball";
}

} // namespace

namespace {

TEST_F(PageWorld, AContactFiresOncePerPairAndEndsWhenThePageIsLeft) {
    // Makes a picture with one fixture. The body type decides whether it falls or stands still,
    // and zero restitution keeps the ball from bouncing, which would part the pair and make it
    // touch again.
    const auto thing = [](int tag, float y, const char* body, ValueMap shape, ValueVector triggers) {
        return ValueMap{
            {"type", "image"},
            {"tag", tag},
            {"color", "0 0 255"},
            {"position", ValueMap{{"x", 0.5f}, {"y", y}}},
            {"size", ValueMap{{"width", 0.2f}, {"height", 0.05f}}},
            {"triggers", triggers},
            {"physics",
             ValueMap{{"body", ValueMap{{"type", body}, {"awake", true}}},
                      {"fixtures", ValueVector{ValueMap{{"shape", shape}, {"restitution", 0.0f}}}}}}};
    };
    const ValueVector heard{ValueMap{{"type", "collision"}, {"trigger_name", "landed"}},
                            ValueMap{{"type", "separate"}, {"trigger_name", "parted"}}};
    // The ball starts above the static floor at the same x, so it falls straight onto it. Only the
    // ball has triggers, so each name can be fired from one side of the pair alone.
    const ValueMap page{{"objects", ValueVector{thing(10, 0.4f, "dynamic", {{"type", "circle"}}, heard),
                                                thing(12, 0.1f, "static", {{"type", "polygon"}}, {})}}};
    const ValueMap physics{{"enabled", true}, {"gravity", ValueMap{{"x", 0.0f}, {"y", -10.0f}}}};
    book = bookState->openBook(
        ValueMap{{"title", "Land"}, {"physics", physics}, {"pages", ValueVector{page}}}, "");
    bookState->setBook(book);
    scene = quillon::BookScene::createScene(*bookState);
    engine::Director::getInstance().runWithScene(scene);
    // Four seconds, enough for the ball to fall, touch and come to rest.
    for (int i = 0; i < 240; ++i)
        engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    auto& triggers = bookState->triggers();
    // The contact lasts through many steps but is reported once, when it begins.
    EXPECT_EQ(triggers.wasFiredTimesTriggerWithName("landed"), 1);
    EXPECT_EQ(triggers.wasFiredTimesTriggerWithName("parted"), 0);
    EXPECT_NEAR(object(0).getPhysicsBody()->GetLinearVelocity().y, 0.0f, 0.05f) << "it rests on the floor";
    // Leaving the page ends the contact that still holds, and that is what fires the separate
    // trigger; the ball itself never left the floor. The trigger manager belongs to the book
    // state, so its counts can still be read afterwards.
    dynamic_cast<quillon::BookScene*>(scene->getChildren().at(0).get())->prepareScene();
    EXPECT_EQ(triggers.wasFiredTimesTriggerWithName("parted"), 1);
}

} // namespace
