/*
 * Writes sprite sheets to a temporary folder, loads them through the shared sprite frame cache,
 * and checks what the cache holds and how the frames look when drawn. sheetImage() builds the
 * picture, FrameKeys puts a frame's values under the keys of format 2 or 3, and writeSheet() turns
 * both into files. The cache is a singleton that remembers which descriptions it has loaded, so a
 * test that wants one read afresh has to drop its frames first.
 */
#include "Engine/Nodes/SpriteFramePictures.h"

#include "Engine/Core/PropertyList.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Nodes/SpriteFrame.h"
#include "Engine/Nodes/SpriteFrameCache.h"

#include "support/TestSupport.h"

#include <filesystem>

using namespace engine;

namespace {

// A sheet of 160 x 110 pixels with three frames:
//   "columns"  the columns picture as it is, at (0, 0)
//   "turned"   the columns picture stored turned a quarter clockwise, at (110, 0): 40 wide, 100 high
//   "trimmed"  a blue square of 20 at (0, 50), trimmed from a picture of 40 whose bottom right it fills
Image sheetImage() {
    std::vector<std::uint8_t> pixels(160 * 110 * 4, 0);
    const auto put = [&](const Image& picture, int left, int top) {
        for (int y = 0; y < picture.getHeight(); ++y) {
            for (int x = 0; x < picture.getWidth(); ++x) {
                const Color4B c = picture.getPixel(x, y);
                // Rows run from the top, 160 pixels each, four bytes a pixel. Nothing here checks
                // the bounds, so a picture has to fit: the turned one at (110, 0) ends at x 149
                // and y 99, inside 160 by 110.
                const std::size_t to = (static_cast<std::size_t>(y + top) * 160 + (x + left)) * 4;
                pixels[to] = c.r, pixels[to + 1] = c.g, pixels[to + 2] = c.b, pixels[to + 3] = c.a;
            }
        }
    };
    put(columnsImage(), 0, 0);
    put(turnedClockwise(columnsImage()), 110, 0);
    for (int y = 50; y < 70; ++y) {
        for (int x = 0; x < 20; ++x) {
            const std::size_t to = (static_cast<std::size_t>(y) * 160 + x) * 4;
            // Sets blue and alpha; red and green keep the 0 of the fill, as do the transparent
            // pixels between the frames.
            pixels[to + 2] = pixels[to + 3] = 255;
        }
    }
    Image image;
    image.initWithRawData(std::move(pixels), 160, 110, Image::Format::RGBA8);
    return image;
}

// Ties a format number to the way that format writes a frame, so the same rectangles can be
// written under either set of keys and checked by the same test.
struct FrameKeys {
    const char* name;
    int format;
    // A description from rectangle, offset, turn and original size, as the format writes it.
    std::function<ValueMap(const char* rect, const char* offset, bool rotated, const char* size)> describe;
};
void PrintTo(const FrameKeys& item, std::ostream* out) { *out << item.name; }

const FrameKeys format2{"Format2", 2,
                        [](const char* rect, const char* offset, bool rotated, const char* size) {
                            return ValueMap{{"frame", rect},
                                            {"offset", offset},
                                            {"rotated", rotated},
                                            {"sourceSize", size},
                                            {"sourceColorRect", "{{0,0},{0,0}}"}};
                        }};
// The empty list gives the frame no further names; AliasesNameTheSameFrame puts two in its place.
const FrameKeys format3{"Format3", 3,
                        [](const char* rect, const char* offset, bool rotated, const char* size) {
                            return ValueMap{{"textureRect", rect},
                                            {"spriteOffset", offset},
                                            {"textureRotated", rotated},
                                            {"spriteSourceSize", size},
                                            {"aliases", ValueVector{}}};
                        }};

class SpriteFrames : public RenderFixture {
protected:
    void TearDown() override {
        // The cache outlives each test, so frames left in it would be found under the same names
        // by the next one. They go before the base class takes down what it set up.
        SpriteFrameCache::getInstance().removeSpriteFrames();
        RenderFixture::TearDown();
    }

    SpriteFrameCache& cache() { return SpriteFrameCache::getInstance(); }

    // Writes the sheet's picture and its description (frames in the given keys, texture named as given);
    // returns the description's path.
    std::string writeSheet(const FrameKeys& keys, const std::string& name = "sheet.plist",
                           const Value& textureName = "sheet.png") {
        // The picture goes to sheet.png at the top of the folder whatever texture the description
        // names, so a caller that names another file has to write it itself if the load is to find
        // it. EXPECT is used because ASSERT returns without a value, which does not compile in a
        // function that returns a string.
        EXPECT_TRUE(sheetImage().saveToFile(dir.file("sheet.png")));
        ValueMap frames{{"columns", keys.describe("{{0,0},{100,40}}", "{0,0}", false, "{100,40}")},
                        {"turned", keys.describe("{{110,0},{100,40}}", "{0,0}", true, "{100,40}")},
                        {"trimmed", keys.describe("{{0,50},{20,20}}", "{10,-10}", false, "{40,40}")}};
        ValueMap metadata{{"format", keys.format}};
        if (!textureName.isNull()) metadata["textureFileName"] = textureName;
        const std::string path = dir.file(name);
        EXPECT_TRUE(PropertyList::writeFile(path, {{"frames", frames}, {"metadata", metadata}}));
        return path;
    }

