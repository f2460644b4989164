#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
// Iterates in a fixed order (by key), so that every walk over a book map repeats exactly.
using ValueMap = std::map<std::string, Value>;
using ValueMapIntKey = std::map<int, Value>;

// The variant tree of a property list. Lists and maps are shared between copies and copied on write,
// so passing a Value around costs a reference count; getters hand out const references.
class Value {
public:
    enum class Type { Null, Byte, Integer, Float, Double, Boolean, String, Vector, Map };

    Value() = default;
    Value(std::nullptr_t) {}
    explicit Value(unsigned char v) : data_(Byte{v}) {}
    Value(int v) : data_(static_cast<std::int64_t>(v)) {}
    Value(std::int64_t v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(bool v) : data_(v) {}
    // A null pointer is empty text.
    Value(const char* v) : data_(v ? std::string(v) : std::string()) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::Null; }
    bool isNumber() const;
    bool isString() const { return getType() == Type::String; }
    bool isVector() const { return getType() == Type::Vector; }
    bool isMap() const { return getType() == Type::Map; }

    // Conversions never fail: unreadable text gives 0, false or empty text, a scalar gives an empty list or
    // map.
    int asInt() const;
    std::int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    unsigned char asByte() const;
    // The text of a value: a float has 7 decimals, a double 16, a boolean is "true" or "false",
    // nothing, a list and a map are empty text.
    std::string asString() const;
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    // Writable access; copies a shared list or map first. A value of another type becomes an empty one.
    ValueVector& mutableVector();
    ValueMap& mutableMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value Null;

private:
    struct Byte {
        unsigned char value;
        bool operator==(const Byte&) const = default;
    };
    std::variant<std::monostate, Byte, std::int64_t, float, double, bool, std::string,
                 std::shared_ptr<ValueVector>, std::shared_ptr<ValueMap>>
        data_;
};

const ValueMap& emptyValueMap();
const ValueVector& emptyValueVector();

} // namespace engine
