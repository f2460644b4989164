/*
 * Builds page scenes straight from a book state and checks their layers, the calls to the host,
 * the start of time, touches and what a scene leaves behind when it goes. Building a scene already
 * registers its three layers in the state and sends the title bar and header calls, so several
 * tests never put it on the stage. Tests about time or touches run it through the director and
 * step the main loop by hand. A book has to be set in the state before its scene is built.
 */
#include "LoadingFixture.h"

#include "Engine/Scene/EventListener.h"
#include "Engine/Scene/TransitionCrossFade.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Model/Sound/QLAudioManager.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Runtime/HudScene.h"
#include "Runtime/RenderScene.h"

using namespace loadingtest;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// The hud flag decides the layer: with it the rectangle goes to the HUD layer, without it to the
// book layer.
ValueMap rectangle(int tag, bool hud = false) {
    return {{"type", "image"},
            {"tag", tag},
            {"hud", hud},
            {"color", "255 0 0"},
            {"size", ValueMap{{"width", 0.1f}, {"height", 0.1f}}}};
}

// The page scene made from a book in the book state, without the loading scene before it.
class PageScene : public ::testing::Test {
protected:
    void SetUp() override {
        quillon::HostBridge::install(bridge);
        // The previous sink is kept so that TearDown can put it back; this one writes into the
        // fixture and must not outlast it.
        previous = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        bookState = std::make_unique<quillon::BookManager>();
    }
    void TearDown() override {
        quillon::HostBridge::install(nullptr);
        quillon::PageWatch::reset();
        // The scene on the stage leaves while the state that it reads is there, as at the end of a run.
        if (engine::Director::exists()) director().clearStage();
        bookState.reset();
        engine::Director::reset();
        engine::AudioEngine::reset();
        // Restored last, so that lines logged while the stage and the state go down still reach
        // logLines.
        engine::setLogSink(previous);
    }
    engine::Director& director() { return engine::Director::getInstance(); }
    quillon::BookManager& state() const { return *bookState; }
    std::shared_ptr<engine::Scene> pageScene() { return quillon::BookScene::createScene(state()); }

    // Makes a book of three pages and sets it in the state. Page index i holds tag 10 + i on the
    // book layer and 20 + i on the HUD layer, so index 2 shows tags 12 and 22. The page number is
    // passed on as it is, which lets a test ask for one outside the book.
    std::shared_ptr<quillon::QLBook> openBook(unsigned currentPage, bool hideHeader = false) {
        ValueVector pages;
        for (int i = 0; i < 3; ++i)
            pages.push_back(ValueMap{{"objects", ValueVector{rectangle(10 + i), rectangle(20 + i, true)}}});
        auto book =
            state().openBook(ValueMap{{"title", "Tides"}, {"hide_header", hideHeader}, {"pages", pages}}, "");
        book->setCurrentPageNumber(currentPage);
        state().setBook(book);
        return book;
    }
    // The book layer of a page scene.
    static quillon::BookScene* bookLayerOf(engine::Scene& scene) {
        // The book layer is the bottom child of the scene. The result is null if that child is of
        // another type, and at() throws if the scene has no children.
        return dynamic_cast<quillon::BookScene*>(scene.getChildren().at(0).get());
    }
    // Looks for the text anywhere within a line, so a test need not give the whole line.
    bool logged(const std::string& text) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    std::vector<std::string> logLines;
    engine::LogSink previous;
    std::unique_ptr<quillon::BookManager> bookState;
};

