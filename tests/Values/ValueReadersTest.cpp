/*
 * Checks how a stored value is read as text, number, truth value, map or list, and how references
 * to variables and properties are followed on the way. A read first turns references into text and
 * then interprets that text, so most tests set variables through the fixture and compare what
 * comes out. Ranges and variables with several values draw from the shared generator, which the
 * fixture seeds before each test. Those results are therefore judged by bounds and frequencies
 * over many draws, or by replaying the generator.
 */
#include "Values/ValueReaders.h"
#include "Values/ValueFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using namespace quillon;

namespace {

class ValueReaders : public booktest::ValueTest {
protected:
    // Draws of a reader over many reads.
    template <class Read> auto draws(int count, Read read) {
        // The element type follows the reader, so parseBool collects into a std::vector<bool>. Its
        // elements come out as proxies, which is why the loops over draws name the type they want.
        std::vector<decltype(read())> results;
        for (int i = 0; i < count; ++i)
            results.push_back(read());
        return results;
    }
};

TEST_F(ValueReaders, EveryKindOfValueHasItsText) {
    // A float prints seven digits after the point and a double sixteen. A null value, a list and a
    // map have no text of their own and give the empty string.
    const std::vector<std::pair<Value, std::string>> cases{
        {Value("plain text"), "plain text"},
        {Value(42), "42"},
        {Value(-7), "-7"},
        {Value(0.5f), "0.5000000"},
        {Value(0.5), "0.5000000000000000"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(static_cast<unsigned char>('x')), "x"},
        {Value(), ""},
        {Value(ValueVector{Value("a")}), ""},
        {Value(ValueMap{{"a", Value(1)}}), ""},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(parseString(value), text) << text;
}

TEST_F(ValueReaders, TheFirstCharacterDecidesTheReferenceAndTheLastIsDroppedUnchecked) {
    // A variable with an empty name tells a reference without a name from one that found nothing.
    // The name "abc}" can only be reached if the last character is dropped without a look at what
    // it is.
    setVariable("", {Value("empty name")});
    setVariable("ab", {Value("AB")});
    setVariable("abc}", {Value("brace kept")});
    setVariable("speed", {Value(3)});
    struct Case {
        const char* text;
        const char* name;
        const char* resolved;
    };
    // The name is what remains without the first and last characters: "{abc}x" loses { and x and
    // asks for "abc}", and "{abc" loses its c and asks for ab. A leading blank makes the whole
    // text plain. A lone < stays as text, while a lone { already reads the variable with the empty
    // name.
    const Case cases[]{
        {"{speed}", "speed", "3"},
        {"{", "", "empty name"},
        {"{}", "", "empty name"},
        {"{abc", "ab", "AB"},
        {"{abc}x", "abc}", "brace kept"},
        {"{a}::{b}", "a}::{b", ""},
        {" {speed}", "", " {speed}"},
        {"$e$", "e", ""},
        {"$", "", ""},
        {"$5", "", ""},
        {"<p>", "p", ""},
        {"<3", "", ""},
        {"<", "", "<"},
        {"", "", ""},
        {"5 apples", "", "5 apples"},
    };
    for (const Case& c : cases) {
        // The old content shows that the result is written in every case, even where it is empty.
        std::string resolved = "stale";
        EXPECT_EQ(parseValue(Value(c.text), resolved), c.name) << c.text;
        EXPECT_EQ(resolved, c.resolved) << c.text;
    }
}

TEST_F(ValueReaders, AVariableMayReferToAnother) {
    setVariable("other", {Value("far")});
    setVariable("near", {Value("{other}")});
    EXPECT_EQ(parseString(Value("{near}")), "far");
    EXPECT_EQ(parseVariable("near"), "far");
    EXPECT_EQ(parseVariable("unknown"), "");
    // A variable that holds no values reads like one that was never set.
    setVariable("nothing", {});
    EXPECT_EQ(parseVariable("nothing"), "");
}

TEST_F(ValueReaders, TextReadsAsTheCLibraryReadsNumbers) {
    // The integer reading stops at the first character that cannot belong to an integer, so "1e3"
    // is 1 as an int but 1000 as a float, and "3.7" is 3. A number too large for an int ends at
    // INT_MAX.
    const std::vector<std::tuple<Value, float, int>> cases{
        {Value("1.5"), 1.5f, 1},    {Value("  2.5abc"), 2.5f, 2},
        {Value("abc"), 0.0f, 0},    {Value(""), 0.0f, 0},
        {Value("1e3"), 1000.0f, 1}, {Value("-7x"), -7.0f, -7},
        {Value("3.7"), 3.7f, 3},    {Value("99999999999"), 99999999999.0f, INT_MAX},
        {Value(0.1), 0.1f, 0},      {Value(2.9), 2.9f, 2},
        {Value(7), 7.0f, 7},        {Value(true), 0.0f, 0}, // its text is "true"
    };
    for (const auto& [value, asFloat, asInt] : cases) {
        EXPECT_FLOAT_EQ(parseFloat(value), asFloat) << value.asString();
        EXPECT_EQ(parseInt(value), asInt) << value.asString();
    }
    // The word all stands for -1 only when it is the whole text; with a blank behind it, it is
    // read as a number and gives 0.
    EXPECT_EQ(parseInt(Value("all")), -1);
    EXPECT_EQ(parseInt(Value("all ")), 0);
}

// Numbers skip their text where the text would give the same; these are where it could differ.
TEST_F(ValueReaders, NumbersReadAsTheirTextReads) {
    const float inf = std::numeric_limits<float>::infinity();
    // Among the edges are 1e-8f, which is smaller than the seven printed digits can show,
    // 16777217, which is 2^24 + 1 and does not fit a float exactly, and 9007199254740993, which is
    // 2^53 + 1 and does not fit a double. Others lie at or beyond the limits of an int.
    const std::vector<Value> numbers{Value(0.99999994f),
                                     Value(1.9999999f),
                                     Value(-0.5f),
                                     Value(-0.0),
                                     Value(1e-20),
                                     Value(1e-8f),
                                     Value(1e30f),
                                     Value(-1e30f),
                                     Value(std::nanf("")),
                                     Value(inf),
                                     Value(-inf),
                                     Value(2147483647.5),
                                     Value(-2147483648.5),
                                     Value(static_cast<std::int64_t>(123456789)),
                                     Value(static_cast<std::int64_t>(9007199254740993LL)),
                                     Value(0.1),
                                     Value(16777217.0),
                                     Value(2.0),
                                     Value(-3),
                                     Value(0.9999999999999999),
                                     Value(4294967296.0)};
    for (const Value& number : numbers) {
        const Value text(number.asString());
        const float direct = parseFloat(number);
        const float viaText = parseFloat(text);
        // NaN compares unequal even to itself, so it needs a check of its own. The other numbers
        // are compared exactly, since a difference in the last digit is just what this test looks
        // for.
        if (std::isnan(viaText)) {
            EXPECT_TRUE(std::isnan(direct)) << text.asString();
        } else {
            EXPECT_EQ(direct, viaText) << text.asString();
        }
        EXPECT_EQ(parseInt(number), parseInt(text)) << text.asString();
    }
}

TEST_F(ValueReaders, RangesGiveNumbersBetweenTheirBounds) {
    setVariable("b", {Value(3)});
    setVariable("range", {Value("1::5")});
    struct Case {
        const char* text;
        float low, high;
    };
    // Bounds may come in either order, may be negative and may be references, and the whole range
    // may sit in a variable. A third bound is ignored, so "1::4::9" stays between 1 and 4.
    const Case cases[]{
        {"2::5", 2, 5},   {"5::2", 2, 5},    {"1:::4", 1, 4},  {"1::4::9", 1, 4},
        {"1::{b}", 1, 3}, {"{range}", 1, 5}, {"-1::1", -1, 1},
    };
    for (const Case& c : cases) {
        const auto results = draws(400, [&] { return parseFloat(Value(c.text)); });
        // Each starts at the opposite end, so the first draw replaces both.
        float least = c.high, most = c.low;
        for (float r : results) {
            least = std::min(least, r);
            most = std::max(most, r);
        }
        EXPECT_GE(least, c.low) << c.text;
        // The upper bound is left out here, unlike in integer ranges. The two checks on the spread
        // need a draw in the outer tenth at each end; with 400 even draws the chance of missing
        // one is about 0.9^400.
        EXPECT_LT(most, c.high) << c.text;
        // Spread over the range, not stuck at one end.
        EXPECT_LT(least, c.low + (c.high - c.low) * 0.1f) << c.text;
        EXPECT_GT(most, c.high - (c.high - c.low) * 0.1f) << c.text;
    }
    // Equal bounds leave nothing to draw between and give the bound itself.
    EXPECT_FLOAT_EQ(parseFloat(Value("3::3")), 3.0f);
    // A range that names one bound is that bound; one that names none is 0.
    EXPECT_FLOAT_EQ(parseFloat(Value("5::")), 5.0f);
    EXPECT_FLOAT_EQ(parseFloat(Value("::5")), 5.0f);
    EXPECT_FLOAT_EQ(parseFloat(Value("::")), 0.0f);
    EXPECT_EQ(parseInt(Value("::")), 0);
}

TEST_F(ValueReaders, IntegerRangesIncludeBothBoundsWithEqualChance) {
    for (const char* text : {"2::4", "4::2"}) {
        std::map<int, int> seen;
        for (int r : draws(3000, [&] { return parseInt(Value(text)); }))
            ++seen[r];
        // Checked before the loop, because seen[v] would add a missing key. The size of 3 also
        // proves that nothing outside 2 to 4 was drawn.
        ASSERT_EQ(seen.size(), 3u) << text;
        for (int v = 2; v <= 4; ++v)
            EXPECT_NEAR(seen[v] / 3000.0, 1.0 / 3.0, 0.05) << text << " " << v;
    }
    // Each bound is read as an integer, which stops at the e, so the range is 1 to 1 and not 100
    // to 100.
    EXPECT_EQ(parseInt(Value("1e2::1e2")), 1);
}

TEST_F(ValueReaders, TruthValuesReadWordsThenIntegers) {
    // The words match in lower case only, and other text is read as an integer: "01", " 1" and
    // "1abc" all give 1. In the list below, "0.9" gives 0, and so do "TRUE" and the empty text of
    // an unknown variable.
    for (const Value& yes : {Value("1"), Value("true"), Value("yes"), Value("01"), Value(" 1"), Value("1abc"),
                             Value(1.0), Value(1), Value(true)})
        EXPECT_TRUE(parseBool(yes)) << yes.asString();
    for (const Value& no : {Value("0"), Value("false"), Value("no"), Value("maybe"), Value("TRUE"), Value(""),
                            Value("0.9"), Value(0), Value(false), Value("{unknown}")})
        EXPECT_FALSE(parseBool(no)) << no.asString();
}

TEST_F(ValueReaders, OtherIntegersAreAFairCoin) {
    // Any integer but 0 and 1 leaves the answer to chance, drawn anew at each read. With 1000
    // draws the share of heads has a standard deviation of about 0.016, so the tolerance of 0.06
    // leaves ample room.
    for (const Value& coin : {Value("2"), Value("-1"), Value(2.0), Value(5)}) {
        int heads = 0;
        for (bool r : draws(1000, [&] { return parseBool(coin); }))
            heads += r ? 1 : 0;
        EXPECT_NEAR(heads / 1000.0, 0.5, 0.06) << coin.asString();
    }
}

TEST_F(ValueReaders, APickDrawsAnIndexOfTheSharedGeneratorAtEveryRead) {
    setVariable("dice", {Value(1), Value(2), Value(3)});
    // The generator is seeded twice with the same number, first to predict the picks and then to
    // make them. The lists agree only if each read takes exactly one index from 0 to 2, as a
    // further draw would shift all that follow. The 1 is added because index 0 holds the value 1.
    engine::Random::shared().seed(7);
    std::vector<std::string> expected;
    for (int i = 0; i < 50; ++i)
        expected.push_back(std::to_string(engine::Random::shared().nextInt(0, 2) + 1));
    engine::Random::shared().seed(7);
    EXPECT_EQ(draws(50, [] { return parseVariable("dice"); }), expected);

    std::map<std::string, int> seen;
    for (const std::string& r : draws(3000, [] { return parseString(Value("{dice}")); }))
        ++seen[r];
    for (const char* face : {"1", "2", "3"})
        EXPECT_NEAR(seen[face] / 3000.0, 1.0 / 3.0, 0.05) << face;
}

TEST_F(ValueReaders, PicksReadTheElementAsTheirKind) {
    setVariable("name", {Value("Ada")});
    const ValueMap place{{"x", Value("{name}")}};
    const ValueVector path{Value(1), Value(2)};
    EXPECT_EQ(getValueFromVector({}), "");
    EXPECT_EQ(getValueFromVector({Value("{name}")}), "Ada");
    // The map still holds "{name}" as text, although the variable name is set and the text pick
    // above resolves it.
    EXPECT_EQ(getValueMapValueFromVector({Value(place)}), place); // not resolved further
    EXPECT_EQ(getValueMapValueFromVector({Value("text")}), ValueMap());
    EXPECT_EQ(getValueVectorValueFromVector({Value(path)}), path);
    EXPECT_EQ(getValueVectorValueFromVector({}), ValueVector());

    setVariable("places", {Value(place)});
    setVariable("paths", {Value(path)});
    EXPECT_EQ(parseValueMapVariable("places"), place);
    EXPECT_EQ(parseValueVectorVariable("paths"), path);
    EXPECT_EQ(parseValueMapVariable("unknown"), ValueMap());
    // The variable exists but holds a map, so asking for a list gives an empty one.
    EXPECT_EQ(parseValueVectorVariable("places"), ValueVector());

    // One element leaves the pick no choice, so the results are fixed. The range further down
    // still varies, because the element itself is read at random.
    EXPECT_EQ(getRandomStringValueFromVector({Value("{name}")}), "Ada");
    EXPECT_TRUE(getRandomBoolValueFromVector({Value("yes")}));
    EXPECT_FLOAT_EQ(getRandomFloatValueFromVector({Value(0.25)}), 0.25f);
    const int drawn = getRandomIntValueFromVector({Value("2::4")});
    EXPECT_TRUE(drawn >= 2 && drawn <= 4) << drawn;
}

TEST_F(ValueReaders, MapsAndListsAreCopiedUnresolved) {
    const ValueMap map{{"x", Value("{a}")}};
    const ValueVector list{Value("{a}"), Value(ValueMap{})};
    EXPECT_EQ(parseValueMap(Value(map)), map);
    EXPECT_EQ(parseValueVector(Value(list)), list);
    // A value of another kind gives an empty container and is not converted.
    EXPECT_EQ(parseValueMap(Value("{a}")), ValueMap());
    EXPECT_EQ(parseValueVector(Value(map)), ValueVector());
}

TEST_F(ValueReaders, AMissingKeyKeepsTheField) {
    const ValueMap map{{"speed", Value("2.5")}, {"on", Value("yes")}};
    // The starting values differ from zero, so a reader that wrote a default for a missing key
    // would be noticed. The return value tells whether the key was there.
    float speed = 1.0f, absent = 9.0f;
    bool on = false;
    EXPECT_TRUE(readFloat(map, "speed", speed));
    EXPECT_FALSE(readFloat(map, "other", absent));
    EXPECT_TRUE(readBool(map, "on", on));
    EXPECT_FLOAT_EQ(speed, 2.5f);
    EXPECT_FLOAT_EQ(absent, 9.0f);
    EXPECT_TRUE(on);
}

TEST_F(ValueReaders, AReferenceCycleEndsInEmptyTextLoggedOnce) {
    setVariable("self", {Value("{self}")});
    setVariable("ping", {Value("{pong}")});
    setVariable("pong", {Value("{ping}")});
    EXPECT_EQ(parseString(Value("{self}")), "");
    EXPECT_EQ(parseFloat(Value("{self}")), 0.0f);
    EXPECT_EQ(parseVariable("ping"), "");
    // The cycle was read twice, once as text and once as a number, yet it leaves one line. Reading
    // ping starts from its value, so the line for that cycle names {pong}.
    EXPECT_EQ(logged("{self} leads through more than"), 1);
    EXPECT_EQ(logged("{pong} leads through more than"), 1);
    // The next read starts afresh.
    setVariable("fine", {Value("ok")});
    EXPECT_EQ(parseString(Value("{fine}")), "ok");
}

TEST_F(ValueReaders, ABranchingCycleEnds) {
    // Each read of the property reads two further values, both the property again.
    store().setGlobalProperties(
        {{"twice", ValueMap{{"accessor", Value("<twice>")}, {"tag", Value("<twice>")}}}});
    // A limit on depth alone would not end this in time: two reads at each step double at every
    // level, which makes 1024 after ten. The whole read has to stop once the limit is passed.
    EXPECT_EQ(parseString(Value("<twice>")), "");
    EXPECT_EQ(logged("<twice> leads through more than"), 1);
}

TEST_F(ValueReaders, ALongChainWithinTheLimitResolves) {
    // Builds variables numbered from 0, each referring to the next, with the text end in the last.
    // A length of 3 gives 0 to 1, 1 to 2, and 2 holding end.
    const auto chain = [&](const std::string& prefix, int length) {
        for (int i = 0; i + 1 < length; ++i)
            setVariable(prefix + std::to_string(i), {Value("{" + prefix + std::to_string(i + 1) + "}")});
        setVariable(prefix + std::to_string(length - 1), {Value("end")});
    };
    // The two lengths bracket the limit: 200 references in a row must resolve, and 300 must give
    // empty text.
    chain("short", 200);
    chain("long", 300);
    EXPECT_EQ(parseString(Value("{short0}")), "end");
    EXPECT_EQ(parseString(Value("{long0}")), "");
}

} // namespace
