#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// An output device with its context, made current while it is open. A loopback device plays to no
// sound card: whoever owns it asks for each stretch of the mix with render().
class AudioDevice {
public:
    // Empty, with one log line, when the device cannot be opened. An empty name is the system's default.
    static std::unique_ptr<AudioDevice> open(const std::string& name);
    // Stereo, 16 bit, at the given rate.
    static std::unique_ptr<AudioDevice> openLoopback(int sampleRate);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isLoopback() const { return render_ != nullptr; }
    int sampleRate() const { return sampleRate_; }
    // Mixes `frames` stereo frames into out (2 x frames samples). Loopback devices only.
    void render(std::int16_t* out, int frames);

private:
    // The loopback extension's renderer, kept as a plain function pointer so that no sound header leaks out.
    using Function = void (*)();
    AudioDevice() = default;
    bool makeContext(const int* attributes);

    void* device_ = nullptr;
    void* context_ = nullptr;
    int sampleRate_ = 0;
    Function render_ = nullptr;
};

} // namespace engine
