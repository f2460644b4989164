/*
 * Drives the audio engine on a loopback device and judges it by measuring the samples it renders,
 * so the tests move time forward by rendering instead of waiting. The fixture resets the engine,
 * opens the loopback device and writes sine files. A test then starts a sound, calls listen() to
 * render a stretch and get just that stretch back, and measures it with rms(), crossings() or
 * quietestWindow(). Results are mostly compared as ratios or period counts, which do not depend on
 * the mixer's absolute level. The engine's recording grows through a test, and the last tests
 * check it as a whole.
 */
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Log.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>

using namespace engine;

namespace {

// Files are written at this rate and seconds are turned into frames with it. The literal 735
// further down is one sixtieth of it.
constexpr int rate = 44100;
using Samples = std::vector<std::int16_t>;

// A sine tone at a quarter of full scale; for two channels, the right one is silent.
void writeTone(const std::string& path, double frequency, double seconds, int channels = 1) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // ASSERT_ macros leave the function with a plain return, so this helper has to return void. A
    // failure here ends the helper but not the test that called it.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    const auto frames = static_cast<std::size_t>(seconds * rate);
    // Samples are interleaved and start at zero. The loop writes just the first of each frame's
    // channels, which is what keeps a second channel silent.
    Samples samples(frames * static_cast<std::size_t>(channels), 0);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i * channels] =
            static_cast<std::int16_t>(8192.0 * std::sin(2.0 * M_PI * frequency * i / rate));
    }
    // The count is in frames, not samples. Closing the file completes it, so the engine can open
    // it as soon as this helper returns.
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(frames));
    sf_close(file);
}

// Root mean square of one channel (0 left, 1 right) of interleaved stereo. A sine with peak 8192
// gives 8192 / √2, about 5793. The sum is kept in double because squares of 16-bit samples would
// soon overflow an int.
double rms(const Samples& stereo, int channel) {
    double sum = 0.0;
    const std::size_t frames = stereo.size() / 2;
    for (std::size_t i = 0; i < frames; ++i)
        sum += double(stereo[i * 2 + channel]) * stereo[i * 2 + channel];
    // An empty recording counts as silent and avoids a division by zero.
    return frames ? std::sqrt(sum / double(frames)) : 0.0;
}

// Upward crossings of zero: one per period of a tone.
int crossings(const Samples& stereo, int channel) {
    int count = 0;
    // Starts at the channel's second frame because each step looks one frame, two samples, back.
    // Zero counts as positive, so a tone that lands exactly on zero is counted once and not twice.
    for (std::size_t i = 2 + channel; i < stereo.size(); i += 2) {
        if (stereo[i - 2] < 0 && stereo[i] >= 0) ++count;
    }
    return count;
}

// The quietest of the consecutive 20 ms windows: a gap in a sound shows here.
double quietestWindow(const Samples& stereo) {
    // 44100 / 50 = 882 frames, or 1764 interleaved samples. A 440 Hz tone fits almost nine periods
    // into that, so the rms hardly depends on where a window begins.
    constexpr std::size_t window = rate / 50 * 2;
    double quietest = 1e9;
    // A tail shorter than a window is left out. Input shorter than one window returns the starting
    // 1e9, so callers have to pass at least 20 ms.
    for (std::size_t at = 0; at + window <= stereo.size(); at += window) {
        quietest = std::min(quietest, rms(Samples(stereo.begin() + at, stereo.begin() + at + window), 0));
    }
    return quietest;
}

constexpr double silence = 4.0; // the device's dither stays below this
// Well below the written tone's rms of about 5793, which leaves room for panning and reduced
// volume while staying far above silence.
constexpr double heard = 1000.0;

} // namespace

