#include "Values/ValueReaders.h"

#include <cstdint>

namespace quillon {

namespace {

// The parts of a colour text: split at blanks and tabs, or else at commas; none unless three or four.
std::vector<std::string> colorParts(const std::string& text) {
    std::vector<std::string> parts = split(text, " \t");
    if (parts.size() < 3 || parts.size() > 4) parts = split(text, ",");
    if (parts.size() < 3 || parts.size() > 4) parts.clear();
    return parts;
}

// Each part is a book value of its own; parts are not trimmed.
int intPart(const std::string& part) { return parseInt(engine::Value(part)); }
float floatPart(const std::string& part) { return parseFloat(engine::Value(part)); }

std::uint8_t lowByte(int v) { return static_cast<std::uint8_t>(static_cast<unsigned>(v) & 0xffu); }

} // namespace

bool parseRGBAstring(const std::string& text, engine::Color4B& color) {
    const std::vector<std::string> parts = colorParts(text);
    if (parts.empty()) return false;
    color = {lowByte(intPart(parts[0])), lowByte(intPart(parts[1])), lowByte(intPart(parts[2])),
             parts.size() == 4 ? lowByte(intPart(parts[3])) : std::uint8_t{255}};
    return true;
}

bool parseRGBAstringF(const std::string& text, engine::Color4F& color) {
    const std::vector<std::string> parts = colorParts(text);
    if (parts.empty()) return false;
    color = {floatPart(parts[0]) / 255.0f, floatPart(parts[1]) / 255.0f, floatPart(parts[2]) / 255.0f,
             parts.size() == 4 ? floatPart(parts[3]) / 255.0f : 1.0f};
    return true;
}

bool parseRGBAstringForTint(const std::string& text, std::vector<int>& color) {
    const std::vector<std::string> parts = colorParts(text);
    if (parts.empty()) return false;
    color = {intPart(parts[0]), intPart(parts[1]), intPart(parts[2]),
             parts.size() == 4 ? intPart(parts[3]) : 255};
    return true;
}

} // namespace quillon
