/*
 * Checks comparisons and the logical expressions built from them. A comparison answers twice: the
 * return value says whether it holds, and the text receives its "then", or empty text when it does
 * not hold. A map with "then" that lacks another part of a comparison is a default form that holds
 * by itself, which is how the last choice of an "else" list works. A logical expression tries "if"
 * and then the "else" entries in order, and its text can feed other expressions by name.
 */
#include "Values/ExpressionFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using namespace quillon;

namespace {

using Comparisons = booktest::ExpressionTest;

// Builds a comparison with its four parts; the default "held" is a text that is easy to recognise
// in the result.
ValueMap full(const Value& a, const char* compare, const Value& b, const Value& then = Value("held")) {
    return {{"a", a}, {"compare", Value(compare)}, {"b", b}, {"then", then}};
}
// With "then" alone there is nothing to compare, so this form holds whenever it is reached.
ValueMap otherwise(const Value& then) { return {{"then", then}}; }

TEST_F(Comparisons, EveryWordComparesTheNumbers) {
    struct Case {
        Value a;
        const char* compare;
        Value b;
        bool holds;
    };
    // In the single precision row, 0.1f is about 0.1000000015 and would differ from 0.1 as a
    // double. The range "1::1" can give just 1, so it may be compared for equality.
    const std::vector<Case> cases{
        {1, "equal", 1, true},
        {1, "==", 2, false},
        {1, "not", 2, true},
        {1, "!=", 1, false},
        {2, "greater", 1, true},
        {1, ">", 1, false},
        {1, "greater_or_equal", 1, true},
        {0, ">=", 1, false},
        {1, "less", 2, true},
        {2, "<", 1, false},
        {1, "less_or_equal", 1, true},
        {2, "<=", 1, false},
        // In single precision.
        {0.1, "==", 0.1f, true},
        // Operands are book values.
        {"1::1", "==", "{one}", true},
        {-0.0, "==", 0.0, true},
        // A not-a-number is equal to nothing.
        {"nan", "==", "nan", false},
        {"nan", "not", "nan", true},
        {"nan", ">=", 0, false},
        {"nan", "<", 0, false},
        // Words are exact.
        {1, "Equal", 1, false},
        {1, "=", 1, false},
        {1, "", 1, false},
    };
    setVariable("one", {Value(1)});
    for (const Case& c : cases) {
        // The old text shows that a comparison which fails clears its output and does not merely
        // leave it alone.
        std::string text = "stale";
        const bool holds = parseCompare(full(c.a, c.compare, c.b), text);
        EXPECT_EQ(holds, c.holds) << c.a.asString() << " " << c.compare << " " << c.b.asString();
        EXPECT_EQ(text, c.holds ? "held" : "") << c.a.asString() << " " << c.compare << " " << c.b.asString();
    }
}

TEST_F(Comparisons, AFullComparisonGivesItsTextAndTheDefaultFormANumber) {
    setVariable("label", {Value("three")});
    setVariable("count", {Value(7)});
    std::string text;
    // In a full comparison "then" is read as text, so "7" stays "7"; the default form below reads
    // it as a number and writes "7.000000".
    EXPECT_TRUE(parseCompare(full(1, "==", 1, Value("7")), text));
    EXPECT_EQ(text, "7");
    EXPECT_TRUE(parseCompare(full(1, "==", 1, Value("{label}")), text));
    EXPECT_EQ(text, "three");
    EXPECT_TRUE(parseCompare(otherwise(Value(7)), text));
    EXPECT_EQ(text, "7.000000");
    // Text that is no number reads as 0 in the default form.
    EXPECT_TRUE(parseCompare(otherwise(Value("x")), text));
    EXPECT_EQ(text, "0.000000");
    EXPECT_TRUE(parseCompare(otherwise(Value("{count}")), text));
    EXPECT_EQ(text, "7.000000");
    // Any map with "then" that is not a full comparison is the default form.
    EXPECT_TRUE(parseCompare({{"a", Value(1)}, {"compare", Value("==")}, {"then", Value(2)}}, text));
    EXPECT_EQ(text, "2.000000");
}

TEST_F(Comparisons, WithoutThenNothingHolds) {
    std::string text = "stale";
    // The numbers are equal, yet without "then" the comparison does not count as holding.
    EXPECT_FALSE(parseCompare({{"a", Value(1)}, {"compare", Value("==")}, {"b", Value(1)}}, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(parseCompare({}, text));
}

TEST_F(Comparisons, AndOrLookOnlyAtWhetherTheirSidesHold) {
    // The sides carry "inner" and the comparison around them "outer", so the text shows whose
    // "then" was used.
    const Value yes(full(1, "==", 1, Value("inner")));
    const Value no(full(1, "==", 2, Value("inner")));
    const Value empty{ValueMap{}};
    struct Case {
        Value a;
        const char* compare;
        Value b;
        bool holds;
    };
    // Sides are worked out from the inside: in the first nested row (yes or no) and (no or yes)
    // both hold, so the whole does.
    const std::vector<Case> cases{
        {yes, "and", yes, true},
        {yes, "&&", no, false},
        {no, "and", yes, false},
        {no, "or", yes, true},
        {yes, "||", no, true},
        {no, "or", no, false},
        // An empty side gets an empty "then": a default form, which holds.
        {yes, "and", empty, true},
        {no, "and", empty, false},
        {empty, "or", no, true},
        // A side that is not a map reads as an empty one.
        {Value(5), "and", yes, true},
        {Value("text"), "||", no, true},
        // Sides nest.
        {Value(full(yes, "or", no)), "and", Value(full(no, "||", yes)), true},
        {Value(full(yes, "and", no)), "or", no, false},
    };
    for (const Case& c : cases) {
        std::string text = "stale";
        EXPECT_EQ(parseCompare(full(c.a, c.compare, c.b, Value("outer")), text), c.holds) << c.compare;
        EXPECT_EQ(text, c.holds ? "outer" : "") << c.compare;
    }
}

TEST_F(Comparisons, AndOrReadTheSecondSideOnlyWhenItDecides) {
    // The generator shows whether a side's range was drawn.
    const Value drawing(full("0::1", "<", 2));
    const Value no(full(1, "==", 2));
    const Value yes(full(1, "==", 1));
    // Evaluates from a fixed seed, takes the next number and compares it with the first number of
    // that seed. If they are the same nothing was drawn and the answer is 0; otherwise it is 1,
    // however many draws there were.
    const auto draws = [&](const ValueMap& comparison) {
        engine::Random::shared().seed(3);
        std::string text;
        parseCompare(comparison, text);
        const float next = engine::Random::shared().next01();
        engine::Random::shared().seed(3);
        return next == engine::Random::shared().next01() ? 0 : 1;
    };
    // A first side that fails settles "and", and one that holds settles "or"; in those two cases
    // the second side is not read.
    EXPECT_EQ(draws(full(no, "and", drawing)), 0);
    EXPECT_EQ(draws(full(yes, "and", drawing)), 1);
    EXPECT_EQ(draws(full(yes, "or", drawing)), 0);
    EXPECT_EQ(draws(full(no, "or", drawing)), 1);
}

TEST_F(Comparisons, ALogicalExpressionChoosesTheFirstThatHolds) {
    setVariable("score", {Value(12)});
    // The score is looked up at each call, so setting the variable again changes the next grade.
    const auto grade = [&] {
        return choose({{"if", Value(full("{score}", ">=", 20, Value("gold")))},
                       {"else", Value(ValueVector{Value(full("{score}", ">=", 10, Value("silver"))),
                                                  Value(full("{score}", ">=", 5, Value("bronze"))),
                                                  Value(otherwise(Value(-1)))})}});
    };
    // 12 fails the test for 20 and passes the one for 10, so the entry for 5, which would hold
    // too, is not reached.
    EXPECT_EQ(grade(), "silver");
    setVariable("score", {Value(25)});
    EXPECT_EQ(grade(), "gold");
    setVariable("score", {Value(6)});
    EXPECT_EQ(grade(), "bronze");
    setVariable("score", {Value(0)});
    // No comparison holds at 0, and the last entry is a default form, so its -1 comes out as a
    // number.
    EXPECT_EQ(grade(), "-1.000000");
}

TEST_F(Comparisons, ALogicalExpressionWithNothingThatHoldsIsEmpty) {
    const Value no(full(1, "==", 2));
    EXPECT_EQ(choose({{"if", no}}), "");
    EXPECT_EQ(choose({{"if", no}, {"else", Value(ValueVector{no, no})}}), "");
    // "else" alone is not read.
    EXPECT_EQ(choose({{"else", Value(ValueVector{Value(otherwise(Value(1)))})}}), "");
    // What is not a map does not hold.
    EXPECT_EQ(
        choose({{"if", Value("x")}, {"else", Value(ValueVector{Value(3), Value(otherwise(Value(2)))})}}),
        "2.000000");
    // "else" has to be a list; a single map in its place is not read, even one that would hold.
    EXPECT_EQ(choose({{"if", no}, {"else", Value(otherwise(Value(1)))}}), "");
    EXPECT_EQ(parseLogical({}), "");
}

TEST_F(Comparisons, ConditionsReadExpressionsAndFeedThem) {
    // The sum is 5, so "is five" gives the text "1", and "doubled" reads that text as a number: 1
    // * 2 = 2.
    define("sum", {{"type", Value("+")}, {"a", Value(2)}, {"b", Value(3)}});
    define("is five",
           {{"type", Value("logical")},
            {"logical", Value(ValueMap{{"if", Value(full("$sum$", "==", 5, Value("1")))},
                                       {"else", Value(ValueVector{Value(otherwise(Value(0)))})}})}});
    define("doubled", {{"type", Value("*")}, {"a", Value("$is five$")}, {"b", Value(2)}});
    EXPECT_EQ(parseExpression("is five"), "1");
    // The text "1" counts as true, so a logical expression can serve as a condition.
    EXPECT_TRUE(parseBool(Value("$is five$")));
    EXPECT_EQ(parseExpression("doubled"), "2.000000");
}

TEST_F(Comparisons, CombinationsNestedPastTheLimitAnswerEmptyText) {
    // Each turn wraps the comparison in one more "and" whose second side holds, so the whole holds
    // at any depth and a different answer can come just from the limit.
    const auto nested = [](int depth) {
        ValueMap comparison = full(1, "==", 1);
        for (int i = 0; i < depth; ++i)
            comparison = full(Value(comparison), "and", Value(otherwise(Value(1))));
        return comparison;
    };
    define("shallow", {{"type", Value("logical")}, {"logical", Value(ValueMap{{"if", Value(nested(200))}})}});
    // The "else" entry would give "1.000000" if the "if" had merely failed. The empty answer shows
    // that the whole expression is given up.
    define("deep", {{"type", Value("logical")},
                    {"logical", Value(ValueMap{{"if", Value(nested(300))},
                                               {"else", Value(ValueVector{Value(otherwise(Value(1)))})}})}});
    EXPECT_EQ(parseExpression("shallow"), "held");
    EXPECT_EQ(parseExpression("deep"), "");
    // The second reading gives the same answer but adds no line to the log, as the count below
    // shows.
    EXPECT_EQ(parseExpression("deep"), "");
    EXPECT_EQ(logged("$deep$ leads through more than"), 1);
}

} // namespace
