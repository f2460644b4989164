/*
 * Converts text between UTF-8, UTF-16 and code points. Both whole-string readings of UTF-8 step
 * through the bytes with decodeUtf8At, which reports how far to advance; the way back from UTF-16
 * joins surrogate pairs and writes through appendUtf8. Malformed input does not stop a conversion:
 * it becomes replacementCharacter and the loop goes on.
 */
#include "Engine/Core/Utf8.h"

namespace engine {

namespace {
bool isHighSurrogate(char32_t unit) { return unit >= 0xd800 && unit <= 0xdbff; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xdc00 && unit <= 0xdfff; }

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xd800 + (c >> 10));
        out += static_cast<char16_t>(0xdc00 + (c & 0x3ff));
    }
}
} // namespace

// The caller keeps at below text.size(), as the lead byte is read unchecked. On failure length
// stays 1, so the next call retries at the following byte: E2 82 cut off at the end gives two
// replacements.
char32_t decodeUtf8At(std::string_view text, std::size_t at, std::size_t& length, bool* valid) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(at);
    length = 1;
    if (valid) *valid = true;
    if (lead < 0x80) return lead;
    std::size_t extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if ((lead & 0xe0) == 0xc0) {
        extra = 1, c = lead & 0x1f, least = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        extra = 2, c = lead & 0x0f, least = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        extra = 3, c = lead & 0x07, least = 0x10000;
    }
    // A stray continuation byte or a lead of F8 and above leaves extra at 0 and fails here, as
    // does a sequence running past the end.
    bool good = extra > 0 && at + extra < text.size();
    for (std::size_t k = 1; good && k <= extra; ++k) {
        good = (byte(at + k) & 0xc0) == 0x80;
        c = (c << 6) | (byte(at + k) & 0x3f);
    }
    // The least value rejects overlong forms: C0 80 decodes to 0, below 0x80.
    good = good && c >= least && c <= 0x10ffff && !isHighSurrogate(c) && !isLowSurrogate(c);
    if (valid) *valid = good;
    if (!good) return replacementCharacter;
    length = extra + 1;
    return c;
}

// Does not check c, so surrogates and values above 0x10FFFF are for the caller to keep out. U+20AC
// becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

std::vector<char32_t> decodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0, length = 1; i < text.size(); i += length)
        out.push_back(decodeUtf8At(text, i, length));
    return out;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: four bytes give at most two units when valid, and one unit each when
    // not.
    out.reserve(text.size());
    for (std::size_t i = 0, length = 1; i < text.size(); i += length)
        appendUtf16(out, decodeUtf8At(text, i, length));
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            appendUtf8(out, 0x10000 + ((unit - 0xd800) << 10) + (text[i + 1] - 0xdc00));
            // The low half is consumed together with the high one.
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, replacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

} // namespace engine
