/*
 * Pins down what the director does with a frame: how it sizes the window, in which order the steps
 * of a frame run, and what pausing, stopping, drawing on demand, replacing a scene and resetting
 * change about that. Scenes, nodes, actions and the surface can write into one shared journal, so
 * that their order can be compared as a single list, while the surface counts the frames it
 * presented. Tests advance time only by calling for frames, and requests such as a scene change
 * take effect inside the next one.
 */
#include "SceneFixtures.h"

#include "Engine/Scene/EventListener.h"

#include <cmath>

using namespace engine;
using namespace scenetest;

namespace {

using DirectorTest = SceneTest;

// Writes "update" into the shared journal on each update, so that this step can be placed among
// the actions, timers and scene changes that write there too. It hears nothing until
// scheduleUpdate is called on it.
class JournalUpdate : public Node {
public:
    explicit JournalUpdate(Journal journal) : journal_(std::move(journal)) {}
    void update(float) override { journal_->push_back("update"); }

private:
    Journal journal_;
};

} // namespace

// The scale is the surface's width over the design width, and the window's height is the surface's
// height divided by that scale. For 2048 x 1536 that is 2048 / 1136 = 1.803 pixels a point, and
// 1536 / 1.803 = 852 points, which is 1136 x 0.75.
TEST_F(DirectorTest, DesignSizeKeepsItsWidthAndTheHeightFollowsTheSurface) {
    EXPECT_EQ(director().getWinSize(), Size(1136, 640)); // no surface: the design size
    EXPECT_EQ(director().getAnimationInterval(), 1.0 / 60.0);
    struct Case {
        int width, height;
        float winHeight, pixelsPerPoint;
    };
    const std::vector<Case> cases{
        {1136, 640, 640.0f, 1.0f},
        {2272, 1280, 640.0f, 2.0f},
        {2048, 1536, 1136.0f * 0.75f, 2048.0f / 1136.0f}, // 4:3
        {640, 1136, 1136.0f * 1136.0f / 640.0f, 640.0f / 1136.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        director().setSurface(std::make_shared<CountingSurface>(c.width, c.height));
        EXPECT_EQ(director().getWinSize().width, 1136.0f);
        EXPECT_NEAR(director().getWinSize().height, c.winHeight, 1e-3f);
        EXPECT_NEAR(director().getPixelsPerPoint(), c.pixelsPerPoint, 1e-6f);
        EXPECT_EQ(director().getVisibleSize(), director().getWinSize());
    }
    // A resized surface, and a scene made afterwards, are window-sized.
    auto surface = std::make_shared<CountingSurface>(1136, 640);
    director().setSurface(surface);
    surface->resize(1136, 852);
    // Resizing the surface is not enough by itself in this test: the director is told, and the
    // sizes are read after that.
    director().surfaceSizeChanged();
    EXPECT_EQ(director().getWinSize(), Size(1136, 852));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(1136, 852));

    // Without a surface the window falls back to the design size, which makes the new design size
    // visible directly.
    director().setSurface(nullptr);
    director().setDesignResolutionSize(1024, 768);
    EXPECT_EQ(director().getWinSize(), Size(1024, 768));
    director().setDesignResolutionSize(0, 768); // refused
    EXPECT_EQ(director().getDesignResolutionSize(), Size(1024, 768));
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(DirectorTest, AFrameRunsThreadResultsActionsUpdatesTimersSceneChangeThenDraws) {
    auto journal = makeJournal();
    director().setSurface(std::make_shared<CountingSurface>(1136, 640, journal));
    director().runWithScene(recordingScene("A", journal));
    auto node = std::make_shared<JournalUpdate>(journal);
    director().getRunningScene()->addChild(node);
    node->scheduleUpdate();
    node->runAction(std::make_shared<StepAction>([journal](float) { journal->push_back("action"); }));
    auto next = recordingScene("B", journal);
    // With no delay the timer fires in the very frame that follows. The scene change it asks for
    // is carried out later in that same frame, before the drawing, so B is already the scene that
    // gets drawn.
    node->scheduleOnce(
        [&](float) {
            journal->push_back("timer");
            director().replaceScene(next);
        },
        0.0f, "turn");
    scheduler().performFunctionInMainThread([journal] { journal->push_back("thread"); });
    // Drops what scene A wrote on entering, so that the journal holds the one frame alone.
    journal->clear();

    frames(1);
    EXPECT_EQ(*journal, (std::vector<std::string>{"thread", "action", "update", "timer", "A.leaving",
                                                  "A.exit", "B.enter", "B.finish", "draw"}));
    EXPECT_EQ(director().getTotalFrames(), 1u);
}

TEST_F(DirectorTest, WhilePausedItDrawsAndDeliversInputAndNothingElseAdvances) {
    auto surface = std::make_shared<CountingSurface>(1136, 640);
    director().setSurface(surface);
    auto node = Node::create();
    stage()->addChild(node);
    int timerRuns = 0, actionSteps = 0, touches = 0;
    // An interval of 0 runs the timer once a frame, which makes its count a count of the frames
    // that advanced.
    node->schedule([&](float) { ++timerRuns; }, 0.0f, "tick");
    node->runAction(std::make_shared<StepAction>([&](float) { ++actionSteps; }));
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return ++touches, true; };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node.get());

    director().pause();
    EXPECT_TRUE(director().isPaused());
    frames(3);
    Touch finger(0, {1, 1});
    // Sent straight to the dispatcher between frames; the pause must not hold it back.
    dispatcher().dispatchTouches(EventTouch::Code::Began, {&finger});
    EXPECT_EQ(timerRuns, 0);
    EXPECT_EQ(actionSteps, 0);
    EXPECT_EQ(director().getDeltaTime(), 0.0f);
    EXPECT_EQ(surface->presented, 3);
    EXPECT_EQ(touches, 1);

    director().resume();
    frames(2);
    // Two and not five: the three frames run during the pause are not made up for.
    EXPECT_EQ(timerRuns, 2);
    EXPECT_EQ(actionSteps, 2);
    EXPECT_EQ(surface->presented, 5);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFramesAndTheFirstFrameAfterAStartCountsNoTime) {
    auto surface = std::make_shared<CountingSurface>(1136, 640);
    director().setSurface(surface);
    auto node = Node::create();
    stage()->addChild(node);
    std::vector<float> times;
    node->schedule([&](float t) { times.push_back(t); }, 0.0f, "tick");
    frames(1, 0.5f);
    director().stopAnimation();
    EXPECT_FALSE(director().isAnimating());
    frames(3, 0.5f);
    EXPECT_EQ(director().getTotalFrames(), 1u);
    EXPECT_EQ(surface->presented, 1);
    director().startAnimation();
    // The 600 seconds must not reach the timer. It sees 0 for this frame, and the next one counts
    // its 0.5 in full again.
    frames(1, 600.0f); // the host's clock ran on while stopped
    frames(1, 0.5f);
    EXPECT_EQ(times, (std::vector<float>{0.5f, 0.0f, 0.5f}));
    EXPECT_EQ(surface->presented, 3);
}

