#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class Base64Reading {
    // Anything outside the alphabet (line breaks, padding, stray characters) is skipped.
    Lenient,
    // Blanks are skipped; any other character outside the alphabet, or a digit after the padding, makes
    // the text unreadable.
    Strict,
};

// The bytes of base64 text; none when a strict reading finds the text is not base64.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text, Base64Reading reading);

} // namespace engine
