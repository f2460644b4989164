/*
 * Draws labels on a small surface and judges them by the pixels that come out and by the geometry
 * the label reports. Many tests render a reference frame, change one thing and compare the next
 * frame with it: boxOf and countOf measure lit pixels by a colour predicate, and onStage brings a
 * letter's box into the same scene coordinates. Images count rows from the top while scene y grows
 * upwards, so the helpers flip rows. The assets path and the font cache are shared by all tests,
 * so the fixture restores the one and empties the other after each.
 */
#include "Engine/Render/RenderFixture.h"

#include "Engine/Core/Limits.h"
#include "Engine/Nodes/Label.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/FontAtlas.h"
#include "Engine/Render/FontAtlasCache.h"
#include "Engine/Services/FileUtils.h"

#include "support/TestSupport.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>

using namespace engine;

namespace {

// The lit pixels of a frame, as a box in scene pixels (origin bottom left, edges inclusive).
struct Box {
    // Both edges are inclusive, so right must start below left for a new box to be empty; a single
    // lit pixel gives left == right, which is not.
    int left = 0, bottom = 0, right = -1, top = -1;
    bool empty() const { return right < left; }
    float midX() const { return (left + right) / 2.0f; }
    float midY() const { return (bottom + top) / 2.0f; }
};

// The first lit pixel sets all four edges outright. Taking the minimum against the zeros of a new
// box would pin left and bottom to 0. If nothing is lit the box comes back empty.
Box boxOf(const Image& image, const std::function<bool(Color4B)>& lit) {
    Box box;
    bool any = false;
    for (int row = 0; row < image.getHeight(); ++row) {
        for (int x = 0; x < image.getWidth(); ++x) {
            if (!lit(image.getPixel(x, row))) continue;
            const int y = image.getHeight() - 1 - row;
            box.left = any ? std::min(box.left, x) : x;
            box.right = any ? std::max(box.right, x) : x;
            box.bottom = any ? std::min(box.bottom, y) : y;
            box.top = any ? std::max(box.top, y) : y;
            any = true;
        }
    }
    return box;
}

// Takes in pixels that the area covers only in part: from 10.4 to 12.2 it visits 10, 11 and 12, as
// the start is cut down and the end rounded up.
int countOf(const Image& image, const Rect& area, const std::function<bool(Color4B)>& lit) {
    int count = 0;
    for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(std::ceil(area.getMaxY())); ++y) {
        for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(std::ceil(area.getMaxX())); ++x) {
            if (lit(image.getPixel(x, image.getHeight() - 1 - y))) ++count;
        }
    }
    return count;
}

// Where a glyph went in its font's pages.
struct GlyphPlace {
    int x = 0, y = 0;
    // Part of the comparison because the same x and y can come up again on a later page.
    std::size_t pages = 0;
    bool operator==(const GlyphPlace&) const = default;
};
void PrintTo(const GlyphPlace& place, std::ostream* out) {
    *out << "(" << place.x << ", " << place.y << ") of " << place.pages << " pages";
}

// White letters over black count from roughly 38 percent coverage, so the faintest edge pixels are
// left out.
bool anyLight(Color4B c) { return c.r > 96 || c.g > 96 || c.b > 96; }
// Wants little blue as well as little green, so red blended with a blue outline fails here;
// redLetter below lets the blue through for that case.
bool reddish(Color4B c) { return c.r > 128 && c.g < 64 && c.b < 64; }
bool whitish(Color4B c) { return c.r > 128 && c.g > 128 && c.b > 128; }
bool greenish(Color4B c) { return c.g > 96 && c.r < 64; }
bool bluish(Color4B c) { return c.b > 128 && c.r < 64 && c.g < 64; }
// More than half covered by red letters, whatever lies beneath.
bool redLetter(Color4B c) { return c.r > 128 && c.g < 64; }

} // namespace

// Labels in the built-in fonts, on the 200 x 100 surface.
class LabelTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Read before the next line replaces it, because the path outlives the test.
        previousAssets_ = FileUtils::getInstance().getAppAssetsPath();
        FileUtils::getInstance().setAppAssetsPath(QUILLON_BINARY_DIR "/assets");
    }
    // Undoes SetUp in reverse with the base fixture last, so the fonts are dropped while whatever
    // the base set up still stands.
    void TearDown() override {
        FontAtlasCache::getInstance().removeAllFonts();
        FileUtils::getInstance().setAppAssetsPath(previousAssets_);
        RenderFixture::TearDown();
    }

    // On the stage, its bottom left at (x, y).
    std::shared_ptr<Label> place(const std::string& text, float size, Vec2 at, Size box = {},
                                 TextHAlignment horizontal = TextHAlignment::Left,
                                 TextVAlignment vertical = TextVAlignment::Top) {
        auto label = Label::create(text, "Wobbleton Bold.ttf", size, box, horizontal, vertical);
        // A refused label is passed on as null, so that a test can assert on it.
        if (!label) return nullptr;
        // With the anchor at the bottom left, label coordinates plus the label's position are
        // scene coordinates, which is what onStage relies on.
        label->setAnchorPoint({0, 0});
        label->setPosition(at);
        scene->addChild(label);
        return label;
    }

    // Where a letter's ink lies on the surface.
    static Rect onStage(const Label& label, const LabelLetter& letter) {
        // Adds the label's position and nothing else, so it holds for a label placed straight on
        // the scene that is neither scaled nor rotated.
        const Rect box = letter.getBoundingBox();
        return {box.origin + label.getPosition(), box.size};
    }

