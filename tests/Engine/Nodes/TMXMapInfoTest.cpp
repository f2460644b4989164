/*
 * Writes small maps into a temporary book, reads them with readTMXMap and checks both the result
 * and the log lines. The faults are sorted by how far they reach: one refuses the whole map, one
 * costs a tile set its picture or its place, one drops a single layer, and each has to log exactly
 * one line. The log sink and the book's root are global, so the fixture sets them before a test
 * and puts them back after it. The tile grids at the end are worked out by gridOf from numbers
 * alone, without files.
 */
#include "Engine/Nodes/TMXMapInfo.h"
#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Nodes/TMXQuads.h"
#include "Engine/Services/FileUtils.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// 2 x 2 cells, so a layer that gives no size of its own needs exactly four gids.
const std::string shape = R"(orientation="orthogonal" width="2" height="2" tilewidth="8" tileheight="8")";
// A picture of 32 x 16 holds eight tiles of 8 x 8, which take gids 1 to 8; the next tile set can
// therefore start at 9, as those in the tests below do.
const std::string tiles = R"(<tileset firstgid="1" name="tiles" tilewidth="8" tileheight="8">
    <image source="tiles.png" width="32" height="16"/></tileset>)";
const std::string cells = R"(<layer name="ground"><data encoding="csv">1,2,0,3</data></layer>)";

// The attributes go in as they are given, so a case tests a missing one by leaving it out. The
// tests of the limits give no orientation, and their maps are still read.
std::string mapOf(const std::string& attributes, const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<map " + attributes + ">\n" + body + "\n</map>\n";
}

// A book of its own, with the map as maps/town.tmx, and every log line kept.
class MapReading : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink holds a pointer to this fixture, so it has to be replaced before the fixture is
        // gone; a later log line would otherwise be written into a destroyed vector.
        previous_ = setLogSink([this](const std::string& line) { logs.push_back(line); });
        PathGate::setBookRoot(book);
    }
    void TearDown() override {
        PathGate::setBookRoot("");
        setLogSink(std::move(previous_));
    }
    // Each call overwrites the same file, while the logs are not emptied between calls, so a test
    // that counts lines can read only once.
    std::optional<TMXMapInfo> read(const std::string& text) {
        test::writeFile(path, text);
        return readTMXMap(path);
    }
    // Shown when a check fails, so that the reader's own reason stands beside the failure.
    std::string lines() const {
        std::string all;
        for (const std::string& line : logs)
            all += line + "\n";
        return all;
    }

    // Members are initialised in the order they are declared: book is made from root and path from
    // book, so these three lines cannot change places. The slash at the end of book lets paths be
    // joined by plain addition.
    test::TempDir root;
    const std::string book = root.file("bookassets/");
    const std::string path = book + "maps/town.tmx";
    std::vector<std::string> logs;

private:
    LogSink previous_;
};

// The name becomes part of the test's name, so it may hold only letters and digits and has to be
// unique within its suite.
struct Text {
    const char* name;
    std::string text;
    // A part of the one line that the fault logs.
    std::string line;
};
// GoogleTest finds this by the type of its argument and prints the name; otherwise it would fall
// back on the raw bytes of the struct.
void PrintTo(const Text& item, std::ostream* out) { *out << item.name; }

// Three classes that differ in name only: a TEST_P runs for every case of its class, and each kind
// of fault has checks of its own.
class RefusedMaps : public MapReading, public ::testing::WithParamInterface<Text> {};
class DroppedTileSets : public MapReading, public ::testing::WithParamInterface<Text> {};
class DroppedLayers : public MapReading, public ::testing::WithParamInterface<Text> {};

const auto named = [](const auto& info) { return std::string(info.param.name); };

} // namespace