// Gives each test a freshly reset engine on a loopback device, two tone files and the log lines
// written since SetUp.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture, so it must be taken out again before the fixture is
        // destroyed. TearDown does that with the sink returned here.
        previous_ = setLogSink([this](const std::string& line) { lines.push_back(line); });
        // Some tests compare the size or content of the whole recording, so it has to start empty
        // and without sounds from an earlier test.
        AudioEngine::reset();
        audio().openLoopbackDevice();
        // A fatal failure in SetUp makes the framework skip the test body, yet TearDown still runs
        // and restores the sink.
        ASSERT_TRUE(audio().isLoopback());
        writeTone(tone, 440.0, 2.0);
        // 0.2 s at 440 Hz is 88 whole periods, so the end of the file joins its start in phase and
        // a loop has no step in the waveform.
        writeTone(shortTone, 440.0, 0.2);
    }
    void TearDown() override {
        // The engine goes first, while the sink that writes into lines is still in place.
        AudioEngine::reset();
        setLogSink(previous_);
    }

    // Looked up at each use, so that no reference is held across reset().
    static AudioEngine& audio() { return AudioEngine::getInstance(); }

    // Renders that long a stretch and gives what was heard.
    Samples listen(double seconds) {
        // The recording's size counts samples, two to a frame. Taking it before rendering lets the
        // copy leave out what was rendered earlier.
        const std::size_t from = audio().getRecording().size();
        audio().renderLoopback(static_cast<int>(seconds * rate));
        const Samples& all = audio().getRecording();
        return Samples(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    }

    // The loudness of an effect once it has settled.
    double loudness(unsigned id) {
        // Zero is the id of an effect that could not be played. The check is an EXPECT because an
        // ASSERT cannot be used in a function that returns a value. The id is not used for the
        // measurement: the rms covers the whole mix, so other sounds still playing count too.
        EXPECT_NE(id, 0u);
        listen(0.05);
        return rms(listen(0.2), 0);
    }

    // What is left once a stopped or paused sound has faded out (the device takes a few samples, so that
    // it does not click).
    double quietness() {
        listen(0.01);
        return rms(listen(0.2), 0);
    }

    // Has to be declared before the two paths, since members are initialised in order of
    // declaration and both paths are built from it.
    test::TempDir dir;
    const std::string tone = dir.file("tone.wav");
    const std::string shortTone = dir.file("short.wav");
    std::vector<std::string> lines;

private:
    LogSink previous_;
};

TEST_F(AudioEngineTest, HalfGainIsHeardAtHalfTheAmplitude) {
    const double full = loudness(audio().playEffect(tone, false, 1.0f, 0.0f, 1.0f));
    // Without this the first tone would still be in the mix when the second is measured.
    audio().stopAllEffects();
    const double half = loudness(audio().playEffect(tone, false, 1.0f, 0.0f, 0.5f));
    // Makes sure that there was a sound at all, since a ratio between two near-silent stretches
    // would prove nothing.
    EXPECT_GT(full, heard);
    EXPECT_NEAR(half / full, 0.5, 0.01);
}

TEST_F(AudioEngineTest, PitchTwoDoublesTheFrequency) {
    audio().playEffect(tone);
    listen(0.05);
    const int normal = crossings(listen(0.5), 0);
    audio().stopAllEffects();
    audio().playEffect(tone, false, 2.0f);
    listen(0.05);
    const int doubled = crossings(listen(0.5), 0);
    // Half a second of 440 Hz holds 220 periods; at pitch 2 it becomes 880 Hz and 440 periods. The
    // 2 s file then lasts 1 s, still longer than the 0.55 s rendered.
    EXPECT_NEAR(normal, 220, 2);
    EXPECT_NEAR(doubled, 440, 3);
}

TEST_F(AudioEngineTest, PanPlacesTheEffectBetweenTheSpeakers) {
    // The shares are relative to the louder channel, so the test fixes where the sound sits
    // without fixing how loud a centred sound is.
    struct Case {
        float pan;
        double leftShare; // of the louder channel
        double rightShare;
    };
    for (const Case& c : {Case{-1.0f, 1.0, 0.0}, Case{1.0f, 0.0, 1.0}, Case{0.0f, 1.0, 1.0}}) {
        audio().playEffect(tone, false, 1.0f, c.pan);
        listen(0.05);
        const Samples heardNow = listen(0.2);
        audio().stopAllEffects();
        const double left = rms(heardNow, 0), right = rms(heardNow, 1);
        const double louder = std::max(left, right);
        EXPECT_GT(louder, heard) << c.pan;
        EXPECT_NEAR(left / louder, c.leftShare, 0.01) << c.pan;
        EXPECT_NEAR(right / louder, c.rightShare, 0.01) << c.pan;
    }
}

TEST_F(AudioEngineTest, StereoEffectIsMixedDownSoThatPanPlacesIt) {
    const std::string stereo = dir.file("stereo.wav");
    // Panned fully right, a file with sound on its left alone is heard on the right just when both
    // channels were mixed into one first.
    writeTone(stereo, 440.0, 1.0, 2); // sound on the left channel only
    audio().playEffect(stereo, false, 1.0f, 1.0f);
    listen(0.05);
    const Samples heardNow = listen(0.2);
    EXPECT_LT(rms(heardNow, 0), silence);
    EXPECT_GT(rms(heardNow, 1), heard);
}

