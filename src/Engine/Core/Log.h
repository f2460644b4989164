#pragma once

#include <functional>
#include <string>

namespace engine {

// The one error channel. Messages are printf-style; each ends up as one line on the log sink
// (standard error unless a host or a test puts its own sink in place).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, unless the same line was logged through it before in this run: for faults of a book's file
// that every rebuild of a picture would meet again.
void logOnce(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Installs a sink and returns the previous one; an empty sink restores standard error.
LogSink setLogSink(LogSink sink);

} // namespace engine
