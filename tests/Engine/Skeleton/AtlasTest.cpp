/*
 * Tests how atlas text becomes pages and regions, how a region becomes texture corners, and what
 * is reported when either goes wrong. The text tests parse strings in memory, so their regions
 * have no texture and their corners follow from the page size given in the text. The file tests
 * run on RenderFixture and call Atlas::load on a temporary book folder, where page pictures are
 * read too. On failure both ways return null; the parser hands back its message, and loading
 * writes it to the log.
 */
#include "SkeletonReading.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/RenderFixture.h"
#include "Engine/Services/FileUtils.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;
using namespace engine::skeleton;

namespace {

// Two pages; the second's regions are turned, stripped of whitespace and written with Windows line ends.
const std::string twoPages = "\n"
                             "first.png\n"
                             "size: 256,128\n"
                             "format: RGBA8888\n"
                             "filter: Linear,Linear\n"
                             "repeat: none\n"
                             "plain\n"
                             "  rotate: false\n"
                             "  xy: 8, 16\n"
                             "  size: 32, 64\n"
                             "  index: -1\n"
                             "\n"
                             "second.png\r\n"
                             "size: 100,50\r\n"
                             "pma: true\r\n"
                             "turned\r\n"
                             "  rotate: true\r\n"
                             "  xy: 10, 5\r\n"
                             "  size: 40, 20\r\n"
                             "  orig: 48, 30\r\n"
                             "  offset: 3, 4\r\n"
                             "  index: 2\r\n"
                             "ninety\r\n"
                             "  rotate: 90\r\n"
                             "  xy: 0, 0\r\n"
                             "  size: 4, 4\r\n";

// Corners come in the order bottom left, bottom right, top left, top right. Taking references to
// arrays of four lets callers pass braced lists, and a fifth value would not compile.
void expectCorners(const TextureRegion& region, const float (&u)[4], const float (&v)[4]) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(region.u[i], u[i]) << "corner " << i;
        EXPECT_FLOAT_EQ(region.v[i], v[i]) << "corner " << i;
    }
}

} // namespace

TEST(AtlasText, ReadsPagesAndRegionsWithTheirDefaults) {
    auto atlas = skeletons::atlasOf(twoPages);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->getPages().size(), 2u);
    EXPECT_EQ(atlas->getPages()[0].name, "first.png");
    // These numbers come from lines that end in a carriage return and a line feed, so they also
    // show that the carriage return doesn't spoil a value.
    EXPECT_EQ(atlas->getPages()[1].width, 100);
    EXPECT_EQ(atlas->getPages()[1].height, 50);
    // Regions of all pages share one list, and each holds the index of its page.
    ASSERT_EQ(atlas->getRegions().size(), 3u);

    const Atlas::Region* plain = atlas->findRegion("plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->page, 0);
    EXPECT_EQ(plain->x, 8);
    EXPECT_EQ(plain->y, 16);
    EXPECT_FALSE(plain->rotated);
    // Nothing stripped: the original is the packed size.
    EXPECT_EQ(plain->originalWidth, 32);
    EXPECT_EQ(plain->originalHeight, 64);
    EXPECT_EQ(plain->offsetX, 0);

    const Atlas::Region* turned = atlas->findRegion("turned");
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->page, 1);
    EXPECT_TRUE(turned->rotated);
    EXPECT_EQ(turned->width, 40);
    EXPECT_EQ(turned->originalHeight, 30);
    EXPECT_EQ(turned->offsetY, 4);
    EXPECT_EQ(turned->index, 2);
    // "90" and "true" mean the same quarter turn.
    EXPECT_TRUE(atlas->findRegion("ninety")->rotated);
    EXPECT_EQ(atlas->findRegion("missing"), nullptr);
}