TEST_F(AudioEngineTest, EffectsVolumeReachesEffectsAlreadyPlaying) {
    const unsigned id = audio().playEffect(tone);
    const double full = loudness(id);
    audio().setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.5f);
    // The two loudness() calls render 0.5 s together, so the 2 s tone is still running when it is
    // measured again.
    EXPECT_NEAR(loudness(id) / full, 0.5, 0.01);
    audio().stopAllEffects();
    // The effects volume and the effect's own gain multiply: 0.5 × 0.5 = 0.25 of the first
    // measurement.
    EXPECT_NEAR(loudness(audio().playEffect(tone, false, 1.0f, 0.0f, 0.5f)) / full, 0.25, 0.01);
}

TEST_F(AudioEngineTest, StoppedEffectFallsSilent) {
    const unsigned kept = audio().playEffect(tone, true);
    // Both effects start before anything is rendered, so they run in phase and their amplitudes
    // add up. Stopping one then leaves half; with a shift between them the ratio would differ.
    const unsigned stopped = audio().playEffect(tone, true);
    EXPECT_NE(kept, stopped);
    const double both = loudness(stopped);
    audio().stopEffect(stopped);
    audio().stopEffect(12345); // no such effect: nothing happens
    EXPECT_FALSE(audio().isEffectPlaying(stopped));
    EXPECT_TRUE(audio().isEffectPlaying(kept));
    EXPECT_NEAR(loudness(kept) / both, 0.5, 0.01);
    audio().stopAllEffects();
    EXPECT_FALSE(audio().isEffectPlaying(kept));
    EXPECT_LT(quietness(), silence);
}

TEST_F(AudioEngineTest, EffectEndsByItselfUnlessLooped) {
    const unsigned once = audio().playEffect(shortTone);
    EXPECT_TRUE(audio().isEffectPlaying(once));
    listen(0.3);
    EXPECT_FALSE(audio().isEffectPlaying(once));
    EXPECT_LT(quietness(), silence);

    const unsigned looped = audio().playEffect(shortTone, true);
    // Long enough for four full passes of the 0.2 s file. The next 0.5 s crosses further seams,
    // and a pause at one of them would pull down the quietest window.
    listen(0.9);
    EXPECT_TRUE(audio().isEffectPlaying(looped));
    EXPECT_GT(quietestWindow(listen(0.5)), heard);
}

TEST_F(AudioEngineTest, PausedEffectsWaitAndResume) {
    const unsigned id = audio().playEffect(tone, true);
    listen(0.1);
    audio().pauseAllEffects();
    EXPECT_LT(quietness(), silence);
    // A paused effect still counts as playing, unlike paused music, for which
    // isBackgroundMusicPlaying() gives false.
    EXPECT_TRUE(audio().isEffectPlaying(id));
    audio().resumeAllEffects();
    EXPECT_GT(loudness(id), heard);
}

