/*
 * Places tiled map objects from files in a temporary book folder and checks the engine node they
 * produce. The fixture copies a map and its picture into the folder, and tiledMap() adds the type
 * so that a test lists just the keys it cares about. Covered are a map drawn pixel for pixel,
 * paths that give no node, and a map inside a clipping node.
 */
#include "ImageStage.h"

#include "Engine/Nodes/ClippingNode.h"
#include "Engine/Nodes/TMXTiledMap.h"
#include "Model/Objects/QLTiledMap.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace displaytest;
using engine::ValueMap;

namespace {

// The trailing slash matters, as file names are appended directly.
const std::string maps = QUILLON_SOURCE_DIR "/tests/Engine/Nodes/tilemaps/";

// The maps of the engine's own tests, put into the book's folder under maps/.
class TiledMaps : public ImageStage {
protected:
    void SetUp() override {
        // The base class goes first, since the lines after it use its folder.
        ImageStage::SetUp();
        std::filesystem::create_directories(folder.file("maps"));
        for (const char* name : {"csv.tmx", "tiles.png"})
            std::filesystem::copy_file(maps + name, folder.file(std::string("maps/") + name));
    }
    static ValueMap tiledMap(ValueMap keys) {
        // Works on a copy of the caller's keys and overwrites a type that was already among them.
        keys["type"] = "tiled_map";
        return keys;
    }
    static ValueMap corner() { return {{"x", 0.0f}, {"y", 0.0f}}; }
};

} // namespace

TEST_F(TiledMaps, TheMapIsPlacedAsAPictureWithoutTheObjectsOpacityAndDrawsItsTiles) {
    // Position and anchor are both (0, 0), so the map's lower left corner lies on the stage's
    // corner and its pixels can be compared without an offset.
    auto object = place(tiledMap({{"tiled_map_path", "maps/csv.tmx"},
                                  {"tag", 5},
                                  {"position", corner()},
                                  {"anchor", corner()},
                                  {"opacity", 0.25f},
                                  {"show_meta_layer", true},
                                  {"meta_layer", "walls"},
                                  {"objects_group", "doors"}}));
    ASSERT_TRUE(object);
    // A missing child and a child of another class both give null here, so the next check covers
    // the two.
    auto* map = dynamic_cast<engine::TMXTiledMap*>(layer->getChildByTag(5));
    ASSERT_TRUE(map) << (logLines.empty() ? "" : logLines.back());
    EXPECT_EQ(std::static_pointer_cast<quillon::QLTiledMap>(object)->getTiledMap().get(), map);
    EXPECT_EQ(map->getContentSize(), (engine::Size{48.0f, 32.0f}));
    EXPECT_EQ(map->getPosition(), (engine::Vec2{0.0f, 0.0f}));
    // The map's opacity of 0.25 is not passed on to the node.
    EXPECT_EQ(map->getOpacity(), 255);

    // The kept names change nothing: the map draws as the reference picture of its file, at its corner.
    const engine::Image image = frame();
    engine::Image expected;
    ASSERT_TRUE(expected.initWithImageFile(maps + "expected/csv.png"));
    int differing = 0;
    for (int y = 0; y < expected.getHeight(); ++y) {
        for (int x = 0; x < expected.getWidth(); ++x) {
            const engine::Color4B want = expected.getPixel(x, y);
            // Image rows count from the top, while at() takes y from the bottom. In a picture 32
            // rows high, row 0 is read at y = 31 and row 31 at y = 0.
            const engine::Color4B got = at(image, float(x), float(expected.getHeight() - 1 - y));
            // Transparent pixels of the reference are skipped, because the stage shows through
            // there. For the rest the tolerance is 0, so the colours must match exactly.
            differing += want.a == 0 ? 0 : (near(got, want, 0) ? 0 : 1);
        }
    }
    EXPECT_EQ(differing, 0);
    snapshot("tiled-map");
}

TEST_F(TiledMaps, NoPathAMissingFileOrAPathOutsideTheBookLeavesTheObjectWithoutANode) {
    // The XML ends inside its first tag, so the file exists but cannot be parsed.
    test::writeFile(folder.file("maps/broken.tmx"), "<map");
    for (const char* path : {"", "maps/none.tmx", "maps/broken.tmx", "../outside.tmx"}) {
        logLines.clear();
        ValueMap keys{{"tag", 6}};
        // For the empty string the key is left out, which makes that row the case of no path at
        // all.
        if (*path) keys["tiled_map_path"] = path;
        auto object = place(tiledMap(keys));
        ASSERT_TRUE(object) << path;
        EXPECT_EQ(object->getNode(), nullptr) << path;
        EXPECT_EQ(layer->getChildByTag(6), nullptr) << path;
        // A missing path is accepted silently; a path that is given but fails must leave something
        // in the log. Clearing the log at the top of the loop keeps the rows apart.
        EXPECT_EQ(logLines.empty(), *path == '\0') << path;
    }
}

TEST_F(TiledMaps, AClippedMapSitsAtTheCornerOfItsClippingNodeWhichTakesItsPlaceAndSize) {
    const ValueMap stencil{{"type", "image"}, {"size", ValueMap{{"width", 0.01f}}}};
    place(tiledMap({{"tiled_map_path", "maps/csv.tmx"},
                    {"tag", 7},
                    {"position", ValueMap{{"x", 0.5f}, {"y", 0.5f}}},
                    {"clipping_node", ValueMap{{"stencil", stencil}}}}));
    // The tag from the map ends up on the clipping node, so looking for 7 finds the clipper and
    // not the map.
    auto* clipper = dynamic_cast<engine::ClippingNode*>(layer->getChildByTag(7));
    ASSERT_TRUE(clipper);
    EXPECT_EQ(clipper->getContentSize(), (engine::Size{48.0f, 32.0f}));
    EXPECT_EQ(clipper->getPosition(), book().getAbsolutePosition({0.5f, 0.5f}, false));
    ASSERT_EQ(clipper->getChildren().size(), 1u);
    auto* map = dynamic_cast<engine::TMXTiledMap*>(clipper->getChildren().front().get());
    ASSERT_TRUE(map);
    // The position moved to the clipper, so the map must sit at 0 inside it. If both kept it, the
    // offset would be applied twice.
    EXPECT_EQ(map->getPosition(), (engine::Vec2{0.0f, 0.0f}));
}
