/*
 * Gives tests a scratch folder tied to an object's lifetime, whole-file reads and writes in binary
 * mode, and base64 encoding.
 */
#include "TestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real folder name only after this
    // call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::string base64(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t k = 0; k < bytes.size(); k += 3) {
        // The cast to unsigned keeps bytes from 0x80 up from sign-extending over the group's other
        // bits.
        std::uint32_t group = static_cast<std::uint8_t>(bytes[k]) << 16;
        if (k + 1 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[k + 1]) << 8;
        if (k + 2 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[k + 2]);
        for (std::size_t c = 0; c < 4; ++c)
            out += k + c <= bytes.size() + (c == 0 ? 1 : 0) && (c < 2 || k + c - 1 < bytes.size())
                       ? alphabet[(group >> (18 - 6 * c)) & 63]
                       : '=';
    }
    return out;
}

} // namespace test
