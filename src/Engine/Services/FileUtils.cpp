/*
 * Reads, writes and removes files for the engine, and decides which paths a book's names may
 * reach. FileUtils works on the paths it is given and reports failure through its return values.
 * PathGate turns a name into such a path: resolve cleans the name's text, picks the root and, for
 * the book's own files, compares real locations on the disk. resolveBeside rewrites a name
 * relative to one of the roots and then goes through resolve, so the same checks apply. Names of
 * the book resolve only after setBookRoot has been given a folder.
 */
#include "Engine/Services/FileUtils.h"

#include "Engine/Core/Log.h"
#include "Engine/Services/FileWriting.h"

#include "Engine/Core/PropertyList.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {

namespace {

std::string withTrailingSlash(std::string path) {
    // An empty path stays empty, meaning "not set"; adding the slash would turn it into the root
    // of the file system.
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() = default;

void FileUtils::setWritablePath(const std::string& path) {
    writablePath_ = withTrailingSlash(path);
    if (writablePath_.empty()) return;
    // createDirectory has already logged its failure, so nothing more is said here.
    if (!createDirectory(writablePath_)) return;
    if (::access(writablePath_.c_str(), W_OK) != 0) {
        log("FileUtils: the writable folder %s cannot be written: %s", writablePath_.c_str(),
            std::strerror(errno));
    }
}

void FileUtils::setAppAssetsPath(const std::string& path) { appAssetsPath_ = withTrailingSlash(path); }

bool FileUtils::isFileExist(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // The folder's presence decides, not the result of create_directories, which is false when the
    // folder was there already.
    if (isDirectoryExist(path)) return true;
    log("FileUtils: cannot create the folder %s: %s", path.c_str(),
        ec ? ec.message().c_str() : "a file is in the way");
    return false;
}

bool FileUtils::removeDirectory(const std::string& path) const {
    std::error_code ec;
    // The status is that of the path itself, not of a link's target: a link to a folder yields
    // false here and the target's contents stay.
    const auto status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) return true;
    if (!fs::is_directory(status)) return false;
    fs::remove_all(path, ec);
    if (ec) log("FileUtils: cannot remove the folder %s: %s", path.c_str(), ec.message().c_str());
    return !fs::exists(fs::symlink_status(path, ec));
}

bool FileUtils::removeFile(const std::string& path) const {
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    // A link counts as a file even when it points to a folder; removing it leaves the target
    // alone.
    if (ec || !fs::exists(status) || fs::is_directory(status)) return false;
    if (fs::remove(path, ec)) return true;
    log("FileUtils: cannot remove the file %s: %s", path.c_str(), ec.message().c_str());
    return false;
}

std::int64_t FileUtils::getFileSize(const std::string& path) const {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return -1;
    const auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

std::optional<std::vector<unsigned char>> FileUtils::getDataFromFile(const std::string& path) const {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::vector<unsigned char> data;
    struct stat info {};
    // Opening a folder for reading succeeds on POSIX systems, so folders have to be turned away
    // after the open.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        log("FileUtils: cannot read %s: it is a folder", path.c_str());
        return std::nullopt;
    }
    // The size is only a hint for the allocation. The loop reads until the end of the file, so one
    // that grows meanwhile or reports a size of 0 is still read whole.
    if (info.st_size > 0) data.reserve(static_cast<std::size_t>(info.st_size));
    unsigned char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            log("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        data.insert(data.end(), buffer, buffer + got);
    }
    ::close(fd);
    return data;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& path) const {
    auto data = getDataFromFile(path);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

bool FileUtils::writeDataToFile(const std::string& path, const void* data, std::size_t size) const {
    if (path.empty() || path.back() == '/') {
        log("FileUtils: cannot write to \"%s\": not a file name", path.c_str());
        return false;
    }
    // The temporary file stands in the target's own folder because a rename works only within one
    // file system. mkostemp replaces the X's in place, so the string then holds the real name for
    // the rename or the clean-up. It creates the file for its owner alone, hence the change of
    // mode that follows.
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    int error = 0;
    // The bytes must reach the disk before the rename, or a crash could leave the final name on
    // incomplete data. The error is kept at once, since close may overwrite errno.
    if (!writeAll(fd, data, size) || ::fsync(fd) != 0) error = errno;
    // A failing close counts as a failed write too, but does not hide an earlier error.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(error));
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(fs::path(path).parent_path().string());
    return true;
}

bool FileUtils::writeStringToFile(const std::string& path, const std::string& text) const {
    return writeDataToFile(path, text.data(), text.size());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& path) const {
    if (auto map = PropertyList::readFile(path)) return std::move(*map);
    log("FileUtils: cannot read the property list %s", path.c_str());
    return {};
}

// ---- PathGate

namespace {

struct GateState {
    std::mutex mutex;
    std::string bookRoot;
    std::set<std::string> refused;
};

GateState& gate() {
    static GateState state;
    return state;
}

// Takes the gate's mutex, which is not recursive, so a caller must not hold it. Names are
// remembered without their reason: a name refused again for another reason is not logged until
// setBookRoot clears the set.
void refuse(const std::string& name, const char* reason) {
    auto& state = gate();
    std::lock_guard lock(state.mutex);
    if (state.refused.insert(name).second) log("PathGate: refused \"%s\": %s", name.c_str(), reason);
}

// The path as the system would reach it: every symbolic link on the way followed and every ".."
// applied to the real folder it stands in. The parts that do not exist yet are kept as written.
// Nothing for a link that leads nowhere, since writing through it would create its target.
std::optional<fs::path> reachedPath(const fs::path& input) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(input, ec);
    if (ec) return std::nullopt;
    fs::path current = absolute.root_path();
    bool missing = false;
    for (const auto& part : absolute.relative_path()) {
        // An empty part comes from a trailing slash, as in "book/".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            current = current.parent_path();
            continue;
        }
        current /= part;
        if (missing) continue;
        const auto status = fs::symlink_status(current, ec);
        if (ec || !fs::exists(status)) {
            missing = true;
            continue;
        }
        // Links are followed before a later ".." is applied. With /book/link pointing to /data/a,
        // the path /book/link/../x becomes /data/a, then /data, then /data/x, whereas working on
        // the text alone would give /book/x.
        if (fs::is_symlink(status)) {
            current = fs::canonical(current, ec);
            if (ec) return std::nullopt;
        }
    }
    return current;
}

} // namespace

