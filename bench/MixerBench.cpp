// The mixer on the loopback device: 32 looping effects (mono tones at two rates, each at its own pitch
// and pan) and one streamed Ogg Vorbis music, rendered a frame at a time. Printed: the processor time
// that a second of sound costs, as a fraction of that second of one core.
#include "BenchSupport.h"

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Log.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

using engine::AudioEngine;

namespace {

constexpr int effectFiles = 8;
constexpr int frameRate = 60;
// Each iteration renders this much sound, one frame's worth at a time, as a host does.
constexpr double secondsPerIteration = 1.0;

// Writes `seconds` of a chord of the given frequencies (one channel each, or all on one), softly faded
// in and out so that a loop has no click.
bool writeTones(const std::string& path, int format, int rate, int channels, double seconds,
                const std::vector<double>& frequencies) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<float> samples(static_cast<std::size_t>(frames * channels));
    for (sf_count_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double fade = std::min({1.0, t / 0.01, (seconds - t) / 0.01});
        for (int c = 0; c < channels; ++c) {
            double value = 0.0;
            for (std::size_t k = 0; k < frequencies.size(); ++k) {
                if (channels > 1 && static_cast<int>(k % static_cast<std::size_t>(channels)) != c) continue;
                value += std::sin(2.0 * std::numbers::pi * frequencies[k] * t);
            }
            samples[static_cast<std::size_t>(i * channels + c)] =
                static_cast<float>(0.3 * fade * value / static_cast<double>(frequencies.size()));
        }
    }
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

struct Sounds {
    std::vector<std::string> effects;
    std::string music;
};

Sounds writeSounds(const bench::ScratchFolder& folder) {
    Sounds sounds;
    for (int i = 0; i < effectFiles; ++i) {
        const std::string path = folder.file("effect" + std::to_string(i) + ".wav");
        // Half of them at 22.05 kHz, so that the mixer resamples as well.
        const int rate = i % 2 ? 22050 : 44100;
        const double base = 220.0 * (1.0 + 0.25 * i);
        if (!writeTones(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, 1.0 + 0.25 * i, {base, base * 1.5}))
            return {};
        sounds.effects.push_back(path);
    }
    sounds.music = folder.file("music.ogg");
    if (!writeTones(sounds.music, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 6.0,
                    {261.6, 329.6, 392.0, 523.3}))
        return {};
    return sounds;
}

// Opens the loopback device and starts the music and `count` looping effects on it; the ids of the
// effects, or none when something did not start.
std::vector<unsigned> startMix(const Sounds& sounds, int count, bool record) {
    AudioEngine& audio = AudioEngine::getInstance();
    audio.openLoopbackDevice(44100, record);
    if (!audio.isLoopback()) return {};
    audio.playBackgroundMusic(sounds.music, true);
    std::vector<unsigned> ids;
    for (int i = 0; i < count; ++i) {
        const float pitch = 0.75f + 0.05f * static_cast<float>(i % 11);
        const float pan = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(std::max(count - 1, 1));
        const unsigned id = audio.playEffect(sounds.effects[static_cast<std::size_t>(i % effectFiles)], true,
                                             pitch, pan, 0.5f);
        if (id == 0) return {};
        ids.push_back(id);
    }
    return ids;
}

// True while the music and every effect still play.
bool allPlaying(const std::vector<unsigned>& ids) {
    AudioEngine& audio = AudioEngine::getInstance();
    if (!audio.isBackgroundMusicPlaying()) return false;
    for (const unsigned id : ids)
        if (!audio.isEffectPlaying(id)) return false;
    return true;
}

void renderSeconds(double seconds) {
    AudioEngine& audio = AudioEngine::getInstance();
    const int frames = static_cast<int>(std::lround(seconds * frameRate));
    for (int i = 0; i < frames; ++i)
        audio.renderLoopbackFor(1.0 / frameRate);
}

// Something is heard: a quarter of a second of the mix, recorded, is not silent.
bool mixIsHeard(const Sounds& sounds, int count) {
    const auto ids = startMix(sounds, count, true);
    if (ids.size() != static_cast<std::size_t>(count)) return false;
    renderSeconds(0.25);
    const auto& recording = AudioEngine::getInstance().getRecording();
    int loudest = 0;
    for (const std::int16_t sample : recording)
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    return recording.size() == 2 * 11025 && loudest > 1000 && allPlaying(ids);
}

void mixLoopback(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> logLines;
    auto previousSink = engine::setLogSink([&](const std::string& line) { logLines.push_back(line); });
    bench::ScratchFolder folder;
    const Sounds sounds = folder.ok() ? writeSounds(folder) : Sounds{};
    std::string failure;
    if (sounds.effects.empty()) {
        failure = "the test sounds could not be written";
    } else if (!mixIsHeard(sounds, count)) {
        failure = "the mix is not heard" + (logLines.empty() ? std::string() : ": " + logLines.front());
    }
    std::vector<unsigned> ids;
    if (failure.empty()) {
        // Not recorded: the recording would grow with the run and its copies would be timed too.
        ids = startMix(sounds, count, false);
        for (auto _ : state)
            renderSeconds(secondsPerIteration);
        if (!allPlaying(ids)) failure = "a sound stopped during the run";
    }
    if (!failure.empty()) state.SkipWithError(failure.c_str());
    state.counters["sources"] = count + 1;
    AudioEngine::reset();
    engine::setLogSink(std::move(previousSink));
}

// Decoding the music and refilling its queue happen in the calling thread; the processor time of the
// whole process still counts, in case the library mixes on a thread of its own.
BENCHMARK(mixLoopback)->Arg(32)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the processor seconds per iteration of each run, so that the fraction comes from this very run.
class FractionReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.benchmark_name()] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FractionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    for (const auto& [name, cpu] : reporter.seconds) {
        std::printf("\n%s: %.4f of one core per second of sound%s", name.c_str(), cpu / secondsPerIteration,
                    name.find("/32") != std::string::npos ? " (goal: under 0.1)" : "");
    }
    std::printf("\n");
    return 0;
}
