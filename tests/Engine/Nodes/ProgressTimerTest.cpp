/*
 * Draws progress timers into an image and compares single pixels with the colours expected there.
 * Tables of cases set up a timer over one four-column picture, and a shared parameterised test
 * draws each case and checks its sample points. The remaining tests cover what a timer takes from
 * its sprite, a frame stored turned in a sheet, and the limits of the percentage. Samples come
 * from the drawn scene, so a timer has to be added to it before frame() is called.
 */
#include "Engine/Nodes/SpriteFramePictures.h"

#include "Engine/Nodes/ProgressTimer.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Nodes/SpriteFrame.h"
#include "Engine/Render/ProgramState.h"

#include <functional>
#include <vector>

using namespace engine;

namespace {

// The columns picture as a timer whose bottom left stands at (50, 30): it covers 50..150 across and
// 30..70 up, a column every 25 points.
std::shared_ptr<ProgressTimer> columnsTimer(ProgressTimer::Type type) {
    auto timer = ProgressTimer::create(Sprite::createWithTexture(Texture2D::create(columnsImage())));
    timer->setType(type);
    // With the anchor at the bottom left, a point of the picture maps to the scene by adding 50
    // and 30, which puts the column borders at 75, 100 and 125.
    timer->setAnchorPoint({0, 0});
    timer->setPosition(50, 30);
    return timer;
}

// One case: the timer's settings, then points of the scene with the colour each must show. A black
// sample marks a point that must stay undrawn, which catches a timer that shows too much.
struct Shown {
    const char* name;
    ProgressTimer::Type type;
    float percentage;
    Vec2 midpoint;
    Vec2 rate;
    bool reverse;
    std::vector<std::pair<Vec2, Color4B>> samples;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Shown;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Shown& item, std::ostream* out) { *out << item.name; }

class ProgressShape : public RenderFixture, public ::testing::WithParamInterface<Shown> {};

} // namespace

TEST_P(ProgressShape, ShowsTheShareOfTheSpriteThatThePercentageSays) {
    const Shown& shown = GetParam();
    auto timer = columnsTimer(shown.type);
    timer->setMidpoint(shown.midpoint);
    timer->setBarChangeRate(shown.rate);
    timer->setReverseDirection(shown.reverse);
    timer->setPercentage(shown.percentage);
    scene->addChild(timer);
    const Image image = frame();
    for (const auto& [point, color] : shown.samples) {
        EXPECT_TRUE(near(at(image, point.x, point.y), color)) << "at " << point.x << ", " << point.y;
    }
}

using Type = ProgressTimer::Type;
constexpr Color4B r = red, g = green, b = blue, w = white, k = black;

// The percentage cuts each axis whose rate is 1, and the midpoint places what is left: at 50
// across, that is 50..100 for a midpoint of 0, 75..125 for 0.5 and 100..150 for 1. An axis with a
// rate of 0 keeps its full extent. Half of both axes from the centre is the box 75..125 by 40..60.
// Reversed, half from the middle lights 50..75 and 125..150 instead. The case names become part of
// the test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Bars, ProgressShape,
    ::testing::Values(
        // From the left edge: half the width, the picture's own left half (not the whole picture squeezed).
        Shown{"HalfFromTheLeft",
              Type::Bar,
              50,
              {0, 0},
              {1, 0},
              false,
              {{{55, 50}, r}, {{95, 50}, g}, {{105, 50}, k}, {{145, 50}, k}, {{95, 68}, g}, {{95, 32}, g}}},
        Shown{"HalfFromTheMiddle",
              Type::Bar,
              50,
              {0.5f, 0.5f},
              {1, 0},
              false,
              {{{70, 50}, k}, {{80, 50}, g}, {{120, 50}, b}, {{130, 50}, k}, {{95, 68}, g}}},
        Shown{"HalfFromTheRight",
              Type::Bar,
              50,
              {1, 0},
              {1, 0},
              false,
              {{{95, 50}, k}, {{105, 50}, b}, {{145, 50}, w}}},
        Shown{"HalfUpFromTheBottom",
              Type::Bar,
              50,
              {0, 0},
              {0, 1},
              false,
              {{{55, 35}, r}, {{145, 45}, w}, {{55, 55}, k}, {{145, 65}, k}}},
        Shown{"BothWaysFromTheCentre",
              Type::Bar,
              50,
              {0.5f, 0.5f},
              {1, 1},
              false,
              {{{80, 45}, g}, {{120, 55}, b}, {{70, 50}, k}, {{100, 62}, k}, {{100, 38}, k}}},
        // Reversed: from the other end, the same share.
        Shown{"QuarterReversedComesFromTheRight",
              Type::Bar,
              25,
              {0, 0},
              {1, 0},
              true,
              {{{120, 50}, k}, {{130, 50}, w}, {{145, 50}, w}, {{55, 50}, k}}},
        Shown{"HalfReversedClosesInOnTheMiddle",
              Type::Bar,
              50,
              {0.5f, 0.5f},
              {1, 0},
              true,
              {{{70, 50}, r}, {{80, 50}, k}, {{120, 50}, k}, {{130, 50}, w}}},
        Shown{"FullBar", Type::Bar, 100, {0, 0}, {1, 0}, false, {{{55, 50}, r}, {{145, 50}, w}}},
        Shown{"EmptyBar", Type::Bar, 0, {0, 0}, {1, 0}, false, {{{55, 50}, k}, {{145, 50}, k}}}),
    [](const ::testing::TestParamInfo<Shown>& info) { return info.param.name; });