TEST_F(MapReading, AMapGivesItsShapeTileSetsAndLayersInOrder) {
    test::writeFile(book + "sets/town.tsx", R"(<tileset name="town" tilewidth="16" tileheight="24" spacing="1"
        margin="2" tilecount="5"><tileoffset x="3" y="-4"/><image source="../pictures/town.png"/></tileset>)");
    // The object group stands between the two layers to show that it yields no layer, does not
    // disturb their order and is passed over without a log line.
    const auto map = read(mapOf(R"(orientation="isometric" renderorder="left-up" width="2" height="2"
        tilewidth="8" tileheight="4")",
                                tiles + R"(<tileset firstgid="9" source="../sets/town.tsx"/>)" + cells +
                                    R"(<objectgroup name="things"/><layer name="top" opacity="0.5" visible="0"
        offsetx="4" offsety="-2.5"><data encoding="csv">0,0,0,9</data></layer>)"));
    ASSERT_TRUE(map) << lines();
    EXPECT_TRUE(logs.empty()) << lines();
    EXPECT_EQ(map->orientation, TMXOrientation::Isometric);
    EXPECT_EQ(map->renderOrder, TMXRenderOrder::LeftUp);
    EXPECT_EQ(map->width, 2);
    EXPECT_EQ(map->tileHeight, 4);

    ASSERT_EQ(map->tileSets.size(), 2u);
    // The path is resolved from the map's own folder, maps/. No such picture is on the disk and
    // still nothing is logged: reading a map works out the path and leaves the picture unopened.
    EXPECT_EQ(map->tileSets[0].picturePath, book + "maps/tiles.png");
    EXPECT_EQ(map->tileSets[0].pictureWidth, 32);
    const TMXTileSetInfo& town = map->tileSets[1];
    EXPECT_EQ(town.firstGid, 9u);
    // The steps up are resolved away: sets/../pictures/town.png comes out as pictures/town.png, so
    // paths can be compared as text.
    EXPECT_EQ(town.picturePath, book + "pictures/town.png") << "beside the tile set's own file";
    EXPECT_EQ(town.tileWidth, 16);
    EXPECT_EQ(town.tileHeight, 24);
    EXPECT_EQ(town.spacing, 1);
    EXPECT_EQ(town.margin, 2);
    EXPECT_EQ(town.tileCount, 5);
    EXPECT_EQ(town.tileOffset, Vec2(3, -4));

    ASSERT_EQ(map->layers.size(), 2u);
    EXPECT_EQ(map->layers[0].name, "ground");
    EXPECT_EQ(map->layers[0].gids, (std::vector<std::uint32_t>{1, 2, 0, 3}));
    const TMXLayerInfo& top = map->layers[1];
    // Halves and quarters are exact in binary, so the floats here and in the test of groups can be
    // compared for equality.
    EXPECT_EQ(top.opacity, 0.5f);
    EXPECT_FALSE(top.visible);
    // The offset keeps the sign it has in the file; turning it for a y axis that points up is not
    // done at this stage.
    EXPECT_EQ(top.offset, Vec2(4, -2.5f));
}

