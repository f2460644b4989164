#include "Engine/Core/PropertyList.h"

#include "Engine/Core/Base64.h"
#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Utf8.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <system_error>

namespace engine {

namespace {

enum class Kind { Key, String, Real, Integer, Dict, Array, True, False, Date, Data };

struct Tag {
    std::string_view name;
    Kind kind;
};

// Ordered by how often a book description uses them.
constexpr std::array<Tag, 10> tags{{
    {"key", Kind::Key},
    {"string", Kind::String},
    {"real", Kind::Real},
    {"integer", Kind::Integer},
    {"dict", Kind::Dict},
    {"array", Kind::Array},
    {"true", Kind::True},
    {"false", Kind::False},
    {"date", Kind::Date},
    {"data", Kind::Data},
}};

const Tag* tagOf(pugi::xml_node node) {
    const std::string_view name = node.name();
    for (const Tag& tag : tags) {
        if (tag.name == name) return &tag;
    }
    return nullptr;
}

bool isText(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text of an element. It is nearly always one piece; a comment or a CDATA section can split it.
std::string textOf(pugi::xml_node node) {
    pugi::xml_node child = node.first_child();
    if (!child) return {};
    if (!child.next_sibling()) return isText(child) ? std::string(child.value()) : std::string();
    std::string text;
    for (; child; child = child.next_sibling()) {
        if (isText(child)) text += child.value();
    }
    return text;
}

// Whether a number that a double cannot hold is too large for it (rather than too close to zero):
// the decimal order of its first significant digit, plus its exponent, is above zero.
bool exceedsDouble(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    long long integerDigits = 0, leadingZeros = 0;
    bool significant = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        if (significant || text[i] != '0') {
            significant = true;
            ++integerDigits;
        }
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && isDigit(text[i]); ++i) {
            if (significant) continue;
            if (text[i] == '0') {
                ++leadingZeros;
            } else {
                significant = true;
            }
        }
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::string_view digits = text.substr(i + 1);
        if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        (void)end;
        // An exponent beyond 64 bits only tells its sign.
        if (error == std::errc::result_out_of_range) exponent = digits.front() == '-' ? -1000000 : 1000000;
        exponent = std::clamp(exponent, -1000000LL, 1000000LL);
    }
    const long long order = integerDigits > 0 ? integerDigits - 1 : -(leadingZeros + 1);
    return order + exponent > 0;
}

// A real as a finite double: beyond the range clamps to the largest double, "nan" and unreadable
// text read as 0.
double readReal(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    constexpr double largest = std::numeric_limits<double>::max();
    const bool negative = !text.empty() && text.front() == '-';
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        if (exceedsDouble(text)) return negative ? -largest : largest;
        return negative ? -0.0 : 0.0;
    }
    if (error != std::errc() || std::isnan(value)) return 0.0;
    if (std::isinf(value)) return value > 0 ? largest : -largest;
    return value;
}

// An integer beyond 64 bits clamps to the nearest one; "12.5" or "1e3" give the integer part of the real.
std::int64_t readInteger(std::string_view text) {
    text = trim(text);
    std::string_view digits = text;
    if (digits.size() > 1 && digits.front() == '+' && isDigit(digits[1])) digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc() && end == digits.data() + digits.size()) return value;
    if (error == std::errc::result_out_of_range && end == digits.data() + digits.size()) {
        return digits.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                     : std::numeric_limits<std::int64_t>::max();
    }
    return Value(readReal(text)).asInt64();
}

// Where the text of one reading comes from: the name the log gives it, the text as it was given (the
// parser's copy is no help for counting lines), and the caller's copy of the line that refuses it.
class Origin {
public:
    Origin(std::string_view name, std::string_view text, std::string* fault)
        : name_(name), text_(text), fault_(fault) {}

    // Logs "property list <name> <what>", the name followed by the line and column of the byte at the
    // offset when there is one (-1: none), and keeps that line for the caller.
    [[gnu::format(printf, 3, 4)]] void refuse(std::ptrdiff_t offset, const char* format, ...) const {
        va_list args;
        va_start(args, format);
        std::string line = lineOf(offset, format, args);
        va_end(args);
        log("%s", line.c_str());
        if (fault_) *fault_ = std::move(line);
    }