void PathGate::setBookRoot(const std::string& assetsFolder) {
    auto& state = gate();
    std::lock_guard lock(state.mutex);
    state.bookRoot = withTrailingSlash(assetsFolder);
    // Names refused for the previous book are logged afresh for the next one.
    state.refused.clear();
}

const std::string& PathGate::getBookRoot() { return gate().bookRoot; }

std::string PathGate::resolve(const std::string& name, bool local, Access access) {
    if (name.empty()) return {};
    const auto relative = normalizedName(name);
    if (!relative) {
        refuse(name, name.front() == '/' ? "an absolute name" : "it climbs out of its folder");
        return {};
    }
    if (local) {
        if (access == Access::Write) {
            refuse(name, "the app's assets are read only");
            return {};
        }
        const std::string& assets = FileUtils::getInstance().getAppAssetsPath();
        if (assets.empty()) {
            refuse(name, "no app assets folder is set");
            return {};
        }
        // The app's assets come with the app and may link to the system's fonts; a book cannot
        // place a link there, so only the name itself is checked.
        return assets + *relative;
    }
    // The root is copied and the lock dropped before the checks below, because refuse locks the
    // same mutex.
    std::string root;
    {
        auto& state = gate();
        std::lock_guard lock(state.mutex);
        root = state.bookRoot;
    }
    if (root.empty()) {
        refuse(name, "no book is open");
        return {};
    }
    std::string full = root + *relative;
    // normalizedName sees only text, so a link inside the book that points elsewhere shows up only
    // when the real locations are compared.
    if (!isInside(full, root)) {
        refuse(name, "a symbolic link leads out of the book");
        return {};
    }
    return full;
}

std::string PathGate::resolveBeside(const std::string& file, const std::string& name) {
    if (name.empty()) return {};
    const fs::path folder = fs::path(file).parent_path().lexically_normal();
    // The folder's place below a root, as the book would name it; nothing when it is not below.
    const auto below = [&](std::string root) -> std::optional<std::string> {
        // The folder has no trailing slash, so the root loses its own before the two are compared;
        // "/" alone is kept.
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        if (root.empty()) return std::nullopt;
        const fs::path relative = folder.lexically_relative(fs::path(root).lexically_normal());
        if (relative.empty() || *relative.begin() == "..") return std::nullopt;
        // With the root /data/book/, the file /data/book/maps/a.tmx and the name ../img/t.png, the
        // folder is "maps" and the result "maps/../img/t.png", which resolve shortens to
        // "img/t.png". An absolute name replaces the folder in the join and is then refused by
        // resolve.
        return relative == "." ? name : (relative / name).string();
    };
    std::string bookRoot;
    {
        auto& state = gate();
        std::lock_guard lock(state.mutex);
        bookRoot = state.bookRoot;
    }
    // The book's folder is tried first; only a file outside it is looked for below the app's
    // assets.
    if (const auto relative = below(bookRoot)) return resolve(*relative, false);
    if (const auto relative = below(FileUtils::getInstance().getAppAssetsPath()))
        return resolve(*relative, true);
    refuse(name, "the file that names it is neither the book's nor the app's");
    return {};
}

std::optional<std::string> PathGate::normalizedName(const std::string& name) {
    if (name.empty() || name.front() == '/') return std::nullopt;
    fs::path result;
    int depth = 0;
    for (const auto& part : fs::path(name)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // The depth counts the parts kept so far. "a/../b" goes 1, 0, 1 and gives "b";
            // "a/../../b" goes 1, 0, -1 and is refused, although it would come back down
            // afterwards.
            if (--depth < 0) return std::nullopt;
            result = result.parent_path();
            continue;
        }
        ++depth;
        result /= part;
    }
    // A name that cancels out, such as "a/..", gives an empty string rather than nothing.
    return result.string();
}

bool PathGate::isInside(const std::string& path, const std::string& folder) {
    const auto reached = reachedPath(path);
    const auto container = reachedPath(folder);
    if (!reached || !container) return false;
    auto part = reached->begin();
    // Comparing whole parts keeps /data/book2 from passing as inside /data/book, which a
    // comparison of the strings' beginnings would allow. The folder itself counts as inside.
    for (const auto& wanted : *container) {
        if (wanted.empty()) continue;
        if (part == reached->end() || *part != wanted) return false;
        ++part;
    }
    return true;
}

} // namespace engine
