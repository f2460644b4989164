/*
 * Runs "physics" actions on 0.5 m balls in a stepped Box2D world and checks how they change the
 * bodies, joints and pictures. A test opens a page, runs an action from a map on a ball by its
 * tag, advances whole frames of 1/60 s, then compares the body with values worked out from its
 * mass or inertia. Order matters: a run takes effect over the frames that follow it, bodies and
 * joints marked for removal leave the world in a later frame, and opening a page or clearing the
 * stepped list ends the stepping of earlier actions. A rerun of the same action reads its map
 * again.
 */
#include "PhysicsStagePage.h"

#include "Physics/Behaviour.h"

#include <functional>
#include <string>
#include <vector>

using namespace physicsaction;

namespace {

using PhysicsAction = PhysicsActionStage;

// Speeds read from the body.
float across(const b2Body& body) { return body.GetLinearVelocity().x; }
float upwards(const b2Body& body) { return body.GetLinearVelocity().y; }
float spin(const b2Body& body) { return body.GetAngularVelocity(); }

// The ball weighs π · 0.25 = 0.785 kg, so 2 N give 2.55 m/s in a second and about 1.27 m/s in the
// half-second window. Its inertia is 0.098 kg m², so a torque of 0.5 gives about 2.55 rad/s in the
// same time.
TEST_F(PhysicsAction, ForceAndTorquePushOnlyWhileTheWindowIsOpen) {
    struct Case {
        const char* what;
        ValueMap keys;
        std::function<float(const b2Body&)> speed;
        // What one second of the push gives, from the body's mass or inertia.
        std::function<float(const b2Body&)> perSecond;
    };
    const std::vector<Case> cases{
        {"force",
         {{"force", ValueMap{{"x", 2.0f}}}},
         across,
         [](const b2Body& b) { return 2.0f / b.GetMass(); }},
        {"torque", {{"torque", 0.5f}}, spin, [](const b2Body& b) { return 0.5f / b.GetInertia(); }},
    };
    for (const Case& entry : cases) {
        // A fresh page for each case, so the ball starts at rest and the push of the case before
        // adds nothing.
        open({awakeBall(10, 0.5f, 0.5f)});
        ValueMap keys = entry.keys;
        keys["action"] = "control";
        keys["duration"] = 0.5f;
        const auto push = run(keys, 10);
        // Twice the window's length, so the push has ended by itself before the speed is read.
        seconds(1.0f);
        const float pushed = entry.speed(body(10));
        const float perSecond = entry.perSecond(body(10));
        // The window may open or close a frame early or late, hence a tolerance of two frames of
        // push: 2.55 · 2 / 60 = 0.085 m/s for the force.
        EXPECT_NEAR(pushed, perSecond * 0.5f, perSecond * 2.0f * frame) << entry.what;
        EXPECT_FALSE(push->getRunAction()) << entry.what;
        // With neither gravity nor damping the speed must hold exactly; a single further push
        // would show.
        seconds(0.5f);
        EXPECT_FLOAT_EQ(entry.speed(body(10)), pushed) << entry.what << ": nothing after the window";
    }
}

// A cap withholds the push once the speed along the positive axis has reached it, whichever way
// the push points. It doesn't slow a body that is already faster, so the cases starting at 2 m/s
// under a 1 m/s cap must stay at 2 m/s.
TEST_F(PhysicsAction, CapsStopOnlyMotionInTheirPositiveDirection) {
    struct Case {
        const char* what;
        float gravityY;
        b2Vec2 velocity;
        float angular;
        ValueMap keys;
        std::function<float(const b2Body&)> speed;
        // The speed after one second; a negative number marks the case that is checked against a
        // range just above the cap instead.
        float expected;
    };
    const float cap = 1.0f;
    // Linear caps are given as stage fractions, so metres go through widths and heights. The other
    // axis gets 100 m/s, far out of reach, so that one axis alone is under test.
    const ValueMap capX{{"x", widths(cap)}, {"y", heights(100.0f)}};
    const ValueMap capY{{"x", widths(100.0f)}, {"y", heights(cap)}};
    // In the gravity case a free ball would lose 10 m/s in the second, yet 2 m/s must remain, so
    // gravity must not act on a capped rise either. The angular cap of 90 is in degrees, about
    // 1.57 rad/s; read as radians it would lie above the starting spin of 6.28 and the torque
    // would still speed the ball up.
    const std::vector<Case> cases{
        // Under the cap the push goes on; at the cap it stops.
        {"right, from rest",
         0.0f,
         {0.0f, 0.0f},
         0.0f,
         {{"force", ValueMap{{"x", 2.0f}}}, {"max_linear_velocity", capX}},
         across,
         -1.0f},
        {"right at the cap, pushed left",
         0.0f,
         {2.0f, 0.0f},
         0.0f,
         {{"force", ValueMap{{"x", -1.0f}}}, {"max_linear_velocity", capX}},
         across,
         2.0f},
        {"rising at the cap under gravity",
         -10.0f,
         {0.0f, 2.0f},
         0.0f,
         {{"force", ValueMap{{"y", 50.0f}}}, {"max_linear_velocity", capY}},
         upwards,
         2.0f},
        {"spinning at the cap",
         0.0f,
         {0.0f, 0.0f},
         2.0f * b2_pi,
         {{"torque", 1.0f}, {"max_angular_velocity", 90.0f}},
         spin,
         2.0f * b2_pi},
    };
    for (const Case& entry : cases) {
        open({awakeBall(10, 0.5f, 0.5f)}, gravity(entry.gravityY));
        ValueMap keys = entry.keys;
        keys["action"] = "control";
        keys["duration"] = 2.0f;
        run(keys, 10);
        // The first frame may already push the ball. Setting both velocities after it wipes that
        // out, so the case starts from exactly the speeds it names.
        frames(1);
        body(10).SetLinearVelocity(entry.velocity);
        body(10).SetAngularVelocity(entry.angular);
        seconds(1.0f);
        if (entry.expected >= 0.0f) {
            EXPECT_NEAR(entry.speed(body(10)), entry.expected, 1e-3f) << entry.what;
        } else {
            // 2 N push the ball (0.785 kg) past 1 m/s within the second, and then no further.
            const float step = 2.0f / body(10).GetMass() * frame;
            // The cap is compared with the speed before a push, so the last push may carry the
            // ball past it by one frame's gain: 2 / 0.785 / 60 = 0.042 m/s, which allows 1 to
            // about 1.042 m/s.
            EXPECT_GE(across(body(10)), cap) << entry.what;
            EXPECT_LE(across(body(10)), cap + step + 1e-4f) << entry.what;
        }
    }

    // Moving left is never capped, whatever the cap.
    open({awakeBall(10, 0.5f, 0.5f)});
    body(10).SetLinearVelocity({-2.0f, 0.0f});
    run({{"action", "control"},
         {"duration", 1.0f},
         {"force", ValueMap{{"x", -1.0f}}},
         {"max_linear_velocity", capX}},
        10);
    seconds(0.5f);
    // Half a second of 1 N adds about 0.64 m/s to the left. The bound asks for 0.4 / 0.785 = 0.51
    // m/s, which leaves room for frames lost at the window's edges.
    EXPECT_LT(across(body(10)), -2.0f - 0.4f / body(10).GetMass());
}

// One-time effects must not repeat in every frame of the window. An impulse of 1 N s gives 1 /
// 0.785 = 1.27 m/s; applied in each of the 60 frames it would give some 76 m/s.
TEST_F(PhysicsAction, ImpulsesTransformsAndVelocitiesActOncePerRun) {
    open({awakeBall(10, 0.5f, 0.5f)});
    const ValueMap impulses{{"action", "control"},
                            {"duration", 1.0f},
                            {"linear_impulse", ValueMap{{"x", 1.0f}}},
                            {"angular_impulse", 0.25f}};
    const auto action = run(impulses, 10);
    seconds(1.5f);
    const float mass = body(10).GetMass();
    const float inertia = body(10).GetInertia();
    EXPECT_NEAR(across(body(10)), 1.0f / mass, 1e-4f);
    EXPECT_NEAR(spin(body(10)), 0.25f / inertia, 1e-4f);
    EXPECT_EQ(action->getLinearImpulse().x, 0.0f) << "cleared once applied";
    // The first run left the impulse at zero, so the second has to take it from the map again. The
    // ball keeps its speed in between, which is why the sum is 2 / mass.
    again(*action, 10);
    seconds(1.5f);
    EXPECT_NEAR(across(body(10)), 2.0f / mass, 1e-4f) << "each run once more";

    // A relative velocity adds once to the body's; an absolute one replaces it once.
    for (const bool absolute : {false, true}) {
        // Both passes start from 1 m/s and 1 rad/s, so the results tell the modes apart: relative
        // gives 1 + 2 = 3 and 1 + 0.5 = 1.5, absolute gives 2 and 0.5.
        body(10).SetLinearVelocity({1.0f, 0.0f});
        body(10).SetAngularVelocity(1.0f);
        run({{"action", "control"},
             {"duration", 1.0f},
             {"velocity", ValueMap{{"absolute", absolute},
                                   {"linear", ValueMap{{"x", widths(2.0f)}}},
                                   {"angular", 0.5f}}}},
            10);
        seconds(1.5f);
        EXPECT_NEAR(across(body(10)), absolute ? 2.0f : 3.0f, 1e-4f) << "absolute " << absolute;
        EXPECT_NEAR(spin(body(10)), absolute ? 0.5f : 1.5f, 1e-4f) << "absolute " << absolute;
        // Drops the finished action so that it can't act during the next pass.
        stepped.clear();
    }
}

TEST_F(PhysicsAction, ATransformMovesTheBodyOnceAndLetsItGo) {
    open({awakeBall(10, 0.5f, 0.5f)}, gravity(-10.0f));
    const engine::Vec2 place = state->getAbsolutePosition({0.25f, 0.75f}, false);
    // Stage points become world metres at 32 points to the metre.
    const b2Vec2 target{place.x / 32.0f, place.y / 32.0f};
    run({{"action", "control"},
         {"duration", 1.0f},
         {"transform",
          ValueMap{{"absolute", true}, {"position", ValueMap{{"x", 0.25f}, {"y", 0.75f}}}, {"angle", 1.0f}}}},
        10);
    // Y is not compared here, because gravity has already moved the ball a few millimetres by the
    // time the frames are done.
    frames(2);
    EXPECT_NEAR(body(10).GetPosition().x, target.x, 1e-4f);
    EXPECT_NEAR(body(10).GetAngle(), 1.0f, 1e-4f);
    seconds(0.5f);
    // A free fall of half a second covers about 10 · 0.25 / 2 = 1.25 m. Were the transform applied
    // in every frame, the ball would hang at the target.
    EXPECT_LT(body(10).GetPosition().y, target.y - 0.5f) << "it falls from there";

    // Relative: by the offset, from where the body stands.
    const b2Vec2 from = body(10).GetPosition();
    // The offset passes through the same conversion as a place on the stage, so the stage origin,
    // in metres, is part of the expected shift.
    const engine::Vec2 origin = state->getAbsolutePosition({0.0f, 0.0f}, false);
    stepped.clear();
    run({{"action", "control"},
         {"duration", 1.0f},
         {"transform", ValueMap{{"position", ValueMap{{"x", widths(1.0f)}}}}}},
        10);
    // The ball is still falling from the first part; without speed and weight, the transform alone
    // can move it.
    body(10).SetLinearVelocity({0.0f, 0.0f});
    body(10).SetGravityScale(0.0f);
    frames(2);
    EXPECT_NEAR(body(10).GetPosition().x, from.x + 1.0f + origin.x / 32.0f, 1e-3f);
}

TEST_F(PhysicsAction, ADragWakesTheBodyPullsItAndLetsGo) {
    // Both balls start asleep, so that waking can be seen as an effect of the drag.
    open({ball(10, 0.5f, 0.5f), ball(11, 0.25f, 0.5f)});
    ASSERT_FALSE(body(10).IsAwake());
    const ValueMap drag{
        {"action", "control"}, {"duration", 1.5f}, {"position", ValueMap{{"x", 0.75f}, {"y", 0.5f}}}};
    const auto action = run(drag, 10);
    EXPECT_TRUE(body(10).IsAwake());
    ASSERT_NE(action->getMouseJoint(), nullptr);
    EXPECT_EQ(world()->GetJointCount(), 1);
    // From 0.5 to 0.75 of the stage width is 284 points, or 8.875 m, so ending within 1 m of the
    // target shows a real pull.
    const float targetX = state->getAbsolutePosition({0.75f, 0.5f}, false).x / 32.0f;
    seconds(1.0f);
    EXPECT_NEAR(body(10).GetPosition().x, targetX, 1.0f) << "pulled to the point";
    EXPECT_FALSE(body(11).IsAwake()) << "the other body is left alone";

    // A new drag replaces the joint; the window's end takes it away.
    again(*action, 10);
    EXPECT_EQ(world()->GetJointCount(), 1);
    seconds(2.0f);
    EXPECT_EQ(world()->GetJointCount(), 0);
    EXPECT_EQ(action->getMouseJoint(), nullptr);

    // "velocity" with "position" makes no drag.
    run({{"action", "control"},
         {"duration", 1.0f},
         {"position", ValueMap{{"x", 0.1f}}},
         {"velocity", ValueMap{}}},
        11);
    EXPECT_EQ(world()->GetJointCount(), 0);
}

// Box2D destroys a body's joints along with the body, so the action's joint can vanish while its
// window is open. The action must notice this and not destroy the joint a second time when the
// window ends.
TEST_F(PhysicsAction, ADragJointGoneWithItsBodyIsLeftAlone) {
    open({ball(10, 0.5f, 0.5f), ball(11, 0.25f, 0.5f)});
    const auto first =
        run({{"action", "control"}, {"duration", 0.5f}, {"position", ValueMap{{"x", 0.75f}}}}, 10);
    run({{"action", "destroy_body"}}, 10);
    // The body is removed during a frame, and its joint with it.
    frames(1);
    EXPECT_EQ(world()->GetJointCount(), 0);
    EXPECT_EQ(first->getMouseJoint(), nullptr);
    // The next drag joint takes the first one's memory; the first window's end must leave it be.
    const auto second =
        run({{"action", "control"}, {"duration", 2.0f}, {"position", ValueMap{{"x", 0.75f}}}}, 11);
    // Passes the end of the first window at 0.5 s but stays inside the second window of 2 s. Both
    // actions are still stepped, so a stale joint pointer in the first would hit the second's
    // joint here.
    seconds(1.0f);
    EXPECT_EQ(world()->GetJointCount(), 1);
    EXPECT_NE(second->getMouseJoint(), nullptr);
}

TEST_F(PhysicsAction, WithoutWakeASleepingBodyTakesNoPush) {
    for (const bool wake : {false, true}) {
        open({ball(10, 0.5f, 0.5f)});
        const auto push = run({{"action", "control"},
                               {"duration", 0.5f},
                               {"wake", wake},
                               {"force", ValueMap{{"x", 1.0f}}},
                               {"linear_impulse", ValueMap{{"y", 1.0f}}}},
                              10);
        seconds(1.0f);
        // Comparing with the flag checks both passes at once: moving when woken, still when not.
        EXPECT_EQ(across(body(10)) > 0.0f, wake) << "wake " << wake;
        EXPECT_EQ(upwards(body(10)) > 0.0f, wake) << "wake " << wake;
        // The impulse is used up even when the sleeping body ignored it, so it can't strike later
        // if something else wakes the body.
        EXPECT_EQ(push->getLinearImpulse().y, 0.0f) << "cleared either way";
    }
}

TEST_F(PhysicsAction, TheWindowClosesWithEveryRunAndWithADurationOfNought) {
    open({awakeBall(10, 0.5f, 0.5f)});
    // Opening and closing come in one frame: the body is never pushed.
    run({{"action", "control"}, {"force", ValueMap{{"x", 1.0f}}}}, 10);
    seconds(0.5f);
    EXPECT_EQ(across(body(10)), 0.0f);

    // A run on no node closes the window and opens none.
    stepped.clear();
    const auto push = run({{"action", "control"}, {"duration", 5.0f}, {"force", ValueMap{{"x", 1.0f}}}}, 10);
    seconds(0.5f);
    ASSERT_TRUE(push->getRunAction());
    // Tag 0 passes a null node. The earlier window, with about 4.5 s still to go, must close all
    // the same.
    again(*push, 0);
    EXPECT_FALSE(push->getRunAction());
    const float speed = across(body(10));
    seconds(0.5f);
    EXPECT_EQ(across(body(10)), speed);

    // A force map with x only keeps y.
    push->setForce({0.0f, 3.0f});
    // The map names x alone, so the rerun sets x back to 1 and leaves the y of 3 that was set by
    // hand.
    again(*push, 10);
    EXPECT_EQ(push->getForce().x, 1.0f);
    EXPECT_EQ(push->getForce().y, 3.0f);
}

TEST_F(PhysicsAction, ADestroyedBodyGoesAtOnceAndItsPictureAfterTheFade) {
    open({awakeBall(10, 0.5f, 0.5f), awakeBall(11, 0.25f, 0.5f), awakeBall(12, 0.75f, 0.5f)});
    // Holding the node keeps it readable after its object has let go of it.
    const auto gone = object(10).getNode();
    run({{"action", "destroy_body"}}, 10);
    EXPECT_EQ(gone->getParent(), nullptr) << "its picture at once, without a fade";
    // Unlike the picture, the body waits for the next frame; the ground and three balls then
    // become the ground and two.
    frames(1);
    EXPECT_EQ(world()->GetBodyCount(), 3) << "the ground and two balls";

    quillon::QLObject& faded = object(11);
    const auto fading = faded.getNode();
    run({{"action", "destroy_body"}, {"fade_out", 0.5f}}, 11);
    // A second command on a body that is already waiting must not queue it again, or it would be
    // destroyed twice.
    run({{"action", "destroy_body"}, {"fade_out", 0.5f}}, 11);
    EXPECT_EQ(state->getPhysicsBodiesToRemove().size(), 1u) << "queued once";
    frames(1);
    EXPECT_EQ(world()->GetBodyCount(), 2) << "the body at once";
    EXPECT_EQ(faded.getPhysicsBody(), nullptr);
    seconds(0.25f);
    EXPECT_NE(fading->getParent(), nullptr);
    EXPECT_LT(fading->getOpacity(), 255);
    // Together with the frames before, about 0.57 s have passed, just beyond the fade of 0.5 s.
    seconds(0.3f);
    EXPECT_EQ(fading->getParent(), nullptr) << "the picture after the fade";
    EXPECT_EQ(faded.getNode(), nullptr);
    EXPECT_EQ(book->getCurrentPage()->objects.size(), 3u) << "the objects stay on the page";

    // What is gone is not found again: commands on it change nothing.
    const b2Vec2 still = body(12).GetPosition();
    // Each command looks for tag 10, whose body is gone, and is run on no node. The keys serve all
    // five commands at once; ball 12 stands by to show that none falls back on another body.
    for (const char* command : {"control", "destroy_body", "reset_mass_data", "destroy_joint", "property"}) {
        run({{"action", command},
             {"target_tag", 10},
             {"duration", 1},
             {"force", ValueMap{{"x", 1}}},
             {"user_data", 1},
             {"property", "physics_body_set_awake"},
             {"value", "0"}},
            0);
    }
    seconds(0.5f);
    EXPECT_EQ(world()->GetBodyCount(), 2);
    EXPECT_EQ(body(12).GetPosition().x, still.x);
}

TEST_F(PhysicsAction, ANewDensityCountsOnceTheMassIsReset) {
    open({awakeBall(10, 0.5f, 0.5f)});
    const float mass = body(10).GetMass();
    // Box2D keeps the old mass when a fixture's density changes until the mass data is reset, so
    // 0.785 kg becomes 3.14 kg only after the second action.
    run({{"action", "property"}, {"property", "fixture_set_density_0"}, {"value", "4"}}, 10);
    EXPECT_FLOAT_EQ(body(10).GetMass(), mass);
    run({{"action", "reset_mass_data"}}, 10);
    EXPECT_FLOAT_EQ(body(10).GetMass(), 4.0f * mass);
}

TEST_F(PhysicsAction, JointsAreAddedAndRemovedByNumber) {
    const auto rod = [](int a, int b, int number) {
        return ValueMap{{"type", "distance"}, {"body_a_tag", a}, {"body_b_tag", b}, {"user_data", number}};
    };
    open({ball(10, 0.5f, 0.5f), ball(11, 0.25f, 0.5f), ball(12, 0.75f, 0.5f)}, gravity(0.0f),
         {rod(10, 11, 7), rod(12, 10, 7), rod(11, 12, 8)});
    ASSERT_EQ(world()->GetJointCount(), 3);
    // Both rods numbered 7 must go, so the search can't stop at the first match. They are queued
    // now and leave in the next frame.
    run({{"action", "destroy_joint"}, {"user_data", 7}}, 10);
    EXPECT_EQ(state->getPhysicsJointsToRemove().size(), 2u);
    frames(1);
    ASSERT_EQ(world()->GetJointCount(), 1);
    EXPECT_EQ(quillon::physics::jointNumber(*world()->GetJointList()), 8);

    struct Case {
        const char* what;
        ValueMap joint;
        int added;
    };
    const std::vector<Case> cases{
        {"a number already there", rod(10, 11, 8), 0},
        {"a new number", rod(10, 11, 9), 1},
        {"the same again", rod(10, 11, 9), 0},
        {"number 0", rod(10, 11, 0), 1},
        {"number 0 again", rod(10, 11, 0), 1},
        {"no number", ValueMap{{"type", "distance"}, {"body_a_tag", 10}, {"body_b_tag", 11}}, 0},
    };
    // The cases build on one another: a number counts as taken because an earlier case added it.
    // The joint count after each is 1, 2, 2, 3, 4, 4. Number 0 may repeat, while a joint without a
    // number is not added.
    for (const Case& entry : cases) {
        const int count = world()->GetJointCount();
        run({{"action", "add_joint"}, {"joint", entry.joint}}, 0);
        EXPECT_EQ(world()->GetJointCount(), count + entry.added) << entry.what;
    }
}

TEST_F(PhysicsAction, ValuesTheWorldCannotTakeAreLoggedOnceAndLeftOut) {
    open({awakeBall(10, 0.5f, 0.5f)});
    const ValueMap far{{"x", 1e9f}};
    const std::vector<std::pair<const char*, ValueMap>> cases{
        {"force", {{"force", ValueMap{{"x", 1e30f}}}}},
        {"torque", {{"torque", 1e30f}}},
        {"linear_impulse", {{"linear_impulse", ValueMap{{"xy", 1e30f}}}}},
        {"angular_impulse", {{"angular_impulse", 1e30f}}},
        {"point", {{"point", far}}},
        {"max_angular_velocity", {{"max_angular_velocity", 1e30f}}},
        {"max_linear_velocity", {{"max_linear_velocity", ValueMap{{"x", 1e30f}}}}},
        {"position", {{"transform", ValueMap{{"position", far}}}}},
        {"angle", {{"transform", ValueMap{{"angle", 1e30f}}}}},
        {"linear", {{"velocity", ValueMap{{"linear", ValueMap{{"y", 1e30f}}}}}}},
        {"duration", {{"duration", -1.0f}}},
    };
    for (const auto& [key, keys] : cases) {
        ValueMap map = keys;
        map["action"] = "control";
        const auto action = run(map, 10);
        seconds(0.2f);
        // Log lines pile up over all the cases, so the count of 1 also shows that no other case
        // and no later frame logs the key again. The trailing space keeps "linear" from matching
        // "linear_impulse".
        EXPECT_EQ(linesWith(std::string("physics: ") + key + " "), 1) << key;
        EXPECT_EQ(action->getForce().x, 0.0f) << key;
        EXPECT_EQ(action->getTorque(), 0.0f) << key;
        // The refused cap leaves the default of 6π rad/s, three turns a second, in place.
        EXPECT_FLOAT_EQ(action->getMaxAngularVelocity(), 6.0f * b2_pi) << key;
        stepped.clear();
    }
    // A drag to a place beyond the world makes no joint.
    run({{"action", "control"}, {"duration", 1.0f}, {"position", far}}, 10);
    EXPECT_EQ(world()->GetJointCount(), 0);
    // A fade that cannot be is no fade: the picture goes at once.
    const auto node = object(10).getNode();
    run({{"action", "destroy_body"}, {"fade_out", -1.0f}}, 10);
    EXPECT_EQ(linesWith("physics: fade_out "), 1);
    EXPECT_EQ(node->getParent(), nullptr);
}

} // namespace
