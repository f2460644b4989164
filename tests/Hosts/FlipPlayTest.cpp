// The flip variations of the instant action as a reader sees them: through the player, in the pixels
// of the page, for every kind of node that shows a picture or a text.

#include "Hosts/PlayerRun.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using engine::Color4B;
using engine::Image;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using player_test::point;

namespace {

constexpr int surfaceHeight = 640;
// The stage on the player's 1136 x 640 surface: 16:9, as wide as the surface, from its bottom. The
// player answers positions and sizes in fractions of it.
constexpr float stageWidth = 1136, stageHeight = 639;

// A node's box on the snapshot, in pixels from the bottom left.
struct Box {
    float left = 0, bottom = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};
void PrintTo(const Box& box, std::ostream* out) {
    *out << box.width << " x " << box.height << " at " << box.left << ", " << box.bottom;
}

enum class Turn { Across, Upside, Both };

// The pixel that sits where (column, row) lands when a box is turned about its middle.
struct Mirror {
    Turn turn;
    const Box& from;
    const Box& to;
    int column(int c) const {
        const float u = (static_cast<float>(c) + 0.5f - to.left) / to.width;
        const bool across = turn != Turn::Upside;
        return static_cast<int>(std::floor(from.left + (across ? 1 - u : u) * from.width));
    }
    int row(int r) const {
        const float up = static_cast<float>(surfaceHeight - r) - 0.5f;
        const float v = (up - to.bottom) / to.height;
        const bool upside = turn != Turn::Across;
        const float y = from.bottom + (upside ? 1 - v : v) * from.height;
        return surfaceHeight - 1 - static_cast<int>(std::floor(y));
    }
};

bool alike(Color4B a, Color4B b) {
    return std::abs(a.r - b.r) < 80 && std::abs(a.g - b.g) < 80 && std::abs(a.b - b.b) < 80;
}

// The share of the pixels inside `to` on `shot` that differ from `reference` inside `from`, turned. The
// pixels that the box's edges cut are left out; inside, a few differ where an edge of the picture (a
// trimmed frame's, a letter's) falls between two pixels.
double turnedMismatch(const Image& shot, const Box& to, const Image& reference, const Box& from, Turn turn) {
    const Mirror mirror{turn, from, to};
    int compared = 0, different = 0;
    const int top = surfaceHeight - static_cast<int>(std::ceil(to.bottom + to.height));
    const int bottom = surfaceHeight - static_cast<int>(std::floor(to.bottom));
    for (int r = top + 1; r < bottom - 1; ++r) {
        for (int c = static_cast<int>(std::ceil(to.left)) + 1; c < static_cast<int>(to.left + to.width) - 1;
             ++c) {
            ++compared;
            if (!alike(shot.getPixel(c, r), reference.getPixel(mirror.column(c), mirror.row(r)))) ++different;
        }
    }
    return compared == 0 ? 1.0 : static_cast<double>(different) / compared;
}

std::string savedPicture(const Image& image, const std::string& path) {
    EXPECT_TRUE(image.saveToFile(path));
    return test::readFile(path);
}

// The quadrant picture with its colours moved round: blue, red over white, green.
Image otherQuadrants(int side) {
    const Image quadrants = pictures::quadrantImage(side);
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Color4B c = quadrants.getPixel((x + side / 2) % side, (y + side / 2) % side);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Image image;
    image.initWithRawData(std::move(pixels), side, side, Image::Format::RGBA8);
    return image;
}

// The quadrant picture, 64 wide, as the frame "quad" of a sheet 80 wide: stored from x 8, trimmed from a
// frame of 96 x 64 in which it stands 8 right of the middle.
constexpr const char* sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>quad</key><dict><key>frame</key><string>{{8,0},{64,64}}</string><key>offset</key><string>{8,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{96,64}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>
)";

Image sheetImage() {
    const Image quadrants = pictures::quadrantImage(64);
    std::vector<std::uint8_t> pixels(80 * 64 * 4, 255); // white around the frame
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Color4B c = quadrants.getPixel(x, y);
            const std::size_t to = (static_cast<std::size_t>(y) * 80 + x + 8) * 4;
            pixels[to] = c.r, pixels[to + 1] = c.g, pixels[to + 2] = c.b, pixels[to + 3] = c.a;
        }
    }
    Image image;
    image.initWithRawData(std::move(pixels), 80, 64, Image::Format::RGBA8);
    return image;
}

ValueMap picture(int tag, const char* file, float x, float y) {
    return ValueMap{{"type", "image"}, {"tag", tag}, {"image_path", file}, {"position", point(x, y)}};
}

ValueMap text(int tag, const char* words, float x, float y) {
    return ValueMap{{"type", "text"},          {"tag", tag},
                    {"text", words},           {"font_size", 120},
                    {"position", point(x, y)}, {"text_color", "255 255 255 255"}};
}

ValueMap flip(const char* variation, int tag, Value flipped = {}) {
    ValueMap map{{"type", "instant"}, {"variation", variation}, {"target_tag", tag}};
    if (!flipped.isNull()) map["flip"] = flipped;
    return map;
}

ValueMap update(int tag, ValueMap change) {
    return ValueMap{{"type", "update"}, {"target_tag", tag}, {"update", std::move(change)}};
}