TEST_F(MapReading, GroupsAreFlattenedIntoTheirLayers) {
    // Opacities multiply, offsets add up and one hidden group hides all that is in it. For b that
    // makes 0.5 * 0.5 = 0.25, and (2, 0) + (0, 3) + (1, 0) = (3, 3).
    const auto map = read(mapOf(shape, tiles + R"(<group name="outer" opacity="0.5" offsetx="2">
        <layer name="a"><data encoding="csv">1,1,1,1</data></layer>
        <group name="inner" opacity="0.5" visible="0" offsety="3">
            <layer name="b" offsetx="1"><data encoding="csv">2,2,2,2</data></layer></group>
        </group>)" + cells));
    ASSERT_TRUE(map) << lines();
    ASSERT_EQ(map->layers.size(), 3u);
    EXPECT_EQ(map->layers[0].name, "a");
    EXPECT_EQ(map->layers[0].opacity, 0.5f);
    EXPECT_TRUE(map->layers[0].visible);
    EXPECT_EQ(map->layers[0].offset, Vec2(2, 0));
    EXPECT_EQ(map->layers[1].name, "b");
    EXPECT_EQ(map->layers[1].opacity, 0.25f);
    EXPECT_FALSE(map->layers[1].visible);
    EXPECT_EQ(map->layers[1].offset, Vec2(3, 3));
    // This layer follows the closed group, so the group's opacity and offset must no longer count
    // for it.
    EXPECT_EQ(map->layers[2].name, "ground");
    EXPECT_EQ(map->layers[2].opacity, 1.0f);
}

TEST_P(RefusedMaps, GiveNothingAndOneLine) {
    EXPECT_FALSE(read(GetParam().text));
    // Exactly one line: a fault that was logged where it is found and again by its caller would
    // fail here.
    ASSERT_EQ(logs.size(), 1u) << lines();
    EXPECT_NE(logs[0].find("is refused"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find(GetParam().line), std::string::npos) << logs[0];
}

// Malformed text and well-formed text with another root element are separate faults. The other
// maps have empty bodies, because the fault lies in the attributes of the map element. "2x" must
// be refused as a whole and not be read as 2.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedMaps,
    ::testing::Values(
        Text{"Malformed", "<map width=\"2\"", "malformed"},
        Text{"NotAMap", "<tileset/>", "does not hold a map"},
        Text{"Staggered",
             mapOf(R"(orientation="staggered" width="2" height="2" tilewidth="8" tileheight="8")", ""),
             "staggered maps are not drawn"},
        Text{"Hexagonal",
             mapOf(R"(orientation="hexagonal" width="2" height="2" tilewidth="8" tileheight="8")", ""),
             "hexagonal maps are not drawn"},
        Text{"Infinite", mapOf(shape + R"( infinite="1")", ""), "infinite maps"},
        Text{"NoWidth", mapOf(R"(height="2" tilewidth="8" tileheight="8")", ""), "no width"},
        Text{"NoCells", mapOf(R"(width="0" height="2" tilewidth="8" tileheight="8")", ""), "width \"0\""},
        Text{"WiderThanTheLimit", mapOf(R"(width="16385" height="2" tilewidth="8" tileheight="8")", ""),
             "16385"},
        Text{"WidthNotANumber", mapOf(R"(width="2x" height="2" tilewidth="8" tileheight="8")", ""), "\"2x\""},
        Text{"HugeTiles", mapOf(R"(width="2" height="2" tilewidth="8" tileheight="4097")", ""), "4097"}),
    named);

TEST_F(MapReading, AMissingFileIsRefused) {
    // Calls the reader directly, because read() would first write the file.
    EXPECT_FALSE(readTMXMap(book + "none.tmx"));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("missing"), std::string::npos) << logs[0];
}

// The map holds a good tile set at firstgid 1 and the case's after it, at 9 unless it says otherwise.
// A tile set with a place among the gids is kept without a picture, so that its cells stay empty; one
// without is left out.
TEST_P(DroppedTileSets, AreLoggedOnceAndTheMapGoesOn) {
    // All three files are written for every case, though only a few name them. This one is never
    // closed, and the next is well formed but holds another element.
    test::writeFile(book + "maps/broken.tsx", "<tileset name=\"broken\"");
    test::writeFile(book + "maps/layer.tsx", "<layer name=\"broken\"/>");
    // A complete tile set that lies beside the book's folder, so its place is the one thing wrong
    // with it.
    test::writeFile(root.file("outside.tsx"),
                    R"(<tileset tilewidth="8" tileheight="8"><image source="x.png"/></tileset>)");
    // The case's tile set stands between the good one and the layer. The layer uses gids 1 to 3 of
    // the good set only, so it has to survive whatever happens to the other.
    const auto map = read(mapOf(shape, tiles + GetParam().text + cells));
    ASSERT_TRUE(map) << lines();
    ASSERT_EQ(logs.size(), 1u) << lines();
    EXPECT_NE(logs[0].find(GetParam().line), std::string::npos) << logs[0];
    EXPECT_EQ(map->layers.size(), 1u);
    ASSERT_GE(map->tileSets.size(), 1u);
    EXPECT_FALSE(map->tileSets[0].picturePath.empty());
    if (map->tileSets.size() == 2) {
        EXPECT_EQ(map->tileSets[1].firstGid, 9u);
        EXPECT_TRUE(map->tileSets[1].picturePath.empty());
    }
}

