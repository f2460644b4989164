/*
 * Turns the name of a global property into text, such as a clock, a date, a touch position or a
 * book name. getGlobalProperty takes the facts from the current ValueScope and looks the name up
 * in two tables, whose entries compute their answer afresh at each call. Book, page and physics
 * values come from those facts; engine time comes from the director, and dates from the system
 * clock. Empty text stands for a missing scope, an unknown name, and a book or page name while
 * there is no book or page, so a caller cannot tell these apart by the text.
 */
#include "Engine/Scene/Director.h"
#include "Values/BookFacts.h"
#include "Values/PropertyText.h"
#include "Values/ValueReaders.h"
#include "Values/ValueScope.h"

#include <climits>
#include <cmath>
#include <optional>

namespace quillon {

using propertytext::decimalText;
using propertytext::fixedText;
using propertytext::integerText;
using propertytext::Property;

namespace propertytext {

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundedInt(float value) {
    if (std::isnan(value)) return 0;
    const float rounded = std::round(value);
    // INT_MAX has no exact float and converts to 2147483648, one above the int range. The test
    // must therefore be >=, as a value equal to that bound would overflow in the cast below. The
    // largest float under it, 2147483520, converts exactly. Infinities end at the two bounds as
    // well.
    if (rounded >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (rounded <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(rounded);
}

// Formats the moment in the device's local time zone. The static locals of std::localtime are
// avoided by filling a local std::tm.
std::string calendarText(const char* format, std::time_t when) {
    std::tm local{};
    if (!localtime_r(&when, &local)) return {};
    char text[80];
    // strftime gives 0 when the text and its terminator do not fit into the 80 bytes, and the
    // buffer's content is then unspecified, so it must not be returned. A format that yields no
    // characters ends here too, with the same empty text.
    if (std::strftime(text, sizeof text, format, &local) == 0) return {};
    return text;
}

} // namespace propertytext

namespace {

using Book = BookFacts;

// What is left of a limit: the difference when it is above 0, else 0.
float remaining(float limit, float time) {
    const float left = limit - time;
    // A not-a-number difference fails the comparison and so gives 0 as well.
    return left > 0.0f ? left : 0.0f;
}

// The same in whole seconds: the rounded difference when it is at least 1, else 0.
int remainingWhole(float limit, float time) {
    // Rounded, not cut: with a limit of 10, a clock at 9.5 still gives 1, while 9.75 leaves 0.25
    // and gives 0. The count thus reaches 0 up to half a second before remaining does.
    const int left = propertytext::roundedInt(limit - time);
    return left >= 1 ? left : 0;
}

// Single precision coarsens as the time grows: from 131072 on, neighbouring values lie 1/64 apart.
float engineTime() { return static_cast<float>(engine::Director::getInstance().getEngineTime()); }

// "%l" pads a one-digit hour with a blank, so five past nine in the morning is " 9:05 AM", and
// "%-m" drops the leading zero. Both are extensions to the strftime of standard C, so a port to
// another C library has to check them.
std::string calendar(const char* format) { return propertytext::calendarText(format, std::time(nullptr)); }

// Book names answer only while a book is open, page names only while its current page exists.
template <class Read> std::string ofBook(const Book& facts, Read read) {
    // The names are held in this local, so the reference passed to read stays valid until read has
    // returned its own string.
    const std::optional<BookFacts::Names> names = facts.bookNames();
    return names ? read(*names) : std::string();
}
template <class Read> std::string ofPage(const Book& facts, Read read) {
    // Whether a limit is present decides, not its value: a page with a limit of 0 still answers.
    // The facts are passed on to read so that the inner lambdas need no capture.
    const std::optional<float> limit = facts.pageTimeLimit();
    return limit ? read(*limit, facts) : std::string();
}

// Known only while physics is enabled.
const Property<Book> physicsProperties[] = {
    {"gravity_x", [](const Book& b) { return decimalText(b.physicsSettings().gravity.x); }},
    {"gravity_y", [](const Book& b) { return decimalText(b.physicsSettings().gravity.y); }},
    {"physics_time_step_factor",
     [](const Book& b) { return decimalText(b.physicsSettings().timeStepFactor); }},
    {"physics_position_iterations",
     [](const Book& b) { return integerText(b.physicsSettings().positionIterations); }},
    {"physics_velocity_iterations",
     [](const Book& b) { return integerText(b.physicsSettings().velocityIterations); }},
};

// The time_scene entries that show the elapsed clock do not go through ofPage, so they answer even
// without a current page; those about the page's limit give empty text then.
const Property<Book> globalProperties[] = {
    {"book_title",
     [](const Book& b) { return ofBook(b, [](const BookFacts::Names& names) { return names.title; }); }},
    {"book_author",
     [](const Book& b) { return ofBook(b, [](const BookFacts::Names& names) { return names.author; }); }},
    {"book_creation_date",
     [](const Book& b) {
         return ofBook(b, [](const BookFacts::Names& names) { return names.creationDate; });
     }},
    {"time_global", [](const Book&) { return decimalText(engineTime()); }},
    {"time_delta",
     [](const Book&) {
         return decimalText(static_cast<float>(engine::Director::getInstance().getDeltaTime()));
     }},
    {"time_max", [](const Book& b) { return decimalText(b.bookTimeLimit()); }},
    {"time_remaining",
     [](const Book& b) { return decimalText(remaining(b.bookTimeLimit(), b.bookClock())); }},
    {"time_remaining_int",
     [](const Book& b) { return integerText(remainingWhole(b.bookTimeLimit(), b.bookClock())); }},
    {"time_book", [](const Book& b) { return decimalText(b.bookClock()); }},
    {"time_scene_max",
     [](const Book& b) { return ofPage(b, [](float limit, const Book&) { return decimalText(limit); }); }},
    {"time_scene_remaining",
     [](const Book& b) {
         return ofPage(b, [](float limit, const Book& state) {
             return decimalText(remaining(limit, state.sceneClock()));
         });
     }},
    {"time_scene_remaining_int",
     [](const Book& b) {
         return ofPage(b, [](float limit, const Book& state) {
             return integerText(remainingWhole(limit, state.sceneClock()));
         });
     }},
    {"time_scene", [](const Book& b) { return decimalText(b.sceneClock()); }},
    {"time_book_int", [](const Book& b) { return integerText(propertytext::roundedInt(b.bookClock())); }},
    {"time_scene_int", [](const Book& b) { return integerText(propertytext::roundedInt(b.sceneClock())); }},
    {"time_book_1f", [](const Book& b) { return fixedText(b.bookClock(), 1); }},
    {"time_scene_1f", [](const Book& b) { return fixedText(b.sceneClock(), 1); }},
    {"time_book_2f", [](const Book& b) { return fixedText(b.bookClock(), 2); }},
    {"time_scene_2f", [](const Book& b) { return fixedText(b.sceneClock(), 2); }},
    // Whole seconds, not cut to 32 bits: the count passes 2^31 in 2038.
    {"time_unix", [](const Book&) { return integerText(static_cast<long long>(std::time(nullptr))); }},
    {"time_standard", [](const Book&) { return calendar("%l:%M %p"); }},
    {"time_standard_with_sec", [](const Book&) { return calendar("%l:%M:%S %p"); }},
    {"time_24hour", [](const Book&) { return calendar("%H:%M"); }},
    {"time_24hour_with_sec", [](const Book&) { return calendar("%H:%M:%S"); }},
    {"time_date_short", [](const Book&) { return calendar("%-m/%-d/%y"); }},
    {"time_date", [](const Book&) { return calendar("%B %d, %Y"); }},
    {"time_day", [](const Book&) { return calendar("%A"); }},
    {"time_full", [](const Book&) { return calendar("%A, %B %d, %Y, %l:%M:%S %p"); }},
    {"last_touch_x", [](const Book& b) { return decimalText(b.lastTouch().x); }},
    {"last_touch_y", [](const Book& b) { return decimalText(b.lastTouch().y); }},
    {"time_elapsed", [](const Book&) { return decimalText(engineTime()); }},
    {"win_size_width", [](const Book& b) { return decimalText(b.stageSize().width); }},
    {"win_size_height", [](const Book& b) { return decimalText(b.stageSize().height); }},
};

} // namespace

std::string getGlobalProperty(const std::string& name) {
    const BookFacts* facts = ValueScope::facts();
    if (!facts) return {};
    // The physics table is searched first, so it would win if a name stood in both. A name it
    // lacks falls through to the general table, and while physics is off a name such as gravity_x
    // ends as an unknown one.
    if (facts->physicsSettings().enabled) {
        if (const auto* property = propertytext::find(physicsProperties, name))
            return property->answer(*facts);
    }
    if (const auto* property = propertytext::find(globalProperties, name)) return property->answer(*facts);
    return {};
}

} // namespace quillon