TEST_F(PageScene, ThreeLayersFromTheBottomAndThePageOnThem) {
    openBook(2);
    const auto scene = pageScene();
    // Asserted first, because the three indexes below are read without a check.
    ASSERT_EQ(scene->getChildrenCount(), 3u);
    const auto& layers = scene->getChildren();
    auto* book = dynamic_cast<quillon::BookScene*>(layers[0].get());
    auto* render = dynamic_cast<quillon::RenderScene*>(layers[1].get());
    auto* hud = dynamic_cast<quillon::HudScene*>(layers[2].get());
    ASSERT_TRUE(book && render && hud);
    EXPECT_EQ(state().getBookLayer(), book);
    EXPECT_EQ(state().getRenderLayer(), render);
    EXPECT_EQ(state().getHudLayer(), hud);
    EXPECT_EQ(book->getDisplayedOpacity(), 255);
    EXPECT_EQ(book->getColor(), engine::Color3B::black());

    EXPECT_NE(book->getChildByTag(12), nullptr);
    EXPECT_NE(hud->getChildByTag(22), nullptr);
    // Comparing the whole list fixes the order of the calls and also shows that building the scene
    // made no others.
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"shown", "header Tides | Page 3 of 3"}));
}

TEST_F(PageScene, TheTitleBarSwitchComesFirstForEveryPageScene) {
    openBook(0, true);
    // The scenes are dropped at once: the host is called during the build, so neither needs to
    // reach the stage.
    pageScene();
    pageScene();
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"hidden", "header Tides | Page 1 of 3", "hidden",
                                                       "header Tides | Page 1 of 3"}));
}

TEST_F(PageScene, APageIndexOutsideTheBookGivesAnEmptySceneThatSaysSo) {
    // The book has three pages, so index 3 is the first one past the end.
    openBook(3);
    director().runWithScene(pageScene());
    director().mainLoop(1.0f / 60.0f);
    // The header is still sent, with the title and nothing where the page number would stand.
    EXPECT_EQ(bridge->calls.back(), "header Tides | ");
    EXPECT_TRUE(logged("book does not have any page: Tides"));
    EXPECT_FALSE(quillon::PageWatch::isPageOnScreen());
}

TEST_F(PageScene, WithoutABookTheLayerStaysBlackAndSilent) {
    // No book was opened here, so the state has none when the scene is built.
    const auto scene = pageScene();
    director().runWithScene(scene);
    director().mainLoop(1.0f / 60.0f);
    EXPECT_TRUE(bridge->calls.empty());
    EXPECT_EQ(bookLayerOf(*scene)->getChildrenCount(), 0u);
}

TEST_F(PageScene, TimeRunsOnlyOnceTheEntryTransitionHasFinished) {
    const auto book = openBook(0);
    // A plain scene goes on the stage first, so that the cross-fade has something to leave.
    director().runWithScene(engine::Scene::create());
    director().mainLoop(1.0f / 60.0f);
    const auto scene = pageScene();
    director().replaceScene(engine::TransitionCrossFade::create(0.5f, scene));
    // Fifteen frames are 0.25 s, half of the 0.5 s transition.
    for (int i = 0; i < 15; ++i)
        director().mainLoop(1.0f / 60.0f);
    const auto page = book->getCurrentPage();
    EXPECT_EQ(state().getBookTime(), 0.0f) << "book time stands still during the transition";
    EXPECT_GT(page->getPageCurrentDuration(), 0.0f) << "while the page updates";
    // The page's current time already moves, but its start has not been recorded, and that is what
    // holds back whatever is timed from the start.
    EXPECT_EQ(page->getPageStartDuration(), quillon::notStartedSentinel);
    EXPECT_FALSE(quillon::PageWatch::isPageOnScreen());

    // Thirty more frames make 0.75 s in all, well past the end of the transition.
    for (int i = 0; i < 30; ++i)
        director().mainLoop(1.0f / 60.0f);
    EXPECT_TRUE(bookLayerOf(*scene)->getTimeRunning());
    EXPECT_TRUE(quillon::PageWatch::isPageOnScreen());
    EXPECT_NE(page->getPageStartDuration(), quillon::notStartedSentinel);
    EXPECT_GT(state().getBookTime(), 0.0f);
}

