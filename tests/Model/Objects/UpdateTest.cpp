/*
 * Runs page objects frame by frame and checks how velocity, spin, growth, their bounds and timed
 * rebuilding change the node. One frame first advances the engine by its duration and then updates
 * the page's objects, so motion is computed from the engine's step times the book's global time
 * scale. The separate elapsed argument is what triggers receive. A node is optional: without one,
 * only the triggers are updated.
 */
#include "UpdateStage.h"

#include <gtest/gtest.h>

#include <memory>

using engine::ValueMap;
using engine::Vec2;
using objecttest::expectNear;
using objecttest::UpdatedTrigger;
using quillon::QLBounds;

namespace {

class ObjectUpdate : public objecttest::UpdateStage {
protected:
    // Shares the fixture's journal with the other triggers, and keeps its own list of updates.
    std::shared_ptr<UpdatedTrigger> updatedTrigger(const std::string& name) {
        return std::make_shared<UpdatedTrigger>(book(), name, journal);
    }
    static engine::Director& director() { return engine::Director::getInstance(); }
    static Vec2 scaleOf(const std::shared_ptr<objecttest::Piece>& object) {
        return {object->getNode()->getScaleX(), object->getNode()->getScaleY()};
    }
};

TEST_F(ObjectUpdate, AnObjectWithoutANodeOnlyUpdatesItsTriggers) {
    auto object = piece({{"type", "image"}});
    // Set before the node is asked for, which is why this test builds the object by hand instead
    // of through add().
    object->buildsNode = false;
    const auto first = updatedTrigger("first");
    const auto second = updatedTrigger("second");
    object->setTriggers({first, second});
    object->setVelocity({100.0f, 0.0f});
    // Velocity and track both give the update something to apply, so it would fail here if it
    // reached for the missing node.
    object->setTrack({ValueMap{{"property", "rotation"}, {"track", ValueMap{{"accessor", "time_global"}}}}});
    object->createDisplayingNode(layer.get());
    page->objects.push_back(object);

    // The two durations differ on purpose: 0.75 in the trigger shows that it gets the page's
    // elapsed time and not the engine's step of 0.5.
    frame(0.5f, 0.75f);

    ASSERT_EQ(first->updates.size(), 1u);
    ASSERT_EQ(second->updates.size(), 1u);
    EXPECT_EQ(first->updates[0].layer, layer.get());
    EXPECT_EQ(first->updates[0].elapsed, 0.75f);
    EXPECT_EQ(second->updates[0].elapsed, 0.75f);
    EXPECT_FALSE(object->getNode());
    EXPECT_EQ(object->builds, 1);
}

TEST_F(ObjectUpdate, VelocityStopsShortOfThePositionBoundsWithoutClamping) {
    auto object = add({{"type", "image"}});
    object->getNode()->setPosition(90.0f, 50.0f);
    // The order is least x, greatest x, least y, greatest y.
    object->setPositionBounds({10.0f, 100.0f, 10.0f, 100.0f});
    object->setVelocity({50.0f, 0.0f});

    // 90 + 50 * 0.1 = 95. The elapsed argument stays 0, so the movement comes from the engine's
    // step alone.
    frame(0.1f);
    expectNear(at(object), {95.0f, 50.0f});
    // Recorded before the move.
    expectNear(object->getPreviousPosition(), {90.0f, 50.0f});

    frame(0.2f); // 105 would leave the bounds: the node waits and keeps its velocity
    expectNear(at(object), {95.0f, 50.0f});
    EXPECT_EQ(object->getVelocity(), Vec2(50.0f, 0.0f));

    // 95 + 5 = 100 is allowed, as the bounds include their ends.
    frame(0.1f); // onto the bound itself
    expectNear(at(object), {100.0f, 50.0f});

    object->setPositionBounds({0.0f, 100.0f, 10.0f, 100.0f}); // a zero bound switches all four off
    frame(0.1f);
    expectNear(at(object), {105.0f, 50.0f});
}

TEST_F(ObjectUpdate, SpinAndGrowthFollowTheScaledFrameStep) {
    auto object = add({{"type", "image"}});
    object->setSpin(90.0f);
    object->setGrowth({1.0f, 2.0f});
    object->setScaleBounds({0.5f, 2.0f, 0.5f, 3.0f});
    book().setGlobalTimeScale(0.5f);

    frame(0.5f); // a step of a quarter second
    // 90 degrees a second over 0.5 * 0.5 = 0.25 seconds. The scale grows from 1 by 0.25 and by 2 *
    // 0.25.
    EXPECT_FLOAT_EQ(object->getNode()->getRotation(), 22.5f);
    expectNear(scaleOf(object), {1.25f, 1.5f});

    frame(1.0f); // the scale would reach (1.75, 2.5): inside
    expectNear(scaleOf(object), {1.75f, 2.5f});
    frame(1.0f); // (2.25, 3.5) is outside on both axes; the rotation goes on
    expectNear(scaleOf(object), {1.75f, 2.5f});
    // 22.5 + 45 + 45: both later frames turn by half a second's worth, even the one whose scale
    // step is refused.
    EXPECT_FLOAT_EQ(object->getNode()->getRotation(), 112.5f);
    EXPECT_EQ(object->getGrowth(), Vec2(1.0f, 2.0f));
}

TEST_F(ObjectUpdate, AScaleStepIsTakenOnBothAxesOrOnNeither) {
    auto object = add({{"type", "image"}});
    object->setGrowth({1.0f, 0.0f});
    object->setScaleBounds({0.5f, 1.5f, 0.5f, 0.9f}); // the present y of 1 is already out

    // x would reach 1.25, well inside its bounds, but y stays at 1 above its limit of 0.9, so the
    // whole step is dropped.
    frame(0.25f);
    expectNear(scaleOf(object), {1.0f, 1.0f});
}

TEST_F(ObjectUpdate, NothingMovesWhileTimeStandsStill) {
    auto object = add({{"type", "image"}});
    const Vec2 start = at(object);
    object->setVelocity({100.0f, 100.0f});
    object->setSpin(45.0f);
    object->setGrowth({1.0f, 1.0f});
    book().setGlobalTimeScale(0.0f);

    frame(1.0f);

    // Exact comparison is right here, since a step of zero adds nothing.
    EXPECT_EQ(at(object), start);
    EXPECT_EQ(object->getNode()->getRotation(), 0.0f);
    EXPECT_EQ(scaleOf(object), Vec2(1.0f, 1.0f));
}

TEST_F(ObjectUpdate, ADynamicObjectIsRebuiltOnceMoreThanItsRateHasPassed) {
    director().setAnimationInterval(0.25);
    auto object = piece({{"type", "image"}, {"tag", 21}, {"zorder", 4}, {"dynamic", true}});
    const auto trigger = this->trigger("tap");
    object->setTriggers({trigger});
    const auto first = object->createDisplayingNode(layer.get());
    page->objects.push_back(object);
    // Puts the last rebuild at a time that the engine reaches only after the loop below.
    object->setLastUpdate(99.5f);

    // 401 steps of 0.25 bring the engine to 100.25. Only the engine runs, not the page's update,
    // so no rebuild can happen on the way. Quarter seconds add up without rounding, which the
    // exact limit below depends on.
    for (int frames = 0; frames < 401; ++frames)
        director().mainLoop(0.25f);
    frame(0.25f); // engine time 100.5: exactly the rate since the last rebuild
    EXPECT_EQ(object->getNode(), first);
    EXPECT_EQ(object->builds, 1);

    // 100.75 - 99.5 = 1.25 is more than the rate of 1, so the rebuild is due.
    frame(0.25f); // 100.75
    const auto rebuilt = object->getNode();
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, first);
    EXPECT_EQ(object->getLastUpdate(), 100.75f);
    EXPECT_EQ(rebuilt->getParent(), layer.get());
    EXPECT_EQ(first->getParent(), nullptr);
    // It is the same object: the old node's tag and z-order, and the triggers on the new node.
    EXPECT_EQ(rebuilt->getTag(), 21);
    EXPECT_EQ(rebuilt->getLocalZOrder(), 4);
    EXPECT_EQ(trigger->attachedTo, rebuilt.get());
}

TEST_F(ObjectUpdate, ARebuildThatMakesNoNodeEndsTheObjectsStageLife) {
    auto object = add({{"type", "image"}, {"dynamic", true}});
    const auto updated = updatedTrigger("watch");
    object->setTriggers({updated});
    object->buildsNode = false;
    object->setVelocity({10.0f, 0.0f});
    // A time before the engine's start makes the rebuild due in the very first frame.
    object->setLastUpdate(-2.0f);

    frame(0.1f); // rebuilt into nothing
    EXPECT_FALSE(object->getNode());
    EXPECT_EQ(object->builds, 2);

    // Building is possible again, but an object that has lost its node is not rebuilt, so the
    // count stays at 2: one from add() and one from the failed rebuild.
    object->buildsNode = true;
    frame(0.1f);
    frame(0.1f);
    EXPECT_FALSE(object->getNode());
    EXPECT_EQ(object->builds, 2);
    // One update for each of the three frames, including the one in which the node was lost.
    EXPECT_EQ(updated->updates.size(), 3u);
}

} // namespace