// The sweep is measured as if the sprite were square, so an eighth ends on the line from the
// centre (100, 50) to the corner (150, 70). At x = 140 that line is at 50 + 40 * 20 / 50 = 66:
// (140, 68) is lit and (140, 55) is not. A true 45 degrees would pass x = 140 at y = 90 and leave
// both dark.
INSTANTIATE_TEST_SUITE_P(
    Radials, ProgressShape,
    ::testing::Values(
        // From the top, clockwise: a quarter is the top right quarter.
        Shown{"QuarterIsTopRight",
              Type::Radial,
              25,
              {0.5f, 0.5f},
              {1, 1},
              false,
              {{{110, 60}, b}, {{140, 65}, w}, {{140, 55}, w}, {{90, 60}, k}, {{110, 40}, k}, {{90, 40}, k}}},
        Shown{"QuarterReversedIsTopLeft",
              Type::Radial,
              25,
              {0.5f, 0.5f},
              {1, 1},
              true,
              {{{90, 60}, g}, {{60, 65}, yellow}, {{60, 55}, r}, {{110, 60}, k}, {{90, 40}, k}}},
        Shown{"HalfIsTheRightHalf",
              Type::Radial,
              50,
              {0.5f, 0.5f},
              {1, 1},
              false,
              {{{110, 60}, b}, {{140, 35}, w}, {{110, 35}, b}, {{90, 60}, k}, {{90, 35}, k}}},
        Shown{"ThreeQuartersLeaveTheTopLeft",
              Type::Radial,
              75,
              {0.5f, 0.5f},
              {1, 1},
              false,
              {{{60, 35}, r}, {{140, 65}, w}, {{60, 65}, k}, {{90, 60}, k}}},
        // An eighth stops at the top right corner: above the diagonal lit, below it not.
        Shown{"EighthStopsAtTheCorner",
              Type::Radial,
              12.5f,
              {0.5f, 0.5f},
              {1, 1},
              false,
              {{{105, 65}, b}, {{140, 68}, w}, {{140, 55}, k}, {{95, 65}, k}}},
        // Around the bottom left corner, a quarter sweeps all of it.
        Shown{"QuarterAroundTheCornerIsAll",
              Type::Radial,
              25,
              {0, 0},
              {1, 1},
              false,
              {{{55, 35}, r}, {{145, 65}, w}, {{145, 35}, w}}},
        Shown{"FullCircle",
              Type::Radial,
              100,
              {0.5f, 0.5f},
              {1, 1},
              false,
              {{{55, 35}, r}, {{145, 65}, w}, {{90, 60}, g}}}),
    [](const ::testing::TestParamInfo<Shown>& info) { return info.param.name; });

using ProgressTimerTest = RenderFixture;

