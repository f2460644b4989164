#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// The simple audio player: one music channel (streamed) and sound effects, on OpenAL.
// Volumes are linear gains. Without a device (no sound card), every call works and nothing is heard.
class AudioEngine {
public:
    static AudioEngine& getInstance();
    // Closes the device and drops every sound; the next use opens it again.
    static void reset();

    // Opens the system's default device. Off screen the device is a loopback one that the host renders
    // by calling renderLoopback; the mix of the whole run can be written as a WAV file.
    void openDefaultDevice();
    void openLoopbackDevice(int sampleRate = 44100);
    bool isLoopback() const;
    // Renders frames of stereo 16-bit sound from the loopback device and appends them to the recording.
    void renderLoopback(int frames);
    // Writes everything rendered so far (44.1 kHz, stereo, 16 bit); false when it cannot write.
    bool writeRecording(const std::string& wavPath) const;

    void playBackgroundMusic(const std::string& path, bool loop);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);

    // Returns the effect's id, 0 when it cannot be played.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    float getEffectsVolume() const;
    void setEffectsVolume(float volume);
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);

    ~AudioEngine();

private:
    AudioEngine();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
