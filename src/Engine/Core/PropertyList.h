#pragma once

#include "Engine/Core/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// XML property lists: a plist root holding one dict, array, string, integer, real, true, false, date
// or data. Reals become doubles, dates stay text, data is base64-decoded into a string of bytes. A dict
// that repeats a key keeps the last value.
//
// The text is read in the encoding that its XML declaration names: UTF-8 (so too without a declaration or
// after a byte-order mark), ISO-8859-1 or US-ASCII; another name is logged once and read as UTF-8. Each
// byte that is not valid in the encoding reads as U+FFFD, and the first is logged with its place; the
// reading goes on. Values come out as UTF-8. A description that is malformed (a NUL byte anywhere makes it
// so), nested deeper than limits::maxNestingDepth or larger than limits::maxPropertyListBytes is refused as a
// whole: one log line that says where, as name:line:column (both from 1, the column in characters), and no
// result. Integers beyond 64 bits are clamped; reals beyond the range of a double are clamped to the largest
// finite one, "nan" reads as 0, so every number read is finite.
class PropertyList {
public:
    // The log calls the file by its name, or by its path when the name is empty; a fault, when given,
    // receives the line that refused the file.
    static std::optional<ValueMap> readFile(const std::string& path, const std::string& name = {},
                                            std::string* fault = nullptr);
    static std::optional<ValueMap> readString(std::string_view xml);
    // For a root that need not be a dict; an empty plist gives a null value.
    static std::optional<Value> readValue(std::string_view xml);

    // Writes through a temporary file and a rename, so that a reader never sees half a file. A null
    // value in a list or map is left out, since a property list has no way to say it.
    static bool writeFile(const std::string& path, const ValueMap& map);
    static std::optional<std::string> writeString(const ValueMap& map);
};

} // namespace engine