    // The frame's sprite with its bottom left at (50, 30).
    std::shared_ptr<Sprite> place(const std::string& frameName) {
        auto sprite = Sprite::createWithSpriteFrameName(frameName);
        if (!sprite) return nullptr;
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(50, 30);
        scene->addChild(sprite);
        return sprite;
    }

    test::TempDir dir;
};

class SheetFormats : public SpriteFrames, public ::testing::WithParamInterface<FrameKeys> {};

} // namespace

TEST_P(SheetFormats, FramesShowTheirPixelsUprightAndInPlace) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile(writeSheet(GetParam())));
    EXPECT_EQ(cache().getSpriteFrameCount(), 3u);

    auto columns = place("columns");
    ASSERT_TRUE(columns);
    EXPECT_EQ(columns->getContentSize(), Size(100, 40));
    Image image = frame();
    EXPECT_TRUE(near(at(image, 55, 65), yellow));
    EXPECT_TRUE(near(at(image, 55, 35), red));
    EXPECT_TRUE(near(at(image, 90, 50), green));
    EXPECT_TRUE(near(at(image, 110, 50), blue));
    EXPECT_TRUE(near(at(image, 145, 50), white));
    // Each frame is placed at the same point, so this one has to go or its pixels could pass for
    // those of the next.
    columns->removeFromParent();

    // Stored turned, shown as the picture was drawn: the same pixels.
    auto turned = place("turned");
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->isTextureRectRotated());
    EXPECT_EQ(turned->getContentSize(), Size(100, 40));
    image = frame();
    EXPECT_TRUE(near(at(image, 55, 65), yellow));
    EXPECT_TRUE(near(at(image, 55, 35), red));
    EXPECT_TRUE(near(at(image, 90, 50), green));
    EXPECT_TRUE(near(at(image, 110, 50), blue));
    EXPECT_TRUE(near(at(image, 145, 50), white));
    EXPECT_TRUE(near(at(image, 152, 50), black));
    EXPECT_TRUE(near(at(image, 100, 72), black));
    // The flip mirrors the picture as shown, not as stored: x becomes 200 - x, so the yellow at 55
    // moves to 145 at the same height.
    turned->setFlippedX(true); // mirrored: yellow goes to the top right
    image = frame();
    EXPECT_TRUE(near(at(image, 145, 65), yellow));
    EXPECT_TRUE(near(at(image, 55, 50), white));
    turned->removeFromParent();

    // Trimmed: as large as the picture it was cut from, and drawn where it stood in it.
    auto trimmed = place("trimmed");
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->getContentSize(), Size(40, 40)); // 50..90, 30..70
    image = frame();
    // The square lands at 70..90 across and 30..50 up; the rest of the 40 by 40 box has no pixels
    // in the sheet and stays black.
    EXPECT_TRUE(near(at(image, 80, 40), blue));
    EXPECT_TRUE(near(at(image, 60, 40), black));
    EXPECT_TRUE(near(at(image, 80, 60), black));
}

INSTANTIATE_TEST_SUITE_P(Formats, SheetFormats, ::testing::Values(format2, format3),
                         [](const ::testing::TestParamInfo<FrameKeys>& info) { return info.param.name; });

// A flipped sprite stays flipped whatever frame it shows next, turned or trimmed.
TEST_F(SpriteFrames, AFlipStaysThroughAChangeOfFrame) {
    ASSERT_TRUE(cache().addSpriteFramesWithFile(writeSheet(format2)));
    auto sprite = place("columns");
    ASSERT_TRUE(sprite);
    sprite->setFlippedX(true);
    sprite->setSpriteFrame(cache().getSpriteFrameByName("turned"));
    Image image = frame();
    EXPECT_TRUE(near(at(image, 145, 65), yellow));
    EXPECT_TRUE(near(at(image, 55, 50), white));
    sprite->setSpriteFrame(cache().getSpriteFrameByName("trimmed"));
    image = frame();
    // The flip mirrors the trim offset too: in a box of 50..90 the square's centre goes from 80 to
    // 140 - 80 = 60.
    EXPECT_TRUE(near(at(image, 60, 40), blue)); // mirrored from the bottom right to the bottom left
    EXPECT_TRUE(near(at(image, 80, 40), black));
}

