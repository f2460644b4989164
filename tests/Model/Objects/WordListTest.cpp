/*
 * Feeds tab-separated word lists to the narrative text and checks the times, texts and letter
 * positions read from them. The helper flattens each returned event and its position range into a
 * Word, so the tests compare plain values. Positions run through the whole list, and each word
 * takes up its letters plus one blank.
 */
#include "Model/Objects/QLNarrativeText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using quillon::QLNarrativeText;

namespace {

struct Word {
    float start;
    float end;
    std::string text;
    unsigned first;
    unsigned last;
};

std::vector<Word> words(const std::string& list, float offset = 0.0f) {
    std::vector<Word> result;
    for (const auto& [event, first, last] : QLNarrativeText::extractNarrativeEventInfos(list, offset))
        result.push_back({event->getStartTime(), event->getEndTime(), event->getText(), first, last});
    return result;
}

TEST(WordList, WordsTakeTheirLettersAndABlankInLineOrder) {
    const auto read = words("0.5\t1.2\tThe\n1.3\t2\tcat\n", 2.0f);
    ASSERT_EQ(read.size(), 2u);
    // The offset moves both times: 0.5 + 2.0 gives 2.5, and 1.2 + 2.0 gives 3.2.
    EXPECT_FLOAT_EQ(read[0].start, 2.5f);
    EXPECT_FLOAT_EQ(read[0].end, 3.2f);
    EXPECT_EQ(read[0].text, "The ");
    EXPECT_EQ(read[0].first, 0u);
    // The last position is inclusive and counts the blank: "The " fills 0 to 3, so "cat " starts
    // at 4.
    EXPECT_EQ(read[0].last, 3u);
    EXPECT_FLOAT_EQ(read[1].start, 3.3f);
    EXPECT_FLOAT_EQ(read[1].end, 4.0f);
    EXPECT_EQ(read[1].first, 4u);
    EXPECT_EQ(read[1].last, 7u);
    EXPECT_EQ(QLNarrativeText::extractTextValue("0.5\t1.2\tThe\n1.3\t2\tcat\n", 0.0f), "The cat ");
}

TEST(WordList, LinesOfOtherShapesAreNoWordsAndTakeNoPlace) {
    const auto read = words("0\t1\tOne\n\n1\t2\n2\t3\tTwo\textra\n3\t4\tThree");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].text, "One ");
    EXPECT_EQ(read[1].text, "Three ");
    // The empty line and those with two or four fields move no position, so "Three " follows "One
    // " directly.
    EXPECT_EQ(read[1].first, 4u);
    EXPECT_EQ(read[1].last, 9u);
    EXPECT_TRUE(words("").empty());
    EXPECT_EQ(QLNarrativeText::extractTextValue("", 1.0f), "");
}

TEST(WordList, TimesArePlainNumbersAndWordsKeepWhatTheLineHolds) {
    // A reference is not resolved; a carriage return stays with its word.
    const auto read = words("{start}\t  1.5e0s\tHello\r\n");
    ASSERT_EQ(read.size(), 1u);
    EXPECT_FLOAT_EQ(read[0].start, 0.0f);
    EXPECT_FLOAT_EQ(read[0].end, 1.5f);
    EXPECT_EQ(read[0].text, "Hello\r ");
}

TEST(WordList, PositionsCountLettersNotBytes) {
    const auto read = words("0\t1\tnaïve\n1\t2\t猫\n2\t3\tok");
    ASSERT_EQ(read.size(), 3u);
    // Five letters and the blank end at 5, although ï takes two bytes in UTF-8.
    EXPECT_EQ(read[0].last, 5u);
    EXPECT_EQ(read[1].first, 6u);
    EXPECT_EQ(read[1].last, 7u);
    EXPECT_EQ(read[2].first, 8u);

    // Bytes that are not UTF-8 (a list written in Latin-1) take one position each, as the label counts
    // them: "\xbfQu\xe9" is four characters.
    const auto latin = words("0\t1\t\xbfQu\xe9\n1\t2\tok");
    ASSERT_EQ(latin.size(), 2u);
    EXPECT_EQ(latin[0].last, 4u);
    EXPECT_EQ(latin[1].first, 5u);
}

} // namespace
