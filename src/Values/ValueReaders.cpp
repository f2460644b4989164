#include "Values/ValueReaders.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Values/ValueScope.h"
#include "Values/ValueText.h"
#include "Values/VariableStore.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>

namespace quillon {

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// A value that is a number is read without its text where the text would give the same result.
constexpr double exactIntegerLimit = 9007199254740992.0; // 2^53

int clampToInt(double v) {
    if (!std::isfinite(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// The integer that the number's text reads as. A float's 7 decimals and a double's 16 are too few to
// round a value up to the next whole number, and "inf" and "nan" read as 0, so the number cut toward
// zero is the same.
std::optional<int> integerOfNumber(const Value& value) {
    switch (value.getType()) {
    case Value::Type::Integer: {
        const std::int64_t v = value.asInt64();
        return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
    }
    case Value::Type::Float:
    case Value::Type::Double:
        return clampToInt(value.asDouble());
    default:
        return std::nullopt;
    }
}

// The float that the number's text reads as, where that is plain: the text of a whole number reads
// back exactly.
std::optional<float> floatOfNumber(const Value& value) {
    if (value.getType() == Value::Type::Integer) return static_cast<float>(value.asDouble());
    if (value.getType() == Value::Type::Float || value.getType() == Value::Type::Double) {
        const double v = value.asDouble();
        if (std::trunc(v) == v && std::fabs(v) <= exactIntegerLimit) return static_cast<float>(v);
    }
    return std::nullopt;
}

// One element of the list, a random one when it holds several; null for an empty list.
const Value* pick(const ValueVector& values) {
    if (values.empty()) return nullptr;
    if (values.size() == 1) return &values.front();
    const auto last = static_cast<int>(std::min<std::size_t>(values.size() - 1, INT_MAX));
    return &values[static_cast<std::size_t>(engine::Random::shared().nextInt(0, last))];
}

const ValueVector* findVariable(const std::string& name) {
    const VariableStore* store = ValueScope::store();
    if (!store) return nullptr;
    const auto& variables = store->globalVariables();
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : &found->second;
}

} // namespace

namespace valuetext {

// References lead to further references, and a book can make them lead back to themselves; an
// expression or a property branches into two values at every step. So one read follows a chain of at
// most maxNestingDepth steps and at most maxReferencesPerRead in all. Past either bound the outermost
// reference is logged once, and every reference still open in that read answers empty text, as an
// unknown name does: the value as a whole cannot be read.
namespace {
struct Read {
    int depth = 0;
    int followed = 0;
    bool cutOff = false;
    std::string outermost;
};
Read& currentRead() {
    thread_local Read read;
    return read;
}
std::set<std::string>& reportedReads() {
    thread_local std::set<std::string> texts;
    return texts;
}
} // namespace

ReferenceScope::ReferenceScope(const std::string& text) {
    Read& read = currentRead();
    if (read.depth == 0) {
        read.followed = 0;
        read.cutOff = false;
        read.outermost = text;
    }
    ++read.depth;
    ++read.followed;
    allowed_ = read.depth <= engine::limits::maxNestingDepth &&
               read.followed <= engine::limits::maxReferencesPerRead;
    if (allowed_) return;
    read.cutOff = true;
    if (reportedReads().insert(read.outermost).second) {
        engine::log("%s leads through more than %d nested references or %d in all; it reads as empty text",
                    read.outermost.c_str(), engine::limits::maxNestingDepth,
                    engine::limits::maxReferencesPerRead);
    }
}

ReferenceScope::~ReferenceScope() { --currentRead().depth; }

bool ReferenceScope::cutOff() const { return currentRead().cutOff; }

float toFloat(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

int toInt(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

bool isRange(const std::string& text) { return text.find("::") != std::string::npos; }

namespace {
// The resolved texts of a range's bounds: the first two pieces between colons. A range of one piece
// ("5::", "::5") names that bound alone, one of none ("::") no bound.
std::vector<std::string> resolvedBounds(const std::string& text) {
    std::vector<std::string> pieces = split(text, ":");
    if (pieces.size() > 2) pieces.resize(2);
    for (std::string& piece : pieces)
        piece = parseString(Value(piece));
    return pieces;
}
} // namespace

float readFloatText(const std::string& text) {
    if (!isRange(text)) return toFloat(text);
    const std::vector<std::string> bounds = resolvedBounds(text);
    if (bounds.empty()) return 0.0f;
    const float a = toFloat(bounds.front());
    const float b = toFloat(bounds.back());
    return engine::Random::shared().nextFloat(std::min(a, b), std::max(a, b));
}

int readIntText(const std::string& text, IntegerRules rules) {
    if (rules.allIsMinusOne && text == "all") return -1;
    if (!isRange(text)) return toInt(text);
    const std::vector<std::string> bounds = resolvedBounds(text);
    if (bounds.empty()) return 0;
    const auto bound = [&](const std::string& piece) {
        return rules.realBounds ? clampToInt(std::strtod(piece.c_str(), nullptr)) : toInt(piece);
    };
    return engine::Random::shared().nextInt(bound(bounds.front()), bound(bounds.back()));
}

bool flipCoin() { return engine::Random::shared().nextInt(0, 1) == 1; }

} // namespace valuetext

std::string parseValue(const Value& value, std::string& resolved) {
    std::string text = value.asString();
    const char first = text.empty() ? '\0' : text.front();
    const bool reference = first == '{' || first == '$' || (first == '<' && text.size() >= 2);
    if (!reference) {
        resolved = std::move(text);
        return {};
    }
    // The last character is dropped unchecked, then the first.
    std::string name = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
    const valuetext::ReferenceScope scope(text);
    if (!scope.allowed()) {
        resolved.clear();
        return name;
    }
    if (first == '{') {
        resolved = parseVariable(name);
    } else if (first == '$') {
        resolved = valuetext::evaluateExpression(name);
    } else {
        resolved = parseProperty(name);
    }
    if (scope.cutOff()) resolved.clear();
    return name;
}

float parseFloat(const Value& value) {
    if (const auto number = floatOfNumber(value)) return *number;
    std::string text;
    parseValue(value, text);
    return valuetext::readFloatText(text);
}

int parseInt(const Value& value) {
    if (const auto number = integerOfNumber(value)) return *number;
    std::string text;
    parseValue(value, text);
    return valuetext::readIntText(text, valuetext::plainIntegers);
}

bool parseBool(const Value& value) {
    if (value.getType() == Value::Type::Boolean) return value.asBool();
    std::string text;
    std::optional<int> number = integerOfNumber(value);
    if (!number) {
        parseValue(value, text);
        if (text == "1" || text == "true" || text == "yes") return true;
        if (text == "0" || text == "false" || text == "no") return false;
        number = valuetext::toInt(text);
    }
    if (*number == 1) return true;
    if (*number == 0) return false;
    return valuetext::flipCoin();
}

std::string parseString(const Value& value) {
    std::string text;
    parseValue(value, text);
    return text;
}

ValueMap parseValueMap(const Value& value) { return value.asValueMap(); }

ValueVector parseValueVector(const Value& value) { return value.asValueVector(); }

std::string parseVariable(const std::string& name) {
    const ValueVector* values = findVariable(name);
    return values ? getValueFromVector(*values) : std::string();
}

ValueMap parseValueMapVariable(const std::string& name) {
    const ValueVector* values = findVariable(name);
    return values ? getValueMapValueFromVector(*values) : ValueMap();
}

ValueVector parseValueVectorVariable(const std::string& name) {
    const ValueVector* values = findVariable(name);
    return values ? getValueVectorValueFromVector(*values) : ValueVector();
}

std::string getValueFromVector(const ValueVector& values) {
    const Value* chosen = pick(values);
    if (!chosen) return {};
    // The list may be a store's, and resolving the element may reach code that changes that store.
    const Value element = *chosen;
    return parseString(element);
}

ValueMap getValueMapValueFromVector(const ValueVector& values) {
    const Value* chosen = pick(values);
    return chosen ? parseValueMap(*chosen) : ValueMap();
}

ValueVector getValueVectorValueFromVector(const ValueVector& values) {
    const Value* chosen = pick(values);
    return chosen ? parseValueVector(*chosen) : ValueVector();
}

float getRandomFloatValueFromVector(const ValueVector& values) {
    return parseFloat(Value(getValueFromVector(values)));
}

int getRandomIntValueFromVector(const ValueVector& values) {
    return parseInt(Value(getValueFromVector(values)));
}

bool getRandomBoolValueFromVector(const ValueVector& values) {
    return parseBool(Value(getValueFromVector(values)));
}

std::string getRandomStringValueFromVector(const ValueVector& values) {
    return parseString(Value(getValueFromVector(values)));
}

std::string parseProperty(const std::string& name) {
    const VariableStore* store = ValueScope::store();
    if (!store) return getGlobalProperty(name);
    const auto& properties = store->globalProperties();
    const auto found = properties.find(name);
    if (found == properties.end()) return getGlobalProperty(name);
    const ValueMap& definition = found->second;
    const auto accessor = definition.find("accessor");
    if (accessor == definition.end()) return {};
    const auto tag = definition.find("tag");
    // Copied before they are resolved, as a store's elements are.
    const Value accessorValue = accessor->second;
    const Value tagValue = tag == definition.end() ? Value(0) : tag->second;
    const std::string accessorName = parseString(accessorValue);
    return getProperty(accessorName, parseInt(tagValue));
}

} // namespace quillon