class FlipPlay : public player_test::PlayerRun {
protected:
    // The tags whose boxes the script reads, before and after the tap.
    static constexpr int tags[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

    static std::string readBoxes() {
        std::string lines;
        for (int tag : tags) {
            for (const char* name : {"position_x", "position_y", "anchor_x", "anchor_y", "size_w", "size_h"})
                lines += "get " + std::to_string(tag) + " " + name + "\n";
        }
        return lines;
    }
    // One reading of the nodes, by tag: position, anchor and size as the player answers them.
    struct Placing {
        float x, y, anchorX, anchorY, width, height;
        // Sizes are fractions of the stage's height.
        Box box() const {
            const float w = width * stageHeight, h = height * stageHeight;
            return {x * stageWidth - anchorX * w, y * stageHeight - anchorY * h, w, h};
        }
    };
    static std::vector<Placing> placings(std::istringstream& answers) {
        std::vector<Placing> read(std::size(tags) + 1);
        for (int tag : tags) {
            Placing& placing = read[static_cast<std::size_t>(tag)];
            for (float* value : {&placing.x, &placing.y, &placing.anchorX, &placing.anchorY, &placing.width,
                                 &placing.height}) {
                std::string line;
                std::getline(answers, line);
                *value = std::stof(line.substr(2));
            }
        }
        return read;
    }
};

// One tap runs every flip of the page; each node shows the picture or text it showed, turned over in its
// own box, and no box moves.
TEST_F(FlipPlay, PicturesFramesBackgroundsAndTextsTurnOverInTheirBoxes) {
    ValueMap anchoredHigh = picture(3, "quad.png", 0.3f, 0.8f);
    anchoredHigh["anchor"] = point(0.0f, 1.0f);
    ValueMap frame = picture(5, "quad", 0.9f, 0.75f);
    frame["sprite_sheet_plist"] = "sheet.plist";
    ValueMap background{{"type", "background"}, {"tag", 1}, {"image_path", "big.png"}};
    const ValueVector objects{
        background,
        picture(2, "quad.png", 0.1f, 0.75f),
        anchoredHigh,
        picture(4, "quad.png", 0.7f, 0.75f),
        frame,
        text(6, "F", 0.12f, 0.22f),
        text(7, "F", 0.3f, 0.22f),
        picture(8, "quad.png", 0.52f, 0.22f),
        picture(9, "other.png", 0.68f, 0.22f), // how tag 8 looks after its change, unturned
        text(10, "F", 0.8f, 0.22f),
        text(11, "R", 0.93f, 0.22f), // how tag 10 looks after its change, unturned
        player_test::rectangle(20, "90 90 90", 0.5f, 0.04f, 0.04f,
                               {flip("flipy", 1, true), flip("flipx", 2, true), flip("flipy", 3, "yes"),
                                // Both ways, then across without "flip": across is undone, upside down stays.
                                flip("flipx", 4, true), flip("flipy", 4, true), flip("flipx", 4),
                                flip("flipx", 5, true), flip("flipx", 6, true), flip("flipx", 7, true),
                                flip("flipy", 7, true), flip("flipx", 8, true),
                                update(8, {{"type", "image"}, {"image_path", "other.png"}}),
                                flip("flipx", 10, true), update(10, {{"type", "text"}, {"text", "R"}})})};
    const auto book =
        writeBook("flips", player_test::bookOf({ValueMap{{"objects", objects}}}),
                  {{"bookassets/quad.png", savedPicture(pictures::quadrantImage(64), temp.file("quad.png"))},
                   {"bookassets/big.png", savedPicture(pictures::quadrantImage(128), temp.file("big.png"))},
                   {"bookassets/other.png", savedPicture(otherQuadrants(64), temp.file("other.png"))},
                   {"bookassets/sheet.png", savedPicture(sheetImage(), temp.file("sheet.png"))},
                   {"bookassets/sheet.plist", sheet}});
    const std::string before = temp.file("before.png"), after = temp.file("after.png");
    const auto run = play(book, "wait-page\n" + readBoxes() + "snapshot " + before +
                                    "\ntap 0.5 0.04\nframes 2\n" + readBoxes() + "snapshot " + after + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.logged("cannot be flipped")) << run.err;

    std::istringstream answers(run.answers());
    const std::vector<Placing> was = placings(answers), is = placings(answers);
    for (int tag : tags) {
        SCOPED_TRACE("tag " + std::to_string(tag));
        EXPECT_EQ(was[tag].x, is[tag].x);
        EXPECT_EQ(was[tag].y, is[tag].y);
        EXPECT_EQ(was[tag].anchorX, is[tag].anchorX);
        EXPECT_EQ(was[tag].anchorY, is[tag].anchorY);
        // Tag 10 has other words now.
        if (tag != 10) {
            EXPECT_EQ(was[tag].box(), is[tag].box());
        }
    }
    Image first, second;
    ASSERT_TRUE(first.initWithImageFile(before));
    ASSERT_TRUE(second.initWithImageFile(after));

    struct Case {
        const char* what;
        int tag;
        Turn turn;
        int reference; // the tag whose look before the tap is the turned look of `tag`
    };
    const Case cases[] = {
        {"a background upside down", 1, Turn::Upside, 1},
        {"a picture across", 2, Turn::Across, 2},
        {"a picture anchored at its top left, upside down", 3, Turn::Upside, 3},
        {"a picture turned both ways and back across", 4, Turn::Upside, 4},
        {"a trimmed sheet frame across", 5, Turn::Across, 5},
        {"a text across", 6, Turn::Across, 6},
        {"a text both ways", 7, Turn::Both, 7},
        {"a picture across whose texture then changed", 8, Turn::Across, 9},
        {"a text across whose words then changed", 10, Turn::Across, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Box box = is[c.tag].box(), reference = was[c.reference].box();
        ASSERT_GT(box.width, 8);
        ASSERT_GT(box.height, 8);
        // What it showed is not the same turned over, so that the comparison below means something.
        EXPECT_GT(turnedMismatch(first, reference, first, reference, c.turn), 0.1);
        EXPECT_LT(turnedMismatch(second, box, first, reference, c.turn), 0.04);
    }
}

} // namespace
