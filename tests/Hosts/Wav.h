#pragma once

// Sounds for the player's books, and the player's recording read back: 16-bit PCM WAV files, written
// and read byte by byte.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace wav_test {

// A sine tone, one channel, as the bytes of a WAV file.
inline std::string tone(double seconds, double frequency = 440.0, int rate = 22050,
                        double amplitude = 2000.0) {
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string wav;
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            wav += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    wav += "RIFF";
    put(36 + samples * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2); // PCM
    put(1, 2); // one channel
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double value = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(value))), 2);
    }
    return wav;
}

// A recording: its channels interleaved.
struct Sound {
    int channels = 0;
    int rate = 0;
    std::vector<std::int16_t> samples;

    double seconds() const { return channels && rate ? double(samples.size()) / channels / rate : 0.0; }
    // The loudness of one channel between two moments.
    double rms(double from, double to, int channel = 0) const {
        double sum = 0.0;
        std::size_t count = 0;
        for (std::size_t frame = index(from); frame < index(to); ++frame, ++count) {
            const double sample = samples[frame * channels + channel];
            sum += sample * sample;
        }
        return count ? std::sqrt(sum / double(count)) : 0.0;
    }
    // The moment of the first sample of any channel louder than the threshold; -1 for none.
    double onset(int threshold) const {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (std::abs(samples[i]) > threshold) return double(i / channels) / rate;
        }
        return -1.0;
    }

private:
    std::size_t index(double seconds) const {
        const double frames = channels ? double(samples.size() / channels) : 0.0;
        return static_cast<std::size_t>(std::max(0.0, std::min(seconds * rate, frames)));
    }
};

// The samples of a 16-bit PCM WAV file's bytes; no channels when they are not one.
inline Sound read(const std::string& bytes) {
    Sound sound;
    const auto word = [&](std::size_t at, int size) {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return sound;
    int channels = 0, rate = 0, bits = 0;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = word(at + 4, 4);
        const std::size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            channels = static_cast<int>(word(body + 2, 2));
            rate = static_cast<int>(word(body + 4, 4));
            bits = static_cast<int>(word(body + 14, 2));
        } else if (id == "data" && bits == 16 && channels > 0) {
            const std::size_t end = std::min<std::size_t>(bytes.size(), body + size);
            for (std::size_t i = body; i + 1 < end; i += 2)
                sound.samples.push_back(static_cast<std::int16_t>(word(i, 2)));
            sound.channels = channels;
            sound.rate = rate;
            return sound;
        }
        at = body + size + (size & 1);
    }
    return sound;
}

} // namespace wav_test
