// Motion streaks on a page, played through the player: a ribbon that trails its leader and fades over its
// time, its width read and tracked, and books that ask too much of it.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"

#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using engine::Color4B;
using engine::ValueMap;
using engine::ValueVector;
using player_test::pixelAt;
using player_test::point;
using player_test::stageHeight;
using player_test::stageWidth;

namespace {

// A white picture: the ribbon shows its tint.
std::string whitePicture() {
    std::vector<std::uint8_t> pixels(8 * 8 * 4, 255);
    engine::Image image;
    image.initWithRawData(std::move(pixels), 8, 8, engine::Image::Format::RGBA8);
    test::TempDir folder;
    const std::string path = folder.file("white.png");
    image.saveToFile(path);
    return test::readFile(path);
}

// A sheet of two halves, white and red, whose one frame is the white half.
constexpr const char* sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>left</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>halves.png</string></dict>
</dict></plist>
)";

std::string halvesPicture() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x)
            pixels.insert(pixels.end(), {255, static_cast<std::uint8_t>(x < 8 ? 255 : 0),
                                         static_cast<std::uint8_t>(x < 8 ? 255 : 0), 255});
    }
    engine::Image image;
    image.initWithRawData(std::move(pixels), 16, 8, engine::Image::Format::RGBA8);
    test::TempDir folder;
    const std::string path = folder.file("halves.png");
    image.saveToFile(path);
    return test::readFile(path);
}

ValueMap streak(int tag, int followTag, ValueMap keys = {}) {
    keys["type"] = "motion_streak";
    keys["tag"] = tag;
    keys.emplace("image_path", "white.png");
    keys["follow_tag"] = followTag;
    return keys;
}

// A small square that runs right at half a stage width a second from x 0.1 and stops at x 0.6.
ValueMap leader(int tag, float y) {
    ValueMap map = player_test::rectangle(tag, "0 0 200", 0.1f, y, 0.02f);
    map["velocity"] = ValueMap{{"x", 0.5f}, {"y", 0.0f}};
    map["bounds"] = ValueMap{
        {"position", ValueMap{{"min_x", 0.05f}, {"max_x", 0.6f}, {"min_y", 0.05f}, {"max_y", 0.95f}}}};
    return map;
}

Color4B at(const engine::Image& shot, float x, float y) {
    return pixelAt(shot, static_cast<int>(x * stageWidth), static_cast<int>(y * stageHeight));
}

class MotionStreakPlay : public player_test::PlayerRun {
protected:
    std::string book(const std::string& name, ValueVector objects, ValueVector variables = {}) {
        return writeBook(name,
                         player_test::bookOf({ValueMap{{"objects", std::move(objects)}}},
                                             {{"variables", std::move(variables)}}),
                         {{"bookassets/white.png", whitePicture()}});
    }
    const player_test::LeakChecks leaks;
};