private:
    std::string previousAssets_;
};

// ---- Alignment in the box

struct AlignmentCase {
    TextHAlignment horizontal;
    TextVAlignment vertical;
    float shiftX; // fractions of the room the box leaves around the text
    // Measured upwards from the bottom of the box, so Top takes all of the room (1) and Bottom
    // none of it (0).
    float shiftY;
};
void PrintTo(const AlignmentCase& item, std::ostream* out) {
    *out << "h" << static_cast<int>(item.horizontal) << " v" << static_cast<int>(item.vertical);
}

class LabelAlignment : public LabelTest, public ::testing::WithParamInterface<AlignmentCase> {};

// The text drawn without a box takes the text's own size; in a box, alignment moves that same ink by the
// room that the box leaves: none, half of it or all of it.
TEST_P(LabelAlignment, MovesTheTextByTheRoomInTheBox) {
    const Vec2 at{20, 10};
    const Size box{160, 80};
    auto loose = place("Hyde", 20, at);
    ASSERT_TRUE(loose);
    const Size text = loose->getContentSize();
    ASSERT_LT(text.width, box.width);
    ASSERT_LT(text.height, box.height);
    // The loose text and the box share their bottom left corner, so any difference between the two
    // frames comes from alignment alone.
    const Box reference = boxOf(frame(), anyLight);
    ASSERT_FALSE(reference.empty());
    loose->removeFromParent();

    auto boxed = place("Hyde", 20, at, box, GetParam().horizontal, GetParam().vertical);
    ASSERT_TRUE(boxed);
    EXPECT_EQ(boxed->getContentSize(), box);
    const Box ink = boxOf(frame(), anyLight);
    // Were the text 40 x 24, Center would move it 0.5 * (160 - 40) = 60 to the right, and Top
    // would move it 80 - 24 = 56 up.
    const float dx = GetParam().shiftX * (box.width - text.width);
    const float dy = GetParam().shiftY * (box.height - text.height);
    EXPECT_NEAR(ink.left, reference.left + dx, 1.0f);
    EXPECT_NEAR(ink.right, reference.right + dx, 1.0f);
    EXPECT_NEAR(ink.bottom, reference.bottom + dy, 1.0f);
    EXPECT_NEAR(ink.top, reference.top + dy, 1.0f);
    EXPECT_GE(ink.left, at.x);
    EXPECT_LE(ink.right, at.x + box.width);
    EXPECT_GE(ink.bottom, at.y);
    EXPECT_LE(ink.top, at.y + box.height);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, LabelAlignment,
    ::testing::Values(AlignmentCase{TextHAlignment::Left, TextVAlignment::Top, 0.0f, 1.0f},
                      AlignmentCase{TextHAlignment::Center, TextVAlignment::Top, 0.5f, 1.0f},
                      AlignmentCase{TextHAlignment::Right, TextVAlignment::Top, 1.0f, 1.0f},
                      AlignmentCase{TextHAlignment::Left, TextVAlignment::Center, 0.0f, 0.5f},
                      AlignmentCase{TextHAlignment::Center, TextVAlignment::Center, 0.5f, 0.5f},
                      AlignmentCase{TextHAlignment::Right, TextVAlignment::Center, 1.0f, 0.5f},
                      AlignmentCase{TextHAlignment::Left, TextVAlignment::Bottom, 0.0f, 0.0f},
                      AlignmentCase{TextHAlignment::Center, TextVAlignment::Bottom, 0.5f, 0.0f},
                      AlignmentCase{TextHAlignment::Right, TextVAlignment::Bottom, 1.0f, 0.0f}));

TEST_F(LabelTest, EachLineIsAlignedOnItsOwn) {
    auto label = place("wide line\nx", 16, {10, 10}, {180, 0}, TextHAlignment::Right);
    ASSERT_TRUE(label);
    ASSERT_EQ(label->getStringNumLines(), 2u);
    // Indices count blanks and newlines too: "wide line" takes 0 to 8, the newline 9 and x 10.
    const Rect wide = onStage(*label, *label->getLetter(8)); // the e that ends the first line
    const Rect x = onStage(*label, *label->getLetter(10));
    // Both lines should end near the right edge of the box, at 10 + 180 = 190. The slack of 2
    // allows for the blank margin that differs from glyph to glyph.
    EXPECT_NEAR(wide.getMaxX(), x.getMaxX(), 2.0f);
    EXPECT_GT(wide.getMaxX(), 180.0f);
    EXPECT_LT(x.getMaxY(), wide.getMinY());
}

