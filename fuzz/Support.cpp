/*
 * Gives the fuzz targets a log that discards its lines, one scratch folder for the process,
 * whole-file reads and writes, and a stop that prints and aborts. The folder is a function-local
 * static, made on the first call and shared by later ones. A failed write ends in the same stop as
 * a broken promise.
 */
#include "Support.h"

#include "Engine/Core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fuzz {

namespace fs = std::filesystem;

void quietLog() {
    engine::setLogSink([](const std::string&) {});
}

namespace {

struct Scratch {
    Scratch() {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "quillon-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X's inside the string itself, so the pattern must be writable.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        path = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::string path;
};

} // namespace

const std::string& scratchFolder() {
    static const Scratch scratch;
    return scratch.path;
}

void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings a late write error out here, before a reader opens the file.
    if (!out.flush()) broken("cannot write %s", path.c_str());
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void broken(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::fputs("broken: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
    std::abort();
}

} // namespace fuzz