TEST_F(SpriteFrames, FormatZeroReadsPlainNumbers) {
    ASSERT_TRUE(sheetImage().saveToFile(dir.file("old.png")));
    // Each number has a key of its own here. The offset keeps its sign, but the original size
    // loses it: -40 is read as 40.
    const ValueMap trimmed{{"x", 0},        {"y", 50},        {"width", 20},         {"height", 20},
                           {"offsetX", 10}, {"offsetY", -10}, {"originalWidth", 40}, {"originalHeight", -40}};
    ASSERT_TRUE(PropertyList::writeFile(dir.file("old.plist"), {{"frames", ValueMap{{"trimmed", trimmed}}}}));
    ASSERT_TRUE(cache().addSpriteFramesWithFile(dir.file("old.plist"))); // no metadata: old.png
    auto frame_ = cache().getSpriteFrameByName("trimmed");
    ASSERT_TRUE(frame_);
    EXPECT_EQ(frame_->getRect(), Rect(0, 50, 20, 20));
    EXPECT_EQ(frame_->getOffset(), Vec2(10, -10));
    EXPECT_EQ(frame_->getOriginalSize(), Size(40, 40));
}

TEST_F(SpriteFrames, ADescriptionIsReadOnceUntilItsFramesGo) {
    const std::string path = writeSheet(format2);
    ASSERT_TRUE(cache().addSpriteFramesWithFile(path));
    auto columns = cache().getSpriteFrameByName("columns");
    EXPECT_TRUE(cache().isSpriteFramesWithFileLoaded(path));

    // Rewritten in place: loading again reads nothing, the frames stay as they were.
    ASSERT_TRUE(PropertyList::writeFile(path, {{"frames", ValueMap{}}}));
    // The same file spelled differently: the /./ must not make it a new one, or the emptied
    // description would be read.
    EXPECT_TRUE(cache().addSpriteFramesWithFile(dir.path() + "/./sheet.plist"));
    EXPECT_EQ(cache().getSpriteFrameByName("columns"), columns);
    EXPECT_EQ(cache().getSpriteFrameCount(), 3u);

    // A frame that nobody holds goes, and its sheet is read again next time.
    writeSheet(format2);
    columns.reset();
    auto turned = cache().getSpriteFrameByName("turned");
    // The test now holds turned but neither of the other two. Losing those also makes the file
    // count as not loaded, which lets the next call read it again; that read adds the two and
    // leaves turned as the object it was.
    cache().removeUnusedSpriteFrames();
    EXPECT_EQ(cache().getSpriteFrameCount(), 1u);
    EXPECT_EQ(cache().getSpriteFrameByName("turned"), turned);
    EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded(path));
    ASSERT_TRUE(cache().addSpriteFramesWithFile(path));
    EXPECT_EQ(cache().getSpriteFrameCount(), 3u);
    EXPECT_EQ(cache().getSpriteFrameByName("turned"), turned); // the first one stays

    // Unlike the removal of unused frames, this one takes frames that are still held, as turned is
    // here.
    cache().removeSpriteFramesUnder(dir.path());
    EXPECT_EQ(cache().getSpriteFrameCount(), 0u);
    EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded(path));
}

TEST_F(SpriteFrames, TheSheetsTextureStaysInsideItsFolder) {
    std::filesystem::create_directories(dir.file("book"));
    // This picture exists, so the refusal of ../outside.png comes from the folder rule and not
    // from a file that cannot be found.
    ASSERT_TRUE(sheetImage().saveToFile(dir.file("outside.png")));
    for (const char* name : {"../outside.png", "/etc/outside.png"}) {
        writeSheet(format2, "book/sheet.plist", name);
        EXPECT_FALSE(cache().addSpriteFramesWithFile(dir.file("book/sheet.plist"))) << name;
        EXPECT_TRUE(logged("outside its folder")) << name;
        // Cleared so that the second name has to produce a message of its own.
        logs.clear();
    }
    EXPECT_EQ(cache().getSpriteFrameCount(), 0u);

    // A folder below the sheet's is inside it.
    std::filesystem::create_directories(dir.file("book/pictures"));
    ASSERT_TRUE(sheetImage().saveToFile(dir.file("book/pictures/sheet.png")));
    writeSheet(format2, "book/sheet.plist", "pictures/sheet.png");
    // The same path was refused twice above. A refused sheet does not count as loaded, so it is
    // read again here and brings its frames.
    EXPECT_TRUE(cache().addSpriteFramesWithFile(dir.file("book/sheet.plist")));
    EXPECT_EQ(cache().getSpriteFrameCount(), 3u);
}

