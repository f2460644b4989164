/*
 * Decodes sound files through libsndfile into interleaved 16-bit samples, as a stream or whole in
 * memory, and writes 16-bit WAV files. A stream begins in open(), which hands out an object only
 * once openDecoder() holds a working handle; read() then pulls frames and folds channels, and
 * rewind() restarts it, reopening the decoder if seeking fails. decodeSound() runs the same stream
 * to its end under a size limit. A file that cannot be opened for decoding is logged in
 * openDecoder(), so its callers add no line of their own.
 */
#include "Engine/Audio/SoundFile.h"

#include "Engine/Core/Log.h"

#include <sndfile.h>

#include <algorithm>
#include <bit>
#include <fstream>
#include <limits>
#include <system_error>

namespace engine {

// The error_code overloads report a missing or unreadable file without throwing; failure of either
// query gives no stamp, never a half-filled one.
std::optional<FileStamp> stampOf(const std::string& path) {
    std::error_code error;
    FileStamp stamp;
    stamp.changed = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    stamp.size = std::filesystem::file_size(path, error);
    if (error) return std::nullopt;
    return stamp;
}

namespace {
// The header keeps the handle as void*, so that its users need not include sndfile.h.
SNDFILE* handle(void* file) { return static_cast<SNDFILE*>(file); }
} // namespace

std::unique_ptr<SoundFile> SoundFile::open(const std::string& path, ChannelLayout layout) {
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<SoundFile> sound(new SoundFile);
    sound->path_ = path;
    sound->layout_ = layout;
    if (!sound->openDecoder()) return nullptr;
    return sound;
}

// Reads path_ and layout_, so both must be set first. The members change only on success: after a
// failed reopening file_ stays null, as rewind() left it.
bool SoundFile::openDecoder() {
    SF_INFO info{};
    SNDFILE* file = sf_open(path_.c_str(), SFM_READ, &info);
    if (!file) {
        // With no handle to ask, libsndfile gives the reason of the last failed open through a
        // null argument.
        log("sound %s cannot be decoded: %s", path_.c_str(), sf_strerror(nullptr));
        return false;
    }
    // Later code divides by the channel count and sizes buffers from both numbers, so neither may
    // be zero.
    if (info.channels < 1 || info.samplerate < 1) {
        log("sound %s cannot be decoded: %d channels at %d Hz", path_.c_str(), info.channels,
            info.samplerate);
        sf_close(file);
        return false;
    }
    file_ = file;
    fileChannels_ = info.channels;
    sampleRate_ = info.samplerate;
    // With MonoOrStereo, a mono file stays at 1 and a 5.1 file goes from 6 to 2.
    channels_ = layout_ == ChannelLayout::Mono ? 1 : std::min(info.channels, 2);
    return true;
}

SoundFile::~SoundFile() {
    if (file_) sf_close(handle(file_));
}

std::size_t SoundFile::read(std::int16_t* out, std::size_t frames) {
    if (!file_) return 0;
    // When the counts match, samples go straight to the caller's buffer. A decoder error counts as
    // the end, since a negative result becomes 0.
    if (fileChannels_ == channels_) {
        const sf_count_t got = sf_readf_short(handle(file_), out, static_cast<sf_count_t>(frames));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    scratch_.resize(frames * static_cast<std::size_t>(fileChannels_));
    const sf_count_t got = sf_readf_short(handle(file_), scratch_.data(), static_cast<sf_count_t>(frames));
    if (got <= 0) return 0;
    const std::size_t count = static_cast<std::size_t>(got);
    const std::int16_t* in = scratch_.data();
    for (std::size_t frame = 0; frame < count; ++frame, in += fileChannels_) {
        // Mono takes the mean of all channels, rounded toward zero: 100 and -51 give 49 / 2 = 24.
        // The sum is an int because two loud 16-bit samples already exceed 16 bits. The other
        // branch runs only for files of more than two channels, so in[1] exists.
        if (channels_ == 1) {
            int sum = 0;
            for (int c = 0; c < fileChannels_; ++c)
                sum += in[c];
            *out++ = static_cast<std::int16_t>(sum / fileChannels_);
        } else {
            *out++ = in[0];
            *out++ = in[1];
        }
    }
    return count;
}

// After a failed reopening file_ is null and read() returns 0. The channel count is compared
// because the file may have changed on disk, and callers size their buffers by the count they
// know.
bool SoundFile::rewind() {
    if (file_ && sf_seek(handle(file_), 0, SEEK_SET) == 0) return true;
    // Some decoders cannot seek: start them afresh.
    if (file_) sf_close(handle(file_));
    file_ = nullptr;
    const int channels = channels_;
    return openDecoder() && channels_ == channels;
}

std::optional<DecodedSound> decodeSound(const std::string& path, ChannelLayout layout, std::size_t maxBytes) {
    auto file = SoundFile::open(path, layout);
    if (!file) return std::nullopt;
    DecodedSound sound;
    sound.channels = file->channels();
    sound.sampleRate = file->sampleRate();
    const std::size_t chunk = 16384;
    const std::size_t maxSamples = maxBytes / sizeof(std::int16_t);
    for (;;) {
        const std::size_t used = sound.samples.size();
        // Grows by a full chunk for read() to write into, then trims to what arrived, so a read of
        // nothing leaves the size as it was.
        sound.samples.resize(used + chunk * static_cast<std::size_t>(sound.channels));
        const std::size_t got = file->read(sound.samples.data() + used, chunk);
        sound.samples.resize(used + got * static_cast<std::size_t>(sound.channels));
        // Checked after each chunk, so memory passes the limit by one chunk at most before the
        // sound is refused. With maxBytes 100000 the limit is 50000 samples: a full stereo chunk
        // of 32768 passes, a second one makes 65536 and is refused.
        if (sound.samples.size() > maxSamples) {
            log("sound %s is refused: it decodes to more than %zu bytes", path.c_str(), maxBytes);
            return std::nullopt;
        }
        if (got == 0) break;
    }
    if (sound.samples.empty()) {
        log("sound %s holds no sound", path.c_str());
        return std::nullopt;
    }
    sound.samples.shrink_to_fit();
    return sound;
}

namespace {

void put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8 & 0xff),
                           static_cast<char>(v >> 16 & 0xff), static_cast<char>(v >> 24)};
    out.write(bytes, 4);
}

} // namespace

bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int channels,
              int sampleRate) {
    const std::uint64_t dataBytes = samples.size() * sizeof(std::int16_t);
    // The RIFF size field is 32 bits wide and holds 36 + dataBytes. Checking before the file is
    // opened leaves an existing recording untouched on refusal.
    if (dataBytes > std::numeric_limits<std::uint32_t>::max() - 36u) {
        log("recording %s not written: %llu bytes do not fit a WAV file", path.c_str(),
            static_cast<unsigned long long>(dataBytes));
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto blockAlign = static_cast<std::uint16_t>(channels * 2);
    out.write("RIFF", 4);
    // The 36 bytes are what follows this field before the samples: 4 for WAVE, 24 for the fmt
    // chunk and 8 for the data chunk's header.
    put32(out, static_cast<std::uint32_t>(36 + dataBytes));
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1); // integer PCM
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz in stereo gives 44100 * 4 = 176400.
    put32(out, static_cast<std::uint32_t>(sampleRate) * blockAlign);
    put16(out, blockAlign);
    put16(out, 16);
    out.write("data", 4);
    put32(out, static_cast<std::uint32_t>(dataBytes));
    // WAV samples are little-endian, so memory can be written as it is only on such a machine.
    if constexpr (std::endian::native == std::endian::little) {
        out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(dataBytes));
    } else {
        for (const std::int16_t sample : samples)
            put16(out, static_cast<std::uint16_t>(sample));
    }
    // Closing flushes what is still buffered, so a full disk shows in the stream state only after
    // it.
    out.close();
    if (!out) {
        log("recording %s cannot be written", path.c_str());
        return false;
    }
    return true;
}

} // namespace engine
