/*
 * Formats printf-style messages into strings and passes them to the installed sink, or to standard
 * error when there is none. logOnce() also remembers each finished line for the life of the
 * process.
 */
#include "Engine/Core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {
LogSink& sink() {
    static LogSink current;
    return current;
}

std::string formatted(const char* format, va_list args) {
    va_list copy;
    // Measuring uses up an argument list, so it works on a copy and leaves args for the real
    // formatting.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    return line;
}

void write(const std::string& line) {
    if (sink()) {
        sink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

} // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatted(format, args);
    va_end(args);
    write(line);
}

void logOnce(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = formatted(format, args);
    va_end(args);
    static std::mutex mutex;
    static std::unordered_set<std::string> logged;
    {
        std::lock_guard lock(mutex);
        // The key is the formatted text, so one format with two file names logs twice. The lock
        // ends before write(), so a sink may itself call logOnce().
        if (!logged.insert(line).second) return;
    }
    write(line);
}

LogSink setLogSink(LogSink next) {
    LogSink previous = std::move(sink());
    sink() = std::move(next);
    return previous;
}

} // namespace engine
