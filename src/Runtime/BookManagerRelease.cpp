#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Scheduler.h"
#include "Model/QLBook.h"
#include "Model/Sound/QLAudioManager.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Runtime/BookManager.h"
#include "Runtime/HostBridge.h"
#include "Runtime/RenderScene.h"

namespace quillon {

namespace {
// Between clearing the book state and releasing the book model: time for a restart to replace the
// scene, which keeps the model.
constexpr float releaseDelay = 0.5f;
} // namespace

void BookManager::cleanBook() {
    auto& director = engine::Director::getInstance();
    auto& dispatcher = director.getEventDispatcher();

    play_.cameraFollowTag = 0;
    play_.bodiesToRemove.clear();
    play_.jointsToRemove.clear();
    play_.bookTime = 0.0;
    play_.currentSceneTime = 0.0;
    play_.bookMaxTime = -1.0f;
    play_.lastTouch = {0.5f, 0.5f};
    setGlobalTimeScale(1.0f);

    triggers_.cancelAllTriggers();
    triggers_.clearGestureRecognizers();

    play_.sceneShader.clear();
    if (auto* render = getRenderLayer()) render->destroyRenderTexture();

    variables_.dropGlobalVariableListeners();

    if (book_.book) book_.book->loadStateVariables();
    // Progress lasts as long as the book state.
    resetAchievements();

    dispatcher.removeAllEventListeners();
    // Actions keep running, so the release below still takes place.
    director.getScheduler().unscheduleAllWithMinPriority(0);

    triggers_.clearTriggers();
    triggers_.clearTriggerCounters();
    triggers_.resetFiredTriggerCount("");

    // Nothing of the book plays any more, so the player forgets its sounds too.
    sounds_.stopAllAudio();
    sounds_.clearAudio();

    // The running scene leaves the stage before this state goes, and its actions with it.
    if (auto* scene = director.getRunningScene()) {
        scene->runAction(
            engine::Sequence::create(engine::DelayTime::create(releaseDelay),
                                     engine::CallFunc::create([this] { releaseBookCallback(); })));
    }
}

void BookManager::releaseBookCallback() {
    // Held while it cleans up: whatever its pages' objects do meanwhile cannot drop it half-way.
    if (const auto book = book_.book) book->cleanup();
    book_.book.reset();
    if (auto scene = engine::Director::getInstance().getRunningSceneShared()) scene->cleanup();
}

void BookManager::closeBook() { android_close_book(); }

} // namespace quillon
