/*
 * Checks how a "sequence" action turns a list of child maps into one timeline on a node, and how
 * "stop" and "vibrate" behave beside it. The helpers build the maps, run() starts them on the
 * fixture's node, wait() lets engine time pass, and the tests then read position, rotation and the
 * count of running actions. Children that take time share the timeline, while those that act at
 * once do their work as the sequence is built.
 */
#include "KindStage.h"

#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Services/Device.h"

#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// insert() keeps a key that is already there, so an entry in more wins over the helper's own
// value.
ValueMap moveBy(float x, float seconds, ValueMap more = {}) {
    more.insert({{"type", "move_by"}, {"duration", seconds}, {"delta", ValueMap{{"x", x}}}});
    return more;
}
ValueMap rotateBy(float degrees, float seconds, ValueMap more = {}) {
    more.insert({{"type", "rotate_by"}, {"duration", seconds}, {"angle", degrees}});
    return more;
}
ValueMap sequenceOf(ValueVector actions, ValueMap more = {}) {
    more.insert({{"type", "sequence"}, {"actions", std::move(actions)}});
    return more;
}

class SequenceActions : public kindtest::KindStage {
protected:
    // The vibration callbacks capture a vector that is local to a test, so the host is cleared
    // here before a later test could call into a vector that is gone.
    void TearDown() override {
        engine::Device::setHost({});
        KindStage::TearDown();
    }
};

