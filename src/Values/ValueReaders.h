#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Core/Value.h"

#include <optional>
#include <string>
#include <vector>

// The value language of book files. Every value that any part of the book engine reads from a book map
// goes through these readers. A value is a literal or a reference: "{name}" a global variable, "$name$"
// a named expression, "<name>" a property; a number may be a random range "a::b". None of them raises:
// what cannot be read gives 0, false, empty text or an empty map or list. References that lead too deep
// (a cycle) read as empty text, and that is logged.
namespace quillon {

// Resolves the value: its text, with a reference replaced by what it refers to, goes into `resolved`.
// Returns the referenced name (empty for a literal).
std::string parseValue(const engine::Value& value, std::string& resolved);

float parseFloat(const engine::Value& value);
int parseInt(const engine::Value& value);
bool parseBool(const engine::Value& value);
std::string parseString(const engine::Value& value);
// Copies, without resolving anything inside; a value of another kind gives an empty map or list.
engine::ValueMap parseValueMap(const engine::Value& value);
engine::ValueVector parseValueVector(const engine::Value& value);

// One value of a global variable (a random one when it holds several): as resolved text, as a map,
// as a list. An unknown name gives empty text, an empty map or an empty list.
std::string parseVariable(const std::string& name);
engine::ValueMap parseValueMapVariable(const std::string& name);
engine::ValueVector parseValueVectorVariable(const std::string& name);

// One element of the list (a random one when it holds several; a new draw at every call).
std::string getValueFromVector(const engine::ValueVector& values);
engine::ValueMap getValueMapValueFromVector(const engine::ValueVector& values);
engine::ValueVector getValueVectorValueFromVector(const engine::ValueVector& values);
// The picked element's text read again as a value of that kind.
float getRandomFloatValueFromVector(const engine::ValueVector& values);
int getRandomIntValueFromVector(const engine::ValueVector& values);
bool getRandomBoolValueFromVector(const engine::ValueVector& values);
std::string getRandomStringValueFromVector(const engine::ValueVector& values);

// The current value of a named property of the book, or else of the book, the time or the stage.
std::string parseProperty(const std::string& name);

// Bindable readers: read as the typed readers do, write the result into `out` and return the name the
// value refers to (empty for a literal), which the caller binds to a property. A map or a list is
// bindable only through a variable reference in its first entry.
std::string parseBindableFloat(const engine::Value& value, float& out);
std::string parseBindableInt(const engine::Value& value, int& out);
std::string parseBindableBool(const engine::Value& value, bool& out);
std::string parseBindableString(const engine::Value& value, std::string& out);
std::string parseBindableValueMap(const engine::Value& value, engine::ValueMap& out);
std::string parseBindableValueVector(const engine::Value& value, engine::ValueVector& out);

// The result of a named expression as text; empty for an unknown name.
std::string parseExpression(const std::string& name);
// A property of the book, the time or the stage as text; empty for an unknown name.
std::string getGlobalProperty(const std::string& name);
// A property of the object with the tag as text; empty for tag 0, a missing object or an unknown name.
std::string getProperty(const std::string& name, int tag);
// The points on the stage of which an object's "position_x", "position_y", "size_w" or "size_h" answer
// is the fraction; nothing for another name.
std::optional<float> stagePointsOf(const std::string& name, float fraction);

// The non-empty runs of `text` between characters of `delimiters`; the whole text for an empty set.
std::vector<std::string> split(const std::string& text, const std::string& delimiters);
// The text read as lines ending in `separator`: separators in a row give empty pieces, a final
// separator adds none. The second form appends to `pieces` and returns a copy of the whole list.
std::vector<std::string> split(const std::string& text, char separator);
std::vector<std::string> split(const std::string& text, char separator, std::vector<std::string>& pieces);
// Erases every occurrence of `pattern`, also those that form as the text closes up around one.
void removeSubstrs(std::string& text, const std::string& pattern);

// Colour text: three or four book values (red, green, blue, alpha on the 0..255 scale) separated by
// blanks or tabs, or else by commas. With another number of parts these return false and leave the
// output as it was.
// Each integer keeps its low eight bits; alpha 255 when missing.
bool parseRGBAstring(const std::string& text, engine::Color4B& color);
// Each float divided by 255, unclamped; alpha 1 when missing.
bool parseRGBAstringF(const std::string& text, engine::Color4F& color);
// The four integers as read (alpha 255 when missing) replace the list's content.
bool parseRGBAstringForTint(const std::string& text, std::vector<int>& color);

// Reading a key that may be missing: when the map has the key, its value read with the typed reader
// goes into `field` and the result is true; otherwise `field` keeps its value.
template <class T, class Reader>
bool readPresent(const engine::ValueMap& map, const std::string& key, T& field, Reader reader) {
    const auto found = map.find(key);
    if (found == map.end()) return false;
    field = reader(found->second);
    return true;
}
inline bool readFloat(const engine::ValueMap& map, const std::string& key, float& field) {
    return readPresent(map, key, field, parseFloat);
}
inline bool readInt(const engine::ValueMap& map, const std::string& key, int& field) {
    return readPresent(map, key, field, parseInt);
}
inline bool readBool(const engine::ValueMap& map, const std::string& key, bool& field) {
    return readPresent(map, key, field, parseBool);
}
inline bool readString(const engine::ValueMap& map, const std::string& key, std::string& field) {
    return readPresent(map, key, field, parseString);
}
inline bool readValueMap(const engine::ValueMap& map, const std::string& key, engine::ValueMap& field) {
    return readPresent(map, key, field, parseValueMap);
}
inline bool readValueVector(const engine::ValueMap& map, const std::string& key, engine::ValueVector& field) {
    return readPresent(map, key, field, parseValueVector);
}

} // namespace quillon