TEST_F(AudioEngineTest, UndecodableFileGivesIdZeroAndOneLine) {
    const std::string noise = dir.file("noise.wav");
    std::string bytes(4096, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    test::writeFile(noise, bytes);

    for (const std::string& path : {noise, dir.file("missing.wav")}) {
        lines.clear();
        EXPECT_EQ(audio().playEffect(path), 0u) << path;
        // Has to be fatal, as the next line indexes lines[0].
        ASSERT_EQ(lines.size(), 1u) << path;
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
    }
    lines.clear();
    // No id comes back for music, so the failure shows in the log line and in nothing playing.
    audio().playBackgroundMusic(noise, true);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_LT(quietness(), silence);
}

TEST_F(AudioEngineTest, MusicLoopsWithoutAGap) {
    audio().playBackgroundMusic(shortTone, true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // Ten passes of the 0.2 s file. No time is skipped at the start, so the first 20 ms must be
    // audible as well.
    EXPECT_GT(quietestWindow(listen(2.0)), heard);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MusicWithoutLoopEnds) {
    audio().playBackgroundMusic(shortTone, false);
    EXPECT_GT(rms(listen(0.15), 0), heard);
    // With the 0.15 s before it, this makes 0.5 s, well past the end of the 0.2 s file.
    listen(0.35);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_LT(quietness(), silence);
}

TEST_F(AudioEngineTest, LongMusicIsStreamedWithoutAGap) {
    const std::string song = dir.file("song.wav");
    writeTone(song, 440.0, 4.0);
    audio().playBackgroundMusic(song, false);
    // Frame by frame, as the headless host renders, and then in one long stretch.
    const std::size_t from = audio().getRecording().size();
    // 120 steps of 735 frames make 2 s. The 1.8 s that follow bring it to 3.8 s, so the 4 s song
    // does not end within the test.
    for (int frame = 0; frame < 120; ++frame)
        audio().renderLoopback(735);
    const Samples& all = audio().getRecording();
    const Samples framed(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
    EXPECT_GT(quietestWindow(framed), heard);
    const Samples stretch = listen(1.8);
    EXPECT_GT(quietestWindow(stretch), heard);
    // 440 × 1.8 = 792 periods. A dropout or a wrong playback speed would change the count.
    EXPECT_NEAR(crossings(stretch, 0), 440 * 1.8, 3);
}

TEST_F(AudioEngineTest, MusicPausesResumesStopsAndFollowsItsVolume) {
    audio().playBackgroundMusic(tone, true);
    listen(0.05);
    const double full = rms(listen(0.2), 0);
    EXPECT_GT(full, heard);

    audio().pauseBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_LT(quietness(), silence);
    audio().resumeBackgroundMusic();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    audio().setBackgroundMusicVolume(0.5f);
    listen(0.05);
    EXPECT_NEAR(rms(listen(0.2), 0) / full, 0.5, 0.01);

    audio().stopBackgroundMusic();
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_LT(quietness(), silence);

    // Stopping keeps the music's data; playing it again starts from the beginning.
    for (const bool release : {false, true}) {
        audio().playBackgroundMusic(tone, true);
        // The volume is still 0.5 from above, so the threshold is halved too.
        EXPECT_GT(rms(listen(0.2), 0), heard / 2);
        // The first pass stops without releasing, so the second one plays music whose data was
        // kept; that one then releases it.
        audio().stopBackgroundMusic(release);
    }
}

TEST_F(AudioEngineTest, RewrittenFileIsDecodedAgain) {
    const std::string changing = dir.file("changing.wav");
    writeTone(changing, 440.0, 1.0);
    audio().playEffect(changing);
    listen(0.05);
    EXPECT_NEAR(crossings(listen(0.5), 0), 220, 2);
    audio().stopAllEffects();
    // Stopping does not unload, so the next play meets an existing entry for this path instead of
    // loading it for the first time.
    EXPECT_TRUE(audio().isEffectLoaded(changing));

    // Twice the frequency shows which version is heard: 440 crossings in half a second instead of
    // 220.
    writeTone(changing, 880.0, 1.5);
    audio().playEffect(changing);
    listen(0.05);
    EXPECT_NEAR(crossings(listen(0.5), 0), 440, 3);
}

TEST_F(AudioEngineTest, UnloadedEffectPlaysOn) {
    const unsigned id = audio().playEffect(tone, true);
    // Takes the effect out of the cache while it is sounding. The effect must keep its data until
    // it has finished.
    audio().unloadEffect(tone);
    EXPECT_FALSE(audio().isEffectLoaded(tone));
    EXPECT_GT(loudness(id), heard);
    audio().preloadEffect(shortTone);
    EXPECT_TRUE(audio().isEffectLoaded(shortTone));
}

TEST_F(AudioEngineTest, CompressedFormatsDecodeToTheEnd) {
    const std::string wav = dir.file("second.wav");
    writeTone(wav, 440.0, 1.0);
    // The name serves both as the file's extension and as the label in failure messages.
    struct Format {
        const char* name;
        std::string command;
    };
    // The MP3 goes without its header tag, so that its length is only an estimate.
    const Format formats[] = {
        {"mp3", "lame --quiet -t " + wav + " " + dir.file("second.mp3")},
        {"ogg", "oggenc --quiet -o " + dir.file("second.ogg") + " " + wav},
        {"flac", "sox " + wav + " " + dir.file("second.flac")},
    };
    for (const Format& format : formats) {
        // A tool that is not installed also gives a non-zero status. That is recorded as a failure
        // without ending the test, so the other formats still get their turn.
        if (std::system((format.command + " > /dev/null 2>&1").c_str()) != 0) {
            ADD_FAILURE() << "cannot make the " << format.name << " file";
            continue;
        }
        const unsigned id = audio().playEffect(dir.file(std::string("second.") + format.name));
        ASSERT_NE(id, 0u) << format.name;
        listen(0.1);
        const Samples middle = listen(0.6);
        // 440 × 0.6 = 264 periods.
        EXPECT_NEAR(crossings(middle, 0), 264, 3) << format.name;
        EXPECT_GT(quietestWindow(middle), heard) << format.name;
        // Brings the total to 0.9 s of a 1 s tone, so a decoder that stopped early shows here. The
        // 0.3 s after it reach 1.2 s, which leaves room for padding that an encoder may add.
        listen(0.2);
        EXPECT_TRUE(audio().isEffectPlaying(id)) << format.name;
        listen(0.3);
        EXPECT_FALSE(audio().isEffectPlaying(id)) << format.name;
    }
}

TEST_F(AudioEngineTest, RecordingHoldsEveryRenderedFrame) {
    audio().playEffect(tone);
    constexpr int frames = 100;
    for (int i = 0; i < frames; ++i)
        audio().renderLoopback(735);
    const std::string out = dir.file("run.wav");
    ASSERT_TRUE(audio().writeRecording(out));

    const std::string bytes = test::readFile(out);
    // 100 × 735 = 73500 frames of two 16-bit samples, 294000 bytes; the header brings the file to
    // 294044.
    constexpr std::uint32_t dataBytes = frames * 735 * 4;
    ASSERT_EQ(bytes.size(), 44u + dataBytes);
    // Puts a little-endian number together byte by byte. The cast to uint8_t keeps bytes from 0x80
    // up from being sign-extended into the higher bits.
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
    };
    auto u16 = [&](std::size_t at) { return u32(at) & 0xffff; };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size leaves out its own tag and itself, 8 bytes: 44 - 8 = 36 plus the data.
    EXPECT_EQ(u32(4), 36u + dataBytes);
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1u);         // integer PCM
    EXPECT_EQ(u16(22), 2u);         // stereo
    EXPECT_EQ(u32(24), 44100u);     // frames a second
    EXPECT_EQ(u32(28), 44100u * 4); // bytes a second
    EXPECT_EQ(u16(32), 4u);         // bytes a frame
    EXPECT_EQ(u16(34), 16u);        // bits a sample
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(u32(40), dataBytes);

    // Another reader agrees, and hears the tone.
    SF_INFO info{};
    // libsndfile expects the format field to be zero when it opens such a file for reading, hence
    // the value-initialised info.
    SNDFILE* file = sf_open(out.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    Samples back(static_cast<std::size_t>(info.frames) * 2);
    sf_readf_short(file, back.data(), info.frames);
    sf_close(file);
    EXPECT_EQ(info.frames, frames * 735);
    // Compares sample by sample, so the file must hold exactly what the engine recorded in memory.
    EXPECT_EQ(back, audio().getRecording());
    EXPECT_GT(rms(back, 0), heard);
}

TEST_F(AudioEngineTest, FrameTimesAddUpToExactlyTheirFrames) {
    // Single-precision frame times, as a host's clock gives them, do not add up to whole frames.
    const float sixtieth = 1.0f / 60.0f, thirtieth = 1.0f / 30.0f, hundredTwentieth = 1.0f / 120.0f;
    for (int i = 0; i < 600; ++i)
        audio().renderLoopbackFor(sixtieth);
    // An exact comparison: one frame gained or lost through rounding in 600 steps of 735 would
    // fail it.
    EXPECT_EQ(audio().getRecording().size(), 600u * 735 * 2);
    for (int i = 0; i < 300; ++i) {
        // 1/30 s is 1470 frames and 1/120 s is 367.5. The half frame has to be carried over to a
        // later call; if it were dropped, 300 pairs would come out 150 frames short.
        audio().renderLoopbackFor(thirtieth);
        audio().renderLoopbackFor(hundredTwentieth);
    }
    EXPECT_EQ(audio().getRecording().size(), (600u * 735 + 300u * 1837 + 150u) * 2); // 300 x 1837.5 frames
}

TEST_F(AudioEngineTest, WithoutADeviceEveryCallStillWorks) {
    // Drops the loopback device that SetUp opened, so that the calls below meet an engine without
    // one.
    AudioEngine::reset();
    lines.clear();
    audio().openDevice("no such device");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(audio().hasDevice());
    EXPECT_FALSE(audio().isLoopback());

    audio().setEffectsVolume(0.3f);
    audio().setBackgroundMusicVolume(0.7f);
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.7f);
    EXPECT_EQ(audio().playEffect(tone), 0u);
    EXPECT_FALSE(audio().isEffectPlaying(1));
    audio().playBackgroundMusic(tone, true);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    audio().pauseAllEffects();
    audio().resumeAllEffects();
    audio().pauseBackgroundMusic();
    audio().resumeBackgroundMusic();
    audio().stopBackgroundMusic(true);
    audio().preloadEffect(tone);
    audio().unloadEffect(tone);
    audio().renderLoopback(735);
    audio().update();
    EXPECT_TRUE(audio().getRecording().empty());
    // Still the one line from the failed opening: none of the calls above may log anything of its
    // own.
    EXPECT_EQ(lines.size(), 1u);

    // A device opened later keeps the volumes.
    audio().openLoopbackDevice();
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.3f);
    audio().playBackgroundMusic(tone, true);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}
