/*
 * Decodes base64 by shifting six bits per digit into an accumulator and taking a byte out whenever
 * eight are held; the reading mode decides whether a foreign character is skipped or ends the
 * decoding.
 */
#include "Engine/Core/Base64.h"

namespace engine {

namespace {

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

} // namespace

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text, Base64Reading reading) {
    const bool strict = reading == Base64Reading::Strict;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t bits = 0;
    int held = 0;
    bool padded = false;
    for (const char c : text) {
        const int digit = sextet(c);
        if (digit < 0) {
            if (!strict || isBlank(c)) continue;
            if (c != '=') return std::nullopt;
            padded = true;
            continue;
        }
        if (padded && strict) return std::nullopt;
        // The mask drops bits already written out; at most 12 are ever pending. For "TWFu", T (19)
        // and W (22) make 1238, and 1238 >> 4 = 77, the byte 'M', with 4 bits left for the next
        // one.
        bits = ((bits << 6) | static_cast<std::uint32_t>(digit)) & 0xffffffu;
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> held));
        }
    }
    return bytes;
}

} // namespace engine
