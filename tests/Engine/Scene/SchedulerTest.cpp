/*
 * Drives timers, per-frame updates and actions through whole director frames of chosen length,
 * then checks what ran, in which order and with what time. The tests reach the scheduler mostly
 * through nodes: a node goes on the running scene, schedules call-backs that write into locals or
 * a journal, and frames() moves time on. Frame lengths are sums of powers of two, such as 0.125 or
 * 0.375, so times add up without rounding and floats can be compared for equality. Several tests
 * change the schedule, the scene or a node's ownership from inside a running call-back.
 */
#include "SceneFixtures.h"

#include <thread>

using namespace engine;
using namespace scenetest;

namespace {

class SchedulerTest : public SceneTest {
protected:
    // A node on the stage.
    std::shared_ptr<Node> onStage() {
        // The scene and the caller both own the node afterwards. A test about a node's end must
        // drop its own pointer first, or the node outlives its removal.
        auto node = Node::create();
        // Being on the running scene matters: timers of a node off the stage wait, and frames()
        // would then run nothing.
        stage()->addChild(node);
        return node;
    }
};

// Keeps the time of each per-frame update, and writes its name into a journal if given one.
class Updating : public Node {
public:
    // Leaves the journal null, so update() keeps only the times.
    Updating() = default;
    Updating(std::string name, Journal journal) : name_(std::move(name)), journal_(std::move(journal)) {}
    void update(float delta) override {
        deltas.push_back(delta);
        if (journal_) journal_->push_back(name_);
    }
    // One entry for each update, so the size tells in how many frames the node was updated.
    std::vector<float> deltas;

private:
    std::string name_;
    Journal journal_;
};

} // namespace

