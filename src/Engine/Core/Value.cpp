/*
 * Converts between the types a property value can hold, and gives out its list or map for reading
 * or for writing. The scalar conversions build on one another: asFloat goes through asDouble,
 * asInt and asByte go through asInt64, and asInt64 falls back on asDouble for what is neither an
 * integer nor text. Lists and maps sit behind shared pointers: the const getters return what is
 * shared, while the mutable ones first make this value the owner of its own copy.
 */
#include "Engine/Core/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

const Value Value::Null;

// Built on the first call and kept until the program ends, so asValueMap can return a reference to
// it for a value that holds no map.
const ValueMap& emptyValueMap() {
    static const ValueMap empty;
    return empty;
}

const ValueVector& emptyValueVector() {
    static const ValueVector empty;
    return empty;
}

Value::Value(ValueVector v) : data_(std::make_shared<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : data_(std::make_shared<ValueMap>(std::move(v))) {}

// A boolean is not a number here, although asDouble reads it as 1 or 0.
bool Value::isNumber() const {
    switch (getType()) {
    case Type::Byte:
    case Type::Integer:
    case Type::Float:
    case Type::Double:
        return true;
    default:
        return false;
    }
}

namespace {

// Reads a leading number the way the C library does ("12abc" is 12, "abc" is 0).
double textToDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Truncates towards zero; out of range clamps, NaN gives 0. Every double in [-2^63, 2^63) converts exactly.
std::int64_t clampToInt64(double v) {
    constexpr double twoTo63 = 9223372036854775808.0;
    if (std::isnan(v)) return 0;
    // 2^63 is exact as a double but one more than the largest int64, so it must clamp too; -2^63
    // fits, hence the strict comparison below.
    if (v >= twoTo63) return std::numeric_limits<std::int64_t>::max();
    if (v < -twoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// Whole numbers in text are read exactly (a double would lose digits beyond 2^53); "2.5", "1e3" or
// "0x10" are read as reals, as asDouble reads them.
std::int64_t textToInt64(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const long long whole = std::strtoll(begin, &end, 10); // clamps beyond 64 bits
    const char next = *end;
    // "12abc" stops at 'a' and gives 12. "0x10" reads as 0 and stops at 'x', so it is read again
    // as a real and gives 16; "1e3" gives 1000 the same way.
    if (end != begin && next != '.' && next != 'e' && next != 'E' && next != 'x' && next != 'X') return whole;
    return clampToInt64(textToDouble(text));
}

std::string fixed(double v, int decimals) {
    // The largest double has 309 digits before the point; with a sign, the point and 16 decimals
    // that is 327 characters, which fits.
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

} // namespace

double Value::asDouble() const {
    switch (getType()) {
    case Type::Byte:
        return std::get<Byte>(data_).value;
    case Type::Integer:
        return static_cast<double>(std::get<std::int64_t>(data_));
    case Type::Float:
        return std::get<float>(data_);
    case Type::Double:
        return std::get<double>(data_);
    case Type::Boolean:
        return std::get<bool>(data_) ? 1.0 : 0.0;
    case Type::String:
        return textToDouble(std::get<std::string>(data_));
    default:
        return 0.0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

std::int64_t Value::asInt64() const {
    switch (getType()) {
    case Type::Integer:
        // Returned directly, because a detour through double would round whole numbers beyond
        // 2^53.
        return std::get<std::int64_t>(data_);
    case Type::String:
        return textToInt64(std::get<std::string>(data_));
    default:
        return clampToInt64(asDouble());
    }
}

int Value::asInt() const {
    const std::int64_t v = asInt64();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Keeps the low eight bits instead of clamping as asInt does: 256 gives 0 and -1 gives 255.
unsigned char Value::asByte() const { return static_cast<unsigned char>(asInt64() & 0xff); }

bool Value::asBool() const {
    switch (getType()) {
    case Type::Boolean:
        return std::get<bool>(data_);
    case Type::String: {
        const std::string& s = std::get<std::string>(data_);
        // The match is exact, so "False" and "0.0" are both true.
        return !(s.empty() || s == "0" || s == "false");
    }
    default:
        return asDouble() != 0.0;
    }
}

std::string Value::asString() const {
    switch (getType()) {
    case Type::Byte:
        // A byte becomes the character with that code, not its digits: 65 gives "A".
        return std::string(1, static_cast<char>(std::get<Byte>(data_).value));
    case Type::Integer:
        return std::to_string(std::get<std::int64_t>(data_));
    case Type::Float:
        return fixed(std::get<float>(data_), 7);
    case Type::Double:
        return fixed(std::get<double>(data_), 16);
    case Type::Boolean:
        return std::get<bool>(data_) ? "true" : "false";
    case Type::String:
        return std::get<std::string>(data_);
    default:
        return {};
    }
}

const ValueVector& Value::asValueVector() const {
    if (auto p = std::get_if<std::shared_ptr<ValueVector>>(&data_)) return **p;
    return emptyValueVector();
}

const ValueMap& Value::asValueMap() const {
    if (auto p = std::get_if<std::shared_ptr<ValueMap>>(&data_)) return **p;
    return emptyValueMap();
}

ValueVector& Value::mutableVector() {
    // The copy of a shared list is one level deep: lists inside it stay shared until they are
    // opened for writing themselves. Fetch the reference again after this value has been copied,
    // since an older one points into a list that both then hold.
    auto p = std::get_if<std::shared_ptr<ValueVector>>(&data_);
    if (!p) {
        data_ = std::make_shared<ValueVector>();
        p = std::get_if<std::shared_ptr<ValueVector>>(&data_);
    } else if (p->use_count() > 1) {
        *p = std::make_shared<ValueVector>(**p);
    }
    return **p;
}

ValueMap& Value::mutableMap() {
    auto p = std::get_if<std::shared_ptr<ValueMap>>(&data_);
    if (!p) {
        data_ = std::make_shared<ValueMap>();
        p = std::get_if<std::shared_ptr<ValueMap>>(&data_);
    } else if (p->use_count() > 1) {
        *p = std::make_shared<ValueMap>(**p);
    }
    return **p;
}

bool Value::operator==(const Value& other) const {
    if (getType() != other.getType()) return false;
    switch (getType()) {
    case Type::Vector:
        // Compared element by element; the variant's own comparison would look at the pointers,
        // and equal lists held apart would differ.
        return asValueVector() == other.asValueVector();
    case Type::Map:
        return asValueMap() == other.asValueMap();
    default:
        return data_ == other.data_;
    }
}

} // namespace engine