// 0.1 of the stage width is 113.6 points.
TEST_F(SequenceActions, EachTimedChildBringsItsOwnDelay) {
    run(sequenceOf({moveBy(0.1f, 1, {{"delay", 0.5}}), rotateBy(90, 1, {{"delay", 0.5}})}));
    struct Checkpoint {
        float at;
        float x;
        float rotation;
    };
    // The timeline is wait to 0.5, move to 1.5, wait to 2, turn to 3. So 1.0 is half way through
    // the move (56.8) and 2.5 half way through the turn (45).
    const Checkpoint checkpoints[] = {
        {0.25f, 0.0f, 0.0f},   {1.0f, 56.8f, 0.0f},   {1.5f, 113.6f, 0.0f},
        {1.75f, 113.6f, 0.0f}, {2.5f, 113.6f, 45.0f}, {3.0f, 113.6f, 90.0f},
    };
    float now = 0.0f;
    for (const Checkpoint& c : checkpoints) {
        // Checkpoints are absolute times and wait() takes a span, so the list has to stay in
        // rising order.
        wait(c.at - now);
        now = c.at;
        EXPECT_NEAR(node->getPositionX(), c.x, 1e-2f) << "at " << c.at;
        EXPECT_NEAR(node->getRotation(), c.rotation, 1e-2f) << "at " << c.at;
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(SequenceActions, AFrameThatJumpsOverStepsGivesEachItsEndAndCarriesTheRestOn) {
    run(sequenceOf({moveBy(0.1f, 0.1f), moveBy(0.1f, 0.1f), rotateBy(100, 2)}));
    // One frame of 0.5 s: the two moves use up 0.2 s and end at 2 * 113.6 points, and the 0.3 s
    // left are 0.15 of the two-second turn, 15 of its 100 degrees.
    engine::Director::getInstance().mainLoop(0.5f);
    EXPECT_NEAR(node->getPositionX(), 227.2f, 1e-2f);
    EXPECT_NEAR(node->getRotation(), 15.0f, 1e-2f);
}

TEST_F(SequenceActions, TheSequenceIsWrappedLikeAnyTimedAction) {
    struct Case {
        ValueMap more;
        float after;
        float x;
        float rotation;
    };
    // "repeat" takes the delay into each pass, so 2 * (1 + 2) seconds end at 6.
    const Case cases[] = {
        // Backwards: the last step, reversed, first.
        {{{"reverse", true}}, 1.0f, 0.0f, -90.0f},
        {{{"reverse", true}}, 2.0f, -113.6f, -90.0f},
        {{{"repeat", 2}, {"delay", 1}}, 6.0f, 227.2f, 180.0f},
        // Eased as a whole: half its time gives a quarter of its two seconds.
        {{{"ease", ValueMap{{"type", "in"}, {"rate", 2}}}}, 1.0f, 56.8f, 0.0f},
    };
    for (const Case& c : cases) {
        resetNode();
        run(sequenceOf({moveBy(0.1f, 1), rotateBy(90, 1)}, c.more));
        wait(c.after);
        EXPECT_NEAR(node->getPositionX(), c.x, 1e-2f) << Value(c.more).asString() << " after " << c.after;
        EXPECT_NEAR(node->getRotation(), c.rotation, 1e-2f)
            << Value(c.more).asString() << " after " << c.after;
    }
}

TEST_F(SequenceActions, ChildrenThatActAtOnceActWhenTheSequenceIsBuilt) {
    std::vector<float> vibrations;
    engine::Device::setHost({[&](float seconds) { vibrations.push_back(seconds); }, {}});
    run(sequenceOf({ValueMap{{"type", "instant"}, {"variation", "hide"}}, moveBy(0.1f, 1),
                    ValueMap{{"type", "vibrate"}, {"duration", 0.3}}},
                   {{"delay", 1}}));
    // No wait() yet: the vibration happens inside run(), with the sequence's delay of one second
    // still ahead.
    EXPECT_EQ(vibrations, std::vector<float>{0.3f});
    wait(1.0f / 60.0f);
    EXPECT_FALSE(node->isVisible());
    // Only the move is in the timeline, after the sequence's delay.
    wait(1.0f);
    // The clock is at 1 + 1/60 s, one frame into the move, which is 113.6 / 60 or about 1.9
    // points; hence the wide tolerance.
    EXPECT_NEAR(node->getPositionX(), 0.0f, 2.0f);
    wait(1.0f);
    EXPECT_NEAR(node->getPositionX(), 113.6f, 1e-2f);
}

TEST_F(SequenceActions, WithoutTimedStepsNothingRuns) {
    // The delay of 3 in the third case must not leave a waiting action behind when there is
    // nothing to play.
    const ValueMap cases[] = {
        sequenceOf({ValueMap{{"type", "instant"}, {"variation", "show"}}, ValueMap{{"type", "stop"}}}),
        sequenceOf({}),
        ValueMap{{"type", "sequence"}, {"delay", 3}},
        // Unknown or missing types are left out.
        sequenceOf({ValueMap{{"type", "wobble"}}, ValueMap{{"duration", 1}}}),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        run(cases[i]);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "case " << i;
    }
}

TEST_F(SequenceActions, StepsPlayOnTheSequencesTargetWhateverTheirOwnTargetTags) {
    auto other = engine::Node::create();
    bookLayer->addChild(other, 0, 9);
    run(sequenceOf(
        {ValueMap{{"type", "wobble"}}, moveBy(0.1f, 0.5f, {{"target_tag", 9}}), rotateBy(90, 0.5f)}));
    wait(1.0f);
    EXPECT_NEAR(node->getPositionX(), 113.6f, 1e-2f);
    EXPECT_NEAR(node->getRotation(), 90.0f, 1e-2f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 0.0f);

    resetNode();
    run(sequenceOf({moveBy(0.1f, 0.5f)}, {{"target_tag", 9}}));
    wait(1.0f);
    EXPECT_NEAR(other->getPositionX(), 113.6f, 1e-2f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
}

// A step without an end would keep the steps after it from ever starting, so it is dropped and the
// rest plays.
TEST_F(SequenceActions, AStepThatRepeatsForEverIsLeftOutAndLogged) {
    run(sequenceOf({moveBy(0.1f, 0.5f), rotateBy(90, 0.5f, {{"repeat", -1}})}));
    EXPECT_EQ(loggedLines("repeats for ever"), 1);
    wait(2.0f);
    EXPECT_NEAR(node->getPositionX(), 113.6f, 1e-2f);
    EXPECT_FLOAT_EQ(node->getRotation(), 0.0f);
}

TEST_F(SequenceActions, StopStopsTheActionsOfItsNodeByTagOrAll) {
    struct Case {
        ValueMap stop;
        bool taggedStopped;
        bool otherStopped;
    };
    const Case cases[] = {
        {{{"tag", 0}}, true, true},
        {{{"tag", -3}}, true, true},
        {{{"tag", "all"}}, true, true},
        {{}, true, true},
        {{{"tag", 12345}}, true, false},
        {{{"tag", 777}}, false, false},
        // Its own target tag is not consulted, and its delay does not postpone it.
        {{{"tag", 12345}, {"target_tag", 9}, {"delay", 3}}, true, false},
    };
    auto other = engine::Node::create();
    bookLayer->addChild(other, 0, 9);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        resetNode();
        // No time passes in this loop, so the move of the previous case would still be counted on
        // this node.
        other->stopAllActions();
        // Two tagged actions, one of them still waiting for its start, and one other.
        run(moveBy(0.1f, 1, {{"action_tag", 12345}}));
        run(rotateBy(90, 1, {{"action_tag", 12345}, {"delay", 2}, {"repeat", -1}}));
        run(moveBy(0.1f, 1, {{"delay", 1}}));
        run(moveBy(0.1f, 1), other.get());
        ValueMap stop = c.stop;
        stop["type"] = "stop";
        run(stop);
        // Two tagged actions and one other run on the node: tag 12345 leaves 0 + 1, tag 777 leaves
        // 2 + 1.
        const std::size_t left = (c.taggedStopped ? 0u : 2u) + (c.otherStopped ? 0u : 1u);
        EXPECT_EQ(node->getNumberOfRunningActions(), left) << "case " << i;
        EXPECT_EQ(other->getNumberOfRunningActions(), 1u) << "case " << i;
    }
}

TEST_F(SequenceActions, VibrateAsksTheDeviceAtOnceWhenItHasANode) {
    std::vector<float> vibrations;
    engine::Device::setHost({[&](float seconds) { vibrations.push_back(seconds); }, {}});
    run({{"type", "vibrate"}});
    run({{"type", "vibrate"}, {"duration", 0.4}, {"delay", 3}, {"repeat", 2}});
    run({{"type", "vibrate"}, {"duration", -1}});
    // Without a node the device is not asked, so four actions give three vibrations. A missing or
    // negative duration arrives as 0.
    make({{"type", "vibrate"}, {"duration", 1}})->runAction(nullptr, nullptr);
    EXPECT_EQ(vibrations, (std::vector<float>{0.0f, 0.4f, 0.0f}));
    // Goes past the delay of 3, to show that neither it nor "repeat" brings a later vibration.
    wait(4.0f);
    EXPECT_EQ(vibrations.size(), 3u);
}

} // namespace
