#pragma once

#include <cstddef>
#include <cstdint>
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

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Prints what went wrong and aborts, which the fuzzer reports as a crash on this input.
[[noreturn]] void broken(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace fuzz
