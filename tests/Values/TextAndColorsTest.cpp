/*
 * Checks how text is cut into pieces, stripped of a pattern, and read as a colour in three forms:
 * bytes, floats and a list of ints. The splitting and erasing tests work on plain strings, while
 * the colour tests run on the fixture, because a part of a colour may name a variable or be a
 * random range and so needs the store and generator in scope. Expected results stand in tables,
 * and the erasing is also compared with a slow reference on random input.
 */
#include "Values/ValueFixture.h"
#include "Values/ValueReaders.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using engine::Color4B;
using engine::Color4F;
using engine::Value;
using namespace quillon;
using Pieces = std::vector<std::string>;

namespace {

using TextAndColors = booktest::ValueTest;

TEST(Split, BySetOfCharactersGivesNoEmptyPiece) {
    const std::vector<std::tuple<std::string, std::string, Pieces>> cases{
        {"  255 0\t\t0 ", " \t", {"255", "0", "0"}},
        {"1::5", "::", {"1", "5"}},
        {"1:5", ":", {"1", "5"}},
        {"1:::4", ":", {"1", "4"}},
        {":::", ":", {}},
        {"", " ", {}},
        {"a b", "", {"a b"}},
        {"a,b c", ", ", {"a", "b", "c"}},
    };
    for (const auto& [text, delimiters, pieces] : cases)
        EXPECT_EQ(split(text, delimiters), pieces) << '"' << text << '"';
}

TEST(Split, AtOneCharacterReadsLines) {
    const std::vector<std::pair<std::string, Pieces>> cases{
        {"a,,b,", {"a", "", "b"}}, {",a", {"", "a"}},   {",", {""}}, {"", {}},
        {"abc", {"abc"}},          {"a,b", {"a", "b"}},
    };
    for (const auto& [text, pieces] : cases)
        EXPECT_EQ(split(text, ','), pieces) << '"' << text << '"';

    // The form with a third argument appends to the list it is given and returns the same
    // contents, so the earlier piece shows up in both.
    Pieces kept{"before"};
    const Pieces copy = split("a\tb", '\t', kept);
    EXPECT_EQ(kept, (Pieces{"before", "a", "b"}));
    EXPECT_EQ(copy, kept);
}

// Erases as the plain rule says: the first occurrence, then search again from the start.
std::string eraseFromTheStart(std::string text, const std::string& pattern) {
    // Starting again at 0 matters because an erasure can join its two sides into a new occurrence:
    // ab taken out of aabb leaves ab, which goes too. The pattern must not be empty, since find
    // would match at 0 without end.
    for (auto at = text.find(pattern); at != std::string::npos; at = text.find(pattern))
        text.erase(at, pattern.size());
    return text;
}

TEST(RemoveSubstrs, ErasesOccurrencesThatFormAsTheTextClosesUp) {
    // Erasing the parent_ at index 3 joins par to ent_size_w, which forms parent_size_w, and the
    // second erasure leaves size_w.
    std::string name = "parparent_ent_size_w";
    removeSubstrs(name, "parent_");
    EXPECT_EQ(name, "size_w");
    std::string unchanged = "size_w";
    removeSubstrs(unchanged, "");
    EXPECT_EQ(unchanged, "size_w");

    // The fixed seed repeats the same cases in each run. Two letters, texts of up to 13 characters
    // and patterns of 1 to 3 make occurrences frequent, also ones that form by closing up.
    std::mt19937 generator(5);
    for (int i = 0; i < 2000; ++i) {
        std::string text, pattern;
        for (int n = generator() % 14; n > 0; --n)
            text += "ab"[generator() % 2];
        for (int n = 1 + generator() % 3; n > 0; --n)
            pattern += "ab"[generator() % 2];
        std::string erased = text;
        removeSubstrs(erased, pattern);
        ASSERT_EQ(erased, eraseFromTheStart(text, pattern)) << text << " without " << pattern;
    }
}

TEST_F(TextAndColors, ColourTextSplitsAtBlanksOrElseAtCommas) {
    setVariable("red", {Value(128)});
    // Byte channels wrap: 300 becomes 300 - 256 = 44 and -1 becomes 255. Parts read as integers,
    // so an alpha of 0.5 is 0, and a missing alpha is 255. One blank is enough to rule out commas,
    // so "255 0,0 0" has the three parts 255, "0,0" and 0.
    const std::vector<std::pair<std::string, Color4B>> cases{
        {"255 0 0", {255, 0, 0, 255}},
        {"255, 0, 0", {255, 0, 0, 255}},
        {"255,0,0", {255, 0, 0, 255}},
        {"255 0,0 0", {255, 0, 0, 255}},
        {" \t10\t 20  30 ", {10, 20, 30, 255}},
        {"300 -1 256 128", {44, 255, 0, 128}},
        {"10 20 30 0.5", {10, 20, 30, 0}},
        {"{red} 0 0", {128, 0, 0, 255}},
        {"abc 1 2", {0, 1, 2, 255}},
    };
    for (const auto& [text, expected] : cases) {
        Color4B color{1, 2, 3, 4};
        EXPECT_TRUE(parseRGBAstring(text, color)) << text;
        EXPECT_EQ(color, expected) << text;
    }
}

TEST_F(TextAndColors, AWrongNumberOfPartsLeavesEveryFormUntouched) {
    // The last text has a blank, so it splits into 1 and "2,3", which is two parts and not three.
    for (const char* text : {"", "1 2", "1 2 3 4 5", "1,2", "1,2,3,4,5", "1 2,3"}) {
        Color4B bytes{1, 2, 3, 4};
        Color4F floats{0.1f, 0.2f, 0.3f, 0.4f};
        std::vector<int> tint{9, 9};
        EXPECT_FALSE(parseRGBAstring(text, bytes)) << text;
        EXPECT_FALSE(parseRGBAstringF(text, floats)) << text;
        EXPECT_FALSE(parseRGBAstringForTint(text, tint)) << text;
        EXPECT_EQ(bytes, (Color4B{1, 2, 3, 4})) << text;
        EXPECT_EQ(floats, (Color4F{0.1f, 0.2f, 0.3f, 0.4f})) << text;
        EXPECT_EQ(tint, (std::vector<int>{9, 9})) << text;
    }
}

TEST_F(TextAndColors, FloatAndTintFormsKeepTheScaleUnclamped) {
    Color4F color;
    // Every channel is divided by 255, alpha included, so 510 gives 2 and an alpha of 0.5 gives
    // 0.5 / 255. Only a missing alpha is set to 1 outright.
    ASSERT_TRUE(parseRGBAstringF("255 0 51", color));
    EXPECT_EQ(color, (Color4F{1.0f, 0.0f, 51.0f / 255.0f, 1.0f}));
    ASSERT_TRUE(parseRGBAstringF("510,0,0,0.5", color));
    EXPECT_FLOAT_EQ(color.r, 2.0f);
    EXPECT_FLOAT_EQ(color.a, 0.5f / 255.0f);

    // Five old entries show that the list is replaced, not appended to or filled in place.
    std::vector<int> tint{7, 7, 7, 7, 7};
    ASSERT_TRUE(parseRGBAstringForTint("300 -20 0", tint));
    EXPECT_EQ(tint, (std::vector<int>{300, -20, 0, 255}));
    ASSERT_TRUE(parseRGBAstringForTint("1 2 3 0.5", tint));
    EXPECT_EQ(tint, (std::vector<int>{1, 2, 3, 0}));
}

TEST_F(TextAndColors, APartMayBeARandomRange) {
    for (int i = 0; i < 100; ++i) {
        Color4B color;
        ASSERT_TRUE(parseRGBAstring("100::200 0 0", color));
        ASSERT_TRUE(color.r >= 100 && color.r <= 200) << int(color.r);
    }
}

} // namespace
