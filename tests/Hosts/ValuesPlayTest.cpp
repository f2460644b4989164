// The value language as a book's author meets it: through the player, on a running page.

#include "Hosts/PlayerRun.h"

#include <gtest/gtest.h>

#include <string>

using engine::ValueMap;
using engine::ValueVector;

namespace {

class ValuesPlay : public player_test::PlayerRun {};

// Only a "then" value is given, so a comparison that fails has nothing to yield; the test reads
// that as an empty answer.
ValueMap comparing(const std::string& word, float a, float b) {
    const ValueMap comparison{{"a", a}, {"compare", word}, {"b", b}, {"then", "yes"}};
    return ValueMap{{"type", "logical"}, {"logical", ValueMap{{"if", comparison}}}};
}

// Every comparison word, in both its spellings, holds where it should and nowhere else.
TEST_F(ValuesPlay, EveryComparisonWordIsTakenAsWritten) {
    struct Case {
        std::string word;
        float a, b;
        bool holds;
    };
    // Equal operands tell strict words from inclusive ones: 2 and 2 hold for "<=" but not for "<".
    // The last row compares 1 with 2, so an unknown word taken for less-than because it begins
    // with "<" would answer yes and fail.
    const std::vector<Case> cases{
        {"<=", 1, 2, true},          {"<=", 2, 2, true},
        {"<=", 3, 2, false},         {"less_or_equal", 1, 2, true},
        {"<", 1, 2, true},           {"<", 2, 2, false},
        {">=", 2, 2, true},          {">", 3, 2, true},
        {"==", 2, 2, true},          {"!=", 2, 2, false},
        {"equal", 1, 2, false},      {"not", 1, 2, true},
        {"<nonsense>", 1, 2, false},
    };
    ValueVector expressions;
    std::string script = "wait-page\n", expected;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string name = "c" + std::to_string(i);
        expressions.push_back(
            ValueMap{{"expression", name}, {"operator", comparing(cases[i].word, cases[i].a, cases[i].b)}});
        // Script and expected text grow in the same pass, so answers pair up by order: row 0
        // expects "= yes", while row 2, 3 <= 2, expects "= " with nothing after the space.
        script += "print $" + name + "$\n";
        expected += cases[i].holds ? "= yes\n" : "= \n";
    }
    // The one page is empty; it gives wait-page something to wait for.
    const auto book = writeBook("words", player_test::bookOf({ValueMap{}}, {{"expressions", expressions}}));
    const auto run = play(book, script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.answers(), expected);
}

} // namespace
