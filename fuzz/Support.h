#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// What every fuzz target shares: a quiet log, a scratch folder of its own, and a way to stop on a
// broken promise so that the fuzzer keeps the input.
namespace fuzz {

// The engine's log goes nowhere: a line for each refused input would drown the fuzzer's own report.
void quietLog();

// A fresh folder for this process, on a memory file system where there is one; removed at exit.
const std::string& scratchFolder();

void writeFile(const std::string& path, std::string_view bytes);
std::string readFile(const std::string& path);

// Reads the input from the front; past its end every read gives 0.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    bool flag() { return byte() & 1; }
    // One of `count` choices.
    int pick(int count) { return byte() % count; }
    // The next four bytes as a float, whatever they make: NaNs, infinities and subnormals included.
    float anyFloat() {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = (bits << 8) | byte();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Prints what went wrong and aborts, which the fuzzer reports as a crash on this input.
[[noreturn]] void broken(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace fuzz
