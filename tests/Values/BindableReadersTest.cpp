/*
 * Checks the readers that take a book value which may be a literal or a reference. Each one does
 * two things at once: it writes the value read into its output argument and returns the name the
 * value is bound to, or empty text for a literal. Variables and expressions set through the
 * fixture are looked up at the moment of reading, and ranges and coin flips draw from the shared
 * random generator, so tests that need repeatable draws seed it first.
 */
#include "Values/ExpressionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using namespace quillon;

namespace {

using BindableReaders = booktest::ExpressionTest;

TEST_F(BindableReaders, ScalarsGiveTheReferencedNameOfAnyKind) {
    setVariable("speed", {Value(3)});
    float speed = 0.0f;
    // The result is the bare name without its braces, while the value 3 goes to the output.
    EXPECT_EQ(parseBindableFloat(Value("{speed}"), speed), "speed");
    EXPECT_FLOAT_EQ(speed, 3.0f);
    EXPECT_EQ(parseBindableFloat(Value("3"), speed), "");
    EXPECT_FLOAT_EQ(speed, 3.0f);

    std::string text = "stale";
    // The name comes back even though no expression "e" is defined, and the old text is
    // overwritten with empty text.
    EXPECT_EQ(parseBindableString(Value("$e$"), text), "e");
    EXPECT_EQ(text, "");
    EXPECT_EQ(parseBindableString(Value("<p>"), text), "p");
    EXPECT_EQ(parseBindableString(Value("hello"), text), "");
    EXPECT_EQ(text, "hello");
}

TEST_F(BindableReaders, IntegersKnowNoWordAllAndReadRangeBoundsAsReals) {
    int count = 5;
    EXPECT_EQ(parseBindableInt(Value("all"), count), "");
    // The 5 is overwritten: a word that is no number reads as 0.
    EXPECT_EQ(count, 0);
    // Equal bounds leave one possible result, so a range can be checked exactly. Its bounds are
    // read as reals, giving 100 here and 2.9 cut down to 2 below, whereas a plain "1e3" is read as
    // an integer that ends at the "e" and gives 1.
    parseBindableInt(Value("1e2::1e2"), count);
    EXPECT_EQ(count, 100);
    parseBindableInt(Value("2.9::2.9"), count);
    EXPECT_EQ(count, 2);
    parseBindableInt(Value("1e3"), count);
    EXPECT_EQ(count, 1);
}

TEST_F(BindableReaders, ARangeOfReferencesIsALiteral) {
    setVariable("max", {Value(4)});
    for (int i = 0; i < 100; ++i) {
        float drawn = -1.0f;
        // The text is not one whole reference, so no name is returned, but the variable is still
        // read: the upper bound is 4, which itself is not drawn.
        ASSERT_EQ(parseBindableFloat(Value("1::{max}"), drawn), "");
        ASSERT_TRUE(drawn >= 1.0f && drawn < 4.0f) << drawn;
    }
}

TEST_F(BindableReaders, TruthValuesKnowSixWordsAndFlipACoinForAnythingElse) {
    for (const char* word : {"1", "true", "yes"}) {
        bool on = false;
        parseBindableBool(Value(word), on);
        EXPECT_TRUE(on) << word;
    }
    for (const char* word : {"0", "false", "no"}) {
        // Starting from the opposite value shows that the reader wrote its output.
        bool on = true;
        parseBindableBool(Value(word), on);
        EXPECT_FALSE(on) << word;
    }
    // Near misses belong here too: "01" is not the word "1", and the real number 1.0 does not read
    // as "1" either.
    for (const Value& coin : {Value("2"), Value("maybe"), Value("{unknown}"), Value(1.0), Value("01")}) {
        int heads = 0;
        for (int i = 0; i < 1000; ++i) {
            bool on = false;
            parseBindableBool(coin, on);
            heads += on ? 1 : 0;
        }
        // Over 1000 fair flips the share of heads has a standard deviation of about 0.016, so 0.06
        // leaves nearly four of them on either side.
        EXPECT_NEAR(heads / 1000.0, 0.5, 0.06) << coin.asString();
    }
}

TEST_F(BindableReaders, AMapOrListIsBoundThroughAVariableInItsFirstEntry) {
    const ValueMap target{{"x", Value(0.25)}};
    const ValueVector path{Value(1), Value(2)};
    setVariable("target", {Value(target)});
    setVariable("path", {Value(path)});

    ValueMap map;
    // The map given is just a wrapper: its key "to" disappears and the output becomes the
    // variable's whole map.
    EXPECT_EQ(parseBindableValueMap(Value(ValueMap{{"to", Value("{target}")}}), map), "target");
    EXPECT_EQ(map, target);
    const ValueMap literal{{"x", Value(5)}};
    EXPECT_EQ(parseBindableValueMap(Value(literal), map), "");
    EXPECT_EQ(map, literal);
    // An expression in the first entry does not bind a map, so no name is returned.
    EXPECT_EQ(parseBindableValueMap(Value(ValueMap{{"to", Value("$e$")}}), map), "");

    ValueVector list;
    EXPECT_EQ(parseBindableValueVector(Value(ValueVector{Value("{path}")}), list), "path");
    EXPECT_EQ(list, path);
    // The reference sits one level deeper, inside a map in the list, where it is not looked for,
    // so the list is taken as it stands.
    const ValueVector ofMaps{Value(ValueMap{{"a", Value("{path}")}})};
    EXPECT_EQ(parseBindableValueVector(Value(ofMaps), list), "");
    EXPECT_EQ(list, ofMaps);
    // The reference has to be wrapped in a list; bare text is not a list and empties the output.
    EXPECT_EQ(parseBindableValueVector(Value("{path}"), list), "");
    EXPECT_EQ(list, ValueVector());
}

TEST_F(BindableReaders, AnExpressionIsBoundByItsNameAndWritesItsResult) {
    // Both operands read the same variable, so the result is 3 * 3 = 9.
    define("area", {{"type", Value("*")}, {"a", Value("{side}")}, {"b", Value("{side}")}});
    setVariable("side", {Value(3)});
    float area = 0.0f;
    EXPECT_EQ(parseBindableFloat(Value("$area$"), area), "area");
    EXPECT_FLOAT_EQ(area, 9.0f);
    int whole = 0;
    EXPECT_EQ(parseBindableInt(Value("$area$"), whole), "area");
    EXPECT_EQ(whole, 9);
    std::string text;
    EXPECT_EQ(parseBindableString(Value("$area$"), text), "area");
    EXPECT_EQ(text, "9.000000");
    // "9.000000" is none of the six words.
    bool on = false;
    int heads = 0;
    for (int i = 0; i < 1000; ++i) {
        // The name is returned although the expression's text decides nothing, and the truth value
        // is left to the coin.
        ASSERT_EQ(parseBindableBool(Value("$area$"), on), "area");
        heads += on ? 1 : 0;
    }
    EXPECT_NEAR(heads / 1000.0, 0.5, 0.06);
}

TEST_F(BindableReaders, CoinFlipsAndRangesRepeatFromTheSameSeed) {
    // Seeding inside the lambda makes each run start from the same point of the generator.
    const auto run = [] {
        engine::Random::shared().seed(99);
        std::vector<int> drawn;
        for (int i = 0; i < 20; ++i) {
            bool on = false;
            parseBindableBool(Value("maybe"), on);
            int count = 0;
            parseBindableInt(Value("1::3"), count);
            // One number keeps both draws: the sign is the coin and the size is the range. The
            // range starts at 1, so the sign cannot be lost on a zero.
            drawn.push_back(on ? count : -count);
        }
        return drawn;
    };
    const std::vector<int> first = run();
    EXPECT_EQ(run(), first);
    for (int count : first)
        EXPECT_TRUE(std::abs(count) >= 1 && std::abs(count) <= 3) << count;
    // Both signs have to occur among the 20, or a reader that never flips the coin would pass.
    EXPECT_NE(std::count_if(first.begin(), first.end(), [](int c) { return c > 0; }), 0);
    EXPECT_NE(std::count_if(first.begin(), first.end(), [](int c) { return c < 0; }), 0);
}

TEST_F(BindableReaders, AVariableOfSeveralMapsGivesOneOfThemAndAnUnknownOneNothing) {
    const ValueMap left{{"x", Value(0.0)}};
    const ValueMap right{{"x", Value(1.0)}};
    setVariable("side", {Value(left), Value(right)});
    int lefts = 0;
    for (int i = 0; i < 200; ++i) {
        ValueMap map;
        ASSERT_EQ(parseBindableValueMap(Value(ValueMap{{"to", Value("{side}")}}), map), "side");
        ASSERT_TRUE(map == left || map == right);
        lefts += map == left ? 1 : 0;
    }
    // Each read chooses anew; with 200 reads both maps should turn up.
    EXPECT_TRUE(lefts > 0 && lefts < 200) << lefts;

    ValueMap map{{"stale", Value(1)}};
    // An unknown variable still gives its name, so the binding is known, but the old content of
    // the output is cleared.
    EXPECT_EQ(parseBindableValueMap(Value(ValueMap{{"to", Value("{nothing}")}}), map), "nothing");
    EXPECT_TRUE(map.empty());
    ValueVector list{Value(1)};
    EXPECT_EQ(parseBindableValueVector(Value(ValueVector{Value("{nothing}")}), list), "nothing");
    EXPECT_TRUE(list.empty());
}

TEST_F(BindableReaders, TheOutputMayHoldTheValueBeingRead) {
    ValueMap map{{"binding", Value(ValueMap{{"x", Value(5)}})}};
    // The value read lives inside the map being written. The reader has to take what it needs
    // before it replaces the output, or it would read from an entry already destroyed.
    EXPECT_EQ(parseBindableValueMap(map["binding"], map), "");
    EXPECT_EQ(map, (ValueMap{{"x", Value(5)}}));
    ValueVector list{Value(ValueVector{Value(1), Value(2)})};
    EXPECT_EQ(parseBindableValueVector(list.front(), list), "");
    EXPECT_EQ(list, (ValueVector{Value(1), Value(2)}));
}

} // namespace