// ---- Lines

TEST_F(LabelTest, LongTextWrapsBetweenWordsInsideTheBox) {
    const std::string text = "one two three four five six seven";
    auto label = place(text, 16, {10, 5}, {90, 90});
    ASSERT_TRUE(label);
    ASSERT_GE(label->getStringNumLines(), 3u);

    // Every word stands on one line: its letters share their line.
    const float lineHeight = label->getLineHeight();
    const auto lineOf = [&](std::size_t i) {
        const Rect box = label->getLetter(i)->getBoundingBox();
        return static_cast<int>((label->getContentSize().height - box.getMidY()) / lineHeight);
    };
    std::set<int> lines;
    int previous = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            // Forgets the line at a blank, since only between words may the line change.
            previous = -1;
            continue;
        }
        const int line = lineOf(i);
        if (previous >= 0) {
            EXPECT_EQ(line, previous) << "letter " << i;
        }
        previous = line;
        lines.insert(line);
    }
    // Also rules out a reported line that holds no letter.
    EXPECT_EQ(lines.size(), label->getStringNumLines());

    const Box ink = boxOf(frame(), anyLight);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 100);
}

TEST_F(LabelTest, AWordWiderThanTheBoxBreaksWhereItMust) {
    // There is no blank to break at, so the word itself has to be split, and the loop below checks
    // that no letter got lost on the way.
    auto label = place("abcdefghijklmnopqrstuvwxyz", 16, {10, 5}, {60, 0});
    ASSERT_TRUE(label);
    EXPECT_GE(label->getStringNumLines(), 3u);
    const Box ink = boxOf(frame(), anyLight);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 70);
    for (std::size_t i = 0; i < 26; ++i)
        EXPECT_TRUE(label->getLetter(i)) << "letter " << i;
}

TEST_F(LabelTest, MaxLineWidthWrapsWithoutABox) {
    auto label = place("one two three four", 16, {10, 5});
    ASSERT_TRUE(label);
    ASSERT_EQ(label->getStringNumLines(), 1u);
    const float oneLine = label->getContentSize().height;
    label->setMaxLineWidth(60);
    // The new width shows in the getters at once, without a frame or a call to updateContent in
    // between.
    EXPECT_GE(label->getStringNumLines(), 2u);
    EXPECT_LE(label->getContentSize().width, 60.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, oneLine * static_cast<float>(label->getStringNumLines()));
    // Replaces the font's own line height, and the content height follows as lines times 30 with
    // nothing added between them.
    label->setLineHeight(30);
    EXPECT_FLOAT_EQ(label->getLineHeight(), 30.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 30.0f * static_cast<float>(label->getStringNumLines()));
}

struct LinesCase {
    const char* text;
    std::size_t lines;
};
void PrintTo(const LinesCase& item, std::ostream* out) { *out << ::testing::PrintToString(item.text); }

class LabelLines : public LabelTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(LabelLines, NewlinesStartLines) {
    auto label = place(GetParam().text, 16, {10, 5});
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getStringNumLines(), GetParam().lines);
    EXPECT_FLOAT_EQ(label->getContentSize().height,
                    label->getLineHeight() * static_cast<float>(GetParam().lines));
}

// A carriage return with its newline is one break, a newline at the end opens an empty line, and
// U+2028 breaks like a newline. The empty text has no line at all, so its height must be 0.
INSTANTIATE_TEST_SUITE_P(Texts, LabelLines,
                         ::testing::Values(LinesCase{"", 0}, LinesCase{"one two", 1},
                                           LinesCase{"one\ntwo", 2}, LinesCase{"one\r\ntwo", 2},
                                           LinesCase{"one\n\ntwo", 3}, LinesCase{"end\n", 2},
                                           LinesCase{"a\u2028b", 2}));

// ---- Effects

TEST_F(LabelTest, OutlineGrowsTheLitAreaOutwards) {
    auto label = place("HOW", 20, {20, 20});
    ASSERT_TRUE(label);
    label->setTextColor(red);
    const Image plain = frame();
    const Box text = boxOf(plain, anyLight);
    // Counted with redLetter because the soft edges of the letters will lie over blue once the
    // outline is on, and must still count then.
    const int letterPixels = countOf(plain, {0, 0, width, height}, redLetter);

    label->enableOutline(blue, 3);
    const Image outlined = frame();
    const Box grown = boxOf(outlined, anyLight);
    // Three points on every side, with one pixel of slack for the soft edges.
    EXPECT_NEAR(grown.left, text.left - 3, 1);
    EXPECT_NEAR(grown.right, text.right + 3, 1);
    EXPECT_NEAR(grown.bottom, text.bottom - 3, 1);
    EXPECT_NEAR(grown.top, text.top + 3, 1);
    // The outline stands behind the letters and does not eat into them.
    EXPECT_NEAR(countOf(outlined, {0, 0, width, height}, redLetter), letterPixels, letterPixels / 50);
    EXPECT_GT(countOf(outlined, {0, 0, width, height}, bluish), 0);

    label->disableEffect(LabelEffect::Outline);
    const Box back = boxOf(frame(), anyLight);
    EXPECT_EQ(back.left, text.left);
    EXPECT_EQ(back.top, text.top);
}