TEST_F(PageScene, TheBookClosingItselfLeavesThePageAndAsksTheHost) {
    const auto book = openBook(0);
    const auto scene = pageScene();
    director().runWithScene(scene);
    director().mainLoop(1.0f / 60.0f);
    // Time runs and the trigger listener is there after a single frame, since no transition delays
    // the entry. Both are asserted so that their end below means something.
    ASSERT_TRUE(bookLayerOf(*scene)->getTimeRunning());
    ASSERT_TRUE(director().getEventDispatcher().hasCustomEventListener(quillon::triggerEventName));

    book->getCurrentPage()->onCloseBook();
    EXPECT_EQ(bridge->calls.back(), "close");
    EXPECT_FALSE(director().getEventDispatcher().hasCustomEventListener(quillon::triggerEventName));
    EXPECT_TRUE(book->getCurrentPage()->getShouldCleanLayer()) << "the page is reset";
    // Closing puts book time back to zero at once, before another frame has run.
    EXPECT_EQ(state().getBookTime(), 0.0f);
    for (int i = 0; i < 10; ++i)
        director().mainLoop(1.0f / 60.0f);
    EXPECT_EQ(state().getBookTime(), 0.0f) << "the main loop has stopped";
    EXPECT_EQ(director().getRunningSceneShared(), scene) << "the scene stays until the host replaces it";
}

TEST_F(PageScene, ATouchMovingOverTheBookLayerIsTheLastTouch) {
    openBook(0);
    director().runWithScene(pageScene());
    director().mainLoop(1.0f / 60.0f);
    engine::Touch touch(0, {100.0f, 100.0f});
    auto& dispatcher = director().getEventDispatcher();
    dispatcher.dispatchTouches(engine::EventTouch::Code::Began, {&touch});
    // The stage is 1136 by 640 points, and the state keeps the touch as a share of it: 284 / 1136
    // is 0.25 and 480 / 640 is 0.75.
    touch.moveTo({284.0f, 480.0f});
    dispatcher.dispatchTouches(engine::EventTouch::Code::Moved, {&touch});
    EXPECT_EQ(state().getLastTouch(), engine::Vec2(0.25f, 0.75f));
    auto* layer = bookLayerOf(*director().getRunningSceneShared());
    EXPECT_EQ(layer->getTouchPoint(), engine::Vec2(0.25f, 0.75f));
    // Leaving the page takes the layer's recognizer away: later moves give nothing.
    layer->prepareScene();
    EXPECT_EQ(layer->getPanGestureRecognizer(), nullptr);
    touch.moveTo({568.0f, 320.0f});
    dispatcher.dispatchTouches(engine::EventTouch::Code::Moved, {&touch});
    // The last move would read as (0.5, 0.5), so the old value shows that it was not taken.
    EXPECT_EQ(layer->getTouchPoint(), engine::Vec2(0.25f, 0.75f));
}

TEST_F(PageScene, AGoneSceneIsNoLongerTheBookStatesLayersWhileANewerOneStays) {
    openBook(0);
    auto older = pageScene();
    const auto newer = pageScene();
    // The older scene goes after the newer one has registered its layers, so a leaving layer may
    // clear the state's pointer only while that pointer is still its own.
    older.reset();
    EXPECT_EQ(state().getBookLayer(), bookLayerOf(*newer));
    EXPECT_EQ(state().getHudLayer(), newer->getChildren().at(2).get());

    auto scene = pageScene();
    // This scene registered last, so its end leaves the pointers null. They do not fall back to
    // the newer scene, although that one is still alive.
    scene.reset();
    EXPECT_EQ(state().getBookLayer(), nullptr);
    EXPECT_EQ(state().getRenderLayer(), nullptr);
    EXPECT_EQ(state().getHudLayer(), nullptr);
    EXPECT_EQ(state().getBookLayerNode(), nullptr);
    EXPECT_EQ(state().getHudLayerNode(), nullptr);
}

TEST_F(PageScene, ASceneThatOutlivesItsBookStateGoesWithoutReachingIt) {
    openBook(0);
    auto old = pageScene();
    // The held pointer keeps the old scene alive past its state. When it goes at last, it must
    // touch neither the state that is gone nor the one that has taken its place.
    bookState.reset();
    bookState = std::make_unique<quillon::BookManager>();
    openBook(1);
    const auto current = pageScene();
    old.reset();
    EXPECT_EQ(state().getBookLayer(), bookLayerOf(*current));
    EXPECT_NE(state().getHudLayer(), nullptr);
}

} // namespace
