/*
 * Drives a BookApplication through launch, close, background and foreground, and reads the outcome
 * from the shared director, the audio engine, the book state and a bridge that records host calls.
 * launchBook and closeBook ask for a scene; the tests see the new scene running only after a turn
 * of the main loop, so they call frame() between asking and looking. The director, audio engine
 * and bridge are global, so the fixture puts them in order around each test.
 */
#include "Runtime/BookApplication.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Runtime/BookManager.h"
#include "Runtime/HostBridge.h"
#include "Runtime/LoadingScene.h"
#include "Runtime/NullScene.h"
#include "Values/ValueScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillon;

namespace {
// Keeps host calls as text in the order of arrival, so one vector comparison checks their content,
// number and order together.
class RecordingBridge : public HostBridge {
public:
    std::vector<std::string> calls;
    void updateBookHeader(const std::string& title, const std::string& subtitle) override {
        calls.push_back("header " + title + " | " + subtitle);
    }
    void closeBook() override { calls.push_back("close"); }
    void setTitleBarHidden(bool hidden) override { calls.push_back(hidden ? "hidden" : "shown"); }
    void saveImage(const std::string& path) override { calls.push_back("image " + path); }
};

// The layer that a scene of the runtime holds.
template <typename Layer> Layer* layerOf(engine::Scene* scene) {
    // A null scene, a scene without exactly one child and a layer of another type all give
    // nullptr, so a single EXPECT_NE checks the scene's shape and its layer's type. The scene
    // still owns the layer returned.
    if (!scene || scene->getChildrenCount() != 1) return nullptr;
    return dynamic_cast<Layer*>(scene->getChildren().front().get());
}

class BookApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bridge goes in before start-up, so the empty call list expected before a launch
        // covers start-up as well.
        HostBridge::install(bridge);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
    void TearDown() override {
        // The installed bridge is global; taking it out keeps this test's recorder from hearing
        // the next test.
        HostBridge::install(nullptr);
        app.shutDown();
        // A launch sets the shared engine's volumes to 0.5 and 0.25, which must not carry over.
        engine::AudioEngine::reset();
    }
    engine::Director& director() { return engine::Director::getInstance(); }
    void frame() { director().mainLoop(1.0f / 60.0f); }
    // The two volumes differ from each other and from the 1.0 of a fresh book state, and both
    // flags are false where a fresh state has true. A swapped or dropped argument therefore shows
    // up in the launch test.
    void launch(const std::string& id = "moon") {
        app.launchBook(id, "The Moon", "http://127.0.0.1:9/moon.zip", "http://127.0.0.1:9/moon.version",
                       "http://127.0.0.1:9/moon.png", 0.5f, 0.25f, false, false);
    }

    // Declared before the application, so it is destroyed after it.
    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    BookApplication app;
};
} // namespace

TEST_F(BookApplicationTest, AsksForAnRgbaSurfaceWithDepthAndStencil) {
    EXPECT_EQ(app.initGLContextAttrs(), (engine::SurfaceAttributes{8, 8, 8, 8, 24, 8}));
    EXPECT_EQ(BookApplication::getInstance(), &app);
}

TEST_F(BookApplicationTest, StartsIdleWithNothingDrawnOrUpdated) {
    EXPECT_NE(layerOf<NullScene>(director().getRunningScene()), nullptr);
    // Paused and animating are asked separately because both must hold while idle; a launch has to
    // turn both round.
    EXPECT_TRUE(director().isPaused());
    EXPECT_FALSE(director().isAnimating());
    EXPECT_EQ(director().getDesignResolutionSize(), engine::Size(1136, 640));
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FLOAT_EQ(director().getContentScaleFactor(), 1.0f);
    EXPECT_FALSE(director().isDisplayStats());
}

TEST_F(BookApplicationTest, ClosingBeforeALaunchHandsOverAnIdleSceneAndStaysPaused) {
    EXPECT_EQ(app.getBookState(), nullptr) << "no book state before the first launch";
    app.closeBook();
    // The idle scene is only queued here, since no frame runs, and closing without a book must not
    // wake the director.
    EXPECT_TRUE(director().isSceneChangePending());
    EXPECT_TRUE(director().isPaused());
    EXPECT_FALSE(director().isAnimating());
    EXPECT_TRUE(bridge->calls.empty());
}

