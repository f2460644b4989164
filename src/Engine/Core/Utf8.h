#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The text of the engine is UTF-8. Whatever reads text from outside goes through these, so that a byte
// that does not belong to a well-formed sequence, or half of a surrogate pair, becomes one U+FFFD wherever
// it is met.
inline constexpr char32_t replacementCharacter = 0xfffd;

// The character that starts at text[at], with the bytes it takes in `length`; a malformed sequence is one
// replacement character for its first byte (`length` 1, `valid` false).
char32_t decodeUtf8At(std::string_view text, std::size_t at, std::size_t& length, bool* valid = nullptr);
void appendUtf8(std::string& out, char32_t c);

std::vector<char32_t> decodeUtf8(std::string_view text);
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

} // namespace engine