TEST_F(LabelTest, ShadowFallsByItsOffsetAndBlurSpreadsIt) {
    auto label = place("Hi", 24, {20, 30});
    ASSERT_TRUE(label);
    const Box text = boxOf(frame(), anyLight);

    // Only the shadow shows while the letters are transparent.
    label->setTextColor({255, 255, 255, 0});
    label->enableShadow(green, {6, -4}, 0);
    // The shadow keeps its own alpha although the text's is 0. Without blur it is the same shape
    // moved, and anyLight and greenish cut at the same level of 96, so the edges can be compared
    // exactly.
    const Box shadow = boxOf(frame(), greenish);
    EXPECT_EQ(shadow.left, text.left + 6);
    EXPECT_EQ(shadow.right, text.right + 6);
    EXPECT_EQ(shadow.top, text.top - 4);
    EXPECT_EQ(shadow.bottom, text.bottom - 4);

    label->enableShadow(green, {6, -4}, 3);
    // Blur thins the green out towards the rim, where the usual level of 96 would miss it. The
    // radius of 3 also bounds how far it may spread.
    const Box soft = boxOf(frame(), [](Color4B c) { return c.g > 8; });
    EXPECT_LT(soft.left, shadow.left);
    EXPECT_GT(soft.right, shadow.right);
    EXPECT_LE(soft.right, shadow.right + 3);

    label->disableEffect(LabelEffect::Shadow);
    EXPECT_TRUE(boxOf(frame(), [](Color4B c) { return c.g > 8; }).empty());
}

TEST_F(LabelTest, DrawOrderIsShadowOutlineText) {
    auto label = place("l", 40, {50, 20});
    ASSERT_TRUE(label);
    label->setTextColor(red);
    label->enableOutline(blue, 4);
    label->enableShadow(green, {3, 0}, 0);
    const Image image = frame();
    // Across the middle of the stem, left to right: the text, then the outline over the shadow, then the
    // shadow alone (it is the outlined letter's), then nothing.
    const Rect ink = onStage(*label, *label->getLetter(0));
    const float y = ink.getMidY();
    float edge = ink.getMidX();
    // Walks from the middle of the stem to its last red pixel, because the stem's width depends on
    // the font.
    while (redLetter(at(image, edge + 1, y)))
        edge += 1;
    // The outline reaches 4 past the edge and its shadow 4 + 3 = 7. So 2 past the edge is outline,
    // 6 is shadow alone and 10 is clear of both.
    EXPECT_TRUE(near(at(image, ink.getMidX(), y), red, 8));
    EXPECT_TRUE(bluish(at(image, edge + 2, y)));
    EXPECT_TRUE(greenish(at(image, edge + 6, y)));
    EXPECT_TRUE(near(at(image, edge + 10, y), black, 8));
}

TEST_F(LabelTest, GlowSurroundsTheLetters) {
    auto label = place("I", 40, {50, 20});
    ASSERT_TRUE(label);
    const Box text = boxOf(frame(), anyLight);
    label->enableGlow(green);
    const Image image = frame();
    // White letters pass this test as well, so the box spans letter and glow together and has to
    // be wider than the letter's own.
    const Box glow = boxOf(image, [](Color4B c) { return c.g > 16; });
    EXPECT_LT(glow.left, text.left);
    EXPECT_GT(glow.right, text.right);
    EXPECT_TRUE(whitish(at(image, text.midX(), text.midY())));
    label->disableEffect(LabelEffect::Glow);
    EXPECT_EQ(boxOf(frame(), [](Color4B c) { return c.g > 16; }).left, text.left);
}

// A label puts its glyphs into its font's pages, in every form it draws, when its text or its effects
// change and not when it is drawn: what the pages hold then never depends on which frames were drawn.
TEST_F(LabelTest, ItsFontsPagesFillAsTheTextChangesNotAsItIsDrawn) {
    // Where the next glyph lands once the label has changed, drawn or not.
    const auto nextPlace = [&](bool drawn) {
        // Each run starts from empty pages; otherwise the second would find the glyphs of the
        // first already in place.
        FontAtlasCache::getInstance().removeAllFonts();
        auto label = place("ab", 30, {10, 10});
        label->enableOutline(blue, 3);
        label->enableShadow(green, {2, -2}, 2);
        label->setString("cd");
        if (drawn) frame();
        label->removeFromParent();
        auto font = FontAtlasCache::getInstance().getFont("Wobbleton Bold.ttf", 30);
        // The label never used z, so asking for it packs it into the next free spot. That spot
        // depends on everything packed before it, the outlined and blurred forms included.
        const AtlasGlyph& next = font->getGlyph(font->shape(decodeUtf8("z"), 0, 1).front().index);
        return GlyphPlace{next.x, next.y, font->getPageCount()};
    };
    const GlyphPlace undrawn = nextPlace(false);
    EXPECT_EQ(undrawn, nextPlace(true));
    // On a page still empty z would land at the origin in both runs, and the comparison above
    // would prove nothing.
    EXPECT_TRUE(undrawn.x > 0 || undrawn.y > 0);
}