TEST(AtlasText, CornersFollowThePackingAndAQuarterTurn) {
    // The plain region's edges are 8 and 8 + 32 = 40 across and 16 and 16 + 64 = 80 down, divided
    // by the page's 256 x 128.
    auto atlas = skeletons::atlasOf(twoPages);
    ASSERT_TRUE(atlas);
    const TextureRegion plain = atlas->textureRegion(*atlas->findRegion("plain"));
    // Bottom left, bottom right, top left, top right; v from the page's top.
    expectCorners(plain, {8 / 256.0f, 40 / 256.0f, 8 / 256.0f, 40 / 256.0f},
                  {80 / 128.0f, 80 / 128.0f, 16 / 128.0f, 16 / 128.0f});
    // Parsing text loads no picture, so the region has corners but no texture to sample.
    EXPECT_EQ(plain.page, nullptr);

    // 40 x 20 packed turned counter-clockwise: 20 across the page and 40 down it, its top up the left
    // side of the packed pixels, its bottom left corner at their bottom right.
    const TextureRegion turned = atlas->textureRegion(*atlas->findRegion("turned"));
    // The packed pixels span 10 to 30 across and 5 to 45 down a page of 100 x 50, which is 0.1 to
    // 0.3 and 0.1 to 0.9. The region's bottom left sits at (30, 45), or (0.3, 0.9), and its top
    // right at (10, 5), or (0.1, 0.1).
    expectCorners(turned, {0.3f, 0.3f, 0.1f, 0.1f}, {0.9f, 0.1f, 0.9f, 0.1f});
    EXPECT_TRUE(turned.rotated);
    // Sizes and offsets stay those of the upright picture; the turn shows in the corners and the
    // flag alone.
    EXPECT_FLOAT_EQ(turned.width, 40.0f);
    EXPECT_FLOAT_EQ(turned.originalWidth, 48.0f);
    EXPECT_FLOAT_EQ(turned.offsetX, 3.0f);
}

TEST(AtlasText, MeshPointsMapThroughTheStrippedWhitespaceAndTheTurn) {
    auto atlas = skeletons::atlasOf(twoPages);
    ASSERT_TRUE(atlas);
    const TextureRegion plain = atlas->textureRegion(*atlas->findRegion("plain"));
    float u = 0, v = 0;
    // With nothing stripped the point maps straight in: 8 + 0.25 * 32 = 16 across and 16 + 0.5 *
    // 64 = 48 down.
    plain.texCoordOf(0.25f, 0.5f, u, v);
    EXPECT_FLOAT_EQ(u, 16 / 256.0f);
    EXPECT_FLOAT_EQ(v, 48 / 128.0f);

    // 48 x 30 originally, the 40 x 20 packed pixels 3 from its left and 4 from its bottom: 6 from its top.
    const TextureRegion turned = atlas->textureRegion(*atlas->findRegion("turned"));
    // regionU and regionV are fractions of the original picture from its top left, whitespace
    // included; pageX and pageY are the pixels expected on the page.
    struct Point {
        float regionU, regionV, pageX, pageY;
    };
    for (const Point& point : {Point{3 / 48.0f, 6 / 30.0f, 10, 45}, // packed top left: the page's bottom left
                               Point{43 / 48.0f, 26 / 30.0f, 30, 5},   // packed bottom right
                               Point{13 / 48.0f, 16 / 30.0f, 20, 35}}) // 10 across, 10 down
    {
        // The whitespace comes off before the turn. The third point is 13 - 3 = 10 across and 16 -
        // 6 = 10 down the packed picture; going across means going up the page, so it lands at x
        // 10 + 10 = 20 and y 45 - 10 = 35.
        turned.texCoordOf(point.regionU, point.regionV, u, v);
        EXPECT_FLOAT_EQ(u, point.pageX / 100.0f) << point.regionU << ", " << point.regionV;
        EXPECT_FLOAT_EQ(v, point.pageY / 50.0f) << point.regionU << ", " << point.regionV;
    }
}

// A text that must not parse, with the whole message expected for it. The name becomes part of the
// test's name, so it has to consist of letters, digits or underscores.
struct BadAtlas {
    const char* name;
    std::string text;
    const char* error;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const BadAtlas& bad) { return out << bad.name; }

