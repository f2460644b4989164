/*
 * Checks how the effect cache keeps to its budget in bytes, which effects it drops first, when it
 * decodes a file again and how long a dropped buffer lives. The buffers are OpenAL objects, so the
 * fixture opens a loopback device before a test creates its cache. Each cache is local to its test
 * body and is gone before TearDown resets the engine.
 */
#include "Engine/Audio/EffectCache.h"
#include "Engine/Audio/AudioEngine.h"

#include "support/TestSupport.h"

#include <AL/al.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <vector>

using namespace engine;

namespace {

// A tenth of a second of one channel: 8820 bytes decoded.
void writeClip(const std::string& path, int frames = 4410) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    std::vector<short> samples(static_cast<std::size_t>(frames), 1000);
    sf_writef_short(file, samples.data(), frames);
    sf_close(file);
}

// 4410 frames of one 16-bit channel, two bytes each.
constexpr std::size_t clipBytes = 8820;

} // namespace

class EffectCacheTest : public ::testing::Test {
protected:
    // The cache's buffers live on the device's context.
    void SetUp() override {
        AudioEngine::reset();
        AudioEngine::getInstance().openLoopbackDevice();
        for (const char* name : {"a.wav", "b.wav", "c.wav"})
            writeClip(dir.file(name));
    }
    void TearDown() override { AudioEngine::reset(); }

    test::TempDir dir;
};

TEST_F(EffectCacheTest, LeastRecentlyPlayedGoFirst) {
    EffectCache cache(2 * clipBytes);
    ASSERT_TRUE(cache.get(dir.file("a.wav")));
    std::shared_ptr<EffectBuffer> b = cache.get(dir.file("b.wav"));
    ASSERT_TRUE(b);
    EXPECT_EQ(cache.bytes(), 2 * clipBytes);
    // Asking for a.wav again makes b.wav the one used longest ago, so c.wav pushes out b.wav,
    // although a.wav was loaded first.
    cache.get(dir.file("a.wav"));
    cache.get(dir.file("c.wav"));
    EXPECT_TRUE(cache.contains(dir.file("a.wav")));
    EXPECT_FALSE(cache.contains(dir.file("b.wav")));
    EXPECT_TRUE(cache.contains(dir.file("c.wav")));
    EXPECT_EQ(cache.bytes(), 2 * clipBytes);
    // Whoever still plays the dropped effect keeps its buffer.
    EXPECT_TRUE(alIsBuffer(b->id()));
    const unsigned id = b->id();
    // This was the last owner, so the OpenAL buffer goes with it.
    b.reset();
    EXPECT_FALSE(alIsBuffer(id));
}

TEST_F(EffectCacheTest, EffectLargerThanTheBudgetStaysUntilTheNext) {
    // Half a clip: even a single effect exceeds this budget.
    EffectCache cache(clipBytes / 2);
    ASSERT_TRUE(cache.get(dir.file("a.wav")));
    EXPECT_TRUE(cache.contains(dir.file("a.wav")));
    cache.get(dir.file("b.wav"));
    EXPECT_FALSE(cache.contains(dir.file("a.wav")));
    EXPECT_EQ(cache.bytes(), clipBytes);
}

TEST_F(EffectCacheTest, ChangedFileIsDecodedAfresh) {
    EffectCache cache(10 * clipBytes);
    const std::shared_ptr<EffectBuffer> first = cache.get(dir.file("a.wav"));
    EXPECT_EQ(cache.get(dir.file("a.wav")), first);
    writeClip(dir.file("a.wav"), 8820);
    const std::shared_ptr<EffectBuffer> second = cache.get(dir.file("a.wav"));
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // 8820 frames are 17640 bytes, two clips. The old version no longer counts, though first still
    // holds its buffer.
    EXPECT_EQ(cache.bytes(), 2 * clipBytes);
    cache.unload(dir.file("a.wav"));
    EXPECT_EQ(cache.bytes(), 0u);
}