// ---- Letters

TEST_F(LabelTest, LettersCountCharactersAndSkipBlanks) {
    // Nine bytes but eight characters, since é takes two bytes and one index, while the invalid
    // last byte is a character of its own.
    auto label = place("ab c\xc3\xa9\nd\xff", 16, {10, 10});
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getStringLength(), 8u); // a b blank c é newline d, and the bad byte
    for (std::size_t i : {0u, 1u, 3u, 4u, 6u})
        EXPECT_TRUE(label->getLetter(i)) << "letter " << i;
    // A blank, a newline and an index past the end all give null, so code that walks over every
    // index has to check.
    EXPECT_FALSE(label->getLetter(2));
    EXPECT_FALSE(label->getLetter(5));
    EXPECT_FALSE(label->getLetter(8));
    EXPECT_EQ(label->getLetter(4)->getFirstCharacter(), 4u);
    EXPECT_EQ(label->getLetter(1), label->getLetter(1)); // one handle per letter
}

TEST_F(LabelTest, CharactersShapedTogetherShareALetter) {
    // The font joins f and i into one glyph.
    auto label = place("fi", 30, {10, 10});
    ASSERT_TRUE(label);
    ASSERT_EQ(label->getStringLength(), 2u);
    ASSERT_TRUE(label->getLetter(0));
    // Either index leads to the same letter, so a colour set through one shows on both characters.
    EXPECT_EQ(label->getLetter(0), label->getLetter(1));
    EXPECT_EQ(label->getLetter(0)->getCharacterCount(), 2u);
}

TEST_F(LabelTest, ALetterColourShowsOnlyOnThatLetter) {
    auto label = place("HHH", 30, {20, 20});
    ASSERT_TRUE(label);
    label->getLetter(1)->setColor({255, 0, 0});
    const Image image = frame();
    for (std::size_t i = 0; i < 3; ++i) {
        const Rect ink = onStage(*label, *label->getLetter(i));
        // In this loop red and white are pixel counts, hiding the colours of the same names.
        const int red = countOf(image, ink, reddish), white = countOf(image, ink, whitish);
        if (i == 1) {
            EXPECT_GT(red, 20);
            EXPECT_EQ(white, 0);
        } else {
            EXPECT_EQ(red, 0) << "letter " << i;
            EXPECT_GT(white, 20) << "letter " << i;
        }
    }
}

TEST_F(LabelTest, LetterTransformsAndVisibilityAreDrawn) {
    auto label = place("HH", 30, {20, 20});
    ASSERT_TRUE(label);
    auto first = label->getLetter(0);
    // Taken once, before the letter moves: the same call made later would follow the letter
    // instead of marking its old place.
    const Rect ink = onStage(*label, *first);
    const int lit = countOf(frame(), ink, whitish);
    ASSERT_GT(lit, 20);

    first->setPosition(first->getPosition() + Vec2{0, 40});
    const Image moved = frame();
    EXPECT_EQ(countOf(moved, ink, whitish), 0);
    EXPECT_NEAR(countOf(moved, {ink.origin + Vec2{0, 40}, ink.size}, whitish), lit, lit / 10);

    first->setPosition(first->getPosition() - Vec2{0, 40});
    first->setScale(2);
    const Box scaled = boxOf(frame(), whitish);
    // Growing from its left edge, the letter would leave this edge where it was. Doubled about its
    // middle it moves out by half a width, of which a third is asked for.
    EXPECT_LT(scaled.left, ink.getMinX() - ink.size.width / 3);

    first->setScale(1);
    // Scale is put back first, and opacity again before hiding, so each check sees one change
    // only.
    first->setOpacity(0);
    EXPECT_EQ(countOf(frame(), ink, anyLight), 0);
    first->setOpacity(255);
    first->setVisible(false);
    EXPECT_EQ(countOf(frame(), ink, anyLight), 0);
}

