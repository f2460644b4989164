#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quillon {

class QLAudio;

// The process-wide player of book sounds, on the engine's audio player: one music channel and any
// number of effects. It plays a sound as music or as an effect by its type, applies the host's volumes,
// the mute state and the global time scale, and tracks the sounds that can later be found by name and
// stopped: the music that the channel plays, and effects that have a name and a duration, until that
// duration has passed.
class QLAudioManager {
public:
    using AudioList = std::vector<std::shared_ptr<QLAudio>>;

    // Made on first use.
    static QLAudioManager& getInstance();
    // Forgets the tracked sounds and the mute state, so that tests run in any order; plays and stops
    // nothing.
    static void reset();

    QLAudioManager(const QLAudioManager&) = delete;
    QLAudioManager& operator=(const QLAudioManager&) = delete;

    // The tracked sounds; a sound played as music again is in it again.
    AudioList getRunningAudio() const { return runningAudio_; }
    void setRunningAudio(AudioList sounds) { runningAudio_ = std::move(sounds); }
    bool getIsMuted() const { return isMuted_; }
    void setIsMuted(bool muted) { isMuted_ = muted; }

    // At the sound's own volume.
    void playAudio(const std::shared_ptr<QLAudio>& sound);
    // The volume is 0 to 1 of the host's volume for the sound's channel; 0 while muted.
    void playAudio(const std::shared_ptr<QLAudio>& sound, float volume);

    void addAudio(const std::shared_ptr<QLAudio>& sound);
    // Every entry of the sound goes.
    void removeAudio(const std::shared_ptr<QLAudio>& sound);
    // Forgets every tracked sound; stops nothing.
    void clearAudio() { runningAudio_.clear(); }

    // The engine keeps the music's decoder for the next play of the same file.
    void stopBackgroundAudio();
    void stopEffectsAudio();
    void stopAllAudio();
    // An effect by its id; 0 is the music.
    void stopAudio(std::uint32_t soundID);
    void pauseAllAudio();
    void resumeAllAudio();
    // Both channels to silence; new sounds play silent until unmuted.
    void muteAllAudio();
    // Both channels back to the host's volumes.
    void unmuteAllAudio();

    // The delayed end of a tracked effect.
    static void onEffectFinished(const std::weak_ptr<QLAudio>& sound);

private:
    QLAudioManager() = default;

    AudioList runningAudio_;
    bool isMuted_ = false;
};

} // namespace quillon
