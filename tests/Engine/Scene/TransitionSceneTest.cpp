/*
 * These tests step a director frame by frame through timed changes of scene and compare the
 * scenes' callbacks, in order, with exact lists. The scenes of a test write to one shared journal,
 * so the order between two scenes is checked as well as the order within one. A replacement is
 * only a request until a frame runs, so each test steps a frame before it looks at the outcome.
 * That first frame starts the transition at progress 0, and the time of later frames moves it on.
 */
#include "SceneFixtures.h"

#include "Engine/Scene/TransitionScene.h"

using namespace engine;
using namespace scenetest;

namespace {

// A transition that keeps the progress it is given and can put the outgoing scene on top.
class ProbeTransition : public TransitionScene {
public:
    ProbeTransition(float duration, std::shared_ptr<Scene> in, bool inOnTop = true)
        : TransitionScene(duration, std::move(in)), inOnTop_(inOnTop) {}
    bool isInSceneOnTop() const override { return inOnTop_; }
    // One entry for each progress call, so a test can see the start value, each step and any step
    // too many.
    std::vector<float> progress;

protected:
    void onProgress(float p) override { progress.push_back(p); }

private:
    bool inOnTop_;
};

class TransitionSceneTest : public SceneTest {
protected:
    // Scene A runs; the journal starts empty.
    void SetUp() override {
        SceneTest::SetUp();
        director().runWithScene(a);
        // Running A may already have written to the journal, and the tests compare its whole
        // content.
        journal->clear();
    }
    // The returned pointer keeps the transition alive after the director has moved on, so its
    // progress and outgoing scene can still be read.
    std::shared_ptr<ProbeTransition> transitionTo(const std::shared_ptr<Scene>& in, float duration = 1.0f) {
        auto transition = std::make_shared<ProbeTransition>(duration, in);
        director().replaceScene(transition);
        return transition;
    }

    // Must stay above the scenes: members are initialised in the order of declaration, and the
    // scenes are built with this journal.
    Journal journal = makeJournal();
    std::shared_ptr<RecordingScene> a = recordingScene("A", journal);
    std::shared_ptr<RecordingScene> b = recordingScene("B", journal);
    std::shared_ptr<RecordingScene> c = recordingScene("C", journal);
};

} // namespace

TEST_F(TransitionSceneTest,
       NewSceneEntersAtTheStartAndIsToldAtTheEndOldSceneLeavesAtTheStartAndExitsAtTheEnd) {
    auto transition = transitionTo(b);
    frames(1, 0.25f); // the change of scene: the transition starts
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "B.enter"}));
    EXPECT_EQ(director().getRunningScene(), transition.get());
    EXPECT_EQ(transition->getOutScene(), a.get());
    EXPECT_FALSE(dispatcher().isInputEnabled());

    director().pause(); // a paused director holds the transition where it is
    frames(5, 0.25f);
    director().resume();
    // Three steps bring progress to 0.75. The five paused frames added nothing, otherwise the
    // transition would have ended by now.
    frames(3, 0.25f);
    EXPECT_EQ(journal->size(), 2u);
    frames(1, 0.25f); // one second has passed: the transition ends at this frame's change of scene
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "B.enter", "A.exit", "B.finish"}));
    EXPECT_TRUE(b->wasRunningSceneAtFinish());
    EXPECT_EQ(director().getRunningScene(), b.get());
    EXPECT_TRUE(dispatcher().isInputEnabled());
    EXPECT_EQ(transition->progress, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(transition->getOutScene(), nullptr);
    EXPECT_FALSE(a->isRunning());
    // Further frames must not repeat the exit or finish callbacks.
    frames(2);
    EXPECT_EQ(journal->size(), 4u);
}

TEST_F(TransitionSceneTest, InputIsOffForTheTransitionsLength) {
    auto node = Node::create();
    // The node hangs in B, which has entered by the first frame of the transition.
    b->addChild(node);
    int touches = 0;
    auto listener = EventListenerTouchOneByOne::create();
    // Counts the touch, then returns false through the comma expression.
    listener->onTouchBegan = [&](Touch*, Event*) { return ++touches, false; };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node.get());
    int customs = 0;
    dispatcher().addCustomEventListener("ping", [&](EventCustom*) { ++customs; });
    Touch finger(0, {5, 5});
    transitionTo(b, 0.5f);
    frames(1, 0.25f);
    dispatcher().dispatchTouches(EventTouch::Code::Began, {&finger});
    dispatcher().dispatchCustomEvent("ping");
    EXPECT_EQ(touches, 0);
    // Only touches are held back; a custom event still arrives during the transition.
    EXPECT_EQ(customs, 1);
    // Two steps of 0.25 use up the 0.5 seconds, so input is on again.
    frames(2, 0.25f);
    dispatcher().dispatchTouches(EventTouch::Code::Began, {&finger});
    EXPECT_EQ(touches, 1);
}