TEST_F(BookApplicationTest, LaunchHandsTheBookOverAndShowsTheLoadingScene) {
    launch();
    // An ASSERT, because the next line dereferences the pointer.
    ASSERT_NE(app.getBookState(), nullptr);
    const auto& book = *app.getBookState();
    EXPECT_EQ(book.getBookID(), "moon");
    EXPECT_EQ(book.getBookName(), "The Moon");
    EXPECT_EQ(book.getAssetsPath(), "http://127.0.0.1:9/moon.zip");
    EXPECT_EQ(book.getVersionPath(), "http://127.0.0.1:9/moon.version");
    EXPECT_EQ(book.getSplashPath(), "http://127.0.0.1:9/moon.png");
    EXPECT_FLOAT_EQ(book.getGlobalEffectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(book.getGlobalBackgroundMusicVolume(), 0.25f);
    EXPECT_FALSE(book.getNarrationEnabled());
    EXPECT_FALSE(book.getSupportsAccelerometer());
    // The launch volumes have to reach the audio engine too, not just the book state.
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance().getEffectsVolume(), 0.5f);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance().getBackgroundMusicVolume(), 0.25f);
    EXPECT_FALSE(director().isPaused());
    EXPECT_TRUE(director().isAnimating());

    frame();
    EXPECT_NE(layerOf<LoadingScene>(director().getRunningScene()), nullptr);
    EXPECT_EQ(bridge->calls, std::vector<std::string>{"header Loading... | Please Wait"});
}

TEST_F(BookApplicationTest, ALaunchWhileABookIsShownStartsAfreshOnceItsSceneHasLeft) {
    launch();
    frame();
    // Planted in the first state, so that a state reused for the second launch would give itself
    // away.
    app.getBookState()->variables().setGlobalVariable("score", 3);
    // The shared pointer keeps the old scene alive after it leaves, so it can still be asked
    // whether it is running.
    const auto first = director().getRunningSceneShared();
    launch("sun");
    EXPECT_FALSE(first->isRunning()) << "the old scene left the stage before its book state went";
    // The old scene leaves during the launch call itself, so no scene runs until the next frame
    // brings in the loading scene.
    EXPECT_EQ(director().getRunningScene(), nullptr);
    frame();
    EXPECT_NE(layerOf<LoadingScene>(director().getRunningScene()), nullptr);
    const auto& book = *app.getBookState();
    EXPECT_EQ(book.getBookID(), "sun");
    EXPECT_EQ(book.variables().getGlobalVariables().count("score"), 0u);
    // Compared by address: a store left from the first state, or none at all, would fail.
    EXPECT_EQ(ValueScope::store(), &book.variables()) << "the value readers read the new state";
    // One header for each of the two launches, and no close call for the book that was replaced.
    EXPECT_EQ(bridge->calls.size(), 2u);
}

TEST_F(BookApplicationTest, ClosingShowsANewIdleSceneEachTimeAndKeepsRunning) {
    launch();
    frame();
    app.closeBook();
    frame();
    // Holding the first idle scene also keeps its address from being reused, so the later
    // comparison really tells two scenes apart.
    const auto first = director().getRunningSceneShared();
    EXPECT_NE(layerOf<NullScene>(first.get()), nullptr);
    app.closeBook();
    frame();
    EXPECT_NE(director().getRunningSceneShared(), first);
    EXPECT_NE(layerOf<NullScene>(director().getRunningScene()), nullptr);
    // Unlike a close before the first launch, a close after one leaves the director running.
    EXPECT_FALSE(director().isPaused());
    EXPECT_TRUE(director().isAnimating());
    EXPECT_EQ(app.getBookState()->getBookID(), "moon") << "closing leaves the book state alone";
}

TEST_F(BookApplicationTest, BackgroundStopsTheFramesAndForegroundStartsThem) {
    launch();
    frame();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    // Counted relative to the frames already run. In the background a main loop call adds none,
    // and the first call after returning adds one.
    const unsigned frames = director().getTotalFrames();
    frame();
    EXPECT_EQ(director().getTotalFrames(), frames);
    app.applicationWillEnterForeground();
    frame();
    EXPECT_EQ(director().getTotalFrames(), frames + 1);
    EXPECT_FALSE(director().isPaused());
}