// Given to the cases whose fault lies elsewhere, so that a missing picture is not what gets
// logged.
const std::string picture = R"(<image source="more.png"/>)";
// 268435456 is 2 to the 28th, the lowest of the four top bits that the format keeps for flags.
// FirstGidNotRising repeats the good set's 1, so an equal gid is refused as well as a lower one.
// The paths that climb out start in maps/: the first step up leads to the book's folder, the
// second leaves it.
INSTANTIATE_TEST_SUITE_P(
    Faults, DroppedTileSets,
    ::testing::Values(
        Text{"NoFirstGid", R"(<tileset tilewidth="8" tileheight="8">)" + picture + "</tileset>",
             "no firstgid"},
        Text{"FirstGidZero",
             R"(<tileset firstgid="0" tilewidth="8" tileheight="8">)" + picture + "</tileset>",
             "firstgid \"0\""},
        Text{"FirstGidBeyondTheFlags",
             R"(<tileset firstgid="268435456" tilewidth="8" tileheight="8">)" + picture + "</tileset>",
             "268435456"},
        Text{"FirstGidNotRising",
             R"(<tileset firstgid="1" tilewidth="8" tileheight="8">)" + picture + "</tileset>",
             "not above the one before"},
        Text{"NoTileWidth", R"(<tileset firstgid="9" tileheight="8">)" + picture + "</tileset>",
             "no tilewidth"},
        Text{"TileWidthZero",
             R"(<tileset firstgid="9" tilewidth="0" tileheight="8">)" + picture + "</tileset>",
             "tilewidth \"0\""},
        Text{"NegativeSpacing",
             R"(<tileset firstgid="9" tilewidth="8" tileheight="8" spacing="-1">)" + picture + "</tileset>",
             "spacing \"-1\""},
        Text{"ColumnsNotANumber",
             R"(<tileset firstgid="9" tilewidth="8" tileheight="8" columns="many">)" + picture + "</tileset>",
             "columns \"many\""},
        Text{"MoreTilesThanTheLimit",
             R"(<tileset firstgid="9" tilewidth="8" tileheight="8" tilecount="2000000">)" + picture +
                 "</tileset>",
             "more than 1048576"},
        Text{
            "PictureWiderThanAnyPicture",
            R"(<tileset firstgid="9" tilewidth="8" tileheight="8"><image source="a.png" width="9000"/></tileset>)",
            "width \"9000\""},
        Text{"OffsetNotANumber",
             R"(<tileset firstgid="9" tilewidth="8" tileheight="8"><tileoffset x="left"/>)" + picture +
                 "</tileset>",
             "x \"left\""},
        Text{"NoPicture", R"(<tileset firstgid="9" tilewidth="8" tileheight="8"></tileset>)",
             "no picture of its own"},
        Text{"PictureOutsideTheBook",
             R"(<tileset firstgid="9" tilewidth="8" tileheight="8"><image source="../../x.png"/></tileset>)",
             "../../x.png\": it climbs out"},
        Text{"FileOutsideTheBook", R"(<tileset firstgid="9" source="../../outside.tsx"/>)",
             "../../outside.tsx\": it climbs out"},
        Text{"FileMissing", R"(<tileset firstgid="9" source="none.tsx"/>)", "the file is missing"},
        Text{"FileMalformed", R"(<tileset firstgid="9" source="broken.tsx"/>)", "malformed"},
        Text{"FileOfAnotherKind", R"(<tileset firstgid="9" source="layer.tsx"/>)",
             "does not hold a tile set"}),
    named);

