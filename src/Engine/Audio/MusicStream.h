#pragma once

#include "Engine/Audio/SoundFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The music channel: one source fed from a decoder through a few queued buffers, refilled by update().
// A second of sound stays queued, so that a slow frame does not break the music. Needs a current context.
class MusicStream {
public:
    MusicStream();
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Replaces what plays. False, with a log line, when the file cannot be decoded.
    bool play(const std::string& path, bool loop);
    // Stops; keeps the open decoder for the next play of the same file unless told to release it.
    void stop(bool release);
    void pause();
    void resume();
    bool isPlaying() const;
    void setGain(float gain);
    // Refills the buffers that have been played, and notices the end.
    void update();

    // The longest stretch a loopback render may mix between two updates.
    static int longestRenderFrames(int deviceRate) { return deviceRate / 10; }

private:
    static constexpr int bufferCount = 5;
    bool fill(unsigned buffer);
    void unqueueAll();

    unsigned source_ = 0;
    std::array<unsigned, bufferCount> buffers_{};
    std::unique_ptr<SoundFile> file_;
    FileStamp stamp_;
    std::vector<std::int16_t> chunk_;
    bool loop_ = false;
    bool active_ = false;
    bool paused_ = false;
    bool drained_ = false;
};

} // namespace engine
