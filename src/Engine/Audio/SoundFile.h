#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// How a sound's channels reach the player: effects are mixed down to one channel, so that a pan can
// place them; music keeps one or two channels (more are folded to the front pair).
enum class ChannelLayout { Mono, MonoOrStereo };

// What tells that a file was rewritten: its time of change and its size.
struct FileStamp {
    std::filesystem::file_time_type changed{};
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> stampOf(const std::string& path);

// A sound file open for decoding into 16-bit samples: WAV, MP3, Ogg Vorbis, FLAC and whatever else the
// decoder knows.
class SoundFile {
public:
    // Empty, with one log line, when the file is missing or cannot be decoded.
    static std::unique_ptr<SoundFile> open(const std::string& path, ChannelLayout layout);
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    const std::string& path() const { return path_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Reads up to `frames` frames of interleaved samples; fewer only at the end. The end is where the
    // decoder runs dry, not the length the header announces: an MP3 without its tag only estimates it.
    std::size_t read(std::int16_t* out, std::size_t frames);
    // Back to the first frame; false when the decoder cannot seek and the file cannot be opened again.
    bool rewind();

private:
    SoundFile() = default;
    bool openDecoder();

    std::string path_;
    ChannelLayout layout_ = ChannelLayout::Mono;
    void* file_ = nullptr;
    int fileChannels_ = 0;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::vector<std::int16_t> scratch_;
};

// A whole sound in memory.
struct DecodedSound {
    std::vector<std::int16_t> samples;
    int channels = 0;
    int sampleRate = 0;
    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};
// Empty, with one log line, when it cannot be decoded, holds no sound or would take more than maxBytes.
std::optional<DecodedSound> decodeSound(const std::string& path, ChannelLayout layout, std::size_t maxBytes);

// A 16-bit PCM WAV file of interleaved samples.
bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int channels,
              int sampleRate);

} // namespace engine
