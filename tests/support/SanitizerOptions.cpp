#include <cstdlib>

// The sanitizers' settings for every test binary, so that a test runs the same under CTest, from a shell
// and in a debugger. A developer's own ASAN_OPTIONS, LSAN_OPTIONS or UBSAN_OPTIONS take precedence.
//
// Leak checking at exit is off: LeakSanitizer's tracer can crash while it scans the thread-local storage
// that Mesa's software renderer leaves, depending on how a binary is laid out, and every test binary draws.
// The player's own exits are checked with it on; run a binary with ASAN_OPTIONS=detect_leaks=1 to check
// its leaks by hand.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

namespace {
// Mesa writes a shader cache under the home folder unless told not to; tests leave no files behind.
const bool shaderCacheOff = [] { return setenv("MESA_SHADER_CACHE_DISABLE", "true", 0) == 0; }();
} // namespace
