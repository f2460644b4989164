/*
 * Maps book ids to folders under one root on disk, and lists, looks up and removes the books
 * there. The path builders nest, each extending the one before, and isValidBookDirectory checks a
 * folder through those paths. Listing rests on that check, while lookup and bulk removal rest on
 * listing.
 */
#include "Runtime/BookResourceManager.h"

#include "Engine/Services/FileUtils.h"
#include "Runtime/BookResourceManager.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

namespace quillon {

namespace {
std::unique_ptr<BookResourceManager>& instance() {
    // The one instance lives in this static pointer. reset() destroys it, so a reference from
    // getInstance() must not be kept across a reset.
    static std::unique_ptr<BookResourceManager> manager;
    return manager;
}

bool isAsciiAlphanumeric(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSymbolicLink(const std::string& path) {
    struct stat info {};
    // lstat describes the link itself, where stat would follow it and describe its target. A path
    // that cannot be read counts as no link.
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}
} // namespace

BookResourceManager& BookResourceManager::getInstance() {
    if (!instance()) instance().reset(new BookResourceManager());
    return *instance();
}

void BookResourceManager::reset() { instance().reset(); }

BookResourceManager::BookResourceManager() {
    auto& files = engine::FileUtils::getInstance();
    root_ = files.getWritablePath() + booksFolderName + "/";
    if (!files.isDirectoryExist(root_)) files.createDirectory(root_);
}

std::string BookResourceManager::getBookDirectoryPathForId(const std::string& id) const {
    return root_ + id + "/";
}

std::string BookResourceManager::getBookAsettsPathForId(const std::string& id) const {
    return getBookDirectoryPathForId(id) + bookAssetsFolderName + "/";
}

std::string BookResourceManager::getBookMapPathForId(const std::string& id) const {
    // For the id "tale" this gives the root followed by "tale/bookassets/bookmap.plist".
    return getBookAsettsPathForId(id) + bookMapFileName;
}

bool BookResourceManager::isPlainFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool BookResourceManager::isValidBookDirectory(const std::string& name) const {
    // Only an ASCII letter or digit starts a book: ".", "..", hidden folders (where a package is
    // unpacked before it is moved into place) and names of other bytes never count.
    if (name.empty() || !isAsciiAlphanumeric(name.front())) return false;
    const auto& files = engine::FileUtils::getInstance();
    if (!files.isDirectoryExist(getBookDirectoryPathForId(name))) return false;
    if (!files.isDirectoryExist(getBookAsettsPathForId(name))) return false;
    const std::string map = getBookMapPathForId(name);
    return files.isFileExist(map) && files.getFileSize(map) != 0;
}

std::vector<std::string> BookResourceManager::getLoadedBookIds() const {
    std::vector<std::string> ids;
    if (!engine::FileUtils::getInstance().isDirectoryExist(root_)) return ids;
    DIR* dir = ::opendir(root_.c_str());
    if (!dir) return ids;
    while (const dirent* entry = ::readdir(dir)) {
        // The name is copied into the list, since the next readdir may overwrite the entry.
        if (isValidBookDirectory(entry->d_name)) ids.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return ids;
}

bool BookResourceManager::isLoadedBookWithId(const std::string& id) const {
    // Comparing with the listed names, rather than testing a path built from the id, means an id
    // such as "a/../b" never matches.
    for (const auto& loaded : getLoadedBookIds()) {
        if (loaded == id) return true;
    }
    return false;
}

void BookResourceManager::removeBookWithId(const std::string& id) const {
    // Without this check an empty id would name the root itself and ".." its parent, and the
    // removal below would take the whole folder.
    if (!isPlainFolderName(id)) return;
    const auto& files = engine::FileUtils::getInstance();
    const std::string folder = root_ + id;
    // A book folder that is a link goes as a link: what it points to lies outside the books root.
    if (isSymbolicLink(folder)) {
        if (files.isDirectoryExist(folder)) files.removeFile(folder);
        return;
    }
    if (files.isDirectoryExist(folder)) files.removeDirectory(folder);
}

void BookResourceManager::removeAllBooks() const {
    // The list is complete and its directory closed before the first removal, so deleting folders
    // cannot disturb the reading.
    for (const auto& id : getLoadedBookIds())
        removeBookWithId(id);
}

} // namespace quillon
