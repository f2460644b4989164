#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The simple audio player: one music channel (streamed) and sound effects. Volumes are linear gains
// from 0 to 1.
//
// The host opens a device: the system's default one, or off screen a loopback device that it renders
// by calling renderLoopback once per frame; the mix of the whole run can then be written as a WAV file.
// Until a device is open, or when none can be opened (no sound card), every call still works and
// nothing is heard: effects get id 0 and nothing counts as playing.
//
// With a real device the host calls update() once per frame, which refills the music's queue and lets
// finished effects go; renderLoopback does that by itself.
class AudioEngine {
public:
    static AudioEngine& getInstance();
    // Closes the device, drops every sound and puts the volumes back to 1, so that tests run in any order.
    static void reset();

    // Opening a device replaces the one open; the volumes stay, the sounds stop.
    void openDefaultDevice();
    // A device by its system name; an empty name is the default one.
    void openDevice(const std::string& name);
    // 16-bit stereo at the given rate. With `record`, everything rendered is kept for writeRecording.
    void openLoopbackDevice(int sampleRate = 44100, bool record = true);
    bool hasDevice() const;
    bool isLoopback() const;
    int getSampleRate() const;

    // Mixes `frames` stereo frames from the loopback device and appends them to the recording.
    void renderLoopback(int frames);
    // The same for a stretch of time: fractions of a frame are carried over, so that any run of frame
    // times gives exactly as many frames as their sum (735 a frame at 60 frames a second).
    void renderLoopbackFor(double seconds);
    // The interleaved stereo samples rendered so far.
    const std::vector<std::int16_t>& getRecording() const;
    // Writes everything rendered so far as a 16-bit stereo WAV file; false, with a log line, when it cannot.
    bool writeRecording(const std::string& wavPath) const;

    void update();

    // Replaces the music that plays; a file that cannot be decoded logs one line and plays nothing.
    void playBackgroundMusic(const std::string& path, bool loop);
    // Keeps the music's decoder for the next play of the same file unless told to release it.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Playing and not paused.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);

    // Returns the effect's id, 0 when it cannot be played. Pitch 2 plays an octave up and twice as fast;
    // pan runs from -1 (left) to 1 (right); the effect is heard at gain x the effects volume.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // Playing or paused, not yet stopped or at its end.
    bool isEffectPlaying(unsigned id) const;
    void stopEffect(unsigned id);
    void stopAllEffects();
    // Pauses the effects that play; resuming starts those again and no others.
    void pauseAllEffects();
    void resumeAllEffects();
    float getEffectsVolume() const;
    // Applies to every effect, to those already playing as well.
    void setEffectsVolume(float volume);
    // Decoded effects are kept by file within a budget, and decoded again when the file changes.
    void preloadEffect(const std::string& path);
    // Drops the decoded file; effects playing it play on.
    void unloadEffect(const std::string& path);
    bool isEffectLoaded(const std::string& path) const;

    ~AudioEngine();

private:
    AudioEngine();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