    // The same line for something that the reading goes on past.
    [[gnu::format(printf, 3, 4)]] void note(std::ptrdiff_t offset, const char* format, ...) const {
        va_list args;
        va_start(args, format);
        const std::string line = lineOf(offset, format, args);
        va_end(args);
        log("%s", line.c_str());
    }

private:
    std::string lineOf(std::ptrdiff_t offset, const char* format, va_list args) const {
        char what[512];
        std::vsnprintf(what, sizeof what, format, args);
        std::string line = "property list ";
        line += name_;
        if (offset >= 0) {
            const auto [row, column] = placeOf(static_cast<std::size_t>(offset));
            char place[48];
            std::snprintf(place, sizeof place, ":%zu:%zu", row, column);
            line += place;
        }
        line += ' ';
        line += what;
        return line;
    }

    // Lines and columns count from 1; a column counts characters of UTF-8 text, a tab as one. A line ends
    // at a line feed, a carriage return, or the two together; a byte-order mark takes no column.
    std::pair<std::size_t, std::size_t> placeOf(std::size_t offset) const {
        std::size_t line = 1, column = 1;
        std::size_t i = text_.starts_with(byteOrderMark) ? byteOrderMark.size() : 0;
        for (const std::size_t end = std::min(offset, text_.size()); i < end; ++i) {
            const auto c = static_cast<unsigned char>(text_[i]);
            if (c == '\n' || (c == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n'))) {
                ++line;
                column = 1;
            } else if (c != '\r' && (c & 0xC0) != 0x80) {
                ++column;
            }
        }
        return {line, column};
    }

    std::string_view name_;
    std::string_view text_;
    std::string* fault_;
};

// Walks the document into values. The walk recurses once per level of nesting, and never further
// than the nesting limit: a deeper description is refused before the next level is entered.
class Reader {
public:
    bool read(pugi::xml_node node, Value& out, int depth) {
        const Tag* tag = tagOf(node);
        if (!tag) return fail(node, "unknown element <%s>", node.name());
        switch (tag->kind) {
        case Kind::Dict:
            return readDict(node, out, depth);
        case Kind::Array:
            return readArray(node, out, depth);
        case Kind::String:
        case Kind::Date:
            out = Value(textOf(node));
            return true;
        case Kind::Real:
            out = Value(readReal(node.child_value()));
            return true;
        case Kind::Integer:
            out = Value(readInteger(node.child_value()));
            return true;
        case Kind::True:
            out = Value(true);
            return true;
        case Kind::False:
            out = Value(false);
            return true;
        case Kind::Data: {
            const auto bytes = *decodeBase64(textOf(node), Base64Reading::Lenient);
            out = Value(std::string(bytes.begin(), bytes.end()));
            return true;
        }
        case Kind::Key:
            return fail(node, "a key outside a dict");
        }
        return false;
    }

    const std::string& error() const { return error_; }
    // Of the element at fault, or -1.
    std::ptrdiff_t errorOffset() const { return errorOffset_; }

private:
    bool enter(pugi::xml_node node, int depth) {
        if (depth <= limits::maxNestingDepth) return true;
        return fail(node, "nested deeper than %d levels", limits::maxNestingDepth);
    }

    bool readDict(pugi::xml_node node, Value& out, int depth) {
        if (!enter(node, depth)) return false;
        out = Value(ValueMap{});
        ValueMap& map = out.mutableMap();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            const Tag* tag = tagOf(child);
            if (!tag || tag->kind != Kind::Key)
                return fail(child, "a dict holds <%s> where a key belongs", child.name());
            pugi::xml_node item = child.next_sibling();
            while (item && item.type() != pugi::node_element)
                item = item.next_sibling();
            if (!item) return fail(child, "the key \"%s\" has no value", textOf(child).c_str());
            // Written keys are usually sorted, so the end is the right place; a repeated key keeps the last.
            auto entry = map.insert_or_assign(map.end(), textOf(child), Value());
            if (!read(item, entry->second, depth + 1)) return false;
            child = item;
        }
        return true;
    }

