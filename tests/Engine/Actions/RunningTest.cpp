/*
 * Checks how actions are run on a node: when they start and step, when they finish, how they are
 * stopped, copied and torn down. The tests queue actions with runAction() and advance time with
 * frame(), whose default step is a sixtieth of a second, so a move of 60 in one second covers 1
 * per frame. Several tests pin the moment at which an action reads its start value, which decides
 * whether a later setPosition() has an effect. The last two cover actions that can run code or
 * remove their own node, and how mayRunCode() tells these from actions that just set properties.
 */
#include "Stage.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using test::expectNear;

class Running : public test::ActionStage {};

TEST_F(Running, FirstFrameAdvancesByItsWholeTime) {
    node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    // The first frame already counts in full, so 1 + 59 frames complete the second and the action
    // is gone by then.
    frame();
    EXPECT_FLOAT_EQ(node->getPositionX(), 1.0f);
    frames(59);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Running, ActionRunDuringTheActionPassStepsFromTheNextFrame) {
    // The move is added while actions are being stepped. It must not take part in that same pass,
    // so x is still 0 after the first frame and 1 after the second.
    node->runAction(CallFunc::create([this] { node->runAction(MoveBy::create(1.0f, {60.0f, 0.0f})); }));
    frame();
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
    frame();
    EXPECT_FLOAT_EQ(node->getPositionX(), 1.0f);
}

TEST_F(Running, TakesStartValuesWhenRun) {
    node->runAction(MoveTo::create(1.0f, {100.0f, 0.0f}));
    node->setPosition(50.0f, 0.0f); // too late: the move already starts from 0
    frame(0.5f);
    // Half of the way from 0 to 100. A start taken at the first step would give 75 here and 87.5
    // after the next frame.
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    frame(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75.0f);
}

TEST_F(Running, StartingAtTheFirstStepIsADelayOfNothingBefore) {
    // The same move both ways, one on a second node: each must end where the other does, frame by frame.
    auto twin = Node::create();
    scene->addChild(twin);
    auto later = MoveTo::create(1.0f, {100.0f, 0.0f});
    later->setStartsAtFirstStep(true);
    node->runAction(later);
    // The delay of zero makes the twin's move begin in the first step rather than in runAction(),
    // which is what the flag does for a move run on its own.
    twin->runAction(Sequence::create(DelayTime::create(0.0f), MoveTo::create(1.0f, {100.0f, 0.0f})));
    for (auto* moved : {node.get(), twin.get()})
        moved->setPosition(50.0f, 0.0f); // in time: the moves start from here
    // Until its first step such an action has no target, although it is already running on the
    // node.
    EXPECT_EQ(later->getTarget(), nullptr);
    // From 50 the moves pass 75 and 87.5. The last step takes the total to 1.25 seconds, past the
    // duration, and must still end on 100.
    for (float step : {0.5f, 0.25f, 0.5f}) {
        frame(step);
        EXPECT_FLOAT_EQ(node->getPositionX(), twin->getPositionX());
    }
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);

    // Stopped before its first step, it never starts.
    auto stopped = MoveTo::create(1.0f, {0.0f, 0.0f});
    stopped->setStartsAtFirstStep(true);
    // runAction() hands back the action it started, which is what stopAction() takes.
    node->stopAction(node->runAction(stopped));
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_EQ(stopped->getTarget(), nullptr);
}

TEST_F(Running, AStepTakesStartValuesWhenItsTurnComes) {
    node->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(1.0f, {100.0f, 0.0f})));
    // The position is changed while the delay still runs. The move starts from 50 when the delay
    // ends, so half of its time brings the node to 75, not to 50.
    frame(0.5f);
    node->setPosition(50.0f, 0.0f);
    frame(0.5f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75.0f);
}

