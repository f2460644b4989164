/*
 * Ties the engine's life to that of the book being shown. Launching starts the engine with an
 * empty scene and pauses it; launchBook() then fills a fresh BookManager, wakes the director and
 * shows the loading scene. Closing a book brings the empty scene back, and shutDown() releases the
 * book's state before the director.
 */
#include "Runtime/BookApplication.h"

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Scene/Director.h"
#include "Runtime/BookManager.h"
#include "Runtime/LoadingScene.h"
#include "Runtime/NullScene.h"

#include <algorithm>

namespace quillon {

namespace {
// The resource size that the content scale factor is taken from.
constexpr float resourceWidth = 1136.0f;
constexpr float resourceHeight = 640.0f;
} // namespace

BookApplication::BookApplication() = default;

BookApplication::~BookApplication() = default;

// Null when there is no application, or when the running one is of another type.
BookApplication* BookApplication::getInstance() {
    return dynamic_cast<BookApplication*>(engine::Application::getInstance());
}

engine::SurfaceAttributes BookApplication::initGLContextAttrs() { return {8, 8, 8, 8, 24, 8}; }

bool BookApplication::applicationDidFinishLaunching() {
    // The host makes the view (the surface, with its title) before it calls this; without one the
    // director runs its frames and draws nothing.
    auto& director = engine::Director::getInstance();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);
    director.setDesignResolutionSize(designWidth, designHeight);
    // The smaller ratio is taken, so the factor never exceeds what either side of the resources
    // offers. A design of 480 by 320 would give min(2, 2.37) = 2.
    director.setContentScaleFactor(std::min(resourceHeight / designHeight, resourceWidth / designWidth));
    director.runWithScene(NullScene::createScene());
    // Nothing moves in the empty scene, so no frames are run until launchBook() resumes the
    // director.
    pauseNullScene();
    return true;
}

void BookApplication::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    engine::AudioEngine::getInstance().pauseBackgroundMusic();
}

void BookApplication::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
    engine::AudioEngine::getInstance().resumeBackgroundMusic();
}

void BookApplication::launchBook(std::string bookId, std::string bookName, std::string packageUrl,
                                 std::string versionUrl, std::string splashUrl, float effectsVolume,
                                 float musicVolume, bool narrationEnabled, bool accelerometerAllowed) {
    // The old book goes completely before the new one is made, so two books' states never exist
    // side by side here.
    if (bookState_) releaseBookState();
    bookState_ = std::make_unique<BookManager>();
    auto& book = *bookState_;
    book.setBookID(std::move(bookId));
    book.setBookName(std::move(bookName));
    book.setAssetsPath(std::move(packageUrl));
    book.setVersionPath(std::move(versionUrl));
    book.setSplashPath(std::move(splashUrl));

    auto& audio = engine::AudioEngine::getInstance();
    audio.setEffectsVolume(effectsVolume);
    audio.setBackgroundMusicVolume(musicVolume);

    book.setGlobalEffectsVolume(effectsVolume);
    book.setGlobalBackgroundMusicVolume(musicVolume);
    book.setNarrationEnabled(narrationEnabled);
    book.setSupportsAccelerometer(accelerometerAllowed);

    auto& director = engine::Director::getInstance();
    // Undoes both halves of pauseNullScene(): the pause and the stopped animation.
    director.resume();
    director.startAnimation();
    director.replaceScene(LoadingScene::createScene(book));
}

// Changes the scene only: bookState_ stays until the next launchBook() or shutDown() releases it.
void BookApplication::closeBook() { engine::Director::getInstance().replaceScene(NullScene::createScene()); }

void BookApplication::shutDown() {
    releaseBookState();
    engine::Director::reset();
}

void BookApplication::releaseBookState() {
    // The stage is cleared before the state goes, because the loading scene was given a reference
    // to the book. The test keeps this from asking for a director that does not exist.
    if (engine::Director::exists()) engine::Director::getInstance().clearStage();
    bookState_.reset();
}

void BookApplication::pauseNullScene() {
    auto& director = engine::Director::getInstance();
    director.pause();
    director.stopAnimation();
}

} // namespace quillon
