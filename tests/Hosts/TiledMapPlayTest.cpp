// Tile maps on a page, played through the player: a good map draws; maps whose tile sets are hostile are
// logged once each and the page goes on.

#include "Hosts/PlayerRun.h"

#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <string>

using engine::ValueMap;

namespace {

const std::string maps = QUILLON_SOURCE_DIR "/tests/Engine/Nodes/tilemaps/";

std::string mapWithTileSet(const std::string& tileSet) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map orientation="orthogonal" width="2" height="1" tilewidth="8" tileheight="8">
 )" + tileSet +
           R"(
 <layer name="l" width="2" height="1"><data encoding="csv">1,2</data></layer>
</map>
)";
}

ValueMap tiledMap(int tag, const std::string& path, float x) {
    return ValueMap{{"type", "tiled_map"},
                    {"tag", tag},
                    {"tiled_map_path", path},
                    {"position", player_test::point(x, 0.5f)},
                    {"scale", ValueMap{{"xy", 4.0f}}}};
}

class TiledMapPlay : public player_test::PlayerRun {};

} // namespace

TEST_F(TiledMapPlay, HostileTileSetsAreLoggedOnceAndThePageGoesOn) {
    const ValueMap description = player_test::bookOf(
        {ValueMap{{"objects", engine::ValueVector{tiledMap(1, "maps/csv.tmx", 0.2f),
                                                  tiledMap(2, "maps/outside.tmx", 0.4f),
                                                  tiledMap(3, "maps/huge.tmx", 0.6f),
                                                  player_test::rectangle(4, "0 0 200", 0.8f, 0.5f, 0.1f)}}}});
    const std::string book = writeBook(
        "maps", description,
        {{"bookassets/maps/csv.tmx", test::readFile(maps + "csv.tmx")},
         {"bookassets/maps/tiles.png", test::readFile(maps + "tiles.png")},
         {"bookassets/maps/outside.tmx",
          mapWithTileSet(R"(<tileset firstgid="1" source="../../../../secret.tsx"/>)")},
         {"bookassets/maps/huge.tmx",
          mapWithTileSet(
              R"(<tileset firstgid="1" tilewidth="8" tileheight="8" tilecount="99999999" columns="4">
  <image source="tiles.png" width="99999999" height="16"/></tileset>)")}});
    const auto run = play(book, "wait-page\nwait 0.5\nsnapshot " + temp.file("page.png") + "\n");
    ASSERT_EQ(run.status, 0) << run.err;

    // Each hostile tile set is refused with one line, once: the page is built once and then only plays.
    EXPECT_EQ(run.timesLogged("secret.tsx"), 1u) << run.err;
    EXPECT_EQ(run.timesLogged("huge.tmx"), 1u) << run.err;

    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(temp.file("page.png")));
    const auto at = [&](float x, float y) {
        return shot.getPixel(static_cast<int>(x * 1136.0f), static_cast<int>(640.0f - 0.5f - y * 639.0f));
    };
    EXPECT_EQ(at(0.8f, 0.5f).b, 200) << "the page goes on after the hostile maps";
    // The good map, 48 x 32 points four times over, centred at (0.2, 0.5): its tiles are lit.
    int lit = 0;
    for (int dx = -80; dx <= 80; dx += 8) {
        const engine::Color4B c = shot.getPixel(static_cast<int>(0.2f * 1136.0f) + dx, 320);
        lit += (c.r + c.g + c.b) > 0 ? 1 : 0;
    }
    EXPECT_GT(lit, 10);
}
