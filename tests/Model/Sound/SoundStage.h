#pragma once

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"
#include "Model/Sound/QLAudio.h"
#include "Model/Sound/QLAudioManager.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Runtime/BookManager.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace soundtest {

constexpr int rate = 44100;
constexpr float frame = 1.0f / 60.0f;
using Samples = std::vector<std::int16_t>;

// What the device gives out when nothing plays stays below this; a tone at full volume is far above.
constexpr double silence = 4.0;
constexpr double audible = 500.0;

// A sine tone at a quarter of full scale, one channel, 16 bit.
inline void writeTone(const std::string& path, double frequency, double seconds) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    Samples samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8192.0 * std::sin(2.0 * M_PI * frequency * double(i) / rate));
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

inline double rms(const Samples& stereo, int channel) {
    double sum = 0.0;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t i = 0; i < frames; ++i)
        sum += double(stereo[i * 2 + channel]) * stereo[i * 2 + channel];
    return frames ? std::sqrt(sum / double(frames)) : 0.0;
}

// Upward crossings of zero per second: the frequency of a tone.
inline double frequencyOf(const Samples& stereo, int channel) {
    int count = 0;
    for (std::size_t i = 2 + channel; i < stereo.size(); i += 2) {
        if (stereo[i - 2] < 0 && stereo[i] >= 0) ++count;
    }
    const double seconds = double(stereo.size()) / 2.0 / rate;
    return seconds > 0.0 ? count / seconds : 0.0;
}

// A book's sounds on the loopback device: a running scene whose first child is the book layer, a book
// folder behind the path gate with two tones in it ("low.wav" 220 Hz and "high.wav" 440 Hz, 4 s each),
// and frames that advance the director and render their stretch of sound. Every test starts from fresh
// process-wide state.
class SoundStage : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        engine::AudioEngine::reset();
        audio().openLoopbackDevice(rate, true);
        ASSERT_TRUE(audio().isLoopback());
        scene = engine::Scene::create();
        bookLayer = engine::Layer::create();
        scene->addChild(bookLayer);
        director().runWithScene(scene);
        bookState = std::make_unique<quillon::BookManager>();
        engine::PathGate::setBookRoot(book.path());
        state().setResourcesRootPath(book.path() + "/");
        writeTone(book.file("low.wav"), 220.0, 4.0);
        writeTone(book.file("high.wav"), 440.0, 4.0);
    }
    void TearDown() override {
        bookState.reset();
        engine::Director::reset();
        engine::AudioEngine::reset();
        engine::PathGate::setBookRoot("");
        engine::setLogSink(std::move(previousSink_));
    }

    static engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }
    static engine::Director& director() { return engine::Director::getInstance(); }
    quillon::BookManager& state() const { return *bookState; }
    quillon::QLAudioManager& player() { return state().sounds(); }

    // Frames of 1/60 s for that long; each renders its own stretch of sound after the director's step.
    void play(double seconds) {
        const int count = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < count; ++i) {
            director().mainLoop(frame);
            audio().renderLoopbackFor(frame);
        }
    }
    // Seconds of sound rendered so far.
    double now() const { return double(audio().getRecording().size()) / 2.0 / rate; }

    // What was heard between two moments of the run, read back from the recording written as a WAV.
    Samples heard(double from, double to) {
        const std::string path = work.file("heard.wav");
        EXPECT_TRUE(audio().writeRecording(path));
        SF_INFO info{};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        EXPECT_NE(file, nullptr);
        if (!file) return {};
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.samplerate, rate);
        Samples all(static_cast<std::size_t>(info.frames) * 2);
        all.resize(static_cast<std::size_t>(sf_readf_short(file, all.data(), info.frames)) * 2);
        sf_close(file);
        const auto at = [&](double seconds) {
            return std::min(all.size(), static_cast<std::size_t>(seconds * rate) * 2);
        };
        return Samples(all.begin() + static_cast<std::ptrdiff_t>(at(from)),
                       all.begin() + static_cast<std::ptrdiff_t>(at(to)));
    }
    double loudness(double from, double to, int channel = 0) { return rms(heard(from, to), channel); }
    double frequency(double from, double to) { return frequencyOf(heard(from, to), 0); }

    // A sound read from a map, as the book's readers make them.
    std::shared_ptr<quillon::QLAudio> sound(const engine::ValueMap& map) {
        return quillon::QLAudio::createWithValueMap(state(), map);
    }
    long linesMentioning(const std::string& text) const {
        return std::count_if(logLines.begin(), logLines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    test::TempDir book;
    test::TempDir work;
    std::unique_ptr<quillon::BookManager> bookState;
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<engine::Layer> bookLayer;
    std::vector<std::string> logLines;

private:
    engine::LogSink previousSink_;
};

} // namespace soundtest
