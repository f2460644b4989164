/*
 * Checks how a Value copies, converts and compares through its public accessors. The as...
 * accessors read the held value as another type, while the mutable ones hand out a writable
 * reference and first part it from any copy that still shares it. The conversions are driven by
 * tables, each row pairing an input with the readings expected of it. Each test builds its own
 * values, so no state passes between them.
 */
#include "Engine/Core/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

TEST(ValueTest, ChangedCopyOfAListLeavesTheOriginal) {
    Value original(ValueVector{Value(1), Value(2)});
    Value copy = original;
    // Shared until written.
    EXPECT_EQ(&copy.asValueVector(), &original.asValueVector());
    copy.mutableVector().push_back(Value(3));
    EXPECT_EQ(original.asValueVector().size(), 2u);
    EXPECT_EQ(copy.asValueVector().size(), 3u);
    // The original, no longer shared, is written in place.
    const ValueVector* before = &original.asValueVector();
    // The address noted above would change if this write made a needless copy of the list.
    original.mutableVector()[0] = Value(10);
    EXPECT_EQ(&original.asValueVector(), before);
    EXPECT_EQ(copy.asValueVector()[0], Value(1));
}

TEST(ValueTest, ChangedCopyOfAMapLeavesTheOriginalAndItsInnerMaps) {
    Value original(ValueMap{{"inner", Value(ValueMap{{"x", Value(1)}})}});
    Value copy = original;
    // Two levels have to part here: the outer map, and then the inner one, which the new outer map
    // still shares with the original. Parting just the outer map would set x to 2 in both values.
    copy.mutableMap()["inner"].mutableMap()["x"] = Value(2);
    copy.mutableMap()["added"] = Value(true);
    EXPECT_EQ(original.asValueMap().at("inner").asValueMap().at("x"), Value(1));
    EXPECT_EQ(original.asValueMap().count("added"), 0u);
    EXPECT_EQ(copy.asValueMap().at("inner").asValueMap().at("x"), Value(2));
}

TEST(ValueTest, ScalarsGiveEmptyListsAndMaps) {
    const Value number(5);
    EXPECT_TRUE(number.asValueVector().empty());
    EXPECT_TRUE(number.asValueMap().empty());
    Value text("abc");
    // Write access turns the text into a map: "abc" is dropped and k is the single entry.
    text.mutableMap()["k"] = Value(1);
    EXPECT_TRUE(text.isMap());
    EXPECT_EQ(text.asValueMap().size(), 1u);
}

TEST(ValueTest, TextForms) {
    // Floats are written with seven decimals and doubles with sixteen. Null, lists and maps have
    // no text form and give an empty string.
    const std::pair<Value, const char*> cases[] = {
        {Value(1.5f), "1.5000000"},
        {Value(0.1f), "0.1000000"},
        {Value(-2.0f), "-2.0000000"},
        {Value(0.1), "0.1000000000000000"},
        {Value(1.0 / 3.0), "0.3333333333333333"},
        {Value(1e20), "100000000000000000000.0000000000000000"},
        {Value(42), "42"},
        {Value(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Value(true), "true"},
        {Value(false), "false"},
        {Value(static_cast<unsigned char>('A')), "A"},
        {Value("text"), "text"},
        {Value(static_cast<const char*>(nullptr)), ""},
        {Value(), ""},
        {Value(ValueVector{Value(1)}), ""},
        {Value(ValueMap{{"a", Value(1)}}), ""},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(value.asString(), text) << text;
}

TEST(ValueTest, NumbersReadFromText) {
    struct Case {
        const char* text;
        std::int64_t integer;
        double real;
        bool flag;
    };
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // Reading stops at the first character that does not fit, so "12abc" is 12. 9007199254740993
    // is 2^53 + 1: exact as an integer, but rounded to the even neighbour as a double. "abc" is
    // true although it reads as 0, for the flag looks at the text and not at the number.
    const Case cases[] = {
        {"12", 12, 12.0, true},
        {"  -7", -7, -7.0, true},
        {"12abc", 12, 12.0, true},
        {"3.9", 3, 3.9, true},
        {"-3.9", -3, -3.9, true},
        {"1e3", 1000, 1000.0, true},
        {"0x10", 16, 16.0, true},
        {"9007199254740993", 9007199254740993, 9007199254740992.0, true},
        {"99999999999999999999", max, 1e20, true},
        {"abc", 0, 0.0, true},
        {"", 0, 0.0, false},
        {"0", 0, 0.0, false},
        {"false", 0, 0.0, false},
        {"true", 0, 0.0, true},
    };
    for (const Case& c : cases) {
        const Value value(c.text);
        EXPECT_EQ(value.asInt64(), c.integer) << c.text;
        EXPECT_EQ(value.asDouble(), c.real) << c.text;
        EXPECT_EQ(value.asBool(), c.flag) << c.text;
    }
    EXPECT_EQ(Value("99999999999").asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(Value("-99999999999").asInt(), std::numeric_limits<int>::min());
}

TEST(ValueTest, NumbersBetweenTypesTruncateAndClamp) {
    EXPECT_EQ(Value(2.99).asInt(), 2);
    EXPECT_EQ(Value(-2.99f).asInt(), -2);
    // A plain cast of a double outside the target's range, or of NaN, is undefined in C++, so the
    // range has to be settled before converting.
    EXPECT_EQ(Value(1e30).asInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Value(-1e30).asInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(Value(std::nan("")).asInt64(), 0);
    // The largest double below 2^63 converts exactly rather than clamping early.
    EXPECT_EQ(Value(9223372036854774784.0).asInt64(), 9223372036854774784);
    EXPECT_EQ(Value(true).asInt(), 1);
    EXPECT_EQ(Value(static_cast<unsigned char>(200)).asInt(), 200);
    EXPECT_EQ(Value(0.0).asBool(), false);
    EXPECT_EQ(Value(0.25).asBool(), true);
    // Bytes wrap rather than clamp: 258 - 256 = 2.
    EXPECT_EQ(Value(258).asByte(), 2);
    EXPECT_EQ(Value(ValueVector{Value(1)}).asInt(), 0);
}

TEST(ValueTest, EqualityLooksInsideListsAndMaps) {
    const Value a(ValueMap{{"list", Value(ValueVector{Value(1), Value("x")})}});
    const Value b(ValueMap{{"list", Value(ValueVector{Value(1), Value("x")})}});
    const Value c(ValueMap{{"list", Value(ValueVector{Value(1), Value("y")})}});
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // A type is part of the value.
    EXPECT_NE(Value(1), Value(1.0));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_EQ(Value(), Value(nullptr));
}
