#include "Engine/Nodes/TileMapFixture.h"

#include "Engine/Nodes/LayerColor.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Nodes/TMXTiledMap.h"

#include "support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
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
    ::testing::Values(Drawn{"csv", {48, 32}, 1, 0}, Drawn{"base64", {48, 32}, 1, 0},
                      Drawn{"zlib", {48, 32}, 1, 0}, Drawn{"gzip", {48, 32}, 1, 0},
                      Drawn{"xml", {48, 32}, 1, 0},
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
                      // The same tiles moved 2 right and 3 down.
                      Drawn{"offset", {32, 16}, 1, 0},
                      // Tiles twice as high as a cell, from the cell's bottom left up; then drawn from
                      // the bottom right, so that lower rows go under the higher ones.
                      Drawn{"tall", {32, 24}, 1, 0}, Drawn{"tallleftup", {32, 24}, 1, 0},
                      // 4 x 3 cells of 16 x 8, their tiles 16 x 16 with half-transparent posts; then the
                      // same tiles on cells half that size, where the order of drawing shows.
                      Drawn{"iso", {56, 28}, 1, 0}, Drawn{"isowide", {28, 14}, 1, 0}),
    [](const auto& info) { return std::string(info.param.map); });

namespace {

// The map of every encoding: 6 x 4 cells of 8 x 8, at the window's bottom left unless moved.
class TileMapNode : public TileMapFixture {
protected:
    std::shared_ptr<TMXTiledMap> addMap(const std::string& name = "csv") {
        auto map = TMXTiledMap::create(folder + name + ".tmx");
        if (map) scene->addChild(map);
        return map;
    }
    // Tile 1 (cell 0, 0) is this red but for a white square at its top left; cell 4, 0 is empty.
    static constexpr Color4B tileRed{220, 40, 40, 255};
};

} // namespace

// A phone may take the drawing context away: the tile sets' framed pictures are made again from their
// files and the map draws as before.
TEST_F(TileMapNode, DrawsAsBeforeAfterALostContext) {
    auto map = TMXTiledMap::create(folder + "layers.tmx");
    ASSERT_TRUE(map);
    map->setPosition(0, static_cast<float>(height) - map->getContentSize().height);
    scene->addChild(map);
    const Image before = frame();
    loseContext();
    const Image after = frame();
    int drawn = 0, differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            drawn += before.getPixel(x, y) == Color4B{0, 0, 0, 255} ? 0 : 1;
            differing += before.getPixel(x, y) == after.getPixel(x, y) ? 0 : 1;
        }
    }
    EXPECT_GT(drawn, 500) << "the map's tiles";
    EXPECT_EQ(differing, 0);
}

TEST_F(TileMapNode, OpacityAndColourOfTheMapReachItsLayersAndNoOtherChild) {
    auto map = addMap();
    ASSERT_TRUE(map);
    auto child = Sprite::createWithTexture(Texture2D::create(solidImage(10, 10, white)));
    child->setPosition(100, 50);
    map->addChild(child);
    map->setOpacity(128);
    Image image = frame();
    EXPECT_TRUE(near(at(image, 4, 27), {110, 20, 20, 255}));
    EXPECT_TRUE(near(at(image, 100, 50), white));
    map->setOpacity(255);
    map->setColor({0, 255, 255});
    image = frame();
    EXPECT_TRUE(near(at(image, 4, 27), {0, 40, 40, 255}));
    EXPECT_TRUE(near(at(image, 100, 50), white));
}

TEST_F(TileMapNode, MovesScalesAndTurnsLikeAnyNode) {
    auto scaled = addMap();
    auto turned = addMap();
    ASSERT_TRUE(scaled && turned);
    scaled->setScale(2); // 0..96 across, 0..64 up: cell 0, 0 is 0..16 across, 48..64 up
    turned->setAnchorPoint({0.5f, 0.5f});
    turned->setPosition(150, 50); // 126..174 across, 34..66 up
    turned->setRotation(180);     // cell 0, 0 at the bottom right, 166..174 across, 34..42 up
    const Image image = frame();
    EXPECT_TRUE(near(at(image, 1, 63), white));
    EXPECT_TRUE(near(at(image, 9, 55), tileRed));
    EXPECT_TRUE(near(at(image, 98, 30), black));
    EXPECT_TRUE(near(at(image, 173, 34), white));
    EXPECT_TRUE(near(at(image, 169, 38), tileRed));
    EXPECT_TRUE(near(at(image, 176, 50), black));
}

