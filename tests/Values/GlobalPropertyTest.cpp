/*
 * Checks the text answered for properties that belong to the book as a whole: its times, names,
 * physics settings, stage, last touch and the calendar. A test writes the fixture's facts and then
 * asks by name, so no running book is needed. A name that is unknown, or whose book, page or
 * physics is not there, gives empty text. The calendar names read the real clock, so their tests
 * fix the time zone and compare with the same formats applied to the same second.
 */
#include "Values/PropertyText.h"
#include "Values/ValueFixture.h"
#include "Values/ValueReaders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using engine::Value;
using quillon::getGlobalProperty;

namespace {

using Answers = std::vector<std::pair<std::string, std::string>>;

// Tests that skip openBook see a state with no book and no page. That differs from a page without
// a limit: an unset page limit answers empty text, while the default of -1 is answered as
// -1.000000.
class GlobalProperties : public booktest::ValueTest {
protected:
    // An open book whose current page has the time limit.
    void openBook(float pageMaxTime = -1.0f) {
        facts.names = quillon::BookFacts::Names{};
        facts.pageLimit = pageMaxTime;
    }
    static void expectAnswers(const Answers& answers) {
        for (const auto& [name, text] : answers)
            EXPECT_EQ(getGlobalProperty(name), text) << name;
    }
};

// The remaining time is 0 here and not the plain difference, which would be -1 - 12 = -13.
TEST_F(GlobalProperties, WithoutATimeLimitNothingRemains) {
    openBook();
    facts.bookTime = 12.0f;
    facts.sceneTime = 3.0f;
    expectAnswers({{"time_max", "-1.000000"},
                   {"time_remaining", "0.000000"},
                   {"time_remaining_int", "0"},
                   {"time_scene_max", "-1.000000"},
                   {"time_scene_remaining", "0.000000"},
                   {"time_scene_remaining_int", "0"}});
}

// The whole form rounds to the nearest number with halves going up, so 2.5 gives 3 and 12.75 gives
// 13. Both times are exact in binary, which keeps the expected digits free of representation
// error.
TEST_F(GlobalProperties, BookTimeInEachOfItsForms) {
    facts.bookTime = 2.5f;
    facts.sceneTime = 12.75f;
    expectAnswers({{"time_book", "2.500000"},
                   {"time_book_int", "3"},
                   {"time_book_1f", "2.5"},
                   {"time_book_2f", "2.50"},
                   {"time_scene", "12.750000"},
                   {"time_scene_int", "13"},
                   {"time_scene_1f", "12.8"},
                   {"time_scene_2f", "12.75"}});
}

// With a limit of 10, the time 9.6 leaves 0.4, which rounds to 0, and 9.5 leaves 0.5, which rounds
// to 1. Past the limit, at 11, the answer stays at 0 instead of turning negative.
TEST_F(GlobalProperties, RemainingTimeIsWholeOnlyFromOneHalfOn) {
    facts.bookMaxTime = 10.0f;
    const std::vector<std::tuple<float, std::string, std::string>> cases{
        {9.6f, "0.400000", "0"},  {9.5f, "0.500000", "1"},  {2.25f, "7.750000", "8"},
        {10.0f, "0.000000", "0"}, {11.0f, "0.000000", "0"},
    };
    for (const auto& [time, decimal, whole] : cases) {
        facts.bookTime = time;
        EXPECT_EQ(getGlobalProperty("time_remaining"), decimal) << time;
        EXPECT_EQ(getGlobalProperty("time_remaining_int"), whole) << time;
    }
}

TEST_F(GlobalProperties, ThePageLimitCountsAgainstSceneTime) {
    openBook(30.0f);
    // Far beyond the page limit, so using the book time by mistake would give 0 instead of 30 -
    // 12.25 = 17.75.
    facts.bookTime = 100.0f;
    facts.sceneTime = 12.25f;
    expectAnswers({{"time_scene_max", "30.000000"},
                   {"time_scene_remaining", "17.750000"},
                   {"time_scene_remaining_int", "18"}});
}

// Goes from no book, to a book without a page, to a page with a limit. The title answers from the
// second step on, the page limit only from the third.
TEST_F(GlobalProperties, BookAndPageNamesNeedTheirBookAndPage) {
    expectAnswers({{"book_title", ""}, {"time_scene_max", ""}, {"time_scene_remaining_int", ""}});
    facts.names = quillon::BookFacts::Names{"Title", "", ""};
    expectAnswers({{"book_title", "Title"}, {"time_scene_max", ""}});
    facts.pageLimit = 5.0f;
    EXPECT_EQ(getGlobalProperty("time_scene_max"), "5.000000");
}

TEST_F(GlobalProperties, BookNamesGiveTheStoredTextUnresolved) {
    openBook();
    // The variable has a value, so a lookup would visibly change the title. The names must come
    // back with their braces, and the date with its outer blanks.
    setVariable("who", {Value("nobody")});
    facts.names = quillon::BookFacts::Names{"The {who} Book", "{who}", " 5 March 2026 "};
    expectAnswers({{"book_title", "The {who} Book"},
                   {"book_author", "{who}"},
                   {"book_creation_date", " 5 March 2026 "}});
}

TEST_F(GlobalProperties, PhysicsNamesAnswerOnlyWhilePhysicsIsOn) {
    // Gravity is set while physics is still off, so the empty answers come from the switch and not
    // from a missing value.
    facts.physics.gravity = engine::Vec2(0.0f, -9.8f);
    expectAnswers({{"gravity_x", ""}, {"gravity_y", ""}, {"physics_position_iterations", ""}});

    facts.physics.enabled = true;
    facts.physics.timeStepFactor = 0.5f;
    expectAnswers({{"gravity_x", "0.000000"},
                   {"gravity_y", "-9.800000"},
                   {"physics_time_step_factor", "0.500000"},
                   {"physics_position_iterations", "3"},
                   {"physics_velocity_iterations", "8"}});
}

// Before a touch is set the answer is the middle of the stage. Touches are fractions of the stage
// and come back as they were stored, while the window size is in points.
TEST_F(GlobalProperties, TheStageAndTheLastTouch) {
    expectAnswers({{"win_size_width", "1136.000000"},
                   {"win_size_height", "639.000000"},
                   {"last_touch_x", "0.500000"},
                   {"last_touch_y", "0.500000"}});
    facts.touch = engine::Vec2(0.25f, 0.875f);
    expectAnswers({{"last_touch_x", "0.250000"}, {"last_touch_y", "0.875000"}});
}

TEST_F(GlobalProperties, AnInnerScopeIsReadUntilItEnds) {
    facts.bookTime = 2.0f;
    {
        booktest::SetFacts other;
        other.bookTime = 7.0f;
        quillon::VariableStore otherStore{[this]() -> engine::EventDispatcher& { return dispatcher(); }};
        // The scope directs lookups to the other store and facts until the block ends. It is
        // declared last so that it is destroyed first, while both of them still exist.
        const quillon::ValueScope inner(otherStore, other);
        EXPECT_EQ(getGlobalProperty("time_book"), "7.000000");
    }
    EXPECT_EQ(getGlobalProperty("time_book"), "2.000000");
}

// Wrong case, a blank at either end, a shortened name and an unknown ending all miss. There is no
// trimming and no match on a prefix.
TEST_F(GlobalProperties, NamesMatchWholeAndCaseSensitively) {
    facts.bookTime = 1.0f;
    for (const char* name :
         {"Time_book", "time_book ", " time_book", "time_boo", "time_book_3f", "", "nothing"})
        EXPECT_EQ(getGlobalProperty(name), "") << '"' << name << '"';
}

// The store holds no property of this name, so the reference falls through to the book's own
// names. The number is read from the same text, here 2.5.
TEST_F(GlobalProperties, AnUndefinedPropertyReferenceAsksTheBookAndTheTime) {
    facts.bookTime = 2.5f;
    EXPECT_EQ(quillon::parseString(Value("<time_book>")), "2.500000");
    EXPECT_FLOAT_EQ(quillon::parseFloat(Value("<time_book_1f>")), 2.5f);
}

// The calendar is real: the formats are shown on a fixed moment, and the names against the moment
// they were asked at.
class Calendar : public GlobalProperties {
protected:
    void SetUp() override {
        GlobalProperties::SetUp();
        // Saved before it is overwritten, as the variable belongs to the whole process and other
        // tests run in it too.
        if (const char* zone = std::getenv("TZ")) previousZone_ = zone;
        setenv("TZ", "UTC", 1);
        // The C library takes up a changed TZ through this call, so it follows the change here and
        // again in TearDown.
        tzset();
    }
    void TearDown() override {
        // With no zone text saved, the variable is removed instead of being set to an empty one.
        if (previousZone_.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", previousZone_.c_str(), 1);
        }
        tzset();
        GlobalProperties::TearDown();
    }

private:
    std::string previousZone_;
};

// The two moments differ in the width of month and day, to show the padding. %l fills the hour
// with a blank, which is why the full form has two blanks before 9:04:05; %-m and %-d drop the
// leading zero, and %d keeps it, as in March 05.
TEST_F(Calendar, EachFormatOnAFixedMoment) {
    using quillon::propertytext::calendarText;
    const std::time_t evening = 1772744829; // Thursday 5 March 2026, 21:07:09 UTC
    const std::time_t morning = 1795338245; // Sunday 22 November 2026, 09:04:05 UTC
    const std::vector<std::tuple<const char*, std::time_t, std::string>> cases{
        {"%l:%M %p", evening, " 9:07 PM"},
        {"%l:%M:%S %p", evening, " 9:07:09 PM"},
        {"%H:%M", morning, "09:04"},
        {"%H:%M:%S", evening, "21:07:09"},
        {"%-m/%-d/%y", evening, "3/5/26"},
        {"%-m/%-d/%y", morning, "11/22/26"},
        {"%B %d, %Y", evening, "March 05, 2026"},
        {"%A", morning, "Sunday"},
        {"%A, %B %d, %Y, %l:%M:%S %p", morning, "Sunday, November 22, 2026,  9:04:05 AM"},
    };
    for (const auto& [format, when, text] : cases)
        EXPECT_EQ(calendarText(format, when), text) << format;
}

TEST_F(Calendar, EachNameFormatsTheMomentItIsAskedAt) {
    using quillon::propertytext::calendarText;
    const std::vector<std::pair<std::string, const char*>> names{
        {"time_standard", "%l:%M %p"},
        {"time_standard_with_sec", "%l:%M:%S %p"},
        {"time_24hour", "%H:%M"},
        {"time_24hour_with_sec", "%H:%M:%S"},
        {"time_date_short", "%-m/%-d/%y"},
        {"time_date", "%B %d, %Y"},
        {"time_day", "%A"},
        {"time_full", "%A, %B %d, %Y, %l:%M:%S %p"},
    };
    for (const auto& [name, format] : names) {
        // Asked again when the clock passed a second meanwhile.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The answer is only comparable if the clock shows the same second before and after
            // both questions. Otherwise the attempt is dropped and the name is asked again.
            const std::time_t before = std::time(nullptr);
            const std::string answer = getGlobalProperty(name);
            const std::string unix = getGlobalProperty("time_unix");
            if (std::time(nullptr) != before) continue;
            EXPECT_EQ(answer, calendarText(format, before)) << name;
            EXPECT_EQ(unix, std::to_string(before));
            break;
        }
    }
}

} // namespace