    bool readArray(pugi::xml_node node, Value& out, int depth) {
        if (!enter(node, depth)) return false;
        std::size_t count = 0;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element) ++count;
        }
        out = Value(ValueVector{});
        ValueVector& list = out.mutableVector();
        list.reserve(count);
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            list.emplace_back();
            if (!read(child, list.back(), depth + 1)) return false;
        }
        return true;
    }

    [[gnu::format(printf, 3, 4)]] bool fail(pugi::xml_node node, const char* format, ...) {
        if (!error_.empty()) return false;
        char buffer[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        error_ = buffer;
        errorOffset_ = node.offset_debug();
        return false;
    }

    std::string error_;
    std::ptrdiff_t errorOffset_ = -1;
};

constexpr unsigned parseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

bool tooLarge(std::uintmax_t size, const Origin& origin) {
    if (size <= limits::maxPropertyListBytes) return false;
    origin.refuse(-1, "is refused: %ju bytes, more than %zu", size, limits::maxPropertyListBytes);
    return true;
}

// ---- encodings

enum class Encoding { Utf8, Latin1, Ascii };

struct EncodingName {
    std::string_view name;
    Encoding encoding;
};

// The names an XML declaration may give them, in lower case.
constexpr std::array<EncodingName, 10> encodingNames{{
    {"utf-8", Encoding::Utf8},
    {"utf8", Encoding::Utf8},
    {"iso-8859-1", Encoding::Latin1},
    {"iso8859-1", Encoding::Latin1},
    {"iso_8859-1", Encoding::Latin1},
    {"latin1", Encoding::Latin1},
    {"latin-1", Encoding::Latin1},
    {"l1", Encoding::Latin1},
    {"us-ascii", Encoding::Ascii},
    {"ascii", Encoding::Ascii},
}};

const char* nameOf(Encoding encoding) {
    switch (encoding) {
    case Encoding::Latin1:
        return "ISO-8859-1";
    case Encoding::Ascii:
        return "US-ASCII";
    case Encoding::Utf8:
        break;
    }
    return "UTF-8";
}

// The encoding that the XML declaration at the very start names, as written; empty without one.
std::string_view declaredEncoding(std::string_view text) {
    if (!text.starts_with("<?xml") || text.size() < 6 || !isSpace(text[5])) return {};
    const std::string_view declaration = text.substr(0, text.find("?>"));
    std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    at += 8;
    while (at < declaration.size() && isSpace(declaration[at]))
        ++at;
    if (at >= declaration.size() || declaration[at] != '=') return {};
    ++at;
    while (at < declaration.size() && isSpace(declaration[at]))
        ++at;
    if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
    const auto end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos) return {};
    return declaration.substr(at + 1, end - at - 1);
}

// A description's text as UTF-8: the text itself when it is valid UTF-8 already, else a converted copy in
// which each byte that is not valid in its encoding has become U+FFFD.
class Decoded {
public:
    explicit Decoded(std::string_view bytes) : given_(bytes) {
        const std::string_view declared = bytes.starts_with(byteOrderMark) ? "" : declaredEncoding(bytes);
        if (!declared.empty()) {
            std::string lower(declared);
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            const auto named = std::find_if(encodingNames.begin(), encodingNames.end(),
                                            [&](const EncodingName& entry) { return entry.name == lower; });
            if (named == encodingNames.end()) {
                unknown_ = declared;
            } else {
                encoding_ = named->encoding;
            }
        }
        for (std::size_t i = 0, length = 1; i < bytes.size(); i += length) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            length = 1;
            if (byte < 0x80) {
                if (converted_) *converted_ += bytes[i];
                continue;
            }
            bool valid = encoding_ == Encoding::Latin1;
            char32_t c = valid ? byte : replacementCharacter;
            if (encoding_ == Encoding::Utf8) c = decodeUtf8At(bytes, i, length, &valid);
            if (valid && encoding_ == Encoding::Utf8) {
                if (converted_) converted_->append(bytes.substr(i, length));
                continue;
            }
            // Everything before this byte is the same in both texts.
            if (!converted_) converted_.emplace(bytes.substr(0, i));
            if (!valid && invalidAt_ < 0) invalidAt_ = static_cast<std::ptrdiff_t>(converted_->size());
            appendUtf8(*converted_, c);
        }
    }

    std::string_view text() const { return converted_ ? std::string_view(*converted_) : given_; }
    Encoding encoding() const { return encoding_; }
    // A name that the declaration gives and the reader does not know; the text is read as UTF-8 then.
    std::string_view unknown() const { return unknown_; }
    // The offset in text() of the first byte that was not valid, or -1.
    std::ptrdiff_t invalidAt() const { return invalidAt_; }

