/*
 * Checks how composite actions share out frame time among their parts, in sequences, repeats,
 * spawns, speed changes, reversals and easing. Each test runs an action on the fixture's node,
 * advances time with frame() and compares position, rotation, scale or call counts with values
 * worked out by hand. Several frames are longer than a step on purpose, since time that a finished
 * part leaves over must reach the next one.
 */
#include "Stage.h"

#include "Engine/Core/Log.h"

#include <string>
#include <vector>

using namespace engine;
using test::expectNear;

class Composition : public test::ActionStage {};

TEST_F(Composition, SequenceCarriesLeftOverTimeIntoTheNextStep) {
    node->runAction(
        Sequence::create(MoveBy::create(0.5f, {100.0f, 0.0f}), MoveBy::create(0.5f, {0.0f, 100.0f})));
    // Of the 0.6 seconds, the first move uses 0.5; the 0.1 left is a fifth of the second move,
    // hence y = 20.
    frame(0.3f);
    frame(0.3f);
    expectNear(node->getPosition(), {100.0f, 20.0f});
}

TEST_F(Composition, FrameJumpingOverStepsFinishesEachInOrder) {
    int calls = 0;
    Vec2 seen;
    node->runAction(Sequence::create(MoveBy::create(0.1f, {10.0f, 0.0f}), CallFunc::create([&] {
                                         ++calls;
                                         // The position seen here shows that the first move had
                                         // fully ended, and the later ones had not begun, although
                                         // a single frame covers them all.
                                         seen = node->getPosition();
                                     }),
                                     MoveBy::create(0.1f, {0.0f, 10.0f}),
                                     MoveBy::create(0.1f, {5.0f, 5.0f})));
    frame(1.0f);
    EXPECT_EQ(node->getPosition(), Vec2(15.0f, 15.0f));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, Vec2(10.0f, 0.0f));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Composition, RepeatRunsEveryPassItsFrameCovers) {
    struct Case {
        std::string name;
        std::vector<float> frames;
        float x;
        int calls;
        bool done;
    };
    // A pass takes 0.25 seconds, moves 10 and calls once at its end. After 0.6 seconds two passes
    // are done and 0.1 of the third adds 4, giving 24; 44 frames are 0.7333 seconds, so 20 +
    // 9.333.
    const std::vector<Case> cases{
        {"one long frame", {1.0f}, 30.0f, 3, true},
        {"a frame of two passes and a bit", {0.6f}, 24.0f, 2, false},
        {"ordinary frames", std::vector<float>(45, 1.0f / 60.0f), 30.0f, 3, true},
        {"not yet at the end", std::vector<float>(44, 1.0f / 60.0f), 29.333f, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        node->setPosition(0.0f, 0.0f);
        int calls = 0;
        node->runAction(Repeat::create(
            Sequence::create(MoveBy::create(0.25f, {10.0f, 0.0f}), CallFunc::create([&] { ++calls; })), 3));
        for (float delta : c.frames)
            frame(delta);
        EXPECT_NEAR(node->getPositionX(), c.x, 1e-3f);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(node->getNumberOfRunningActions() == 0, c.done);
        // Unfinished cases would otherwise go on moving the node during the next one.
        node->stopAllActions();
    }
}

TEST_F(Composition, EachPassTakesItsStartValuesAnew) {
    // The scale doubles from where the last pass ended: 1, 2, 4, 8. Passes that reused the first
    // start value would end at 2.
    node->runAction(Repeat::create(ScaleBy::create(0.5f, 2.0f), 3));
    frame(2.0f);
    EXPECT_FLOAT_EQ(node->getScale(), 8.0f);
}

TEST_F(Composition, RepeatForeverRunsThePassesOfLongFrames) {
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.25f, {10.0f, 0.0f}), CallFunc::create([&] { ++calls; }))));
    frame(1.0f);
    EXPECT_NEAR(node->getPositionX(), 40.0f, 1e-3f);
    EXPECT_EQ(calls, 4);
    // The 0.6 seconds complete two more passes, up to x = 60 and six calls, and the remaining 0.1
    // adds 4.
    frame(0.6f);
    EXPECT_NEAR(node->getPositionX(), 64.0f, 1e-3f);
    EXPECT_EQ(calls, 6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(Composition, RepeatForeverOfAnInstantRunsOnceAFrame) {
    int calls = 0;
    // An instant uses up no time, so repeating it until the frame's time is spent would never end.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frame(1.0f);
    frame(1.0f);
    frame(1.0f);
    EXPECT_EQ(calls, 3);
}

TEST_F(Composition, TinyRepetitionInALongFrameStopsAtTheLimitAndLogs) {
    std::vector<std::string> lines;
    auto previous = setLogSink([&](const std::string& line) { lines.push_back(line); });
    // One second holds about a million of these passes. The frame must give up early with one
    // logged line, yet after at least 1000 passes and with the action still running.
    node->runAction(RepeatForever::create(MoveBy::create(1e-6f, {1.0f, 0.0f})));
    frame(1.0f);
    // The sink writes to a local vector, so it is replaced before that vector goes away.
    setLogSink(previous);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_GE(node->getPositionX(), 1000.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(Composition, SpawnFinishesShorterPartsOnTheirOwnTime) {
    node->runAction(Spawn::create(MoveBy::create(1.0f, {100.0f, 0.0f}), RotateBy::create(0.5f, 90.0f)));
    // The turn ended at 0.5 seconds and must stay at 90 rather than run on to 135, while the
    // longer move keeps the spawn alive.
    frame(0.75f);
    EXPECT_NEAR(node->getPositionX(), 75.0f, 1e-3f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
    frame(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Composition, SpeedScalesTheInnerTime) {
    node->runAction(Speed::create(MoveBy::create(1.0f, {100.0f, 0.0f}), 2.0f));
    // At double speed 0.25 seconds count as 0.5, and the whole move is over after half a second.
    frame(0.25f);
    EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
    frame(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Composition, ReverseTimePlaysBackwards) {
    node->runAction(ReverseTime::create(MoveBy::create(1.0f, {100.0f, 0.0f})));
    frame(0.25f);
    EXPECT_NEAR(node->getPositionX(), 75.0f, 1e-3f);
    frame(0.75f);
    EXPECT_NEAR(node->getPositionX(), 0.0f, 1e-3f);
}

TEST_F(Composition, ReversedSequencePlaysReversedStepsInOppositeOrder) {
    auto forward = Sequence::create(MoveBy::create(1.0f, {100.0f, 0.0f}), DelayTime::create(1.0f),
                                    RotateBy::create(1.0f, 90.0f));
    // The node starts where the forward sequence would have left it, so the reversed one should
    // bring it back to zero: first the turn, then the delay, then the move.
    node->setPosition(100.0f, 0.0f);
    node->setRotation(90.0f);
    node->runAction(forward->reverse());
    frame(1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    frame(2.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);

    // A step without a reverse makes the whole composite answer null, not a sequence with that
    // step left out.
    EXPECT_EQ(Sequence::create(MoveBy::create(1.0f, {1.0f, 0.0f}), MoveTo::create(1.0f, {}))->reverse(),
              nullptr);
    EXPECT_EQ(Repeat::create(MoveTo::create(1.0f, {}), 2)->reverse(), nullptr);
    EXPECT_NE(Repeat::create(MoveBy::create(1.0f, {1.0f, 0.0f}), 2)->reverse(), nullptr);
}

// Elastic time overshoots past the second step and swings back into the first, more than once.
TEST_F(Composition, EasedSequenceThatSwingsBackEndsOnItsSum) {
    // The first move fills 0.9 of the duration. Eased time above 1 carries y past 100, and eased
    // time below 0.9 leads back into the first move, so x drops again.
    node->runAction(EaseElasticOut::create(
        Sequence::create(MoveBy::create(0.9f, {100.0f, 0.0f}), MoveBy::create(0.1f, {0.0f, 100.0f}))));
    float highest = 0.0f;
    bool reachedSecond = false, swungBack = false;
    for (int i = 0; i < 60; ++i) {
        frame();
        highest = std::max(highest, node->getPositionY());
        if (node->getPositionX() > 99.999f) reachedSecond = true;
        // The gap between 99.999 and 99 keeps rounding from passing for a swing back.
        if (reachedSecond && node->getPositionX() < 99.0f) swungBack = true;
    }
    EXPECT_TRUE(swungBack);
    EXPECT_GT(highest, 100.0f);
    expectNear(node->getPosition(), {100.0f, 100.0f});
}

TEST_F(Composition, TargetedActionMovesTheOtherNodeAndOutlivesIt) {
    auto other = Node::create();
    scene->addChild(other);
    node->runAction(Sequence::create(TargetedAction::create(other, MoveBy::create(1.0f, {10.0f, 0.0f})),
                                     MoveBy::create(1.0f, {0.0f, 10.0f})));
    frame(0.5f);
    EXPECT_NEAR(other->getPositionX(), 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    other->removeFromParent();
    other.reset();
    // Half of this second completes the targeted step, though its node has left the scene, and the
    // other half takes the second move to y = 5.
    frame(1.0f);
    EXPECT_NEAR(node->getPositionY(), 5.0f, 1e-3f);
}