std::string manyPages(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "p" + std::to_string(i) + ".png\n\n";
    return text;
}

std::string manyRegions(int count) {
    std::string text = "page.png\n";
    for (int i = 0; i < count; ++i)
        text += "r\n";
    return text;
}

class BadAtlases : public ::testing::TestWithParam<BadAtlas> {};

TEST_P(BadAtlases, FailWithTheirFault) {
    std::string error;
    // parseAtlas reports a fault through its return value and the error string together, so both
    // are checked.
    EXPECT_EQ(skeletons::parseAtlas(GetParam().text, error), nullptr);
    EXPECT_EQ(error, GetParam().error);
}

// Line numbers in the messages count from 1. OutsideThePage ends at 60 + 8 = 68 on a page of 64.
// TurnedOutsideThePage would fit unturned, reaching 40 + 10 = 50 down, but turned its width of 30
// runs down the page to 70, so the check has to swap the sides first.
INSTANTIATE_TEST_SUITE_P(
    AtlasText, BadAtlases,
    ::testing::Values(BadAtlas{"Empty", "\n\n", "it names no page"},
                      BadAtlas{"WordsForNumbers", "p.png\nsize: 64,64\nr\n  xy: a, 2\n",
                               "line 4: \"xy\" of region \"r\" is not 2 whole numbers of 0 or more"},
                      BadAtlas{"OneNumberForTwo", "p.png\nsize: 64\n",
                               "line 2: \"size\" of page \"p.png\" is not 2 whole numbers of 0 or more"},
                      BadAtlas{"NumberPastAnInteger", "p.png\nr\n  index: 99999999999\n",
                               "line 3: \"index\" of region \"r\" is not a whole number"},
                      BadAtlas{"UnknownTurn", "p.png\nr\n  rotate: 180\n",
                               "line 3: \"rotate\" of region \"r\" is neither true, false nor 90"},
                      BadAtlas{"OutsideThePage", "p.png\nsize: 64,64\nr\n  xy: 60, 0\n  size: 8, 8\n",
                               "region \"r\" lies outside its page \"p.png\""},
                      BadAtlas{"TurnedOutsideThePage",
                               "p.png\nsize: 64,64\nr\n  rotate: true\n  xy: 0, 40\n  size: 30, 10\n",
                               "region \"r\" lies outside its page \"p.png\""},
                      BadAtlas{"NoNumbers", "p.png\nr\n  orig: ,\n",
                               "line 3: \"orig\" of region \"r\" is not 2 whole numbers of 0 or more"}),
    [](const auto& info) { return std::string(info.param.name); });

class AtlasesPastALimit : public ::testing::TestWithParam<skeletons::PastLimit> {};

TEST_P(AtlasesPastALimit, FailWithTheLimit) {
    std::string error;
    // The text is made by a function called here, so the 64 MiB string exists only while its own
    // case runs.
    EXPECT_EQ(skeletons::parseAtlas(GetParam().text(), error), nullptr);
    EXPECT_EQ(error, GetParam().error);
}

// Each case goes one past its limit. The expected messages spell the limits out as numbers, so
// changing a constant means changing them too.
INSTANTIATE_TEST_SUITE_P(
    AtlasText, AtlasesPastALimit,
    ::testing::Values(skeletons::PastLimit{"Pages", [] { return manyPages(limits::maxAtlasPages + 1); },
                                           "line 513: more than 256 pages"},
                      skeletons::PastLimit{"Regions", [] { return manyRegions(limits::maxAtlasRegions + 1); },
                                           "line 100002: more than 100000 regions"},
                      skeletons::PastLimit{"FileSize",
                                           [] { return std::string(limits::maxSkeletonFileBytes + 1, '\n'); },
                                           "the atlas is 67108865 bytes, more than the 67108864 allowed"}),
    [](const auto& info) { return std::string(info.param.name); });

