/*
 * Checks the asset files themselves by loading them with the engine and measuring what comes out.
 * Pictures are sampled at a few pixels and judged by brightness through luma(), the sound by its
 * length and peak, and the split screen shader by drawing a sprite with it and reading the frame
 * back. The limits are loose, so an asset may be redrawn or encoded again as long as it keeps its
 * character.
 */
#include "Engine/Audio/SoundFile.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/ProgramState.h"
#include "Engine/Render/RenderFixture.h"

#include "support/TestSupport.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;

namespace {

// Assets are read from the build directory, so they have to be in place there before the tests
// run.
std::string asset(const std::string& name) { return std::string(QUILLON_BINARY_DIR) + "/assets/" + name; }

// Integer brightness from 0 to 255. The weights add up to 1000, so white gives 255 and the orange
// used below gives (76245 + 75136) / 1000 = 151.
int luma(Color4B c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

} // namespace

TEST(AppAssets, CloseButtonIsAWhiteCrossOnADarkDiscWithTransparencyAround) {
    Image image;
    ASSERT_TRUE(image.initWithImageFile(asset("book_close.png")));
    ASSERT_EQ(image.getWidth(), 64);
    ASSERT_EQ(image.getHeight(), 64);
    ASSERT_EQ(image.getFormat(), Image::Format::RGBA8);
    // The four corners and one point near the edge. The first element spells out its type so that
    // the others can be bare braces.
    for (const auto& [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}, {2, 4}}) {
        EXPECT_EQ(image.getPixel(x, y).a, 0) << x << ", " << y;
    }
    const Color4B centre = image.getPixel(32, 32);
    EXPECT_EQ(centre.a, 255);
    EXPECT_GT(luma(centre), 230);
    // On the disc, between the arms of the cross.
    for (const auto& [x, y] : {std::pair{32, 12}, {12, 32}, {52, 32}, {32, 52}}) {
        const Color4B disc = image.getPixel(x, y);
        EXPECT_EQ(disc.a, 255) << x << ", " << y;
        EXPECT_LT(luma(disc), 60) << x << ", " << y;
    }
}

TEST(AppAssets, LoadingStripIsDarkAndTheBarBright) {
    for (const auto& [name, dark] : {std::pair{"loading_background.jpg", true}, {"loading_bar.jpg", false}}) {
        Image image;
        ASSERT_TRUE(image.initWithImageFile(asset(name))) << name;
        EXPECT_EQ(image.getWidth(), 512) << name;
        EXPECT_EQ(image.getHeight(), 32) << name;
        // Both ends and the middle in each direction, so a border or a gradient of the wrong
        // brightness would show. The limits of 70 and 120 leave a clear gap between strip and bar.
        for (const int x : {0, 256, 511}) {
            for (const int y : {0, 16, 31}) {
                const int level = luma(image.getPixel(x, y));
                if (dark) {
                    EXPECT_LT(level, 70) << name << " at " << x << ", " << y;
                } else {
                    EXPECT_GT(level, 120) << name << " at " << x << ", " << y;
                }
            }
        }
    }
}

TEST(AppAssets, ShutterSoundIsAShortAudibleClick) {
    const auto sound = decodeSound(asset("camera.mp3"), ChannelLayout::Mono, 16u * 1024 * 1024);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_EQ(sound->sampleRate, 44100);
    // Frames over the sample rate, converted to double first so that the division keeps its
    // fraction. At 44100 the limits below mean more than 4410 and fewer than 22050 frames.
    const double seconds = static_cast<double>(sound->frames()) / sound->sampleRate;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 0.5);
    // The largest swing in either direction. Samples are widened to int before taking the absolute
    // value, since -32768 has no positive counterpart in 16 bits. The required 8000 is about a
    // quarter of full scale.
    int peak = 0;
    for (const std::int16_t sample : sound->samples)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    EXPECT_GT(peak, 8000);
}

using SplitScreen = RenderFixture;

TEST_F(SplitScreen, ShowsThePictureUpToTheProgressAndGreyBeyond) {
    const auto vertex = test::readFile(asset("coreshader.vsh"));
    const auto fragment = test::readFile(asset("splitscreen.fsh"));
    auto program = Program::create(vertex, fragment);
    ASSERT_TRUE(program) << (logs.empty() ? "" : logs.back());
    auto state = ProgramState::create(program);
    // At a progress of 0.25 the border between picture and grey falls between columns 45 and 55,
    // which are sampled below.
    ASSERT_TRUE(state->setUniform("inputParamX", 0.25f));

    // An orange picture as wide as the window.
    auto sprite = Sprite::createWithTexture(Texture2D::create(solidImage(width, height, {255, 128, 0, 255})));
    // Anchored at its corner, the sprite covers the window from the origin instead of being
    // centred on it.
    sprite->setAnchorPoint({0, 0});
    sprite->setProgramState(state);
    scene->addChild(sprite);
    Image image = frame();
    EXPECT_TRUE(near(at(image, 45, 50), {255, 128, 0, 255}));
    // Equal channels mean grey. It must also be darker than the orange's brightness of 151, yet
    // not black, so the part still to come is dimmed rather than missing.
    const Color4B beyond = at(image, 55, 50);
    EXPECT_EQ(beyond.r, beyond.g);
    EXPECT_EQ(beyond.g, beyond.b);
    EXPECT_GT(beyond.r, 20);
    EXPECT_LT(beyond.r, luma({255, 128, 0, 255}));

    ASSERT_TRUE(state->setUniform("inputParamX", 1.0f)); // all loaded: the whole picture
    image = frame();
    EXPECT_TRUE(near(at(image, 195, 50), {255, 128, 0, 255}));
}
