/*
 * Checks what named expressions answer. A test stores a map with a type and up to two operands in
 * the book's variable store, then reads it back as text by its name or through a $name$ reference.
 * Tables of cases go through expectResults and single expressions through evaluate, and both reuse
 * one name for what they define. Results are compared as exact text, so the tests also fix the
 * format: six decimals for most words, plain digits for factorial. Random draws come from one
 * shared generator, which is seeded wherever a test needs them to repeat.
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

// One row of a table. The operands are Values, so a row can mix whole numbers, decimals, text such
// as "nan" and a null for an operand that is absent. The result is the exact text expected, not a
// number to compare within a tolerance.
struct Case {
    const char* type;
    Value a;
    Value b;
    const char* result;
};

// An expression of the type over the operands; a null operand is left out of the map.
ValueMap operation(const char* type, const Value& a = Value(), const Value& b = Value()) {
    ValueMap expression{{"type", Value(type)}};
    if (!a.isNull()) expression["a"] = a;
    if (!b.isNull()) expression["b"] = b;
    return expression;
}

class Expressions : public booktest::ExpressionTest {
protected:
    // Each case under one name, evaluated by that name.
    void expectResults(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // Assigning under the same name replaces the map of the previous row, so a row cannot
            // pick up an operand left over from the one before it.
            define("case", operation(c.type, c.a, c.b));
            // All rows of a table fail on this one line, so the word and its operands are printed
            // to tell them apart.
            EXPECT_EQ(parseExpression("case"), c.result)
                << c.type << " " << c.a.asString() << " " << c.b.asString();
        }
    }
};

// Whole operands still give six decimals. The remainder first cuts both operands to integers, so
// 7.9 and 2.5 become 7 % 2 = 1, and it takes the sign of the first operand: -7 % 3 is -1 while 7 %
// -3 is 1. The word ee scales by a power of ten, 1.5 * 10^3 = 1500.
TEST_F(Expressions, ArithmeticUnderEveryWordAndItsSign) {
    expectResults({
        {"add", 1, 2, "3.000000"},
        {"+", 1.5, 2.25, "3.750000"},
        {"subtract", 1, 2, "-1.000000"},
        {"-", 0.5, 0.25, "0.250000"},
        {"multiply", 3, -2.5, "-7.500000"},
        {"*", 4, 0.5, "2.000000"},
        {"divide", 1, 4, "0.250000"},
        {"/", -9, 3, "-3.000000"},
        {"min", 3, 2, "2.000000"},
        {"min", -1, 2, "-1.000000"},
        {"max", 3, 2, "3.000000"},
        {"max", -1, 2, "2.000000"},
        {"power", 2, 10, "1024.000000"},
        {"^", 9, 0.5, "3.000000"},
        {"modulo", -7, 3, "-1.000000"},
        {"%", 7.9, 2.5, "1.000000"},
        {"%", 7, -3, "1.000000"},
        {"increment", 1, Value(), "2.000000"},
        {"++", -0.5, Value(), "0.500000"},
        {"decrement", 1, Value(), "0.000000"},
        {"--", 0, Value(), "-1.000000"},
        {"inverse", 4, Value(), "0.250000"},
        {"ee", 1.5, 3, "1500.000000"},
        {"percent", 50, Value(), "0.500000"},
        // An operand that is missing is 0.
        {"add", 5, Value(), "5.000000"},
        {"subtract", Value(), 5, "-5.000000"},
    });
}

// The word log is the natural logarithm: 10 gives 2.302585, where log10 would give 1. In root the
// second operand is the degree, so 16 and 4 give 2. The cube root accepts a negative operand,
// unlike a power with the exponent 1/3, which is nan in the undefined cases further down.
TEST_F(Expressions, PowersRootsAndLogarithms) {
    expectResults({
        {"squared", 3, Value(), "9.000000"},
        {"cubed", -2, Value(), "-8.000000"},
        {"square_root", 2, Value(), "1.414214"},
        {"cube_root", -27, Value(), "-3.000000"},
        {"root", 16, 4, "2.000000"},
        {"log", 10, Value(), "2.302585"},
        {"log", 1, Value(), "0.000000"},
        {"log10", 1000, Value(), "3.000000"},
        {"log2", 8, Value(), "3.000000"},
        {"exp", 1, Value(), "2.718282"},
        {"exp10", 2, Value(), "100.000000"},
        {"exp2", 10, Value(), "1024.000000"},
    });
}

// Angles go in as degrees, and the inverse words answer in degrees, the hyperbolic ones included:
// asinh of 1 is 0.881374, which times 180 / pi gives about 50.499. The word rad turns degrees into
// radians, and pi needs no operand.
TEST_F(Expressions, TrigonometryInDegrees) {
    expectResults({
        {"sin", 90, Value(), "1.000000"},
        {"sin", 30, Value(), "0.500000"},
        // The book's pi is a little short of a right angle's: its cosine is a tiny negative number.
        {"cos", 90, Value(), "-0.000000"},
        {"tan", 45, Value(), "1.000000"},
        {"cosec", 30, Value(), "2.000000"},
        {"sec", 60, Value(), "2.000000"},
        {"cot", 45, Value(), "1.000000"},
        // The hyperbolic words take degrees too: 90 is pi / 2.
        {"sinh", 90, Value(), "2.301299"},
        {"cosh", 90, Value(), "2.509179"},
        {"tanh", 90, Value(), "0.917152"},
        {"cosech", 90, Value(), "0.434537"},
        {"sech", 90, Value(), "0.398537"},
        {"coth", 90, Value(), "1.090331"},
        // The single-precision arc times 180 / 3.14159265.
        {"asin", 1, Value(), "90.000003"},
        {"acos", 0, Value(), "90.000003"},
        {"acos", 1, Value(), "0.000000"},
        {"atan", 1, Value(), "45.000001"},
        {"asinh", 1, Value(), "50.498987"},
        {"acosh", 2, Value(), "75.456132"},
        {"atanh", 0.5, Value(), "31.472924"},
        {"pi", Value(), Value(), "3.141593"},
        {"rad", 180, Value(), "3.141593"},
    });
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, while floor goes down even below
// zero. A factorial cuts its operand first, 4.9 to 4, and a negative one answers 1. 13! is
// 6227020800, which less 2^32 leaves 1932053504. 33! holds 31 factors of two, so only the top bit
// survives; 34 adds one more and leaves 0.
TEST_F(Expressions, RoundingAndFactorials) {
    expectResults({
        {"floor", -1.5, Value(), "-2.000000"},
        {"floor", 1.5, Value(), "1.000000"},
        {"round", 2.5, Value(), "3.000000"},
        {"round", -2.5, Value(), "-3.000000"},
        {"round", 2.4, Value(), "2.000000"},
        {"ceil", 1.2, Value(), "2.000000"},
        {"ceil", -1.2, Value(), "-1.000000"},
        {"factorial", 0, Value(), "1"},
        {"factorial", 5, Value(), "120"},
        {"factorial", 4.9, Value(), "24"},
        {"factorial", 12, Value(), "479001600"},
        // Unsigned 32-bit products wrap around; from 34 on they are 0.
        {"factorial", 13, Value(), "1932053504"},
        {"factorial", 33, Value(), "2147483648"},
        {"factorial", 34, Value(), "0"},
        {"factorial", -3, Value(), "1"},
    });
    // Called directly, without operands read from a map. 4000000000 lies above the signed 32-bit
    // range, so it checks that the argument is taken as unsigned: a negative operand would answer
    // 1, not 0.
    EXPECT_EQ(factorial(1), 1u);
    EXPECT_EQ(factorial(4000000000u), 0u);
}

TEST_F(Expressions, UndefinedArithmeticFollowsTheFloatingPointRules) {
    expectResults({
        {"divide", 1, 0, "inf"},
        {"divide", -1, 0, "-inf"},
        {"divide", 0, 0, "nan"},
        {"inverse", 0, Value(), "inf"},
        {"square_root", -1, Value(), "nan"},
        {"log", 0, Value(), "-inf"},
        {"log", -1, Value(), "nan"},
        {"log10", -1, Value(), "nan"},
        {"acosh", 0.5, Value(), "nan"},
        {"atanh", 1, Value(), "inf"},
        {"power", -8, 1.0 / 3.0, "nan"},
    });
    // The results inf and nan are ordinary answers here, unlike a remainder by zero, which is
    // reported.
    EXPECT_TRUE(logLines.empty());
}

// 1e20 is held at 2147483647, which leaves 1 when divided by 3. -1e20 is held at -2147483648, and
// its remainder by 2147483647 is -1. A factorial of a huge or infinite operand lands far above 34
// and so is 0, while nan counts as 0 and 0! is 1.
TEST_F(Expressions, IntegerEdgesOfModuloAndFactorialAreDefined) {
    expectResults({
        // The smallest integer over -1 overflows an integer division.
        {"modulo", -2147483648.0, -1, "0.000000"},
        {"modulo", 5, -1, "0.000000"},
        // Operands beyond the integers keep to the nearest end; a not-a-number is 0.
        {"modulo", 1e20, 3, "1.000000"},
        {"modulo", -1e20, 1e20, "-1.000000"},
        {"modulo", "nan", 3, "0.000000"},
        {"factorial", 1e10, Value(), "0"},
        {"factorial", "inf", Value(), "0"},
        {"factorial", "nan", Value(), "1"},
    });
    EXPECT_TRUE(logLines.empty());
}

// The divisor is tested after it is cut to an integer, so 0.5 counts as 0 as well. The answer is
// the first operand in its cut form: 7.9 comes back as 7.
TEST_F(Expressions, ARemainderByZeroAnswersItsFirstOperandAndIsLoggedOnce) {
    define("by zero", operation("modulo", 7.9, 0));
    define("by a half", operation("%", -7, 0.5));
    EXPECT_EQ(parseExpression("by zero"), "7.000000");
    EXPECT_EQ(parseExpression("by zero"), "7.000000");
    EXPECT_EQ(parseExpression("by a half"), "-7.000000");
    // Two reads of the same expression leave one line, and the second expression still gets a line
    // of its own.
    EXPECT_EQ(logged("expression by zero takes a remainder by 0"), 1);
    EXPECT_EQ(logged("expression by a half takes a remainder by 0"), 1);
}

// Different case, a leading blank, an empty word, a missing type, a logical expression without its
// condition and an unknown name all give empty text, not 0, and none of them is logged.
TEST_F(Expressions, WordsAreExactAndAnExpressionNeedsAType) {
    EXPECT_EQ(evaluate(operation("Add", 1, 2)), "");
    EXPECT_EQ(evaluate(operation(" add", 1, 2)), "");
    EXPECT_EQ(evaluate(operation("", 1, 2)), "");
    EXPECT_EQ(evaluate({{"a", Value(1)}, {"b", Value(2)}}), "");
    EXPECT_EQ(evaluate(operation("logical")), "");
    EXPECT_EQ(parseExpression("never defined"), "");
    EXPECT_TRUE(logLines.empty());
}

// The sum is 4 + 6 = 10, and with the word itself taken from a variable 4 - 0.5 = 3.5. The range
// 2::2 can only give 2, so the result 2 shows that true adds nothing. An unknown variable and a
// text that is no number both count as 0.
TEST_F(Expressions, OperandsAndTheWordAreBookValues) {
    setVariable("x", {Value(4)});
    setVariable("op", {Value("subtract")});
    define("six", operation("multiply", 2, 3));
    EXPECT_EQ(evaluate(operation("add", "{x}", "$six$")), "10.000000");
    EXPECT_EQ(evaluate(operation("{op}", "{x}", "0.5")), "3.500000");
    EXPECT_EQ(evaluate(operation("+", "2::2", Value(true))), "2.000000");
    EXPECT_EQ(evaluate(operation("add", "{unknown}", "three")), "0.000000");
    // A variable is read afresh at every evaluation.
    setVariable("x", {Value(-4)});
    EXPECT_EQ(evaluate(operation("add", "{x}", "$six$")), "2.000000");
}

// The definitions hold references, not results, so reading the last name works back through the
// chain: 1 + 2 = 3, times 2 is 6, halved is 3. A variable whose text is a reference is followed as
// well.
TEST_F(Expressions, NamedExpressionsAreReadThroughTheirName) {
    define("sum", operation("add", 1, 2));
    define("twice the sum", operation("*", "$sum$", 2));
    define("half of that", operation("/", "$twice the sum$", 2));
    EXPECT_EQ(parseString(Value("$sum$")), "3.000000");
    EXPECT_FLOAT_EQ(parseFloat(Value("$twice the sum$")), 6.0f);
    EXPECT_EQ(parseInt(Value("$half of that$")), 3);
    EXPECT_EQ(parseExpression("half of that"), "3.000000");
    setVariable("indirect", {Value("$sum$")});
    EXPECT_EQ(parseString(Value("{indirect}")), "3.000000");
    std::string resolved;
    // The return value is the name between the signs, and the result of the expression arrives
    // through the second argument.
    EXPECT_EQ(parseValue(Value("$sum$"), resolved), "sum");
    EXPECT_EQ(resolved, "3.000000");
}

// With one operand the draw runs from 0 up to, but not including, that operand. With two it starts
// at the first, which can be drawn, and stops short of the second, even when the second is
// smaller.
TEST_F(Expressions, RandBetweenItsBoundsInEitherOrder) {
    for (int i = 0; i < 200; ++i) {
        const float up = std::stof(evaluate(operation("rand", 10)));
        ASSERT_TRUE(up >= 0.0f && up < 10.0f) << up;
        const float down = std::stof(evaluate(operation("rand", 10, 5)));
        ASSERT_TRUE(down > 5.0f && down <= 10.0f) << down;
    }
    EXPECT_EQ(evaluate(operation("rand", 3, 3)), "3.000000");
}

TEST_F(Expressions, EveryReadDrawsAfreshAndRepeatsFromTheSameSeed) {
    const auto run = [&] {
        // Seeding inside the lambda puts both runs at the same starting point; seeded once
        // outside, the second run would go on from where the first stopped.
        engine::Random::shared().seed(7);
        std::vector<std::string> results;
        for (int i = 0; i < 5; ++i)
            results.push_back(evaluate(operation("rand", 0, 1)));
        return results;
    };
    const std::vector<std::string> first = run();
    EXPECT_EQ(run(), first);
    // Two reads of the same definition differ, so a result is not kept from one read to the next.
    EXPECT_NE(first[0], first[1]);
}

TEST_F(Expressions, BothOperandsAreReadWhateverTheWord) {
    // The operands' ranges draw from the generator even where the word does not use them.
    engine::Random::shared().seed(11);
    evaluate(operation("pi", "0::1", "0::1"));
    // This is the third number after seed 11 if the two ranges took one each. Seeding again and
    // skipping two must therefore arrive at the same number.
    const float afterwards = engine::Random::shared().next01();
    engine::Random::shared().seed(11);
    engine::Random::shared().next01();
    engine::Random::shared().next01();
    EXPECT_EQ(engine::Random::shared().next01(), afterwards);
}

// The whole read gives up with empty text instead of a partial sum such as 1, and read as a number
// it is 0. The loop may also pass through a variable, as ping does by way of pong.
TEST_F(Expressions, AnExpressionThatLeadsBackToItselfAnswersEmptyTextLoggedOnce) {
    define("loop", operation("add", "$loop$", 1));
    EXPECT_EQ(parseExpression("loop"), "");
    EXPECT_EQ(parseString(Value("$loop$")), "");
    EXPECT_FLOAT_EQ(parseFloat(Value("$loop$")), 0.0f);
    EXPECT_EQ(logged("$loop$ leads through more than"), 1);

    define("ping", operation("add", "{pong}", 1));
    setVariable("pong", {Value("$ping$")});
    EXPECT_EQ(parseExpression("ping"), "");
    // Each read branches in two: the bound on references in all ends it.
    define("both", operation("add", "$both$", "$both$"));
    // The number of reads doubles with every level here, so a bound on depth alone would still
    // allow an enormous count.
    EXPECT_EQ(parseExpression("both"), "");
    // The next read starts afresh.
    define("fine", operation("add", 1, 1));
    EXPECT_EQ(parseExpression("fine"), "2.000000");
}

TEST_F(Expressions, NestingIsBoundedByTheLimit) {
    // Defines length expressions, each adding 1 to the next one, with the last one answering 0.
    // The first therefore gives length - 1, so a chain of 200 answers 199.
    const auto chain = [&](const std::string& prefix, int length) {
        for (int i = 0; i + 1 < length; ++i)
            define(prefix + std::to_string(i), operation("++", "$" + prefix + std::to_string(i + 1) + "$"));
        define(prefix + std::to_string(length - 1), operation("+", 0));
    };
    chain("short", 200);
    chain("long", 300);
    EXPECT_EQ(parseExpression("short0"), "199.000000");
    EXPECT_EQ(parseExpression("long0"), "");
    EXPECT_EQ(parseString(Value("$long0$")), "");
    // Starting in the middle of the long chain leaves 150 links, from 150 to 299, which fits and
    // gives 149. The limit counts from where a read starts, not by how many expressions are
    // defined.
    EXPECT_EQ(parseExpression("long150"), "149.000000");
    EXPECT_EQ(logged("$long0$ leads through more than"), 1);
}

} // namespace
