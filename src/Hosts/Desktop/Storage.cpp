/*
 * Picks a default writable folder from the environment and prepares a chosen folder for use. The
 * engine is given the folder only after a file could be created there, so a failed call leaves the
 * engine's path as it was.
 */
#include "Hosts/Desktop/Storage.h"

#include "Engine/Services/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace quillon::desktop {

std::string defaultStorage() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules require.
    if (data && data[0] == '/') return std::string(data) + "/quillon";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/quillon";
}

bool useStorage(const std::string& folder, std::string& error) {
    const std::string what = "cannot use the storage folder " + folder + ": ";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder)) {
        error = what + (ec ? ec.message() : "a file is in the way");
        return false;
    }
    const std::string probe = folder + "/.quillon-probe-" + std::to_string(::getpid());
    // O_EXCL makes the open fail on an existing file instead of reusing it, and the process id in
    // the name keeps two simultaneous runs apart.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = what + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    engine::FileUtils::getInstance().setWritablePath(folder);
    return true;
}

} // namespace quillon::desktop