TEST_F(Running, WithoutDurationCompletesInTheFirstFrame) {
    int calls = 0;
    // The cases run one after another on the same node, so the checks after the loop see their
    // combined effect.
    const std::vector<std::pair<std::string, std::shared_ptr<Action>>> cases{
        {"call", CallFunc::create([&] { ++calls; })},
        {"move of no duration", MoveBy::create(0.0f, {5.0f, 0.0f})},
        {"empty sequence", Sequence::create(FiniteActions{})},
        {"repeated call", Repeat::create(CallFunc::create([&] { ++calls; }), 3)},
        {"sequence of instants",
         Sequence::create(Place::create({7.0f, 7.0f}), CallFunc::create([&] { ++calls; }))},
        {"spawn of no duration", Spawn::create(RotateBy::create(0.0f, 30.0f), Hide::create())},
    };
    for (const auto& [name, action] : cases) {
        SCOPED_TRACE(name);
        node->runAction(action);
        frame();
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
    // One from the single call, three from the repeated one and one from the sequence of instants.
    EXPECT_EQ(calls, 5);
    EXPECT_FLOAT_EQ(node->getRotation(), 30.0f);
    EXPECT_FALSE(node->isVisible());
    // Place sets the position outright, so nothing is left of the earlier move by 5.
    expectNear(node->getPosition(), {7.0f, 7.0f});
}

TEST_F(Running, ActionsWaitWhileTheNodeIsOffStage) {
    auto other = Node::create();
    other->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    // Time spent off the stage is not made up later: once added, the node moves by one frame's
    // worth.
    frames(10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 0.0f);
    scene->addChild(other);
    frame();
    EXPECT_FLOAT_EQ(other->getPositionX(), 1.0f);
    // Passing false keeps the actions, so the move resumes from 1 when the node returns.
    other->removeFromParentAndCleanup(false);
    frames(10);
    EXPECT_FLOAT_EQ(other->getPositionX(), 1.0f);
    scene->addChild(other);
    frame();
    EXPECT_FLOAT_EQ(other->getPositionX(), 2.0f);
}

TEST_F(Running, StopByFlagsStopsEveryActionSharingABit) {
    struct Case {
        unsigned stop;
        std::vector<bool> survivors; // of the actions flagged 10000, 10001, 2 and 0
    };
    // Flags are tested bit by bit, not for equality. 10000 has the bits 8192, 1024, 512, 256 and
    // 16, and 10001 adds bit 1, so stopping either value stops both. Stopping 1 hits just 10001,
    // and 0 shares a bit with nothing.
    const std::vector<Case> cases{
        {10001, {false, false, true, true}}, {10000, {false, false, true, true}},
        {2, {true, true, false, true}},      {1, {true, false, true, true}},
        {0, {true, true, true, true}},
    };
    const unsigned flags[] = {10000, 10001, 2, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        for (int i = 0; i < 4; ++i) {
            // Endless actions, so one that is missing afterwards was stopped and did not simply
            // finish.
            auto action = RepeatForever::create(RotateBy::create(1.0f, 10.0f));
            action->setTag(i);
            action->setFlags(flags[i]);
            node->runAction(action);
        }
        node->stopActionsByFlags(c.stop);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(node->getActionByTag(i) != nullptr, c.survivors[i]) << "action " << i;
        // The tags 0 to 3 are used again in the next case, so survivors have to go first.
        node->stopAllActions();
    }
}

TEST_F(Running, CloneIsDeepAndKeepsTagAndFlags) {
    auto a = Node::create(), b = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    // The second node starts elsewhere, so a copy that shared its children or their start values
    // with the original would end in the wrong place.
    b->setPosition(500.0f, 500.0f);
    auto sequence = Sequence::create(MoveBy::create(1.0f, {100.0f, 0.0f}), RotateBy::create(1.0f, 90.0f));
    sequence->setTag(7);
    sequence->setFlags(10001);
    auto copy = sequence->clone();
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getFlags(), 10001u);
    a->runAction(sequence);
    b->runAction(copy);
    // 120 frames make two seconds, one for each part of the sequence.
    frames(120);
    expectNear(a->getPosition(), {100.0f, 0.0f});
    expectNear(b->getPosition(), {600.0f, 500.0f});
    EXPECT_NEAR(a->getRotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(b->getRotation(), 90.0f, 1e-3f);
}

// The node's last owner is its parent; the action that removes it must not outlive it unsafely.
TEST_F(Running, ActionThatRemovesItsOwnNodeIsSafe) {
    // Factories rather than actions: each entry is needed twice, once for each order, and every
    // doomed node must get an action that has not run before.
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<Action>()>>> cases{
        {"sequence",
         [] {
             return Sequence::create(MoveBy::create(0.1f, {10.0f, 0.0f}), RemoveSelf::create(),
                                     MoveBy::create(0.1f, {5.0f, 0.0f}), CallFunc::create([] {}));
         }},
        {"repeated",
         [] {
             return RepeatForever::create(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
         }},
        {"spawn",
         [] {
             return Spawn::create(RemoveSelf::create(), MoveBy::create(0.5f, {5.0f, 0.0f}));
         }},
        {"eased",
         [] { return EaseSineOut::create(Sequence::create(RemoveSelf::create(), RotateBy::create(1, 9))); }},
        {"call",
         [] {
             return Sequence::create(CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                     Show::create());
         }},
    };
    for (const bool propertiesFirst : {false, true}) {
        for (const auto& [name, make] : cases) {
            SCOPED_TRACE(name + (propertiesFirst ? ", after an action that only moves" : ""));
            std::weak_ptr<Node> watch;
            {
                auto doomed = Node::create();
                scene->addChild(doomed);
                // A second action of the same node, before or after the one that removes it.
                if (propertiesFirst) doomed->runAction(RotateBy::create(1.0f, 90.0f));
                doomed->runAction(make());
                if (!propertiesFirst) doomed->runAction(RotateBy::create(1.0f, 90.0f));
                watch = doomed;
            }
            // One second is enough for the removals behind a delay or move of 0.1 to be reached
            // within a single frame.
            frame(1.0f);
            EXPECT_TRUE(watch.expired());
            // One more frame, to show that nothing still scheduled reaches for the destroyed node.
            frame();
        }
    }
    EXPECT_EQ(scene->getChildrenCount(), 1u); // only the fixture's node is left
}

TEST_F(Running, OnlyActionsThatSetPropertiesAloneAreKnownNotToRunCode) {
    const auto move = [] { return MoveBy::create(1.0f, {1.0f, 0.0f}); };
    const std::vector<std::pair<std::string, std::shared_ptr<Action>>> cases{
        {"call", CallFunc::create([] {})},
        {"remove", RemoveSelf::create()},
        {"sequence with a call", Sequence::create(move(), CallFunc::create([] {}))},
        {"spawn with a call", Spawn::create(move(), RemoveSelf::create())},
        {"eased call", EaseSineOut::create(Sequence::create(DelayTime::create(1), RemoveSelf::create()))},
        {"repeated call", RepeatForever::create(Sequence::create(move(), CallFunc::create([] {})))},
    };
    // Containers answer for what they hold: a single call or removal inside a sequence, spawn,
    // ease or repeat makes the whole action count as running code.
    for (const auto& [name, action] : cases)
        EXPECT_TRUE(action->mayRunCode()) << name;
    const std::vector<std::pair<std::string, std::shared_ptr<Action>>> quiet{
        {"move", move()},
        {"fade", FadeTo::create(1, 10)},
        {"delay", DelayTime::create(1)},
        {"eased, repeated sequence",
         RepeatForever::create(EaseSineOut::create(Sequence::create(move(), RotateBy::create(1, 9))))},
        {"speed of a repeat", Speed::create(Repeat::create(move(), 3), 2.0f)},
    };
    for (const auto& [name, action] : quiet)
        EXPECT_FALSE(action->mayRunCode()) << name;
}