TEST_F(SpriteFrames, TheCallersTextureComesBeforeTheMetadata) {
    // The metadata names a picture that was never written, so the next two loads can succeed only
    // with the texture the caller gives, first as a path and then as an object.
    const std::string path = writeSheet(format3, "sheet.plist", "missing.png");
    ASSERT_TRUE(sheetImage().saveToFile(dir.file("given.png")));
    EXPECT_TRUE(cache().addSpriteFramesWithFile(path, dir.file("given.png")));
    EXPECT_EQ(cache().getSpriteFrameCount(), 3u);
    // Without this the path would still count as loaded, and the next call would return true
    // without using its texture. The same goes for the removal before the last call, which must
    // fail.
    cache().removeSpriteFrames();

    auto texture = Texture2D::create(sheetImage());
    EXPECT_TRUE(cache().addSpriteFramesWithFile(path, texture));
    EXPECT_EQ(cache().getSpriteFrameByName("columns")->getTexture(), texture);
    cache().removeSpriteFrames();

    EXPECT_FALSE(cache().addSpriteFramesWithFile(path)); // the metadata's texture is missing
    EXPECT_EQ(cache().getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrames, AliasesNameTheSameFrame) {
    ASSERT_TRUE(sheetImage().saveToFile(dir.file("sheet.png")));
    ValueMap description = format3.describe("{{0,0},{100,40}}", "{0,0}", false, "{100,40}");
    description["aliases"] = ValueVector{"stripes", "bars"};
    ASSERT_TRUE(PropertyList::writeFile(
        dir.file("sheet.plist"), {{"frames", ValueMap{{"columns", description}}},
                                  {"metadata", ValueMap{{"format", 3}, {"textureFileName", "sheet.png"}}}}));
    ASSERT_TRUE(cache().addSpriteFramesWithFile(dir.file("sheet.plist")));
    EXPECT_EQ(cache().getSpriteFrameByName("bars"), cache().getSpriteFrameByName("columns"));
    EXPECT_EQ(cache().getSpriteFrameByName("stripes"), cache().getSpriteFrameByName("columns"));
    // Removing by an alias takes the frame away under all of its names, the original one included.
    cache().removeSpriteFrameByName("stripes");
    EXPECT_FALSE(cache().getSpriteFrameByName("columns"));
    EXPECT_FALSE(cache().getSpriteFrameByName("bars"));
}

TEST_F(SpriteFrames, UnreadableFramesAreLeftOutAndBadSheetsRefused) {
    ASSERT_TRUE(sheetImage().saveToFile(dir.file("sheet.png")));
    const ValueMap metadata{{"format", 2}, {"textureFileName", "sheet.png"}};
    // One readable frame among four bad ones: a rectangle of three numbers, one of words, one with
    // a negative width, and a string in place of a dictionary. Bad entries are skipped and counted
    // in the log, and the load still succeeds.
    const ValueMap frames{{"good", format2.describe("{{0,0},{100,40}}", "{0,0}", false, "{100,40}")},
                          {"threeNumbers", format2.describe("{{0,0},{100}}", "{0,0}", false, "{100,40}")},
                          {"words", format2.describe("{{a,b},{c,d}}", "{0,0}", false, "{100,40}")},
                          {"negative", format2.describe("{{0,0},{-5,40}}", "{0,0}", false, "{100,40}")},
                          {"notADict", "{{0,0},{1,1}}"}};
    ASSERT_TRUE(
        PropertyList::writeFile(dir.file("mixed.plist"), {{"frames", frames}, {"metadata", metadata}}));
    EXPECT_TRUE(cache().addSpriteFramesWithFile(dir.file("mixed.plist")));
    EXPECT_TRUE(cache().getSpriteFrameByName("good"));
    EXPECT_EQ(cache().getSpriteFrameCount(), 1u);
    EXPECT_TRUE(logged("4 frames cannot be read"));

    ASSERT_TRUE(PropertyList::writeFile(dir.file("future.plist"),
                                        {{"frames", frames}, {"metadata", ValueMap{{"format", 4}}}}));
    EXPECT_FALSE(cache().addSpriteFramesWithFile(dir.file("future.plist")));
    // Here the frames key itself is absent, which refuses the whole sheet, where a bad entry costs
    // just that entry.
    ASSERT_TRUE(PropertyList::writeFile(dir.file("empty.plist"), {{"metadata", metadata}}));
    EXPECT_FALSE(cache().addSpriteFramesWithFile(dir.file("empty.plist")));
    EXPECT_FALSE(cache().addSpriteFramesWithFile(dir.file("missing.plist")));
    EXPECT_FALSE(cache().isSpriteFramesWithFileLoaded(dir.file("missing.plist")));

    // An unknown name gives a null sprite, and the log says which name it was.
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("nowhere"));
    EXPECT_TRUE(logged("nowhere"));
}
