#pragma once

#include "Engine/Core/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// File utilities of the engine. The writable path ends in "/" and is made with its parents when missing.
class FileUtils {
public:
    static FileUtils& getInstance();

    const std::string& getWritablePath() const { return writablePath_; }
    // The host sets it before anything is read or written; a trailing "/" is added when missing.
    void setWritablePath(const std::string& path);
    // The app's own assets ("book_close.png", the built-in fonts, ...), ending in "/".
    const std::string& getAppAssetsPath() const { return appAssetsPath_; }
    void setAppAssetsPath(const std::string& path);

    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    // Makes the folder and its parents; false when it cannot.
    bool createDirectory(const std::string& path) const;
    // Removes the folder with everything inside; false when something stayed.
    bool removeDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;
    // -1 when the file does not exist.
    std::int64_t getFileSize(const std::string& path) const;
    std::optional<std::vector<unsigned char>> getDataFromFile(const std::string& path) const;
    std::optional<std::string> getStringFromFile(const std::string& path) const;
    // Writes through a temporary file and a rename, so that a reader never sees half a file.
    bool writeDataToFile(const std::string& path, const void* data, std::size_t size) const;
    bool writeStringToFile(const std::string& path, const std::string& text) const;
    // Reads a property list into a map (empty on any failure, with a log line).
    ValueMap getValueMapFromFile(const std::string& path) const;

private:
    FileUtils();
    std::string writablePath_;
    std::string appAssetsPath_;
};

// The one gate for paths that come from a book or from a file it names. A book reads only inside its
// own assets folder and, for names marked local, the app's assets; it writes only inside its own assets
// folder. Anything else is logged once and treated as a missing file.
class PathGate {
public:
    enum class Access { Read, Write };

    // The folder a book may use; empty closes the gate to everything but the app's assets.
    static void setBookRoot(const std::string& assetsFolder);
    static const std::string& getBookRoot();
    // Resolves a name of the book to a full path; empty when the name leaves its folder.
    // A local name is looked up in the app's assets (read only).
    static std::string resolve(const std::string& name, bool local, Access access = Access::Read);
    // Resolves a name that a file of the book (or of the app's assets) gives for another file, from the
    // folder of the first one (a tile set beside its map, a picture beside its tile set), for reading.
    // Empty when the first file is neither the book's nor the app's, or the name leaves the folder.
    static std::string resolveBeside(const std::string& file, const std::string& name);
    // Whether a full path lies inside the folder, after resolving "..", "." and symbolic links.
    static bool isInside(const std::string& path, const std::string& folder);
    // A relative name with "." dropped and ".." applied; nothing when it is absolute or climbs out.
    static std::optional<std::string> normalizedName(const std::string& name);
};

} // namespace engine
