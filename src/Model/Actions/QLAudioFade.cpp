/*
 * Moves one channel's volume in a straight line between two book volumes, scaled by the host's
 * volume at each write. Starting records where the channel stands and registers the fade with the
 * book's sound player; stopping takes it off again and may pause the channel. The mute state holds
 * back the volume writes of a running fade but not the pause.
 */
#include "Model/Actions/QLAudioFade.h"

#include "Engine/Audio/AudioEngine.h"
#include "Model/RunningBook.h"
#include "Model/Sound/QLAudio.h"
#include "Model/Sound/QLAudioManager.h"

namespace quillon {

namespace {

engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }

// The host's volume for the channel, by which every book volume of that channel is scaled.
float hostVolume(const RunningBook& book, bool music) {
    return music ? book.getGlobalBackgroundMusicVolume() : book.getGlobalEffectsVolume();
}

void pauseChannel(bool music) {
    if (music) {
        audio().pauseBackgroundMusic();
    } else {
        audio().pauseAllEffects();
    }
}

void setChannelVolume(bool music, float volume) {
    if (music) {
        audio().setBackgroundMusicVolume(volume);
    } else {
        audio().setEffectsVolume(volume);
    }
}

} // namespace

std::shared_ptr<QLAudioFade> QLAudioFade::create(RunningBook& book, float duration, float targetVolume,
                                                 bool pauseAtEnd, const std::string& audioType,
                                                 bool zeroFirst) {
    auto fade = std::make_shared<QLAudioFade>(book, duration, targetVolume, pauseAtEnd, audioType);
    // This happens at creation, before the fade starts, so startWithTarget reads 0 unless
    // something changes the channel in between. A clone goes through the constructor and does not
    // silence the channel.
    if (zeroFirst) setChannelVolume(isMusicType(audioType), 0.0f);
    return fade;
}

QLAudioFade::QLAudioFade(RunningBook& book, float duration, float targetVolume, bool pauseAtEnd,
                         std::string audioType)
    : ActionInterval(duration), book_(book), targetVolume_(targetVolume), audioType_(std::move(audioType)),
      pauseAtEnd_(pauseAtEnd) {}

std::shared_ptr<engine::Action> QLAudioFade::clone() const {
    return withSettings(
        std::make_shared<QLAudioFade>(book_, duration_, targetVolume_, pauseAtEnd_, audioType_));
}

void QLAudioFade::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    const bool music = isMusicType(audioType_);
    const float channel = music ? audio().getBackgroundMusicVolume() : audio().getEffectsVolume();
    // The channel holds the book's volume times the host's; the fade runs in the book's volumes, so
    // that it goes on from where the channel is instead of jumping at its first step.
    const float host = hostVolume(book_, music);
    // A channel at 0.4 under a host volume of 0.5 gives a start of 0.8, and the first step writes
    // 0.5 * 0.8 = 0.4 again. The test keeps a host volume of 0 from being a divisor.
    startVolume_ = host > 0.0f ? channel / host : 0.0f;
    // shared_from_this needs the fade to be owned by a shared_ptr, as create and clone make it.
    book_.sounds().fadeStarted(std::static_pointer_cast<QLAudioFade>(shared_from_this()));
}

void QLAudioFade::update(float t) {
    // Time runs on while muted, so after unmuting the fade goes on from its current t, not from
    // where it fell silent.
    if (book_.sounds().getIsMuted()) return;
    const bool music = isMusicType(audioType_);
    // From 0.8 to 0.2, t = 0.5 gives 0.5.
    const float volume = startVolume_ + (targetVolume_ - startVolume_) * t;
    // The host volume is read anew at each step, so a change to it during the fade shows at the
    // next one.
    setChannelVolume(music, hostVolume(book_, music) * volume);
}

void QLAudioFade::stop() {
    book_.sounds().fadeEnded(*this);
    if (pauseAtEnd_) pauseChannel(isMusicType(audioType_));
    ActionInterval::stop();
}

void QLAudioFade::endChannel(RunningBook& book, const std::string& audioType, float targetVolume,
                             bool pauseAtEnd) {
    const bool music = isMusicType(audioType);
    // Needs no fade object, just its settings, so the end state can be applied after the fade
    // itself has gone.
    if (!book.sounds().getIsMuted()) setChannelVolume(music, hostVolume(book, music) * targetVolume);
    if (pauseAtEnd) pauseChannel(music);
}

} // namespace quillon
