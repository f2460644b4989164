/*
 * Checks the two stages of leaving a book: cleaning resets the play at once, and about half a
 * second later the book is released and the scene cleaned up. The wait belongs to the running
 * scene, so the tests step frames of 1/60 s and count clean-ups on a scene of their own. The
 * fixture keeps a pointer to the book, which lets the tests look into it after the book state has
 * dropped it. Asking to close the book is a separate path that goes to the host and leaves the
 * state alone.
 */
#include "PageFixtures.h"

#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/EventListener.h"
#include "Engine/Scene/Scheduler.h"
#include "Model/QLBook.h"
#include "Runtime/HostBridge.h"

#include <gmock/gmock.h>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using quillon::QLBook;
using testing::IsEmpty;

namespace {

// A scene that counts its clean-ups.
class CountingScene : public engine::Scene {
public:
    // The base class does its work first, so a counted clean-up is a finished one.
    void cleanup() override {
        Scene::cleanup();
        ++cleanups;
    }
    int cleanups = 0;
};

class BookRelease : public pagetest::PageStage {
protected:
    void SetUp() override {
        PageStage::SetUp();
        // The page stage's scene, but one that counts.
        counting = std::make_shared<CountingScene>();
        director().replaceScene(counting);
        // The new scene is given a frame to become the running one before the tests rely on it.
        frames(1);
        // The clean-ups are compared with this number, so those that may come with the change of
        // scene do not disturb the tests.
        cleanupsBefore = counting->cleanups;
        book = state().openBook(
            ValueMap{{"variables",
                      ValueVector{ValueMap{{"variable", "score"}, {"values", ValueVector{Value(0)}}}}},
                     {"pages", ValueVector{ValueMap{{"name", "first"}}}}},
            "");
        state().setBook(book);
    }

    std::shared_ptr<CountingScene> counting;
    int cleanupsBefore = 0;
    std::shared_ptr<QLBook> book;
};

TEST_F(BookRelease, CleaningPutsThePlayBackAndKeepsTheBook) {
    // Each value is first moved off its resting state, so that the checks after cleanBook() cannot
    // pass by accident.
    auto& triggers = state().triggers();
    auto& dispatcher = director().getEventDispatcher();
    state().setCameraFollowTag(3);
    state().setBookTime(12.0f);
    state().setCurrentSceneTime(4.0f);
    state().setBookMaxTime(60.0f);
    state().setLastTouch({0.1f, 0.9f});
    state().setGlobalTimeScale(0.5f);
    state().setSceneShader({{"fragment", "wave.fsh"}});
    state().variables().setGlobalVariable("score", ValueVector{Value(42)});
    auto listener = engine::EventListenerCustom::create("score", [](engine::EventCustom*) {});
    state().variables().addGlobalVariableListener(listener, "score", 1);
    // Not tied to a variable, so its removal shows that cleaning reaches beyond the variable
    // listeners.
    dispatcher.addCustomEventListener("other", [](engine::EventCustom*) {});
    auto running = std::make_shared<pagetest::CountingTrigger>(state(), "tap");
    triggers.addTrigger(running);
    triggers.incrementFiredTriggerWithName("tap");
    int timerRuns = 0;
    // An interval of 0 runs the timer on each frame, so a single frame after the cleaning is
    // enough to show that it is gone.
    counting->schedule([&](float) { ++timerRuns; }, 0.0f, "tick");

    state().cleanBook();

    EXPECT_EQ(state().getCameraFollowTag(), 0);
    EXPECT_EQ(state().getBookTime(), 0.0f);
    EXPECT_EQ(state().getCurrentSceneTime(), 0.0f);
    EXPECT_EQ(state().getBookMaxTime(), -1.0f);
    EXPECT_EQ(state().getLastTouch(), (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(director().getScheduler().getTimeScale(), 1.0f);
    EXPECT_THAT(state().getSceneShader(), IsEmpty());
    EXPECT_THAT(state().variables().getGlobalVariableListeners(), IsEmpty());
    EXPECT_FALSE(dispatcher.hasCustomEventListener("score"));
    EXPECT_FALSE(dispatcher.hasCustomEventListener("other"));
    // The value from the book's map is back in place of 42; the variable itself is not removed.
    EXPECT_EQ(state().variables().getGlobalVariables().at("score"), ValueVector{Value(0)});
    EXPECT_TRUE(running->getCancelled());
    EXPECT_THAT(triggers.getRunningTriggers(), IsEmpty());
    EXPECT_EQ(triggers.wasFiredTimesTriggerWithName("tap"), 0);
    EXPECT_EQ(state().getBook(), book);
    frames(1);
    EXPECT_EQ(timerRuns, 0);
}

TEST_F(BookRelease, HalfASecondLaterTheBookIsReleasedAndTheSceneCleanedUp) {
    // Held here because the book empties its page list on release, and the page is examined
    // afterwards.
    const auto page = book->getPages().at(0);
    state().cleanBook();
    frames(29); // 29/60 s
    EXPECT_EQ(state().getBook(), book);
    EXPECT_EQ(counting->cleanups, cleanupsBefore);

    // 31 frames are about 0.517 s. Going from 29 straight to 31 avoids checking at frame 30, where
    // rounding could put the sum on either side of 0.5 s.
    frames(2);
    EXPECT_EQ(state().getBook(), nullptr);
    EXPECT_THAT(book->getPages(), IsEmpty()); // cleaned up
    EXPECT_EQ(page->getName(), "");
    EXPECT_EQ(counting->cleanups, cleanupsBefore + 1);
}

// The pending release goes with the scene it was waiting on: 60 more frames pass the half second
// and the book is still there.
TEST_F(BookRelease, ReplacingTheSceneFirstKeepsTheBook) {
    state().cleanBook();
    frames(10);
    director().replaceScene(engine::Scene::create());
    frames(60);
    EXPECT_EQ(state().getBook(), book);
    EXPECT_THAT(book->getPages(), testing::SizeIs(1));
}

TEST_F(BookRelease, AReleaseWithoutABookOnlyCleansTheSceneUp) {
    state().cleanBook();
    frames(31);
    // The second cleaning is meant to start without a book, so the test stops here if the first
    // release did not happen.
    ASSERT_EQ(state().getBook(), nullptr);
    const int cleanups = counting->cleanups;

    state().cleanBook();
    frames(31);
    EXPECT_EQ(state().getBook(), nullptr);
    EXPECT_EQ(counting->cleanups, cleanups + 1);
}

TEST_F(BookRelease, ClosingOnlyAsksTheHost) {
    class Host : public quillon::HostBridge {
    public:
        void updateBookHeader(const std::string&, const std::string&) override {}
        void closeBook() override { ++closes; }
        void setTitleBarHidden(bool) override {}
        void saveImage(const std::string&) override {}
        int closes = 0;
    };
    auto host = std::make_shared<Host>();
    // The installed host is shared beyond this test, so the previous one is kept and put back at
    // the end.
    const auto previous = quillon::HostBridge::install(host);
    state().setBookTime(3.0f);

    state().closeBook();
    // Twice as long as a release would take, so one started by closeBook() would have shown by
    // now.
    frames(60);

    EXPECT_EQ(host->closes, 1);
    EXPECT_EQ(state().getBookTime(), 3.0f);
    EXPECT_EQ(state().getBook(), book);
    quillon::HostBridge::install(previous);
}

} // namespace