TEST_F(LabelTest, UpdateKeepsLetterColoursWhereTheTextStayed) {
    auto label = place("ABCDE", 20, {10, 10});
    ASSERT_TRUE(label);
    for (std::size_t i : {0u, 2u, 4u})
        label->getLetter(i)->setColor({255, 0, 0});
    // Held across the changes of text, to show that a kept letter is the same object and not a new
    // one with the same colour.
    const auto a = label->getLetter(0), e = label->getLetter(4);

    label->updateContent(); // nothing changed
    EXPECT_EQ(label->getLetter(2)->getColor(), Color3B(255, 0, 0));

    // A and B match from the start and C, D, E from the end. So old letter 2 becomes 3 and old
    // letter 4 becomes 5, colours included, while the x between them is new and white.
    label->setString("ABxCDE"); // B and C moved on by one, E kept at the end
    label->updateContent();
    EXPECT_EQ(label->getLetter(0), a);
    EXPECT_EQ(label->getLetter(0)->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(label->getLetter(3)->getColor(), Color3B(255, 0, 0)); // C
    EXPECT_EQ(label->getLetter(5), e);
    EXPECT_EQ(label->getLetter(5)->getFirstCharacter(), 5u);
    EXPECT_EQ(label->getLetter(2)->getColor(), Color3B::white());
    // Kept letters stand where the new layout puts them.
    EXPECT_GT(label->getLetter(5)->getPosition().x, e->getPosition().x - 1.0f);
    EXPECT_NEAR(label->getLetter(3)->getBoundingBox().getMinX(),
                label->getLetter(2)->getBoundingBox().getMaxX(), 6.0f);

    // Nothing matches at either end, so the colours go rather than stay at their indices.
    label->setString("QRSTU");
    EXPECT_EQ(label->getLetter(0)->getColor(), Color3B::white());
    EXPECT_EQ(label->getLetter(4)->getColor(), Color3B::white());
}

// A read-along lights one word: the text colour is white, each letter takes the colour of its word, and
// the label is updated. Here the words are lit in turn, among them a word whose "fi" is one letter, one
// with a letter of two bytes and one of three, and words that line breaking puts on the next line.
TEST_F(LabelTest, AReadAlongLightsExactlyTheInkOfItsWord) {
    const std::string text = "The fine caf\xc3\xa9 sells Vi\xe1\xbb\x87t coffee";
    auto label = place(text, 14, {4, 10});
    ASSERT_TRUE(label);
    label->setMaxLineWidth(125); // "Việt coffee" on the second line
    ASSERT_EQ(label->getStringNumLines(), 2u);
    // The 34 bytes make 31 characters, as é takes two bytes and ệ three. Letters are addressed by
    // character, which puts the V at 20 and its word's t at 23.
    ASSERT_EQ(label->getStringLength(), 31u);
    ASSERT_EQ(label->getLetter(4), label->getLetter(5));       // f and i joined
    ASSERT_EQ(label->getLetter(23)->getFirstCharacter(), 23u); // the t after the three-byte letter
    ASSERT_LT(label->getLetter(20)->getBoundingBox().getMaxY(),
              label->getLetter(0)->getBoundingBox().getMinY());

    std::vector<int> wordOf; // of each character; -1 for a blank
    int words = 0;
    for (const char32_t c : decodeUtf8(text)) {
        wordOf.push_back(c == ' ' ? -1 : words);
        if (c == ' ') ++words;
    }
    // So far the blanks were counted, five of them; the last word has none after it, which makes
    // six.
    ++words;
    const auto light = [&](int word) {
        // Letter colours are multiplied with the text colour, so only white lets them show
        // unchanged.
        label->setTextColor(white);
        for (std::size_t i = 0; i < wordOf.size(); ++i) {
            // Blanks have no letter. The others are all set, not just the chosen word's, so the
            // word lit before turns white again. The joined f and i are set twice, but both lie in
            // one word and get the same colour.
            if (const auto letter = label->getLetter(i))
                letter->setColor(wordOf[i] == word ? Color3B{255, 0, 0} : Color3B::white());
        }
        label->updateContent();
    };
    const auto inkOf = [&](int word) {
        Rect ink;
        // Joining the first letter to the empty rectangle at the origin would stretch the ink down
        // to (0, 0).
        bool any = false;
        for (std::size_t i = 0; i < wordOf.size(); ++i) {
            if (wordOf[i] != word) continue;
            const Rect letter = onStage(*label, *label->getLetter(i));
            ink = any ? ink.unionWithRect(letter) : letter;
            any = true;
        }
        return ink;
    };
    // The word's ink is all red, and nothing else is.
    const auto expectLit = [&](int word) {
        const Image image = frame();
        const Rect ink = inkOf(word);
        const Box red = boxOf(image, reddish);
        // A failed ASSERT leaves only this lambda, and the test goes on to the next word.
        ASSERT_FALSE(red.empty());
        // A pixel is named by its lower left corner: ink from 10.4 to 20 lights pixels 10 to 19.
        // So the lower edges need one pixel of slack and the upper ones none.
        EXPECT_GE(red.left, ink.getMinX() - 1);
        EXPECT_LE(red.right, ink.getMaxX());
        EXPECT_GE(red.bottom, ink.getMinY() - 1);
        EXPECT_LE(red.top, ink.getMaxY());
        EXPECT_GT(countOf(image, ink, reddish), 20);
        EXPECT_EQ(countOf(image, ink, whitish), 0);
        for (int other = 0; other < words; ++other) {
            if (other == word) continue;
            EXPECT_GT(countOf(image, inkOf(other), whitish), 20) << "word " << other;
        }
    };

    for (int word = 0; word < words; ++word) {
        // Adds the word's number to failures reported from inside the lambdas.
        SCOPED_TRACE(word);
        light(word);
        expectLit(word);
    }

    // "sells" ends the first line; a narrower line moves it to the second, and its colour goes with it.
    light(3);
    // "sells" still reaches above the bottom of "The", so both are on the first line; after the
    // change its top must lie below that.
    ASSERT_GT(inkOf(3).getMaxY(), inkOf(0).getMinY());
    label->setMaxLineWidth(100);
    label->updateContent();
    ASSERT_LT(inkOf(3).getMaxY(), inkOf(0).getMinY());
    // The word is not lit again after the new line break, so the red must have survived the layout
    // by itself.
    expectLit(3);

    // The letters' colour is multiplied with the label's: red under cyan is black.
    label->setColor({0, 255, 255});
    const Image image = frame();
    EXPECT_EQ(countOf(image, inkOf(3), anyLight), 0);
    // White under cyan is cyan, which shows that the label is still drawn and only the red word
    // went dark.
    EXPECT_GT(countOf(image, inkOf(4), [](Color4B c) { return c.r < 64 && c.g > 128 && c.b > 128; }), 20);
}

// ---- Colour and opacity

TEST_F(LabelTest, OpacityAndColourCascadeToLettersAndChildren) {
    auto label = place("H", 40, {50, 20});
    ASSERT_TRUE(label);
    label->enableOutline(blue, 2);
    auto child = Sprite::create();
    label->addChild(child);
    const Rect ink = onStage(*label, *label->getLetter(0));
    // Three points in from the left edge lies within the H's left stem at this size, clear of its
    // soft edge.
    const Vec2 stem{ink.getMinX() + 3, ink.getMidY()};

    label->setColor({255, 0, 0});
    Image image = frame();
    EXPECT_TRUE(near(at(image, stem.x, stem.y), red, 8));
    EXPECT_TRUE(bluish(at(image, ink.getMinX() - 1, stem.y))); // the outline is not tinted
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));

    label->setColor({255, 255, 255});
    label->setOpacity(128);
    // Half the blue outline over black leaves (0, 0, 128). Half of white over that gives 128, 128
    // and 128 + 64 = 192.
    image = frame();
    // Half the letter over half the outline behind it.
    EXPECT_TRUE(near(at(image, stem.x, stem.y), {128, 128, 192, 255}, 8));
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    label->setOpacity(255);
    // The alpha of the text colour reaches the letters alone, unlike the label's opacity: the
    // outline stays full blue, so the blue channel stays at 255.
    label->setTextColor({255, 255, 255, 128});
    EXPECT_TRUE(near(at(frame(), stem.x, stem.y), {128, 128, 255, 255}, 8)); // half white over the outline
}

