#pragma once

#include "Engine/Core/Color.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reading the fields of a skeleton file: each one checked for its kind and for finite numbers, and a
// fault that names the field and where it stands.
namespace engine::skeleton::json {

using Json = nlohmann::json;

// A read that cannot go on; its message names what and where, such as `bone "arm": "x" is not a number`.
struct Fault {
    std::string message;
};
[[noreturn]] void fail(const std::string& where, const std::string& what);
// A name in double quotes; past 100 bytes, its start and "...".
std::string quote(std::string_view text);
// A number as a message shows it: 3, 2.5, 1e+40.
std::string numberText(double value);

// The member, or null when the map lacks it or holds null there.
const Json* member(const Json& map, const char* key);
// The member as a map or a list, null when absent; a fault when it is something else.
const Json* objectAt(const Json& map, const char* key, const std::string& where);
const Json* listAt(const Json& map, const char* key, const std::string& where);
void expectObject(const Json& value, const std::string& where);

// A number times `scale`, which must stay finite as a float.
float number(const Json& map, const char* key, float fallback, const std::string& where, float scale = 1.0f);
float numberOf(const Json& value, const std::string& where, const std::string& what, float scale = 1.0f);
int integer(const Json& map, const char* key, int fallback, const std::string& where);
std::string text(const Json& map, const char* key, const std::string& fallback, const std::string& where);
bool flag(const Json& map, const char* key, bool fallback, const std::string& where);
// "RRGGBBAA" (or "RRGGBB", opaque) in hexadecimal; white when absent.
Color4F colour(const Json& map, const char* key, const std::string& where);
// One of the names a field may take, with what it means.
template <typename Value> struct Named {
    const char* name;
    Value value;
};
// What the name the field gives means; `fallback` when absent; a fault for a name not in the list.
template <typename Value, std::size_t count>
Value choice(const Json& map, const char* key, const Named<Value> (&names)[count], Value fallback,
             const std::string& where) {
    if (!member(map, key)) return fallback;
    const std::string written = text(map, key, "", where);
    for (const Named<Value>& entry : names)
        if (written == entry.name) return entry.value;
    fail(where, quote(key) + " " + quote(written) + " is not one the format knows");
}

// A list of numbers, each finite, as the file writes them.
std::vector<float> numbers(const Json& map, const char* key, const std::string& where);

} // namespace engine::skeleton::json
