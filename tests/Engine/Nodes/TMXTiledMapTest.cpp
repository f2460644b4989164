#include "Engine/Nodes/TileMapFixture.h"

#include "Engine/Nodes/Sprite.h"
#include "Engine/Nodes/TMXTiledMap.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

using namespace engine;

namespace {

// The largest difference of one channel between the frame's top left corner and the picture as it
// shows over the black of the window.
int worstDifference(const Image& frame, const Image& expected, int& worstX, int& worstY) {
    int worst = 0;
    for (int y = 0; y < expected.getHeight(); ++y) {
        for (int x = 0; x < expected.getWidth(); ++x) {
            const Color4B want = expected.getPixel(x, y);
            const Color4B got = frame.getPixel(x, y);
            const auto over = [&](std::uint8_t channel) { return (channel * want.a + 127) / 255; };
            const int difference = std::max({std::abs(got.r - over(want.r)), std::abs(got.g - over(want.g)),
                                             std::abs(got.b - over(want.b))});
            if (difference > worst) worst = difference, worstX = x, worstY = y;
        }
    }
    return worst;
}

struct Drawn {
    const char* map;
    Size contentSize;
    unsigned drawCalls;
    // The largest difference allowed in one channel.
    int tolerance;
};
void PrintTo(const Drawn& item, std::ostream* out) { *out << item.map; }

class TileMapPictures : public TileMapFixture, public ::testing::WithParamInterface<Drawn> {};

} // namespace

TEST_P(TileMapPictures, DrawAsTheReferencePictureDoes) {
    const Drawn& drawn = GetParam();
    auto map = TMXTiledMap::create(folder + drawn.map + ".tmx");
    ASSERT_TRUE(map) << (logs.empty() ? "" : logs.back());
    EXPECT_TRUE(logs.empty()) << logs.front();
    EXPECT_EQ(map->getContentSize(), drawn.contentSize);
    // The map's top left at the window's top left, where the picture's is.
    map->setPosition(0, static_cast<float>(height) - map->getContentSize().height);
    scene->addChild(map);

    const Image image = frame();
    EXPECT_EQ(renderer().getDrawCalls(), drawn.drawCalls);
    Image expected;
    ASSERT_TRUE(expected.initWithImageFile(folder + "expected/" + drawn.map + ".png"));
    int x = 0, y = 0;
    const int worst = worstDifference(image, expected, x, y);
    EXPECT_LE(worst, drawn.tolerance) << "at " << x << ", " << y << " from the top left";
    if (worst > drawn.tolerance || std::getenv("QUILLON_KEEP_FRAMES"))
        image.saveToFile(std::string(QUILLON_BINARY_DIR) + "/tilemaps/" + drawn.map + ".png");
}

INSTANTIATE_TEST_SUITE_P(
    Maps, TileMapPictures,
    ::testing::Values(Drawn{"csv", {48, 32}, 1, 0}, Drawn{"base64", {48, 32}, 1, 0}, Drawn{"zlib", {48, 32}, 1, 0},
                      Drawn{"gzip", {48, 32}, 1, 0}, Drawn{"xml", {48, 32}, 1, 0},
                      // Two tiles in each of the eight ways.
                      Drawn{"flips", {64, 16}, 1, 0},
                      // Four layers, one hidden, one at half opacity 4 right and 2 down, one at a quarter.
                      // An opacity becomes a whole alpha (half is 128 of 255) where the reference blends
                      // by the exact fraction: one step apart at most.
                      Drawn{"layers", {48, 32}, 3, 1},
                      // A margin of 2 and a spacing of 1, painted loud.
                      Drawn{"spacing", {32, 16}, 1, 0},
                      // An embedded tile set and one from its own file: two calls for the one layer.
                      Drawn{"external", {32, 16}, 2, 0},
                      // Tiles twice as high as a cell, from the cell's bottom left up.
                      Drawn{"tall", {32, 24}, 1, 0},
                      // 4 x 3 cells of 16 x 8, their tiles 16 x 16 with half-transparent posts; then the
                      // same tiles on cells half that size, where the order of drawing shows.
                      Drawn{"iso", {56, 28}, 1, 0}, Drawn{"isowide", {28, 14}, 1, 0}),
    [](const auto& info) { return std::string(info.param.map); });
