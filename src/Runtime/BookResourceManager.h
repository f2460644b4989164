#pragma once

#include <string>
#include <vector>

namespace quillon {

inline constexpr const char* booksFolderName = "books";
inline constexpr const char* bookAssetsFolderName = "bookassets";
inline constexpr const char* bookMapFileName = "bookmap.plist";

// The books on the device: one folder per book id in the "books" folder of the writable path, the
// book's files in its "bookassets" folder and its description there. Everything lives on disk; only
// the root path is kept, so every query sees the file system as it is at that moment.
class BookResourceManager {
public:
    // Made on first use, which also makes the books root when it is missing.
    static BookResourceManager& getInstance();
    // Forgets the root, so that the next use takes the writable path then in force.
    static void reset();

    // The books root, ending in "/".
    const std::string& getBookResourceRootPath() const { return root_; }
    std::string getBookDirectoryPathForId(const std::string& id) const;
    std::string getBookAsettsPathForId(const std::string& id) const;
    std::string getBookMapPathForId(const std::string& id) const;

    // A name whose first character is an ASCII letter or digit, naming a folder of the root with a
    // "bookassets" folder and a description that is not empty.
    bool isValidBookDirectory(const std::string& name) const;
    // The valid book folders, in the order the directory reader gives them.
    std::vector<std::string> getLoadedBookIds() const;
    bool isLoadedBookWithId(const std::string& id) const;

    // Removes the book folder with all it holds, valid or not; an id that is not a plain folder name
    // removes nothing.
    void removeBookWithId(const std::string& id) const;
    // Removes every listed book; invalid and hidden folders stay, and so does the root.
    void removeAllBooks() const;

    // Not empty, not "." or "..", and no "/".
    static bool isPlainFolderName(const std::string& name);

private:
    BookResourceManager();
    std::string root_;
};

} // namespace quillon