TEST_F(TransitionSceneTest, BothScenesRunHearAndAreDrawnDuringTheTransition) {
    auto drawn = makeJournal();
    auto aNode = drawRecorder("A.node", drawn), bNode = drawRecorder("B.node", drawn);
    a->addChild(aNode);
    b->addChild(bNode);
    int aRuns = 0, bRuns = 0;
    for (auto& [node, name] : {std::pair{aNode, "A"}, std::pair{bNode, "B"}}) {
        // The lambda keeps its own string, as the loop's name is gone when the event arrives.
        auto listener = EventListenerCustom::create(
            "ping", [this, name = std::string(name)](EventCustom*) { journal->push_back(name + " heard"); });
        dispatcher().addEventListenerWithSceneGraphPriority(listener, node.get());
    }

    // From A to B with the incoming scene on top, then back to A with the outgoing one on top: B is on
    // top both times.
    for (bool inOnTop : {true, false}) {
        SCOPED_TRACE(inOnTop ? "incoming on top" : "outgoing on top");
        director().replaceScene(std::make_shared<ProbeTransition>(1.0f, inOnTop ? b : a, inOnTop));
        frames(1, 0.25f);
        // Counting starts after the starting frame, so the two frames below give exactly 2 for
        // each scene. The second round reuses the keys "a" and "b", and a callback must still run
        // only once a frame.
        aRuns = bRuns = 0;
        a->schedule([&](float) { ++aRuns; }, 0.0f, "a");
        b->schedule([&](float) { ++bRuns; }, 0.0f, "b");
        frames(2, 0.25f);
        EXPECT_EQ(aRuns, 2);
        EXPECT_EQ(bRuns, 2);

        // Drops what the frames have drawn, so that only the visit below is compared.
        drawn->clear();
        Renderer renderer;
        director().getRunningScene()->visit(renderer, Mat4(1.0f));
        // The scene on top draws last and hears first.
        journal->clear();
        dispatcher().dispatchCustomEvent("ping");
        EXPECT_EQ(*drawn, (std::vector<std::string>{"A.node", "B.node"}));
        EXPECT_EQ(*journal, (std::vector<std::string>{"B heard", "A heard"}));
        frames(2, 0.25f);
        // The next round needs a plain running scene, so the test stops if the transition has not
        // ended.
        ASSERT_FALSE(dynamic_cast<TransitionScene*>(director().getRunningScene()));
    }
}

TEST_F(TransitionSceneTest, AReplaceDuringATransitionFinishesTheTransitionFirst) {
    transitionTo(b);
    frames(2, 0.25f);
    // The transition is only at 0.25 here. B still gets its finish before it leaves, so a scene
    // that entered is never replaced half started.
    director().replaceScene(c);
    frames(1, 0.25f);
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "B.enter", "A.exit", "B.finish", "B.leaving",
                                                  "B.exit", "C.enter", "C.finish"}));
    EXPECT_EQ(director().getRunningScene(), c.get());
    EXPECT_TRUE(dispatcher().isInputEnabled());
}

TEST_F(TransitionSceneTest, ATransitionOvertakenByAnotherStartsFromItsIncomingScene) {
    transitionTo(b);
    frames(2, 0.25f);
    auto second = transitionTo(c, 0.5f);
    frames(1, 0.25f);
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "B.enter", "A.exit", "B.finish", "B.leaving",
                                                  "C.enter"}));
    // B counts as arrived and becomes the outgoing scene. Its exit waits until the second
    // transition ends, two steps of 0.25 later.
    EXPECT_EQ(second->getOutScene(), b.get());
    EXPECT_FALSE(dispatcher().isInputEnabled());
    frames(2, 0.25f);
    EXPECT_EQ(journal->back(), "C.finish");
    EXPECT_EQ(journal->at(journal->size() - 2), "B.exit");
    EXPECT_EQ(director().getRunningScene(), c.get());
    EXPECT_TRUE(dispatcher().isInputEnabled());
}

TEST_F(TransitionSceneTest, ResetDuringATransitionEndsBothScenes) {
    transitionTo(b);
    frames(1, 0.25f);
    journal->clear();
    Director::reset();
    // A was told it was leaving when the transition started, so only its exit remains. B entered
    // but never finished, and gets both calls.
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.exit", "B.leaving", "B.exit"}));
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
}

TEST_F(TransitionSceneTest, ATransitionOfNoLengthEndsTheFrameAfterItStarts) {
    // SetUp has left A running; the reset makes the transition the first scene.
    Director::reset();
    journal->clear();
    auto transition = std::make_shared<ProbeTransition>(-1.0f, b);
    // A negative duration is raised to 0.
    EXPECT_EQ(transition->getDuration(), 0.0f);
    director().runWithScene(transition); // no scene before: nothing goes out
    EXPECT_EQ(*journal, (std::vector<std::string>{"B.enter"}));
    // Even a frame of zero seconds ends it, since no time has to pass.
    frames(1, 0.0f);
    EXPECT_EQ(*journal, (std::vector<std::string>{"B.enter", "B.finish"}));
    EXPECT_EQ(director().getRunningScene(), b.get());
}

TEST_F(TransitionSceneTest, TransitionsThatCannotRunAreRefused) {
    EXPECT_EQ(TransitionScene::create(1.0f, nullptr), nullptr);
    transitionTo(a); // to the scene that is running
    // Gives a change of scene the chance to happen; the empty journal then shows that A neither
    // left nor entered again.
    frames(1);
    EXPECT_EQ(director().getRunningScene(), a.get());
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(journal->empty());
    EXPECT_TRUE(dispatcher().isInputEnabled());
    // The null scene and the running scene together leave two lines.
    EXPECT_EQ(logLines.size(), 2u);
}