private:
    std::string_view given_;
    std::optional<std::string> converted_;
    Encoding encoding_ = Encoding::Utf8;
    std::string_view unknown_;
    std::ptrdiff_t invalidAt_ = -1;
};

// The one road of every reading, from a file or from memory. The text is read in the encoding that its
// XML declaration names (UTF-8 without one) and parsed as UTF-8, so that the parser's offsets are offsets
// into the text that the log counts lines and columns in.
std::optional<Value> readText(std::string_view bytes, std::string_view name, std::string* fault) {
    if (tooLarge(bytes.size(), Origin(name, {}, fault))) return std::nullopt;
    const Decoded decoded(bytes);
    const std::string_view text = decoded.text();
    const Origin origin(name, text, fault);
    if (!decoded.unknown().empty()) {
        origin.note(-1, "declares the encoding \"%.*s\", which is not read: it is read as UTF-8",
                    static_cast<int>(decoded.unknown().size()), decoded.unknown().data());
    }
    // Once for the whole text: a description written in the wrong encoding has such bytes everywhere.
    if (decoded.invalidAt() >= 0) {
        origin.note(decoded.invalidAt(),
                    "holds text that is not valid %s: each such byte reads as U+FFFD (a description in "
                    "another encoding names it in its XML declaration)",
                    nameOf(decoded.encoding()));
    }
    // The parser would take a NUL for the end of the text and read only what comes before it.
    if (const void* nul = std::memchr(text.data(), 0, text.size())) {
        const std::ptrdiff_t offset = static_cast<const char*>(nul) - text.data();
        origin.refuse(offset, "is malformed: a NUL byte");
        return std::nullopt;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), parseOptions, pugi::encoding_utf8);
    if (!parsed) {
        origin.refuse(parsed.offset, "is malformed: %s", parsed.description());
        return std::nullopt;
    }
    pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) == "plist") {
        pugi::xml_node value;
        for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (value) {
                origin.refuse(child.offset_debug(), "holds more than one value");
                return std::nullopt;
            }
            value = child;
        }
        if (!value) return Value();
        root = value;
    }
    Reader reader;
    Value result;
    if (!reader.read(root, result, 1)) {
        origin.refuse(reader.errorOffset(), "is refused: %s", reader.error().c_str());
        return std::nullopt;
    }
    return result;
}

std::optional<ValueMap> rootMap(std::optional<Value> root, const Origin& origin) {
    if (!root) return std::nullopt;
    if (!root->isMap()) {
        origin.refuse(-1, "does not hold a dict");
        return std::nullopt;
    }
    // The only owner of the map: moving it out costs nothing.
    return std::move(root->mutableMap());
}

// ---- writing

void escapeInto(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '\r':
            // A raw carriage return would be folded into the line break by the next reader.
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
}

// Control characters other than tab and line breaks cannot stand in XML text; such a string is
// written as data, which reads back as the same string of bytes.
bool writableAsText(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    }
    return true;
}

void encodeBase64Into(std::string& out, std::string_view bytes) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16 |
                                static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += digits[v >> 6 & 63];
        out += digits[v & 63];
    }
    if (i < bytes.size()) {
        std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[v >> 6 & 63] : '=';
        out += '=';
    }
}

template <typename Number> void numberInto(std::string& out, Number value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, error == std::errc() ? end : buffer);
}

