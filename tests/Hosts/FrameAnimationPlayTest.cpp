// Frame animations as a reader sees them through the player: frames of a sprite sheet named by a
// template, each shown for its time, looped, repeated, reversed, eased and put off, read from the pixels
// of the page at known moments.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using engine::Color4B;
using engine::Image;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Four frames of 32 x 32 side by side: the picture's own, white, then walk_01 to walk_03, red, green and
// blue. The sheet has no walk_04.
constexpr const char* sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>idle.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{32,32}</string></dict>
<key>walk_01.png</key><dict><key>frame</key><string>{{32,0},{32,32}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{32,32}</string></dict>
<key>walk_02.png</key><dict><key>frame</key><string>{{64,0},{32,32}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{32,32}</string></dict>
<key>walk_03.png</key><dict><key>frame</key><string>{{96,0},{32,32}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{32,32}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>walk.png</string></dict>
</dict></plist>
)";

std::string sheetPicture(const std::string& path) {
    const Color4B colours[] = {pictures::white, pictures::red, pictures::green, pictures::blue};
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 128; ++x) {
            const Color4B c = colours[x / 32];
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Image image;
    image.initWithRawData(std::move(pixels), 128, 32, Image::Format::RGBA8);
    EXPECT_TRUE(image.saveToFile(path));
    return test::readFile(path);
}

Color4B colourOf(char letter) {
    switch (letter) {
    case 'R':
        return pictures::red;
    case 'G':
        return pictures::green;
    case 'B':
        return pictures::blue;
    default:
        return pictures::white;
    }
}

// One picture of the sheet, and the animation that the page starts on it, with what it shows at each of
// the moments below.
struct Case {
    const char* what;
    ValueMap keys;
    const char* shows;
};

// Seconds after the page's start, each well inside one frame's time of every case.
constexpr float moments[] = {0.1f, 0.3f, 0.5f, 0.7f, 0.9f, 1.3f};

ValueMap animation(int tag, ValueMap keys) {
    keys["type"] = "frame_animation";
    keys["target_tag"] = tag;
    keys["batch_image"] = "walk.png";
    keys["batch_plist"] = "walk.plist";
    keys["frame_name_template"] = "walk_";
    keys["frame_name_extension"] = ".png";
    if (!keys.count("end_index")) keys["end_index"] = 3;
    return keys;
}

class FrameAnimationPlay : public player_test::PlayerRun {};

TEST_F(FrameAnimationPlay, FramesNamedByTemplateShowInTurnAtTheirTimes) {
    player_test::LeakChecks leaks;
    const Case cases[] = {
        {"duration over the end index: 0.4 s a frame", {{"duration", 1.2f}}, "RRGGBB"},
        {"no duration: 0.2 s a frame", {}, "RGBBBB"},
        {"the missing walk_04 passed over, its index still counted",
         {{"duration", 0.8f}, {"end_index", 4}},
         "RGBBBB"},
        {"a start index of 2", {{"duration", 0.6f}, {"start_index", 2}}, "GBBBBB"},
        {"backwards, the first frame stays", {{"duration", 0.6f}, {"reverse", true}}, "BGRRRR"},
        {"loops within one run", {{"duration", 0.6f}, {"loops", 2}}, "RGBRGB"},
        {"repeated for ever", {{"duration", 0.6f}, {"repeat", -1}}, "RGBRGR"},
        {"eased out: the square root of t, 0.5 s a frame uneased",
         {{"duration", 1.5f}, {"ease", ValueMap{{"type", "out"}, {"rate", 2}}}},
         "RGGBBB"},
        {"put off: the picture's own until then", {{"duration", 0.6f}, {"delay", 0.4f}}, "WWRGBB"},
        {"a start index past the end: no frames", {{"start_index", 3}, {"end_index", 1}}, "WWWWWW"},
    };
    ValueVector objects, starts;
    int tag = 0;
    for (const Case& c : cases) {
        ++tag;
        objects.push_back(
            ValueMap{{"type", "image"},
                     {"tag", tag},
                     {"image_path", "idle.png"},
                     {"sprite_sheet_plist", "walk.plist"},
                     {"position", player_test::point(0.05f + 0.09f * static_cast<float>(tag - 1), 0.5f)}});
        starts.push_back(animation(tag, c.keys));
    }
    // A text has no frames to show: it stays as it is, and the page goes on.
    objects.push_back(
        ValueMap{{"type", "text"}, {"tag", 50}, {"text", "A"}, {"position", player_test::point(0.5f, 0.2f)}});
    starts.push_back(animation(50, {}));
    const auto book = writeBook(
        "frames", player_test::bookOf({ValueMap{{"objects", objects}, {"start_actions", starts}}}),
        {{"bookassets/walk.plist", sheet}, {"bookassets/walk.png", sheetPicture(temp.file("walk.png"))}});

    std::string script = "wait-page\n";
    int frame = 0;
    for (std::size_t m = 0; m < std::size(moments); ++m) {
        const int due = static_cast<int>(moments[m] * 60.0f + 0.5f);
        script += "frames " + std::to_string(due - frame) + "\nsnapshot " +
                  temp.file("at" + std::to_string(m) + ".png") + "\n";
        frame = due;
    }
    const auto run = play(book, script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;

    for (std::size_t m = 0; m < std::size(moments); ++m) {
        const Image shot = player_test::snapshotAt(temp.file("at" + std::to_string(m) + ".png"));
        tag = 0;
        for (const Case& c : cases) {
            ++tag;
            const float x = 0.05f + 0.09f * static_cast<float>(tag - 1);
            const Color4B seen = player_test::pixelAt(shot, static_cast<int>(x * player_test::stageWidth),
                                                      static_cast<int>(0.5f * player_test::stageHeight));
            EXPECT_TRUE(player_test::alike(seen, colourOf(c.shows[m])))
                << c.what << ", at " << moments[m] << " s: " << int(seen.r) << " " << int(seen.g) << " "
                << int(seen.b);
        }
    }
}

} // namespace