// Glyphs are drawn at the content scale, while sizes, places and effects stay in points.
TEST_F(LabelTest, ContentScaleKeepsSizesInPoints) {
    auto plain = place("Hello", 20, {20, 20});
    ASSERT_TRUE(plain);
    plain->enableOutline(blue, 2);
    const Size size = plain->getContentSize();
    const Box ink = boxOf(frame(), anyLight);
    plain->removeFromParent();

    // Set before the second label is made, so that its glyphs are drawn at twice the resolution
    // from the start.
    Director::getInstance().setContentScaleFactor(2.0f);
    auto sharp = place("Hello", 20, {20, 20});
    ASSERT_TRUE(sharp);
    sharp->enableOutline(blue, 2);
    // Measures taken at twice the resolution can round differently, hence a point of slack.
    EXPECT_NEAR(sharp->getContentSize().width, size.width, 1.0f);
    EXPECT_NEAR(sharp->getContentSize().height, size.height, 1.0f);
    const Box drawn = boxOf(frame(), anyLight);
    EXPECT_NEAR(drawn.left, ink.left, 1);
    EXPECT_NEAR(drawn.right, ink.right, 1);
    EXPECT_NEAR(drawn.bottom, ink.bottom, 1);
    EXPECT_NEAR(drawn.top, ink.top, 1);
}

// ---- Fonts

TEST_F(LabelTest, AMissingOrUnreadableFontGivesNoLabel) {
    test::TempDir dir;
    test::writeFile(dir.file("notes.ttf"), "not a font at all");
    EXPECT_FALSE(Label::create("x", dir.file("missing.ttf"), 20));
    EXPECT_TRUE(logged("missing.ttf"));
    // Leaves only what the second attempt logs for the check below.
    logs.clear();
    EXPECT_FALSE(Label::create("x", dir.file("notes.ttf"), 20));
    EXPECT_TRUE(logged("notes.ttf"));
    // Only the exact built-in names are looked up among the app's assets.
    EXPECT_FALSE(Label::create("x", "impact.ttf", 20));
    // None of the three failed loads may leave an entry behind.
    EXPECT_EQ(FontAtlasCache::getInstance().getFontCount(), 0u);
}