// Drawn on demand, a frame is drawn when something in it needs pixels (a render target drawn into, a
// picture to save), or when the host asks for it before the next frame runs; once, whatever it asks.
TEST_F(DirectorTest, OnDemandAFrameIsDrawnOnlyWhenItsPixelsAreNeeded) {
    auto journal = makeJournal();
    auto surface = std::make_shared<CountingSurface>(1136, 640);
    director().setSurface(surface);
    director().setDrawOnDemand(true);
    auto node = drawRecorder("node", journal);
    stage()->addChild(node);
    EXPECT_TRUE(director().isFrameDrawn()); // no frame has run: none is missing
    // With no frame waiting to be drawn the request does nothing, so the count stays at 0.
    director().drawFrame();
    EXPECT_EQ(surface->presented, 0);

    frames(3);
    EXPECT_EQ(surface->presented, 0);
    EXPECT_TRUE(journal->empty());
    EXPECT_FALSE(director().isFrameDrawn());
    EXPECT_EQ(director().getTotalFrames(), 3u);
    director().drawFrame();
    // The second call finds the frame already drawn, so one picture is presented and the node
    // writes its name once.
    director().drawFrame();
    EXPECT_EQ(surface->presented, 1);
    EXPECT_EQ(*journal, std::vector<std::string>{"node"});
    EXPECT_TRUE(director().isFrameDrawn());

    bool saved = false;
    // A custom command added to the renderer is enough to make a frame need its pixels. The timer
    // runs once, so the second of the next two frames has no such command and stays undrawn.
    node->scheduleOnce([&](float) { director().getRenderer()->addCustom([](Renderer&) {}); }, 0.0f, "into");
    frames(2);
    EXPECT_EQ(surface->presented, 2); // the first of the two
    // Work to be done after the frame needs a finished picture, so this frame is drawn without the
    // host asking.
    node->scheduleOnce(
        [&](float) { director().getRenderer()->runAfterFrame([&](Renderer&) { saved = true; }); }, 0.0f,
        "save");
    frames(1);
    EXPECT_TRUE(saved);
    EXPECT_EQ(surface->presented, 3);
    EXPECT_TRUE(director().isFrameDrawn());

    director().setDrawOnDemand(false);
    frames(2);
    // Three drawn on demand, and then both of the ordinary frames.
    EXPECT_EQ(surface->presented, 5);
}

TEST_F(DirectorTest, ReplacingASceneWaitsForTheSceneStepAndTheLatestRequestWins) {
    auto journal = makeJournal();
    auto a = recordingScene("A", journal);
    director().runWithScene(a); // the first scene enters at once
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.enter", "A.finish"}));
    EXPECT_TRUE(a->wasRunningSceneAtFinish());
    journal->clear();

    auto b = recordingScene("B", journal), c = recordingScene("C", journal);
    director().replaceScene(b);
    // Takes the place of the request for B, which therefore never enters: no line of B's appears
    // in the journal.
    director().replaceScene(c);
    EXPECT_TRUE(director().isSceneChangePending());
    EXPECT_EQ(director().getRunningScene(), a.get());
    EXPECT_TRUE(journal->empty());
    frames(1);
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "A.exit", "C.enter", "C.finish"}));
    EXPECT_EQ(director().getRunningScene(), c.get());
    EXPECT_FALSE(b->isRunning());

    journal->clear();
    director().replaceScene(c); // the running scene: nothing happens
    // A null scene is refused and C goes on running; the two requests together leave one line in
    // the log.
    director().replaceScene(nullptr);
    frames(1);
    EXPECT_TRUE(journal->empty());
    EXPECT_EQ(director().getRunningScene(), c.get());
    EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(DirectorTest, ResetEndsTheRunningSceneWithoutMakingANewDirector) {
    auto journal = makeJournal();
    auto scene = recordingScene("A", journal);
    director().runWithScene(scene);
    auto node = Node::create();
    scene->addChild(node);
    // Gives the reset a live timer to clear away along with the scene.
    node->schedule([](float) {}, 0.0f, "tick");
    journal->clear();
    Director::reset();
    EXPECT_EQ(*journal, (std::vector<std::string>{"A.leaving", "A.exit"}));
    // Asked through the static test, because the point is that no director is there after the
    // reset. The test still holds the scene and the node, so both outlive the director and can be
    // questioned.
    EXPECT_FALSE(Director::exists());
    EXPECT_FALSE(node->isRunning());
}