// A book of its own with a page picture and every log line kept.
class AtlasFiles : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // The root has to be set before anything is loaded, since page pictures are checked
        // against it. The path ends in a slash because file names are simply appended to it.
        PathGate::setBookRoot(book);
        test::writeFile(book + "boy/boy.png", test::readFile(skeletons::fixture("boy.png")));
    }
    void TearDown() override {
        // The root is set through a static function and would outlast this fixture, so it is
        // cleared before the next test runs.
        PathGate::setBookRoot("");
        RenderFixture::TearDown();
    }
    // Counts the lines and doesn't just look for one, so that a test can tell a fault reported
    // once from one reported twice.
    std::size_t linesWith(const std::string& part) const {
        return static_cast<std::size_t>(std::count_if(logs.begin(), logs.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        }));
    }

    // Must stay above `book`, whose initializer calls it: members are initialized in the order
    // they are declared.
    test::TempDir root;
    const std::string book = root.file("bookassets/");
};

TEST_F(AtlasFiles, LoadsItsPagesIntoTexturesThatRegionsSample) {
    test::writeFile(book + "boy/boy.atlas", test::readFile(skeletons::fixture("boy.atlas")));
    auto atlas = Atlas::load(book + "boy/boy.atlas");
    // The last log line is the likeliest reason for a failed load, so it is shown with the
    // failure.
    ASSERT_TRUE(atlas) << (logs.empty() ? "" : logs.back());
    const auto& texture = atlas->getPages()[0].texture;
    ASSERT_TRUE(texture);
    const TextureRegion head = atlas->textureRegion(*atlas->findRegion("head"));
    EXPECT_EQ(head.page, texture);
    // The page may share a texture of the cache: its corners are the texture's own coordinates.
    const Vec2 topLeft = texture->texCoord(16, 0), bottomRight = texture->texCoord(32, 16);
    // Corner 2 is the top left and corner 1 the bottom right, so these two fix the whole rectangle
    // of the 16 x 16 region at (16, 0).
    EXPECT_FLOAT_EQ(head.u[2], topLeft.x);
    EXPECT_FLOAT_EQ(head.v[2], topLeft.y);
    EXPECT_FLOAT_EQ(head.u[1], bottomRight.x);
    EXPECT_FLOAT_EQ(head.v[1], bottomRight.y);
}

TEST_F(AtlasFiles, APageOutsideTheBookFailsTheLoadOnce) {
    // The picture is there and readable, one level above the book folder, so the load can fail
    // only because of where it lies.
    test::writeFile(root.file("outside.png"), test::readFile(skeletons::fixture("boy.png")));
    test::writeFile(book + "boy/away.atlas",
                    "../../outside.png\nsize: 64,64\nhead\n  xy: 16, 0\n  size: 16, 16\n");
    EXPECT_EQ(Atlas::load(book + "boy/away.atlas"), nullptr);
    // The refusal must be reported once, not by the page and then again by the atlas.
    EXPECT_EQ(linesWith("away.atlas"), 1u);
    EXPECT_TRUE(logged("page \"../../outside.png\" lies outside the book"));
    // The page has to be refused before its picture gets into the shared cache.
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
}

TEST_F(AtlasFiles, AMissingPagePictureOrFileFailsTheLoad) {
    // The text itself is valid, so the failure comes from the page's picture; the message names
    // both the atlas and the page.
    test::writeFile(book + "boy/lost.atlas", "lost.png\nsize: 64,64\n");
    EXPECT_EQ(Atlas::load(book + "boy/lost.atlas"), nullptr);
    EXPECT_TRUE(
        logged("The atlas " + book + "boy/lost.atlas cannot be loaded: page \"lost.png\" cannot be loaded"));
    // Here the atlas file itself is missing, which has to read differently from a missing page.
    EXPECT_EQ(Atlas::load(book + "boy/none.atlas"), nullptr);
    EXPECT_TRUE(logged("none.atlas cannot be loaded: there is no such file"));
}
