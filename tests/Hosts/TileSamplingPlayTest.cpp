// Each cell of a tile map shows its own tile only: a map made of one tile of a set whose tiles touch is of
// that tile's colour throughout, between its cells too, at whole and broken scales, flipped or not. Seen
// in the pixels of the player's snapshot.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

class TileSamplingPlay : public player_test::PlayerRun {};

// 8 x 4 cells of 8 pixels, every one the gid given (tile 1 with flip bits), of a tile set of four tiles
// that touch: red, green above blue, white.
std::string mapOf(std::uint32_t gid) {
    std::string cells;
    for (int i = 0; i < 32; ++i)
        cells += (i ? "," : "") + std::to_string(gid);
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map orientation="orthogonal" width="8" height="4" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="four" tilewidth="8" tileheight="8" tilecount="4" columns="2">
  <image source="four.png" width="16" height="16"/>
 </tileset>
 <layer name="red" width="8" height="4"><data encoding="csv">)" +
           cells + R"(</data></layer>
</map>
)";
}

TEST_F(TileSamplingPlay, AMapOfTheRedTileIsRedBetweenItsCells) {
    struct Look {
        const char* name;
        std::uint32_t gid;
        float scale;
    };
    constexpr std::uint32_t across = 0x80000000u, down = 0x40000000u, diagonal = 0x20000000u;
    const std::vector<Look> looks{{"plain, scale 1", 1, 1.0f},
                                  {"plain, scale 1.5", 1, 1.5f},
                                  {"plain, scale 2", 1, 2.0f},
                                  {"flipped across, scale 1", 1 | across, 1.0f},
                                  {"flipped down and diagonally, scale 1.5", 1 | down | diagonal, 1.5f},
                                  {"flipped every way, scale 2", 1 | across | down | diagonal, 2.0f}};
    const std::string picture = temp.file("four.png");
    ASSERT_TRUE(pictures::quadrantImage(16).saveToFile(picture));
    std::vector<std::pair<std::string, std::string>> files{{"bookassets/four.png", test::readFile(picture)}};
    ValueVector objects;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const std::string name = "map" + std::to_string(i) + ".tmx";
        files.emplace_back("bookassets/" + name, mapOf(looks[i].gid));
        objects.push_back(
            ValueMap{{"type", "tiled_map"},
                     {"tiled_map_path", name},
                     {"position", player_test::point(0.25f + 0.25f * (i % 3), i < 3 ? 0.7f : 0.3f)},
                     {"scale", ValueMap{{"xy", looks[i].scale}}}});
    }
    const auto book = writeBook("tiles", player_test::bookOf({ValueMap{{"objects", objects}}}), files);
    const std::string shot = temp.file("tiles.png");
    const auto run = play(book, "wait-page\nsnapshot " + shot + "\n");
    ASSERT_EQ(run.status, 0) << run.err;

    const engine::Image image = player_test::snapshotAt(shot);
    ASSERT_FALSE(image.isEmpty());
    for (std::size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE(looks[i].name);
        const float x = 0.25f + 0.25f * (i % 3), y = i < 3 ? 0.7f : 0.3f;
        const player_test::PixelBox drawn = player_test::drawnAround(image, x, y, 100, 60);
        // 64 x 32 pixels times the scale.
        ASSERT_NEAR(drawn.width(), 64 * looks[i].scale, 2);
        ASSERT_NEAR(drawn.height(), 32 * looks[i].scale, 2);
        // Inside its outer edge, which blends with the page at a broken scale, every pixel is red.
        const player_test::PixelBox inside{drawn.left + 1, drawn.right - 1, drawn.bottom + 1, drawn.top - 1};
        const player_test::PixelBox notRed = player_test::boxWhere(image, inside, [](engine::Color4B pixel) {
            return !player_test::alike(pixel, pictures::red, 8);
        });
        EXPECT_TRUE(notRed.empty()) << "pixels other than red between x " << notRed.left << " and "
                                    << notRed.right << ", y " << notRed.bottom << " and " << notRed.top;
    }
}

} // namespace