// The ribbon trails its leader, brightest where the leader has just been and gone where it was more
// than the fade time ago; once the leader stands still, the whole ribbon fades out.
TEST_F(MotionStreakPlay, TheRibbonTrailsItsLeaderAndFadesOverItsTime) {
    const ValueVector objects{leader(7, 0.5f),
                              streak(1, 7, {{"color", "255 0 0 128"}, {"fade", 0.5f}, {"stroke", 0.05f}})};
    const std::string moving = temp.file("moving.png"), still = temp.file("still.png");
    const auto run = play(book("trail", objects), "wait-page\nwait 0.8\nsnapshot " + moving +
                                                      "\nget 1 stroke\nwait 1.5\nsnapshot " + still + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;

    // The leader ran 0.4 of the stage in 0.8 s; the ribbon holds the last 0.5 s of it, x 0.25 to 0.5.
    const auto shot = player_test::snapshotAt(moving);
    const Color4B head = at(shot, 0.47f, 0.5f), middle = at(shot, 0.375f, 0.5f), tail = at(shot, 0.28f, 0.5f);
    EXPECT_GT(head.r, 180) << "the 128 of the colour is not its opacity";
    EXPECT_LT(head.b, 30);
    EXPECT_GT(head.r, middle.r + 40);
    EXPECT_GT(middle.r, tail.r + 40);
    EXPECT_LT(at(shot, 0.22f, 0.5f).r, 10) << "older than the fade time";
    // 0.05 of the stage height wide: about 16 points either side of the path.
    EXPECT_GT(at(shot, 0.45f, 0.5f + 12.0f / stageHeight).r, 100);
    EXPECT_LT(at(shot, 0.45f, 0.5f + 20.0f / stageHeight).r, 10);
    EXPECT_EQ(run.answers(), "= 31.950001\n");

    const auto after = player_test::snapshotAt(still);
    EXPECT_LT(at(after, 0.55f, 0.5f).r, 10) << "faded out behind a leader that stands still";
    EXPECT_GT(at(after, 0.6f, 0.5f).b, 150) << "the leader itself";
}

// Tracking "speed" changes whom the streak follows, tracking "stroke" its width in whole points; a
// streak that follows no one stays where it was placed.
TEST_F(MotionStreakPlay, TrackingChangesTheLeaderAndTheWidth) {
    ValueMap retracked = streak(2, 99, {{"position", point(0.2f, 0.3f)}});
    retracked["track"] =
        ValueVector{ValueMap{{"property", "speed"}, {"track", ValueMap{{"variable", "who"}}}},
                    ValueMap{{"property", "stroke"}, {"track", ValueMap{{"variable", "wide"}}}}};
    const ValueVector objects{leader(7, 0.3f), retracked, streak(3, 99, {{"position", point(0.8f, 0.8f)}})};
    const ValueVector variables{ValueMap{{"variable", "who"}, {"values", ValueVector{7}}},
                                ValueMap{{"variable", "wide"}, {"values", ValueVector{"12.7"}}}};
    const auto run = play(book("tracked", objects, variables),
                          "wait-page\nwait 0.5\nget 2 position_x\nget 2 stroke\nget 3 position_x\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    std::istringstream answers(run.answers());
    std::string follows, width, placed;
    std::getline(answers, follows);
    std::getline(answers, width);
    std::getline(answers, placed);
    EXPECT_NEAR(std::stof(follows.substr(2)), 0.35f, 0.02f) << "with the leader, not where it was placed";
    EXPECT_EQ(width, "= 12.000000");
    EXPECT_EQ(placed, "= 0.800000");
}

// A program on the ribbon and on a gradient, from the object's "shader" key or from a shader action
// aimed at its tag, draws in place of the engine's own: both show the shader's magenta.
TEST_F(MotionStreakPlay, ShadersDrawTheRibbonAndTheGradient) {
    const ValueMap magenta{{"vertex", "plain.vsh"}, {"fragment", "magenta.fsh"}};
    const ValueMap byAction{{"type", "shader"}, {"target_tag", 3}, {"shader", magenta}};
    const ValueVector objects{leader(7, 0.5f), streak(1, 7, {{"shader", magenta}, {"stroke", 0.05f}}),
                              ValueMap{{"type", "gradient"},
                                       {"tag", 2},
                                       {"shader", magenta},
                                       {"position", point(0.1f, 0.8f)},
                                       {"size", ValueMap{{"width", 0.1f}, {"height", 0.1f}}}},
                              ValueMap{{"type", "gradient"},
                                       {"tag", 3},
                                       {"position", point(0.5f, 0.8f)},
                                       {"size", ValueMap{{"width", 0.1f}, {"height", 0.1f}}}},
                              player_test::rectangle(9, "90 90 90", 0.95f, 0.05f, 0.04f, {byAction})};
    const std::string vertex = "attribute vec4 a_position;\nuniform mat4 u_mvp;\n"
                               "void main() { gl_Position = u_mvp * a_position; }\n";
    const std::string fragment = "void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n";
    const auto description = player_test::bookOf({ValueMap{{"objects", objects}}});
    const auto folder = writeBook("shaded", description,
                                  {{"bookassets/white.png", whitePicture()},
                                   {"bookassets/plain.vsh", vertex},
                                   {"bookassets/magenta.fsh", fragment}});
    const std::string shot = temp.file("shaded.png");
    const auto run = play(folder, "wait-page\ntap 0.95 0.05\nwait 0.5\nsnapshot " + shot + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    const auto image = player_test::snapshotAt(shot);
    const Color4B shaded{255, 0, 255, 255};
    EXPECT_TRUE(player_test::alike(at(image, 0.3f, 0.5f), shaded)) << "the ribbon behind its leader";
    EXPECT_TRUE(player_test::alike(at(image, 0.15f, 0.85f), shaded)) << "the gradient's own shader";
    EXPECT_TRUE(player_test::alike(at(image, 0.55f, 0.85f), shaded)) << "the shader action's";
}

// A frame of a sheet, named bare while the sheet lies below the book's folder, gives the ribbon only
// its own part of the sheet's picture; a frame the sheet lacks gives no ribbon, with a line.
TEST_F(MotionStreakPlay, AFrameOfASheetTexturesTheRibbonWithItsPartOnly) {
    const ValueVector objects{
        leader(7, 0.5f),
        streak(1, 7, {{"image_path", "left"}, {"sprite_sheet_plist", "art/sheet.plist"}, {"stroke", 0.05f}}),
        streak(2, 7, {{"image_path", "right"}, {"sprite_sheet_plist", "art/sheet.plist"}})};
    const auto folder =
        writeBook("sheet", player_test::bookOf({ValueMap{{"objects", objects}}}),
                  {{"bookassets/art/sheet.plist", sheet}, {"bookassets/art/halves.png", halvesPicture()}});
    const std::string shot = temp.file("sheet.png");
    const auto run = play(folder, "wait-page\nwait 0.5\nsnapshot " + shot + "\nget 1 stroke\nget 2 stroke\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    EXPECT_TRUE(run.logged("has no frame right")) << run.err;
    EXPECT_EQ(run.answers(), "= 31.950001\n= \n");
    const auto image = player_test::snapshotAt(shot);
    for (const float x : {0.15f, 0.25f, 0.3f, 0.335f}) {
        const Color4B pixel = at(image, x, 0.5f);
        EXPECT_GT(pixel.r, 40) << x;
        EXPECT_NEAR(pixel.g, pixel.r, 3) << "white faded, never red, at " << x;
    }
}

// A missing picture or "image_path" leaves the object without a node; absurd widths and fade times are
// held with a line; the page goes on.
TEST_F(MotionStreakPlay, BadStreaksAreLeftOutOrHeldAndThePageGoesOn) {
    ValueMap noPath = streak(1, 7);
    noPath.erase("image_path");
    const ValueVector objects{
        noPath,
        streak(2, 7, {{"image_path", "missing.png"}}),
        streak(3, 7, {{"image_path", "../../outside.png"}}),
        streak(4, 7, {{"stroke", 1e12f}, {"fade", 1e9f}, {"min_seg", -3.0f}}),
        leader(7, 0.5f),
    };
    const auto run =
        play(book("bad", objects), "wait-page\nwait 0.5\nget 1 stroke\nget 2 stroke\nget 4 stroke\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    EXPECT_TRUE(run.logged("image_path")) << run.err;
    EXPECT_TRUE(run.logged("motion streak stroke")) << run.err;
    EXPECT_TRUE(run.logged("motion streak fade")) << run.err;
    EXPECT_EQ(run.answers(), "= \n= \n= 100000.000000\n");
}

} // namespace
