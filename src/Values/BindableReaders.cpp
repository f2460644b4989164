#include "Engine/Core/Log.h"
#include "Values/ValueReaders.h"
#include "Values/ValueText.h"

#include <optional>
#include <stdexcept>

namespace quillon {

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Runs one bindable reading. Should it fail, the output gets the value's own plain conversion, with no
// reference resolved, and the value is not bound.
template <class T, class Read, class Plain>
std::string guardedBinding(const char* signature, const Value& value, T& out, Read read, Plain plain) {
    try {
        return read();
    } catch (const std::out_of_range& error) {
        engine::log("%s, %s", signature, error.what());
    } catch (...) {
        engine::log("%s, unknown exception", signature);
    }
    out = plain(value);
    return {};
}

// A map or a list is bound through a variable reference as its first entry: a scalar whose text begins
// with "{". The name drops the text's last character and then its first, as every reference does.
std::optional<std::string> boundVariable(const Value& entry) {
    if (entry.isVector() || entry.isMap()) return std::nullopt;
    const std::string text = entry.asString();
    if (text.empty() || text.front() != '{') return std::nullopt;
    return text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
}

} // namespace

std::string parseBindableFloat(const Value& value, float& out) {
    return guardedBinding(
        __PRETTY_FUNCTION__, value, out,
        [&] {
            std::string text;
            std::string name = parseValue(value, text);
            out = valuetext::readFloatText(text);
            return name;
        },
        [](const Value& plain) { return plain.asFloat(); });
}

std::string parseBindableInt(const Value& value, int& out) {
    return guardedBinding(
        __PRETTY_FUNCTION__, value, out,
        [&] {
            std::string text;
            std::string name = parseValue(value, text);
            out = valuetext::readIntText(text, valuetext::bindableIntegers);
            return name;
        },
        [](const Value& plain) { return plain.asInt(); });
}

std::string parseBindableBool(const Value& value, bool& out) {
    return guardedBinding(
        __PRETTY_FUNCTION__, value, out,
        [&] {
            std::string text;
            std::string name = parseValue(value, text);
            if (text == "1" || text == "true" || text == "yes") {
                out = true;
            } else if (text == "0" || text == "false" || text == "no") {
                out = false;
            } else {
                out = valuetext::flipCoin();
            }
            return name;
        },
        [](const Value& plain) { return plain.asBool(); });
}

std::string parseBindableString(const Value& value, std::string& out) {
    return guardedBinding(
        __PRETTY_FUNCTION__, value, out, [&] { return parseValue(value, out); },
        [](const Value& plain) { return plain.asString(); });
}

std::string parseBindableValueMap(const Value& value, ValueMap& out) {
    // The output may own the value (a map read into itself); the copy keeps the value alive.
    const Value held = value;
    return guardedBinding(
        __PRETTY_FUNCTION__, held, out,
        [&] {
            const ValueMap& map = held.asValueMap();
            if (!map.empty()) {
                if (auto name = boundVariable(map.begin()->second)) {
                    out = parseValueMapVariable(*name);
                    return *name;
                }
            }
            out = map;
            return std::string();
        },
        [](const Value& plain) { return plain.asValueMap(); });
}

std::string parseBindableValueVector(const Value& value, ValueVector& out) {
    // The output may own the value (a list read into itself); the copy keeps the value alive.
    const Value held = value;
    return guardedBinding(
        __PRETTY_FUNCTION__, held, out,
        [&] {
            const ValueVector& list = held.asValueVector();
            if (!list.empty()) {
                if (auto name = boundVariable(list.front())) {
                    out = parseValueVectorVariable(*name);
                    return *name;
                }
            }
            out = list;
            return std::string();
        },
        [](const Value& plain) { return plain.asValueVector(); });
}

} // namespace quillon