class BuiltInFont : public LabelTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(BuiltInFont, LoadsFromTheAppAssetsAndDraws) {
    EXPECT_EQ(FontAtlasCache::resolvePath(GetParam()), QUILLON_BINARY_DIR "/assets/" + GetParam());
    auto label = Label::create("Abc", GetParam(), 24);
    ASSERT_TRUE(label);
    label->setPosition(100, 50);
    scene->addChild(label);
    const Box ink = boxOf(frame(), anyLight);
    ASSERT_FALSE(ink.empty());
    // No anchor is set here, unlike in place: ink centred on x = 100 shows that a label hangs by
    // its middle unless told otherwise.
    EXPECT_NEAR(ink.midX(), 100.0f, 6.0f);
}

// Takes the names from the cache's own list, so a font added there is tested without a change
// here.
INSTANTIATE_TEST_SUITE_P(Names, BuiltInFont,
                         ::testing::ValuesIn(FontAtlasCache::builtInFontNames().begin(),
                                             FontAtlasCache::builtInFontNames().end()));

struct SizeCase {
    float size;
    bool made;
};
void PrintTo(const SizeCase& item, std::ostream* out) { *out << item.size; }

class LabelFontSize : public LabelTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(LabelFontSize, IsCheckedAgainstTheLimit) {
    auto label = Label::create("x", "Impact.ttf", GetParam().size);
    EXPECT_EQ(static_cast<bool>(label), GetParam().made);
    // Holds both ways: a refused size is logged and an accepted one is not.
    EXPECT_EQ(logged("font size"), !GetParam().made);
}

// The limit itself is allowed and one above it is not. NaN has its own row because every ordered
// comparison with it is false, so a check for "too small or too large" alone would let it pass.
INSTANTIATE_TEST_SUITE_P(Sizes, LabelFontSize,
                         ::testing::Values(SizeCase{0.0f, false}, SizeCase{-3.0f, false},
                                           SizeCase{std::numeric_limits<float>::quiet_NaN(), false},
                                           SizeCase{limits::maxFontSize + 1.0f, false}, SizeCase{0.5f, true},
                                           SizeCase{limits::maxFontSize, true}));

TEST_F(LabelTest, TextAndEffectsAreCheckedAgainstTheLimits) {
    auto label = place("x", 12, {0, 0});
    ASSERT_TRUE(label);
    label->setString(std::string(limits::maxLabelCharacters + 5, 'a'));
    // Text that is too long is cut to the limit and logged, not refused; outline and blur sizes
    // are clamped to theirs.
    EXPECT_EQ(label->getStringLength(), limits::maxLabelCharacters);
    EXPECT_TRUE(logged("characters"));
    label->enableOutline(blue, 1000);
    EXPECT_EQ(label->getOutlineSize(), limits::maxTextEffectSize);
    label->enableShadow(black, {1, -1}, 1000);
    EXPECT_EQ(label->getShadowBlurRadius(), limits::maxTextEffectSize);
}

TEST_F(LabelTest, DroppedFontsKeepDrawingTheirLabels) {
    auto label = place("Hello", 20, {20, 20});
    ASSERT_TRUE(label);
    const Box before = boxOf(frame(), anyLight);
    FontAtlasCache::getInstance().removeAllFonts();
    EXPECT_EQ(FontAtlasCache::getInstance().getFontCount(), 0u);
    // Two changes, so that the label really lays out again, and with a character it had not used,
    // after the cache has let go of its font.
    label->setString("Hello!");
    label->setString("Hello");
    const Box after = boxOf(frame(), anyLight);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right, before.right);
}

TEST_F(LabelTest, FontCacheReadsARewrittenFileAnewAndDropsAFolder) {
    test::TempDir dir;
    const std::string path = dir.file("font.ttf");
    const std::string assets = QUILLON_BINARY_DIR "/assets/";
    std::filesystem::copy_file(assets + "Impact.ttf", path);
    FontAtlasCache& cache = FontAtlasCache::getInstance();
    const auto first = cache.getFont(path, 20);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.getFont(path, 20), first);
    // Size is part of the key, so one file can have several entries.
    EXPECT_NE(cache.getFont(path, 30), first);

    std::filesystem::copy_file(assets + "Marker Felt.ttf", path,
                               std::filesystem::copy_options::overwrite_existing);
    const auto second = cache.getFont(path, 20);
    ASSERT_TRUE(second);
    // The test still holds the first font, so the second cannot have been given its address by
    // chance.
    EXPECT_NE(second, first);
    // Sizes 20 and 30 of the old file were cached, and asking for 20 alone dropped both.
    EXPECT_EQ(cache.getFontCount(), 1u); // the old file's sizes went with it

    // Comes from the assets folder, outside the folder removed next, and so is the one entry that
    // must remain.
    ASSERT_TRUE(cache.getFont("Impact.ttf", 20));
    cache.removeFontsUnder(dir.path());
    EXPECT_EQ(cache.getFontCount(), 1u);
}
