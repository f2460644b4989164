/*
 * Keeps a map of typed settings in memory and mirrors it to one text file. Every public call
 * except getInstance takes the mutex, and those that look up a key go through find, which reads
 * the file on first need. A change then goes through save, which rewrites the whole file from the
 * map while the lock is still held. The text helpers at the top form two matching halves, line
 * with escaped and numberText for writing, parsed with unescaped and number for reading, so a
 * change to the format has to be made on both sides. Since the mutex is not recursive, the private
 * methods expect it to be held and the public ones must not call each other.
 */
#include "Engine/Services/UserDefaults.h"

#include "Engine/Core/Log.h"
#include "Engine/Services/FileUtils.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// One setting a line: a type letter, the key and the value, separated by tabs, with backslash,
// tab and line breaks escaped. Lines that begin with "#" are comments.
namespace {

constexpr const char* header = "# user defaults: type, key, value\n";

// After this the text holds no raw tab or line break, so parsed can split rows at '\n' and fields
// at '\t' without looking inside them. A key of a, tab, b is written as the four characters a\tb.
std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reverses escaped in one pass. Only the four escapes that escaped writes are accepted; anything
// else gives nothing, which makes parsed reject the file.
std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps on to the character after the backslash. A backslash that ends the text has none,
        // and the check must come before text[i] is read.
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// The whole text must be one number: "12" gives 12, while "12x", an empty text or a value out of
// the type's range gives nothing. from_chars ignores the locale, so a decimal comma in the user's
// language cannot change how the file is read.
template <typename Number> std::optional<Number> number(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// to_chars without a precision writes the shortest text that reads back as the same value of that
// type. This is why float and double have separate type letters: 0.1f is written as 0.1, not with
// the extra digits it would show as a double.
template <typename Number> std::string numberText(Number value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The type letters must match those that line writes. An unknown letter or a value that does not
// fit its letter gives nothing, so it counts as damage rather than as a missing setting.
std::optional<Value> parsedValue(char type, std::string_view text) {
    switch (type) {
    case 'b':
        if (text == "1") return Value(true);
        if (text == "0") return Value(false);
        return std::nullopt;
    case 'i':
        if (auto v = number<std::int64_t>(text)) return Value(*v);
        return std::nullopt;
    case 'f':
        if (auto v = number<float>(text)) return Value(*v);
        return std::nullopt;
    case 'd':
        if (auto v = number<double>(text)) return Value(*v);
        return std::nullopt;
    case 's':
        if (auto v = unescaped(text)) return Value(std::move(*v));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Nothing for a value of a kind that the store does not keep.
std::optional<std::string> line(const std::string& key, const Value& value) {
    // The type letter comes first in the row, so a key that begins with "#" is not taken for a
    // comment when the file is read back.
    std::string body;
    char type = 0;
    switch (value.getType()) {
    case Value::Type::Boolean:
        type = 'b', body.assign(1, value.asBool() ? '1' : '0');
        break;
    case Value::Type::Integer:
        type = 'i', body = numberText(value.asInt64());
        break;
    case Value::Type::Float:
        type = 'f', body = numberText(value.asFloat());
        break;
    case Value::Type::Double:
        type = 'd', body = numberText(value.asDouble());
        break;
    case Value::Type::String:
        type = 's', body = escaped(value.asString());
        break;
    default:
        return std::nullopt;
    }
    return std::string(1, type) + '\t' + escaped(key) + '\t' + body + '\n';
}

// The settings of a file, or nothing when any line is damaged (its number in the second member).
std::pair<std::optional<ValueMap>, int> parsed(std::string_view text) {
    // Filled locally and handed over only when every row was good, so a damaged file never leaves
    // half of its settings in the store.
    ValueMap values;
    int number = 0;
    while (!text.empty()) {
        ++number;
        const auto end = text.find('\n');
        // Each row that save writes ends in a line break, so a last row without one is treated as
        // cut off, even if its value looks complete.
        if (end == std::string_view::npos) return {std::nullopt, number};
        const std::string_view row = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (row.empty() || row.front() == '#') continue;
        // The search starts past the type letter and its tab. For the row i, tab, volume, tab, 7
        // it finds 8: the key is the six characters from 2 and the value starts at 9. On a row
        // shorter than two characters find returns npos, and the size test below comes before
        // row[1] is read.
        const auto keyEnd = row.find('\t', 2);
        if (row.size() < 2 || row[1] != '\t' || keyEnd == std::string_view::npos)
            return {std::nullopt, number};
        auto key = unescaped(row.substr(2, keyEnd - 2));
        auto value = parsedValue(row[0], row.substr(keyEnd + 1));
        if (!key || !value) return {std::nullopt, number};
        // When a key occurs twice, the later row wins.
        values[*key] = std::move(*value);
    }
    return {std::move(values), 0};
}

} // namespace

UserDefaults& UserDefaults::getInstance() {
    // Never destroyed: a worker thread may store a setting while the process ends.
    static auto* instance = new UserDefaults;
    return *instance;
}

// Leaves filePath_ empty and loaded_ false, so the next lookup runs load again. A change that was
// still unsaved is dropped with the rest.
void UserDefaults::reset() {
    auto& store = getInstance();
    std::lock_guard lock(store.mutex_);
    store.values_.clear();
    store.filePath_.clear();
    store.loaded_ = false;
    store.unsaved_ = false;
}

void UserDefaults::load() {
    // Set before anything can return early: a missing folder, file or readable text is not tried
    // again on each lookup, only after reset.
    loaded_ = true;
    const auto& folder = FileUtils::getInstance().getWritablePath();
    if (folder.empty()) {
        log("UserDefaults: no writable path is set; settings are kept until the player ends");
        return;
    }
    // Set before the file is known to exist, because save needs the path to create it.
    filePath_ = folder + fileName;
    auto& files = FileUtils::getInstance();
    if (!files.isFileExist(filePath_)) return;
    const auto text = files.getStringFromFile(filePath_);
    if (!text) return;
    auto [values, badLine] = parsed(*text);
    if (!values) {
        log("UserDefaults: %s is damaged at line %d; starting with no settings", filePath_.c_str(), badLine);
        return;
    }
    values_ = std::move(*values);
}

bool UserDefaults::save() {
    // Without a path unsaved_ keeps its value, so a change made before still counts as unsaved.
    if (filePath_.empty()) return false;
    std::string text = header;
    for (const auto& [key, value] : values_) {
        // Values of a kind that has no row format are passed over, and the other settings are
        // still written.
        if (auto row = line(key, value)) text += *row;
    }
    unsaved_ = !FileUtils::getInstance().writeStringToFile(filePath_, text);
    return !unsaved_;
}

// The pointer leads into values_, so it is good only while the caller holds the lock and until the
// map changes. The getters therefore copy the value out before they return.
const Value* UserDefaults::find(const std::string& key) {
    if (!loaded_) load();
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

void UserDefaults::set(const std::string& key, Value value) {
    std::lock_guard lock(mutex_);
    const Value* current = find(key);
    // Storing an equal value costs no write, unless an earlier write failed; then even an
    // unchanged value serves as another try.
    if (current && *current == value && !unsaved_) return;
    values_[key] = std::move(value);
    // Set before save, which clears it only when the write succeeds, so that flush knows there is
    // something left to write.
    unsaved_ = true;
    save();
}

bool UserDefaults::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard lock(mutex_);
    const Value* value = find(key);
    return value ? value->asBool() : defaultValue;
}

int UserDefaults::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard lock(mutex_);
    const Value* value = find(key);
    return value ? value->asInt() : defaultValue;
}

float UserDefaults::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard lock(mutex_);
    const Value* value = find(key);
    return value ? value->asFloat() : defaultValue;
}

double UserDefaults::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard lock(mutex_);
    const Value* value = find(key);
    return value ? value->asDouble() : defaultValue;
}

std::string UserDefaults::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard lock(mutex_);
    const Value* value = find(key);
    return value ? value->asString() : defaultValue;
}

bool UserDefaults::hasKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    return find(key) != nullptr;
}

void UserDefaults::setBoolForKey(const std::string& key, bool value) { set(key, Value(value)); }
void UserDefaults::setIntegerForKey(const std::string& key, int value) { set(key, Value(value)); }
void UserDefaults::setFloatForKey(const std::string& key, float value) { set(key, Value(value)); }
void UserDefaults::setDoubleForKey(const std::string& key, double value) { set(key, Value(value)); }
void UserDefaults::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Value(value));
}

void UserDefaults::deleteValueForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    // A key that is not there causes no write. The lookup also makes sure the file has been
    // loaded, as erasing from an unread store would miss the key.
    if (!find(key)) return;
    values_.erase(key);
    unsaved_ = true;
    save();
}

void UserDefaults::flush() {
    std::lock_guard lock(mutex_);
    if (!loaded_) load();
    if (unsaved_) save();
}

} // namespace engine