TEST_F(TileMapNode, LayersAreChildrenInTheFilesOrderBelowLaterChildren) {
    auto map = addMap("layers");
    ASSERT_TRUE(map);
    const auto layers = map->getLayers();
    ASSERT_EQ(layers.size(), 4u);
    const char* names[] = {"ground", "half", "hidden", "quarter"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(layers[i]->getLayerName(), names[i]);
        EXPECT_EQ(layers[i]->getLocalZOrder(), i);
        EXPECT_EQ(layers[i]->getParent(), map.get());
    }
    EXPECT_EQ(map->getLayer("half")->getPosition(), Vec2(4, -2)) << "the file's offset, y up";
    EXPECT_EQ(map->getLayer("half")->getOpacity(), 128);
    EXPECT_FALSE(map->getLayer("hidden")->isVisible());
    EXPECT_EQ(map->getLayer("quarter")->getTileGidAt(5, 0), 1u);
    EXPECT_EQ(map->getLayer("quarter")->getTileGidAt(6, 0), 0u);
    EXPECT_EQ(map->getLayer("none"), nullptr);
    map->removeChild(layers[2].get());
    EXPECT_EQ(map->getLayers().size(), 3u);
    EXPECT_EQ(map->getLayer("hidden"), nullptr);
}

TEST_F(TileMapNode, CellsKeepTheirFlagsAndEmptyCellsShowWhatIsBelow) {
    auto map = addMap("zlib");
    ASSERT_TRUE(map);
    const auto layer = map->getLayer("tiles");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getTileGidAt(0, 3), tmx::flippedHorizontally | 1u);
    EXPECT_EQ(layer->getTileGidAt(5, 3),
              tmx::flippedHorizontally | tmx::flippedVertically | tmx::flippedDiagonally | 8u);
    EXPECT_EQ(layer->getTileGidAt(-1, 0), 0u);
    map->addChild(LayerColor::create(green, 48, 32), -1);
    const Image image = frame();
    EXPECT_TRUE(near(at(image, 36, 28), green)) << "cell 4, 0 is empty";
    EXPECT_TRUE(near(at(image, 4, 27), tileRed));
}

TEST_F(TileMapNode, TilesThatNoTileSetHasAndTileSetsWithoutPicturesLeaveEmptyCells) {
    test::TempDir book;
    std::filesystem::copy_file(folder + "tiles.png", book.file("tiles.png"));
    test::writeFile(book.file("row.tmx"), R"(<map orientation="orthogonal" width="4" height="1" tilewidth="8"
        tileheight="8"><tileset firstgid="1" name="tiles" tilewidth="8" tileheight="8"><image source="tiles.png"/>
        </tileset><tileset firstgid="20" name="lost" tilewidth="8" tileheight="8"><image source="lost.png"/>
        </tileset><layer name="row"><data encoding="csv">1,9,20,2</data></layer></map>)");
    PathGate::setBookRoot(book.path());
    auto map = TMXTiledMap::create(book.file("row.tmx"));
    ASSERT_TRUE(map);
    EXPECT_TRUE(logged("tile set \"lost\" is dropped: its picture cannot be read"));
    EXPECT_TRUE(logged("layer \"row\": cells that name no tile of any tile set stay empty: 1"));
    scene->addChild(map);
    const Image image = frame();
    EXPECT_EQ(renderer().getDrawCalls(), 1u);
    EXPECT_TRUE(near(at(image, 4, 3), tileRed));
    EXPECT_TRUE(near(at(image, 12, 3), black));
    EXPECT_TRUE(near(at(image, 20, 3), black));
    EXPECT_TRUE(near(at(image, 28, 3), {40, 180, 60, 255}));
}

TEST_F(TileMapNode, NoMapNoNode) {
    EXPECT_EQ(TMXTiledMap::create(folder + "none.tmx"), nullptr);
    EXPECT_TRUE(logged("is refused: the file is missing"));
}