TEST_F(ProgressTimerTest, TakesItsSizeColourOpacityAndShaderFromTheSprite) {
    auto sprite = Sprite::createWithTexture(Texture2D::create(solidImage(40, 20, white)));
    auto timer = ProgressTimer::create(sprite);
    EXPECT_EQ(timer->getContentSize(), Size(40, 20));
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint({0, 0});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(100);
    timer->setPosition(50, 50); // centred: 30..70, 40..60
    scene->addChild(timer);

    // The colour changes after the timer was made and added, so the timer has to follow its sprite
    // rather than keep the colour it started with.
    sprite->setColor({255, 0, 0});
    EXPECT_TRUE(near(at(frame(), 50, 50), red));
    timer->setOpacity(128); // reaches the sprite
    EXPECT_EQ(sprite->getOpacity(), 128);
    // Red at opacity 128 over black is 255 * 128 / 255 = 128; the tolerance of 3 leaves room for
    // rounding in the blend.
    EXPECT_TRUE(near(at(frame(), 50, 50), {128, 0, 0, 255}, 3));

    auto program = Program::create(R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec2 v_texCoord;
void main() { gl_Position = u_mvp * a_position; v_texCoord = a_texCoord; }
)",
                                   R"(
varying vec2 v_texCoord;
uniform float u_level;
void main() { gl_FragColor = vec4(0.0, u_level, v_texCoord.x, 1.0); }
)");
    ASSERT_TRUE(program);
    auto state = ProgramState::create(program);
    ASSERT_TRUE(state->setUniform("u_level", 1.0f));
    sprite->setProgramState(state);
    timer->setPercentage(50);
    const Image image = frame();
    // The shader draws, with the sprite's texture coordinates: blue rises to the right.
    EXPECT_TRUE(near(at(image, 31, 50), {0, 255, 6, 255}, 4));
    // Half of the 40 points are drawn, 30..50, and blue is the texture's x times 255: 19 / 40
    // gives 121 here. Had the whole texture been squeezed into that half, 19 / 20 would give about
    // 242.
    EXPECT_TRUE(near(at(image, 49, 50), {0, 255, 121, 255}, 4));
    EXPECT_TRUE(near(at(image, 51, 50), black));
}

TEST_F(ProgressTimerTest, FollowsTheTurnedRectangleOfASheetFrame) {
    // The columns picture stored turned in a larger texture, at (10, 20): the bar shows its left half
    // upright, yellow corner on top.
    std::vector<std::uint8_t> pixels(64 * 128 * 4, 0);
    const Image turned = turnedClockwise(columnsImage()); // 40 x 100
    for (int y = 0; y < turned.getHeight(); ++y) {
        for (int x = 0; x < turned.getWidth(); ++x) {
            const Color4B c = turned.getPixel(x, y);
            // Shifts by (10, 20) in rows of 64 pixels, four bytes each: the first pixel goes to
            // (20 * 64 + 10) * 4 = 5160. The picture ends at x 49 and y 119, inside the sheet.
            const std::size_t to = (static_cast<std::size_t>(y + 20) * 64 + (x + 10)) * 4;
            pixels[to] = c.r, pixels[to + 1] = c.g, pixels[to + 2] = c.b, pixels[to + 3] = c.a;
        }
    }
    Image sheet;
    ASSERT_TRUE(sheet.initWithRawData(std::move(pixels), 64, 128, Image::Format::RGBA8));
    // The rectangle has its corner in the sheet but the size of the upright picture, 100 by 40,
    // although the stored area is 40 wide and 100 high; the true flag says it is turned. A local
    // called frame would hide the fixture's frame(), which is called below.
    auto frame_ = SpriteFrame::create(Texture2D::create(sheet), {10, 20, 100, 40}, true, {}, {100, 40});
    auto timer = ProgressTimer::create(Sprite::createWithSpriteFrame(frame_));
    timer->setType(ProgressTimer::Type::Bar);
    timer->setMidpoint({0, 0});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(50);
    timer->setAnchorPoint({0, 0});
    timer->setPosition(50, 30);
    scene->addChild(timer);

    const Image image = frame();
    EXPECT_TRUE(near(at(image, 55, 65), yellow));
    EXPECT_TRUE(near(at(image, 55, 35), red));
    EXPECT_TRUE(near(at(image, 95, 50), green));
    EXPECT_TRUE(near(at(image, 105, 50), black));
}

TEST_F(ProgressTimerTest, PercentageStaysWithinItsRangeAndNeedsNoSprite) {
    // A percentage outside 0..100 is clamped to the nearer end and one inside is kept exactly.
    // Without a sprite the timer can still be in the scene, and drawing it at 37.5 must leave the
    // background as it is.
    auto timer = ProgressTimer::create(nullptr);
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100.0f);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0.0f);
    timer->setPercentage(37.5f);
    EXPECT_EQ(timer->getPercentage(), 37.5f);
    scene->addChild(timer);
    EXPECT_TRUE(near(at(frame(), 100, 50), black));
}
