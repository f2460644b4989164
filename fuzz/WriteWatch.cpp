/*
 * Interposes on C library calls that create, open, rename, link or remove paths, and records the
 * paths they are given while a watch is on. A wrapper hands its path to note, which returns at
 * once unless watching is set and otherwise adds the absolute form to a shared list under
 * seenMutex. The wrapper then forwards the call to the next definition of the same symbol, looked
 * up through dlsym. Paths are noted before the call runs, so an attempt that fails is listed too.
 * startWatching empties the list and stopWatching moves it out.
 */
#include "WriteWatch.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace fuzz {

namespace {

// Atomic because note reads it on whatever thread makes a call, without holding seenMutex.
std::atomic<bool> watching{false};
std::mutex seenMutex;
std::vector<std::string> seen;

// The path as the kernel takes it: relative to the folder of `dirfd`, or to the working folder.
std::string absolute(int dirfd, const char* path) {
    if (!path) return {};
    if (path[0] == '/') return path;
    std::string base;
    if (dirfd == AT_FDCWD) {
        char folder[PATH_MAX];
        if (::getcwd(folder, sizeof folder)) base = folder;
    } else {
        char link[64], folder[PATH_MAX];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        // The kernel shows an open descriptor as a link to its folder. readlink writes no
        // terminating zero, so the returned length marks the end of the text.
        const ssize_t length = ::readlink(link, folder, sizeof folder - 1);
        if (length > 0) base.assign(folder, static_cast<std::size_t>(length));
    }
    return base + "/" + path;
}

void note(int dirfd, const char* path) {
    if (!watching) return;
    // Works on the text alone, without asking the file system: "/tmp/a/../b" becomes "/tmp/b" even
    // where a is a symbolic link. Done before locking, so threads wait only for the push.
    std::string full = std::filesystem::path(absolute(dirfd, path)).lexically_normal().string();
    std::lock_guard lock(seenMutex);
    seen.push_back(std::move(full));
}

// O_RDONLY has none of these bits, so a plain read is not noted, while O_RDONLY | O_CREAT is, as
// it may make the file.
bool writes(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0; }

template <class Function> Function* real(const char* name) {
    // RTLD_NEXT searches the objects after this one; a default lookup could find the wrapper
    // itself and recurse without end.
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

mode_t modeOf(int flags, std::va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, unsigned)) : 0;
}

} // namespace

void startWatching() {
    std::lock_guard lock(seenMutex);
    seen.clear();
    watching = true;
}

std::vector<std::string> stopWatching() {
    watching = false;
    std::lock_guard lock(seenMutex);
    // The moved-from list has no specified content; the clear in startWatching makes it ready for
    // the next watch.
    return std::move(seen);
}

} // namespace fuzz

using fuzz::note;

// The C library's calls that make or change a path, each noted and passed on.
extern "C" {

int open(const char* path, int flags, ...) {
    std::va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = fuzz::modeOf(flags, arguments);
    va_end(arguments);
    if (fuzz::writes(flags)) note(AT_FDCWD, path);
    // Looked up at the first call and kept; if several threads arrive together, one initialises it
    // while the others wait.
    static auto* call = fuzz::real<int(const char*, int, ...)>("open");
    return call(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    std::va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = fuzz::modeOf(flags, arguments);
    va_end(arguments);
    if (fuzz::writes(flags)) note(AT_FDCWD, path);
    static auto* call = fuzz::real<int(const char*, int, ...)>("open64");
    return call(path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...) {
    std::va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = fuzz::modeOf(flags, arguments);
    va_end(arguments);
    if (fuzz::writes(flags)) note(dirfd, path);
    static auto* call = fuzz::real<int(int, const char*, int, ...)>("openat");
    return call(dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    std::va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = fuzz::modeOf(flags, arguments);
    va_end(arguments);
    if (fuzz::writes(flags)) note(dirfd, path);
    static auto* call = fuzz::real<int(int, const char*, int, ...)>("openat64");
    return call(dirfd, path, flags, mode);
}

int creat(const char* path, mode_t mode) {
    note(AT_FDCWD, path);
    static auto* call = fuzz::real<int(const char*, mode_t)>("creat");
    return call(path, mode);
}

int mkdir(const char* path, mode_t mode) {
    note(AT_FDCWD, path);
    static auto* call = fuzz::real<int(const char*, mode_t)>("mkdir");
    return call(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    note(dirfd, path);
    static auto* call = fuzz::real<int(int, const char*, mode_t)>("mkdirat");
    return call(dirfd, path, mode);
}

int rename(const char* from, const char* to) {
    note(AT_FDCWD, from);
    note(AT_FDCWD, to);
    static auto* call = fuzz::real<int(const char*, const char*)>("rename");
    return call(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    // Each name is resolved against its own descriptor, since the two may stand for different
    // folders.
    note(fromDir, from);
    note(toDir, to);
    static auto* call = fuzz::real<int(int, const char*, int, const char*)>("renameat");
    return call(fromDir, from, toDir, to);
}

int link(const char* from, const char* to) {
    // Only the new name is noted; the existing file keeps its path.
    note(AT_FDCWD, to);
    static auto* call = fuzz::real<int(const char*, const char*)>("link");
    return call(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    note(toDir, to);
    static auto* call = fuzz::real<int(int, const char*, int, const char*, int)>("linkat");
    return call(fromDir, from, toDir, to, flags);
}

int symlink(const char* target, const char* path) {
    // The target is just text stored in the link and need not exist, so only the link's own path
    // counts.
    note(AT_FDCWD, path);
    static auto* call = fuzz::real<int(const char*, const char*)>("symlink");
    return call(target, path);
}

int symlinkat(const char* target, int dirfd, const char* path) {
    note(dirfd, path);
    static auto* call = fuzz::real<int(const char*, int, const char*)>("symlinkat");
    return call(target, dirfd, path);
}

int unlink(const char* path) {
    note(AT_FDCWD, path);
    static auto* call = fuzz::real<int(const char*)>("unlink");
    return call(path);
}

int unlinkat(int dirfd, const char* path, int flags) {
    note(dirfd, path);
    static auto* call = fuzz::real<int(int, const char*, int)>("unlinkat");
    return call(dirfd, path, flags);
}

int rmdir(const char* path) {
    note(AT_FDCWD, path);
    static auto* call = fuzz::real<int(const char*)>("rmdir");
    return call(path);
}

int remove(const char* path) {
    // Noted here because the C library may carry out remove without coming back through the unlink
    // or rmdir wrappers.
    note(AT_FDCWD, path);
    static auto* call = fuzz::real<int(const char*)>("remove");
    return call(path);
}

} // extern "C"