TEST_F(SchedulerTest, OneShotRunsOnceAfterItsDelay) {
    auto node = onStage();
    std::vector<float> runs;
    node->scheduleOnce([&](float t) { runs.push_back(t); }, 0.5f, "once");
    // Three frames reach 0.375 s, short of the delay; the fourth lands on exactly 0.5 s.
    frames(3, 0.125f);
    EXPECT_TRUE(runs.empty());
    frames(1, 0.125f);
    EXPECT_EQ(runs, (std::vector<float>{0.5f}));
    EXPECT_FALSE(node->isScheduled("once"));
    // One more second, twice the delay, would show a timer that had started over.
    frames(8, 0.125f);
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(SchedulerTest, RepeatingTimerCarriesLeftOverTimeAndCatchesUpInLongFrames) {
    auto node = onStage();
    int runs = 0;
    node->schedule([&](float) { ++runs; }, 0.25f, "tick");
    // 0.375 s frames: the eighth of a second left over each odd frame makes the even ones run twice.
    std::vector<int> perFrame;
    // Frame 1 has 0.375 s: one run, 0.125 s left. Frame 2 has 0.125 + 0.375 = 0.5 s: two runs,
    // nothing left. Frames 3 and 4 repeat this.
    for (int i = 0; i < 4; ++i) {
        const int before = runs;
        frames(1, 0.375f);
        perFrame.push_back(runs - before);
    }
    EXPECT_EQ(perFrame, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(SchedulerTest, DelayIntervalAndRepeatCount) {
    struct Case {
        const char* name;
        float interval;
        // Counts the runs after the first, so 2 gives three runs in all, however many frames
        // follow.
        unsigned repeat;
        float delay;
        float frame;
        int frameCount;
        std::vector<float> expected; // what the call-back receives, run by run
    };
    // In the first case a single frame of 1 s pays for the delay of 0.5 s and two intervals of
    // 0.25 s, and each run receives its own share. In the last case the delay takes 0.25 s of a
    // 0.5 s frame; the rest is not handed on, and the next frame's run gets its full 0.5 s.
    const std::vector<Case> cases{
        {"delay then interval in one long frame",
         0.25f,
         Node::repeatForever,
         0.5f,
         1.0f,
         1,
         {0.5f, 0.25f, 0.25f}},
        {"repeat counts runs after the first", 0.25f, 2, 0.0f, 0.25f, 8, {0.25f, 0.25f, 0.25f}},
        {"interval 0 runs once a frame with its time",
         0.0f,
         Node::repeatForever,
         0.0f,
         0.5f,
         3,
         {0.5f, 0.5f, 0.5f}},
        {"interval 0 after a delay starts the frame after",
         0.0f,
         Node::repeatForever,
         0.25f,
         0.5f,
         2,
         {0.25f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = onStage();
        std::vector<float> runs;
        node->schedule([&](float t) { runs.push_back(t); }, c.interval, c.repeat, c.delay, "timer");
        frames(c.frameCount, c.frame);
        EXPECT_EQ(runs, c.expected);
        // The call-back refers to this round's runs, which ends with the round, so an endless
        // timer must not stay on the stage for the next case.
        node->removeFromParent();
    }
}

TEST_F(SchedulerTest, TimeScaleReachesActionsUpdatesAndTimers) {
    auto node = std::make_shared<Updating>();
    stage()->addChild(node);
    node->scheduleUpdate();
    std::vector<float> actionSteps;
    node->runAction(std::make_shared<StepAction>([&](float dt) { actionSteps.push_back(dt); }));
    int timerRuns = 0;
    node->schedule([&](float) { ++timerRuns; }, 1.0f, "second");

    // From here 0.25 s frames count as 0.125 s: four give 0.5 s, too little for the 1 s timer, and
    // eight give exactly 1 s.
    scheduler().setTimeScale(0.5f);
    frames(4, 0.25f); // one real second is half a second inside
    EXPECT_EQ(timerRuns, 0);
    frames(4, 0.25f);
    EXPECT_EQ(timerRuns, 1);
    ASSERT_EQ(node->deltas.size(), 8u);
    EXPECT_EQ(node->deltas.front(), 0.125f);
    // Stops the test here if nothing was recorded, since back() on an empty vector is undefined.
    ASSERT_FALSE(actionSteps.empty());
    EXPECT_EQ(actionSteps.back(), 0.125f);
    EXPECT_EQ(director().getDeltaTime(), 0.25f); // the director's own time stays unscaled
}

TEST_F(SchedulerTest, TimerThatReplacesTheSceneTakesTheOldSceneAway) {
    auto journal = makeJournal();
    auto oldScene = recordingScene("old", journal);
    director().runWithScene(oldScene);
    auto first = Node::create(), second = Node::create();
    oldScene->addChild(first);
    oldScene->addChild(second);
    auto newScene = recordingScene("new", journal);
    int secondRuns = 0;
    first->scheduleOnce(
        [&](float) {
            director().replaceScene(newScene);
            journal->push_back("replaced");
        },
        0.0f, "turn page");
    second->schedule([&](float) { ++secondRuns; }, 0.0f, "tick");
    std::weak_ptr<Node> firstAlive = first, secondAlive = second;
    std::weak_ptr<Scene> oldAlive = oldScene;
    // With the local pointers gone, the weak ones can tell whether the change of scene really
    // frees the old scene and its nodes.
    first.reset();
    second.reset();
    oldScene.reset();
    // Drops what the old scene wrote on starting, so the journal holds the change alone.
    journal->clear();

    frames(1);
    // The change waits for the frame's scene step: the old scene's other timer still ran this frame.
    EXPECT_EQ(secondRuns, 1);
    // "replaced" stands first because replaceScene returns to the timer before either scene is
    // told of the change.
    EXPECT_EQ(*journal,
              (std::vector<std::string>{"replaced", "old.leaving", "old.exit", "new.enter", "new.finish"}));
    EXPECT_EQ(director().getRunningScene(), newScene.get());
    EXPECT_TRUE(oldAlive.expired());
    EXPECT_TRUE(firstAlive.expired());
    EXPECT_TRUE(secondAlive.expired());
    frames(3);
    EXPECT_EQ(secondRuns, 1);
}

TEST_F(SchedulerTest, TimerThatUnschedulesItselfOrAnother) {
    auto node = onStage(), other = onStage();
    std::vector<std::string> runs;
    // Runs first in the frame: stops itself after its second run, and stops the other node's timer.
    node->schedule(
        [&](float) {
            runs.push_back("self");
            // The second run happens within the same 1 s frame, so this also ends the catching up:
            // two runs instead of four. That run asks again to stop the victim, which is already
            // gone.
            if (runs.size() >= 2) node->unschedule("self");
            other->unschedule("victim");
        },
        0.25f, "self");
    other->schedule([&](float) { runs.push_back("victim"); }, 0.25f, "victim");
    frames(1, 1.0f); // would catch up four times
    frames(2, 1.0f);
    EXPECT_EQ(runs, (std::vector<std::string>{"self", "self"}));
    EXPECT_FALSE(node->isScheduled("self"));
    EXPECT_FALSE(other->isScheduled("victim"));
}

TEST_F(SchedulerTest, TimerThatSchedulesItsOwnKeyAnewStartsAfreshNextFrame) {
    auto node = onStage();
    std::vector<std::string> runs;
    // The label is long because a short string may be stored inside the call-back object itself;
    // one on the heap makes a read after its destruction easier to detect.
    node->schedule(
        [&, label = std::string("first call-back, with enough text to live on the heap")](float) {
            node->schedule([&](float) { runs.push_back("second"); }, 0.5f, "timer");
            // The call-back that is running has just been replaced; what it holds must still be there.
            runs.push_back(label.substr(0, 5));
        },
        0.25f, "timer");
    frames(1, 1.0f); // would catch up four times, but the new schedule counts from the next frame
    EXPECT_EQ(runs, (std::vector<std::string>{"first"}));
    // Two frames of 0.25 s make up the new interval of 0.5 s. Had the rest of the long frame
    // counted, the second call-back would have run sooner.
    frames(1, 0.25f);
    frames(1, 0.25f);
    EXPECT_EQ(runs, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SchedulerTest, NodeDeletedInsideItsOwnTimerLivesToTheEndOfTheCall) {
    auto node = onStage();
    Node* raw = node.get();
    node->setTag(7);
    int tagSeen = 0, laterRuns = 0;
    // The pointer is captured by value: node itself is empty by the time this runs.
    node->scheduleOnce(
        [&, raw](float) {
            raw->removeFromParent(); // the scene held the last reference
            tagSeen = raw->getTag();
        },
        0.0f, "vanish");
    // Scheduled after "vanish" and due in the same frame, so it shows that removal also stops the
    // node's timers still to come in that pass.
    node->schedule([&](float) { ++laterRuns; }, 0.0f, "later");
    std::weak_ptr<Node> alive = node;
    node.reset();
    frames(3);
    EXPECT_EQ(tagSeen, 7);
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(laterRuns, 0);
}

TEST_F(SchedulerTest, PausedTargetsWaitAndTheirTimeDoesNotCount) {
    auto node = std::make_shared<Updating>();
    stage()->addChild(node);
    node->scheduleUpdate();
    int runs = 0;
    node->schedule([&](float) { ++runs; }, 1.0f, "second");
    // The timer has 0.75 s when the pause begins. The 5 s of paused frames add nothing, so a
    // single 0.25 s frame after resuming completes the second.
    frames(3, 0.25f);
    node->pause();
    EXPECT_TRUE(scheduler().isTargetPaused(node.get()));
    frames(20, 0.25f);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(node->deltas.size(), 3u);
    node->resume();
    frames(1, 0.25f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(node->deltas.size(), 4u);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityBeforeTimersAndMayChangeDuringThePass) {
    auto journal = makeJournal();
    auto late = std::make_shared<Updating>("late", journal),
         early = std::make_shared<Updating>("early", journal),
         same = std::make_shared<Updating>("same", journal);
    for (auto& node : {late, early, same})
        stage()->addChild(node);
    // Scheduled before any of the updates, yet it runs after them: updates come first whatever the
    // order of scheduling.
    late->schedule([&](float) { journal->push_back("timer"); }, 0.0f, "timer");
    late->scheduleUpdate(5);
    early->scheduleUpdate(-5);
    same->scheduleUpdate(5); // same priority: in the order scheduled
    frames(1);
    EXPECT_EQ(*journal, (std::vector<std::string>{"early", "late", "same", "timer"}));

    // An update that stops another one and starts a third: the stopped one is skipped at once, the
    // new one runs from the next frame.
    auto added = std::make_shared<Updating>("added", journal);
    stage()->addChild(added);
    // The same key replaces the timer that wrote to the journal, so "timer" is missing from the
    // last list.
    late->schedule(
        [&](float) {
            same->unscheduleUpdate();
            added->scheduleUpdate(-10);
        },
        0.0f, "timer");
    frames(1);
    // Timers follow updates, so "same" was still updated in the frame just drawn. Clearing leaves
    // only the next frame, where the changes show.
    journal->clear();
    frames(1);
    EXPECT_EQ(*journal, (std::vector<std::string>{"added", "early", "late"}));
}

TEST_F(SchedulerTest, WorkFromOtherThreadsRunsOnTheMainThreadAtTheNextFrame) {
    std::vector<std::thread::id> ranOn;
    // Fetched before the thread starts, so the worker uses only the scheduler and never asks for
    // the director.
    Scheduler& shared = scheduler();
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            shared.performFunctionInMainThread([&] { ranOn.push_back(std::this_thread::get_id()); });
        }
    });
    // Joining first means all three functions are queued before the frame, and that reading ranOn
    // here cannot race with the worker.
    worker.join();
    EXPECT_TRUE(ranOn.empty());
    frames(1);
    ASSERT_EQ(ranOn.size(), 3u);
    for (auto id : ranOn)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(SchedulerTest, UnschedulingFromAPriorityKeepsLowerUpdatesAndPauses) {
    auto low = std::make_shared<Updating>();
    auto high = std::make_shared<Updating>();
    auto paused = std::make_shared<Updating>();
    for (const auto& node : {low, high, paused})
        stage()->addChild(node);
    low->scheduleUpdate(-1);
    high->scheduleUpdate(0);
    paused->scheduleUpdate(-1);
    paused->pause();
    int timerRuns = 0;
    low->schedule([&](float) { ++timerRuns; }, 0.0f, "tick");

    // Removes updates of priority 0 and above, and timers too, even the one on low, whose update
    // at -1 stays.
    scheduler().unscheduleAllWithMinPriority(0);
    frames(2);
    EXPECT_EQ(low->deltas.size(), 2u);
    EXPECT_TRUE(high->deltas.empty());
    EXPECT_EQ(timerRuns, 0);
    EXPECT_TRUE(paused->deltas.empty());
    // The pause outlasted the call, and so did the update behind it: one frame after resuming
    // gives one update.
    paused->resume();
    frames(1);
    EXPECT_EQ(paused->deltas.size(), 1u);
}
