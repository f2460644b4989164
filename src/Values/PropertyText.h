#pragma once

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

// What the property queries share: the text forms of their answers and the tables of their names.
// Answers are built in a buffer on the stack, so that the short texts of numbers cost no allocation.
namespace quillon::propertytext {

// "%f": six decimals (3 gives 3.000000).
inline std::string decimalText(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

// Fixed notation with the given number of decimals.
inline std::string fixedText(float value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    return text;
}

// "%d", and wider where the value is (seconds of the calendar outlive 32 bits).
inline std::string integerText(long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld", value);
    return text;
}

// The float rounded to the nearest whole number, halves away from zero, within the 32-bit range; a
// value that is not a number gives 0.
int roundedInt(float value);

// The moment in the device's local time, formatted by the C library's strftime into 80 bytes at most.
std::string calendarText(const char* format, std::time_t when);

// A vocabulary: names, each with the reading that answers it, matched whole and case-sensitive in
// table order.
template <class Subject> struct Property {
    std::string_view name;
    std::string (*answer)(const Subject& subject);
};

template <class Subject, std::size_t N>
const Property<Subject>* find(const Property<Subject> (&table)[N], std::string_view name) {
    for (const Property<Subject>& property : table) {
        if (property.name == name) return &property;
    }
    return nullptr;
}

} // namespace quillon::propertytext