TEST_P(DroppedLayers, AreLoggedOnceAndTheOthersStay) {
    // The bad layer stands between two good ones, so the count of two shows that reading goes on
    // after the fault and that what was read before it is kept.
    const auto map = read(mapOf(shape, tiles + cells + GetParam().text + cells));
    ASSERT_TRUE(map) << lines();
    ASSERT_EQ(logs.size(), 1u) << lines();
    EXPECT_NE(logs[0].find("layer \"bad\" is dropped"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find(GetParam().line), std::string::npos) << logs[0];
    EXPECT_EQ(map->layers.size(), 2u);
}

// Every case has a single fault in mind: the data of CorruptZlib are valid base64, so it fails at
// the unpacking, and ElementsTooMany has five elements for four cells. "nan" is there because
// common number parsers accept it, while an offset has to be a finite number.
INSTANTIATE_TEST_SUITE_P(
    Faults, DroppedLayers,
    ::testing::Values(
        Text{"NoData", R"(<layer name="bad"/>)", "no data"},
        Text{"WrongLength", R"(<layer name="bad"><data encoding="csv">1,2,3</data></layer>)", "fewer cells"},
        Text{"CorruptZlib",
             R"(<layer name="bad"><data encoding="base64" compression="zlib">AAAAAAAA</data></layer>)",
             "not zlib"},
        Text{"PackedAnotherWay",
             R"(<layer name="bad"><data encoding="base64" compression="zstd">AAAA</data></layer>)",
             "\"zstd\""},
        Text{"CsvPacked", R"(<layer name="bad"><data encoding="csv" compression="zlib">1</data></layer>)",
             "which is not read"},
        Text{"ElementsTooMany",
             R"(<layer name="bad"><data><tile gid="1"/><tile/><tile/><tile/><tile/></data></layer>)",
             "more cells"},
        Text{"ElementNotAGid", R"(<layer name="bad"><data><tile gid="-1"/></data></layer>)", "gid \"-1\""},
        Text{"WiderThanTheLimit", R"(<layer name="bad" width="16385"><data encoding="csv">1</data></layer>)",
             "16385"},
        Text{"OpacityAboveOne",
             R"(<layer name="bad" opacity="2"><data encoding="csv">1,1,1,1</data></layer>)", "opacity \"2\""},
        Text{"OffsetNotANumber",
             R"(<layer name="bad" offsetx="nan"><data encoding="csv">1,1,1,1</data></layer>)",
             "offsetx \"nan\""}),
    named);

// A map of one cell keeps the sum of all cells small, so that the number of layers is the only
// limit reached. Five layers are too many, yet one line has to cover them all.
TEST_F(MapReading, LayersPastTheLimitAreDroppedWithOneLine) {
    std::string layers;
    for (int i = 0; i < limits::maxMapLayers + 5; ++i)
        layers += R"(<layer name="one"><data encoding="csv">1</data></layer>)";
    const auto map = read(mapOf(R"(width="1" height="1" tilewidth="8" tileheight="8")", tiles + layers));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->layers.size(), static_cast<std::size_t>(limits::maxMapLayers));
    EXPECT_EQ(logs.size(), 1u) << lines();
}

TEST_F(MapReading, CellsPastTheLimitDropTheLayerThatBringsThem) {
    // The first layer has to fill the limit exactly and also match the map's 1000 x 1000 cells, so
    // this size and limits::maxTiles have to change together. Empty cells count like any others,
    // and the comma after the last zero is allowed.
    std::string zeros;
    for (int i = 0; i < limits::maxTiles; ++i)
        zeros += "0,";
    // The second layer gives its own size of 1 x 1, which takes the place of the map's, and so
    // brings just one cell too many. The layer already read stays.
    const auto map = read(mapOf(R"(width="1000" height="1000" tilewidth="8" tileheight="8")",
                                tiles + R"(<layer name="all"><data encoding="csv">)" + zeros +
                                    R"(</data></layer><layer name="more" width="1" height="1">
                                    <data encoding="csv">1</data></layer>)"));
    ASSERT_TRUE(map);
    ASSERT_EQ(map->layers.size(), 1u);
    EXPECT_EQ(map->layers[0].name, "all");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("layer \"more\" is dropped"), std::string::npos) << logs[0];
}

