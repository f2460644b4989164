/*
 * Turns members of a parsed JSON map into checked C++ values. The typed readers look a key up
 * through member(), take an absent or null one as the fallback, and hand a value of the wrong kind
 * to fail(), which throws and so ends the read. Callers pass `where` down unchanged, so that a
 * message can tell the place as well as the key. No state is kept between calls.
 */
#include "Engine/Skeleton/JsonFields.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace engine::skeleton::json {

void fail(const std::string& where, const std::string& what) {
    // Fault does not derive from std::exception, so a handler for that type lets it through; catch
    // Fault itself.
    throw Fault{where.empty() ? what : where + ": " + what};
}

std::string quote(std::string_view text) {
    // A message names a long name by its start, so that places stay short however long a file's names are.
    constexpr std::size_t shown = 100;
    // Appended piece by piece: GCC 12 at -O3 takes "..." + std::string for an overlapping copy.
    std::string quoted = "\"";
    if (text.size() <= shown) {
        quoted += text;
    } else {
        std::size_t cut = shown;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a
        // character's first byte. With a two-byte character at bytes 99 and 100, cut goes from 100
        // to 99 and the whole character is dropped.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80)
            --cut;
        quoted += text.substr(0, cut);
        quoted += "...";
    }
    quoted += '"';
    return quoted;
}

std::string numberText(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

const Json* member(const Json& map, const char* key) {
    // find() gives end() for a value that is not a map, so that reads as absent too.
    const auto found = map.find(key);
    return found == map.end() || found->is_null() ? nullptr : &*found;
}

const Json* objectAt(const Json& map, const char* key, const std::string& where) {
    const Json* found = member(map, key);
    if (found && !found->is_object()) fail(where, quote(key) + " is not a map");
    return found;
}

const Json* listAt(const Json& map, const char* key, const std::string& where) {
    const Json* found = member(map, key);
    if (found && !found->is_array()) fail(where, quote(key) + " is not a list");
    return found;
}

void expectObject(const Json& value, const std::string& where) {
    // Unlike objectAt(), this faults on null as well.
    if (!value.is_object()) fail(where, "not a map");
}

float numberOf(const Json& value, const std::string& where, const std::string& what, float scale) {
    if (!value.is_number()) fail(where, what + " is not a number");
    // Scaled as a double, so a product too large for a float is caught before the cast, which
    // would be undefined for it.
    const double read = value.get<double>() * static_cast<double>(scale);
    if (!std::isfinite(read) || std::fabs(read) > std::numeric_limits<float>::max())
        fail(where, what + " is not a finite number");
    return static_cast<float>(read);
}

float number(const Json& map, const char* key, float fallback, const std::string& where, float scale) {
    const Json* found = member(map, key);
    // The fallback is scaled too, so give it in the file's units: 10 at scale 0.5 returns 5.
    return found ? numberOf(*found, where, quote(key), scale) : fallback * scale;
}

int integer(const Json& map, const char* key, int fallback, const std::string& where) {
    const Json* found = member(map, key);
    if (!found) return fallback;
    if (!found->is_number()) fail(where, quote(key) + " is not a number");
    const double read = found->get<double>();
    // 3.0 passes as 3 and 2.5 faults. NaN fails the first comparison and infinity the range, so
    // the cast only sees values an int holds.
    if (read != std::floor(read) || read < std::numeric_limits<int>::min() ||
        read > std::numeric_limits<int>::max())
        fail(where, quote(key) + " is not a whole number");
    return static_cast<int>(read);
}

std::string text(const Json& map, const char* key, const std::string& fallback, const std::string& where) {
    const Json* found = member(map, key);
    if (!found) return fallback;
    if (!found->is_string()) fail(where, quote(key) + " is not a text");
    return found->get<std::string>();
}

bool flag(const Json& map, const char* key, bool fallback, const std::string& where) {
    const Json* found = member(map, key);
    if (!found) return fallback;
    if (!found->is_boolean()) fail(where, quote(key) + " is neither true nor false");
    return found->get<bool>();
}

Color4F colour(const Json& map, const char* key, const std::string& where) {
    const std::string written = text(map, key, "ffffffff", where);
    float parts[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Checked before the loop, since an odd length would make the last pair read past the digits.
    // Six digits leave parts[3] at 1.
    bool good = written.size() == 8 || written.size() == 6;
    for (std::size_t i = 0; good && i < written.size(); i += 2) {
        unsigned value = 0;
        for (std::size_t digit = i; digit < i + 2; ++digit) {
            const char c = written[digit];
            const int nibble = c >= '0' && c <= '9'   ? c - '0'
                               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
            good = good && nibble >= 0;
            value = value * 16 + static_cast<unsigned>(nibble < 0 ? 0 : nibble);
        }
        // "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
        parts[i / 2] = static_cast<float>(value) / 255.0f;
    }
    if (!good) fail(where, quote(key) + " is not a colour \"RRGGBBAA\"");
    return {parts[0], parts[1], parts[2], parts[3]};
}

std::vector<float> numbers(const Json& map, const char* key, const std::string& where) {
    const Json* list = listAt(map, key, where);
    std::vector<float> read;
    // An absent list and an empty one look the same to the caller.
    if (!list) return read;
    read.reserve(list->size());
    for (const Json& item : *list)
        read.push_back(numberOf(item, where, "a number of " + quote(key)));
    return read;
}

} // namespace engine::skeleton::json
