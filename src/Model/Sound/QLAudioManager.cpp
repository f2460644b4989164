/*
 * Plays a book's sounds on the engine's one shared player and keeps account of those still
 * running. Playing splits by type: music sets the volume of its whole channel, while an effect
 * carries its own volume, pitch and pan. The id the engine gives back is stored in the sound, and
 * stopAudio takes the same id later. A tracked effect leaves the list through a delayed call on
 * the running scene, and a music entry when other music starts. Fades report their start and end
 * here, and settleFades finishes those that vanished in between.
 */
#include "Model/Sound/QLAudioManager.h"

#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Scheduler.h"
#include "Model/Actions/QLAudioFade.h"
#include "Model/RunningBook.h"
#include "Model/Sound/QLAudio.h"

#include <algorithm>
#include <string>

namespace quillon {

namespace {

engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }

} // namespace

void QLAudioManager::playAudio(const std::shared_ptr<QLAudio>& sound) {
    if (sound) playAudio(sound, sound->getVolume());
}

void QLAudioManager::playAudio(const std::shared_ptr<QLAudio>& sound, float volume) {
    if (!sound) return;
    // Muting replaces only the volume of this playback; the sound keeps its own, so a later play
    // after unmuting uses it again.
    if (isMuted_) volume = 0.0f;
    const RunningBook& state = book_;
    const std::string path = sound->getFilePath();
    const std::string type = sound->getAudioType();
    const bool loop = sound->getRepeat();
    std::uint32_t id = 0;
    // An empty path is a name that the path gate refused, and logged: it is a missing file, which plays
    // nothing, and as music still ends the music that played.
    if (!isMusicType(type)) {
        audio().setEffectsVolume(state.getGlobalEffectsVolume());
        // The pitch is scaled once, at the start: with a time scale of 0.5, a sound of pitch 1.0
        // plays at 0.5.
        const float timeScale = engine::Director::getInstance().getScheduler().getTimeScale();
        if (!path.empty())
            id = audio().playEffect(path, loop, timeScale * sound->getPitch(), sound->getPan(), volume);
    } else {
        // The call that starts music takes no volume, so the sound's volume is multiplied into the
        // channel: a host volume of 0.8 and a sound volume of 0.5 give 0.4.
        audio().setBackgroundMusicVolume(state.getGlobalBackgroundMusicVolume() * volume);
        if (path.empty()) {
            audio().stopBackgroundMusic(false);
        } else {
            audio().playBackgroundMusic(path, loop);
        }
    }
    // Music leaves the id at 0, the value that stopAudio takes for the music channel. A new
    // playback overwrites the id of the one before.
    sound->setSoundID(id);

    // Without a duration there is no moment at which the entry could be removed, so the default of
    // -1 keeps an effect out of the list.
    if (sound->getDuration() > 0.0f && !sound->getName().empty() && type == "effect") {
        addAudio(sound);
        if (auto* scene = engine::Director::getInstance().getRunningScene()) {
            // Held weakly, so that the waiting call does not keep the sound alive after the list
            // and its page have let go of it.
            const std::weak_ptr<QLAudio> finished = sound;
            scene->runAction(engine::Sequence::create(
                engine::DelayTime::create(sound->getDuration()),
                engine::CallFunc::create([finished] { QLAudioManager::onEffectFinished(finished); })));
        }
    } else if (isMusicType(type)) {
        // The channel plays one music at a time: the music it replaced is no longer a running sound, and
        // stopping that by its name must not stop this one.
        std::erase_if(runningAudio_, [&](const std::shared_ptr<QLAudio>& entry) {
            return entry != sound && isMusicType(entry->getAudioType());
        });
        addAudio(sound);
    }
}

// Static, and reaching the player through the sound's book, so the delayed call carries no pointer
// to a player that may be gone by then.
void QLAudioManager::onEffectFinished(const std::weak_ptr<QLAudio>& sound) {
    // A sound that is still there belongs to a book that is still open.
    if (const auto finished = sound.lock()) finished->book().sounds().removeAudio(finished);
}

void QLAudioManager::addAudio(const std::shared_ptr<QLAudio>& sound) {
    if (sound) runningAudio_.push_back(sound);
}

void QLAudioManager::removeAudio(const std::shared_ptr<QLAudio>& sound) { std::erase(runningAudio_, sound); }

void QLAudioManager::fadeStarted(const std::shared_ptr<QLAudioFade>& fade) {
    if (!fade) return;
    // A fade that is started again is listed once, with its newest target.
    fadeEnded(*fade);
    fades_.push_back(
        {fade, fade.get(), fade->getAudioType(), fade->getTargetVolume(), fade->getPauseAtEnd()});
}

void QLAudioManager::fadeEnded(const QLAudioFade& fade) {
    // The key is only compared and never followed, so an entry may hold it after its fade has been
    // destroyed.
    std::erase_if(fades_, [&](const RunningFade& entry) { return entry.key == &fade; });
}

void QLAudioManager::settleFades() {
    if (fades_.empty()) return;
    // Taken out first: settling touches only the channels.
    std::vector<RunningFade> gone;
    std::erase_if(fades_, [&](RunningFade& entry) {
        // An expired entry means that the fade went without fadeEnded, which would have removed
        // it.
        if (!entry.fade.expired()) return false;
        gone.push_back(std::move(entry));
        return true;
    });
    // In the order in which they started, so of two lost fades on one channel the later one is
    // applied last.
    for (const RunningFade& entry : gone)
        QLAudioFade::endChannel(book_, entry.audioType, entry.targetVolume, entry.pauseAtEnd);
}

void QLAudioManager::stopBackgroundAudio() { audio().stopBackgroundMusic(false); }

void QLAudioManager::stopEffectsAudio() { audio().stopAllEffects(); }

void QLAudioManager::stopAllAudio() {
    stopBackgroundAudio();
    stopEffectsAudio();
}

void QLAudioManager::stopAudio(std::uint32_t soundID) {
    if (soundID == 0) {
        stopBackgroundAudio();
    } else {
        audio().stopEffect(soundID);
    }
}

void QLAudioManager::pauseAllAudio() {
    audio().pauseAllEffects();
    audio().pauseBackgroundMusic();
}

void QLAudioManager::resumeAllAudio() {
    audio().resumeAllEffects();
    audio().resumeBackgroundMusic();
}

void QLAudioManager::muteAllAudio() {
    // The flag covers sounds played from now on; the two volumes below cover those already
    // playing.
    setIsMuted(true);
    audio().setEffectsVolume(0.0f);
    audio().setBackgroundMusicVolume(0.0f);
}

void QLAudioManager::unmuteAllAudio() {
    const RunningBook& state = book_;
    audio().setBackgroundMusicVolume(state.getGlobalBackgroundMusicVolume());
    audio().setEffectsVolume(state.getGlobalEffectsVolume());
    setIsMuted(false);
}

} // namespace quillon
