#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillon {

class QLAudio;
class QLAudioFade;
class RunningBook;

// The player of a book's sounds, on the engine's audio player: one music channel and any
// number of effects. It plays a sound as music or as an effect by its type, applies the host's volumes,
// the mute state and the global time scale, and tracks the sounds that can later be found by name and
// stopped: the music that the channel plays, and effects that have a name and a duration, until that
// duration has passed.
class QLAudioManager {
public:
    using AudioList = std::vector<std::shared_ptr<QLAudio>>;

    // The player of the book's sounds, at its host's volumes.
    explicit QLAudioManager(RunningBook& book) : book_(book) {}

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
    // Forgets every tracked sound and fade; stops nothing.
    void clearAudio() {
        runningAudio_.clear();
        fades_.clear();
    }

    // A fade of a channel has started, or come to its end. One that goes before its end, as it does
    // when its node leaves the stage with its page, is settled by the next settleFades(): its channel is
    // left where the fade was going.
    void fadeStarted(const std::shared_ptr<QLAudioFade>& fade);
    void fadeEnded(const QLAudioFade& fade);
    // Once a frame.
    void settleFades();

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
    RunningBook& book_;

    // What a running fade leaves its channel at.
    struct RunningFade {
        std::weak_ptr<QLAudioFade> fade;
        const QLAudioFade* key = nullptr;
        std::string audioType;
        float targetVolume = 0.0f;
        bool pauseAtEnd = false;
    };

    AudioList runningAudio_;
    bool isMuted_ = false;
    std::vector<RunningFade> fades_;
};

} // namespace quillon