class Writer {
public:
    bool write(const Value& value, int depth) {
        switch (value.getType()) {
        case Value::Type::Null:
            return true;
        case Value::Type::Map:
            return writeMap(value.asValueMap(), depth);
        case Value::Type::Vector:
            return writeVector(value.asValueVector(), depth);
        case Value::Type::String: {
            const std::string text = value.asString();
            if (writableAsText(text)) {
                open("string", depth);
                escapeInto(out_, text);
                close("string");
            } else {
                open("data", depth);
                encodeBase64Into(out_, text);
                close("data");
            }
            return true;
        }
        case Value::Type::Boolean:
            indent(depth);
            out_ += value.asBool() ? "<true/>\n" : "<false/>\n";
            return true;
        case Value::Type::Byte:
        case Value::Type::Integer:
            open("integer", depth);
            numberInto(out_, value.asInt64());
            close("integer");
            return true;
        case Value::Type::Float:
            open("real", depth);
            numberInto(out_, value.asFloat());
            close("real");
            return true;
        case Value::Type::Double:
            open("real", depth);
            numberInto(out_, value.asDouble());
            close("real");
            return true;
        }
        return true;
    }

    bool writeMap(const ValueMap& map, int depth) {
        if (!enter(depth)) return false;
        indent(depth);
        if (map.empty()) {
            out_ += "<dict/>\n";
            return true;
        }
        out_ += "<dict>\n";
        for (const auto& [key, item] : map) {
            if (item.isNull()) continue;
            open("key", depth + 1);
            escapeInto(out_, key);
            close("key");
            if (!write(item, depth + 1)) return false;
        }
        indent(depth);
        out_ += "</dict>\n";
        return true;
    }

    std::string& text() { return out_; }

private:
    bool writeVector(const ValueVector& list, int depth) {
        if (!enter(depth)) return false;
        indent(depth);
        if (list.empty()) {
            out_ += "<array/>\n";
            return true;
        }
        out_ += "<array>\n";
        for (const Value& item : list) {
            if (!write(item, depth + 1)) return false;
        }
        indent(depth);
        out_ += "</array>\n";
        return true;
    }

    bool enter(int depth) {
        if (depth <= limits::maxNestingDepth) return true;
        log("property list not written: nested deeper than %d levels", limits::maxNestingDepth);
        return false;
    }

    void indent(int depth) { out_.append(static_cast<std::size_t>(depth - 1), '\t'); }
    void open(const char* name, int depth) {
        indent(depth);
        out_ += '<';
        out_ += name;
        out_ += '>';
    }
    void close(const char* name) {
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    std::string out_;
};

} // namespace

std::optional<Value> PropertyList::readValue(std::string_view xml) { return readText(xml, "text", nullptr); }

std::optional<ValueMap> PropertyList::readString(std::string_view xml) {
    return rootMap(readText(xml, "text", nullptr), Origin("text", {}, nullptr));
}

std::optional<ValueMap> PropertyList::readFile(const std::string& path, const std::string& name,
                                               std::string* fault) {
    const std::string& shown = name.empty() ? path : name;
    const Origin unread(shown, {}, fault);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        unread.refuse(-1, "cannot be read: %s", error.message().c_str());
        return std::nullopt;
    }
    // A file beyond the limit is refused before anything of it is read.
    if (tooLarge(size, unread)) return std::nullopt;
    auto buffer = std::make_unique_for_overwrite<char[]>(size);
    std::ifstream in(path, std::ios::binary);
    if (!in.read(buffer.get(), static_cast<std::streamsize>(size))) {
        unread.refuse(-1, "cannot be read");
        return std::nullopt;
    }
    return rootMap(readText(std::string_view(buffer.get(), size), shown, fault), unread);
}

std::optional<std::string> PropertyList::writeString(const ValueMap& map) {
    Writer writer;
    writer.text() = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    if (!writer.writeMap(map, 1)) return std::nullopt;
    writer.text() += "</plist>\n";
    return std::move(writer.text());
}

bool PropertyList::writeFile(const std::string& path, const ValueMap& map) {
    const std::optional<std::string> text = writeString(map);
    if (!text) return false;
    const std::string temporary = path + ".partial";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text->data(), static_cast<std::streamsize>(text->size()));
        out.close();
        if (!out) {
            log("property list %s cannot be written", path.c_str());
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        log("property list %s cannot be written: the rename failed", path.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace engine