TEST_F(MapReading, GroupsNestedTooDeepAreDroppedWithOneLine) {
    // Built from the inside out: the layer lies in the innermost group, ten levels beyond the
    // limit, and is lost with it. The same layer added after the groups is the one that remains.
    std::string nested = cells;
    for (int i = 0; i < limits::maxNestingDepth + 10; ++i)
        nested = "<group name=\"g\">" + nested + "</group>";
    const auto map = read(mapOf(shape, tiles + nested + cells));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->layers.size(), 1u);
    EXPECT_EQ(logs.size(), 1u) << lines();
}

// The settings of a tile set and its picture, followed by the grid expected from them. A tileCount
// of 0 means that the set names no number and the picture alone decides.
struct Grid {
    const char* name;
    int pictureWidth, pictureHeight, tileSide, spacing, margin, tileCount;
    // 0 for none.
    int columns, count;
    // The last tile's box in pixels from the picture's top left; it depends on margin, spacing and
    // columns together, so a slip in one of them shows here.
    Rect last;
};
void PrintTo(const Grid& item, std::ostream* out) { *out << item.name; }
class TileGrids : public ::testing::TestWithParam<Grid> {};

TEST_P(TileGrids, HoldTheTilesThatFitWholeInsideThePicture) {
    const Grid& g = GetParam();
    TMXTileSetInfo set;
    set.tileWidth = set.tileHeight = g.tileSide;
    set.spacing = g.spacing;
    set.margin = g.margin;
    set.tileCount = g.tileCount;
    std::string fault;
    const auto grid = gridOf(set, g.pictureWidth, g.pictureHeight, fault);
    // The cases without a grid end here, before the checks that read it; a reason has to be given
    // for each of them.
    if (g.count == 0) {
        EXPECT_FALSE(grid);
        EXPECT_FALSE(fault.empty());
        return;
    }
    ASSERT_TRUE(grid) << fault;
    EXPECT_EQ(grid->columns, g.columns);
    EXPECT_EQ(grid->count, g.count);
    // Tiles are counted from 0 along the rows. With five tiles in four columns the last is number
    // 4, the first of the second row, at 0, 8.
    EXPECT_EQ(grid->rectOf(g.count - 1), g.last);
}

// A tile starts at margin + index * (side + spacing). With margin 2 and spacing 1 the third column
// starts at 2 + 2 * 9 = 20 and ends at 28, and the second row starts at 11 and ends at 19, so a
// picture of 28 x 19 is just enough. A margin of 12 leaves no row, since 12 + 8 is more than the
// height of 16. The last case would make 8192 * 8192 = 67108864 tiles.
INSTANTIATE_TEST_SUITE_P(
    Pictures, TileGrids,
    ::testing::Values(Grid{"Plain", 32, 16, 8, 0, 0, 0, 4, 8, {24, 8, 8, 8}},
                      Grid{"SpacingAndMargin", 30, 21, 8, 1, 2, 0, 3, 6, {20, 11, 8, 8}},
                      // Without the margin on the right and bottom the tiles still fit.
                      Grid{"NoFarMargin", 28, 19, 8, 1, 2, 0, 3, 6, {20, 11, 8, 8}},
                      Grid{"APartTileLeftOut", 31, 15, 8, 0, 0, 0, 3, 3, {16, 0, 8, 8}},
                      Grid{"FewerAsTheTileSetSays", 32, 16, 8, 0, 0, 5, 4, 5, {0, 8, 8, 8}},
                      Grid{"MoreThanThePictureHolds", 32, 16, 8, 0, 0, 50, 4, 8, {24, 8, 8, 8}},
                      Grid{"NoTileFits", 7, 16, 8, 0, 0, 0, 0, 0, {}},
                      Grid{"MarginTakesItAll", 32, 16, 8, 0, 12, 0, 0, 0, {}},
                      Grid{"MoreTilesThanTheLimit", 8192, 8192, 1, 0, 0, 0, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });
