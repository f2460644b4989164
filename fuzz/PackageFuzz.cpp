// The package road: a zip's bytes go through the real package manager, from a local address into a
// sandbox that already holds a stored copy of the book. Whatever the bytes, the update answers once;
// nothing is made, changed or removed outside the book's folder and the manager's two hidden folders
// beside it (and the stored settings); those two are gone when it answers; and a failed update leaves
// the stored copy byte for byte.

#include "Support.h"
#include "WriteWatch.h"

#include "Engine/Scene/Director.h"
#include "Engine/Services/FileUtils.h"
#include "Engine/Services/HttpClient.h"
#include "Engine/Services/PackageManager.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Sandbox {
    std::string root;
    // Deep in the sandbox, so that a name that climbs out of the book's folder still lands inside.
    std::string books;
    std::string book;
    std::string writable;
    std::string package;
    std::string version;
    std::string stored;
};

const Sandbox& sandbox() {
    static const Sandbox made = [] {
        Sandbox s;
        s.root = fuzz::scratchFolder() + "/sandbox";
        s.books = s.root + "/a/b/c/d/e/f/books";
        s.book = s.books + "/book";
        s.writable = s.root + "/writable";
        s.package = s.root + "/source/package.zip";
        s.version = s.root + "/source/version.txt";
        s.stored = fuzz::scratchFolder() + "/stored";
        return s;
    }();
    return made;
}

// Every path below a folder, a folder with a final "/" and a file with its bytes.
std::map<std::string, std::string> tree(const std::string& folder) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().lexically_relative(folder).string();
        const auto status = it->symlink_status();
        if (fs::is_directory(status)) {
            entries[name + "/"] = "";
        } else if (fs::is_regular_file(status)) {
            entries[name] = fuzz::readFile(it->path().string());
        } else {
            entries[name] = "(neither a file nor a folder)";
        }
    }
    return entries;
}

// The book as it was stored by an earlier update, with a picture the reader saved into it.
void makeStoredCopy(const std::string& folder) {
    fs::create_directories(folder + "/bookassets/pics");
    fuzz::writeFile(folder + "/bookassets/bookmap.plist", "<plist><dict/></plist>\n");
    fuzz::writeFile(folder + "/bookassets/pics/cover.png", "cover");
    fuzz::writeFile(folder + "/bookassets/shot.png", "the reader's own");
}

bool inside(const std::string& path, const std::string& folder) {
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

struct Answer : engine::PackageManagerDelegate {
    int answers = 0;
    bool succeeded = false;
    void onError(int) override { ++answers; }
    void onProgress(int) override {}
    void onSuccess() override {
        ++answers;
        succeeded = true;
    }
};

// The sandbox apart from the book's folder and the stored settings.
std::map<std::string, std::string> surroundings() {
    const Sandbox& s = sandbox();
    auto all = tree(s.root);
    const std::string book = fs::path(s.book).lexically_relative(s.root).string() + "/";
    const std::string writable = fs::path(s.writable).lexically_relative(s.root).string() + "/";
    std::erase_if(all, [&](const auto& entry) {
        return (entry.first.rfind(book, 0) == 0 && entry.first != book) ||
               (entry.first.rfind(writable, 0) == 0 && entry.first != writable);
    });
    return all;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    const Sandbox& s = sandbox();
    makeStoredCopy(s.stored);
    fs::create_directories(s.books);
    fs::create_directories(s.writable);
    fs::create_directories(fs::path(s.package).parent_path());
    fuzz::writeFile(s.version, "2\n");
    engine::FileUtils::getInstance().setWritablePath(s.writable);
    engine::Director::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Sandbox& s = sandbox();
    static const auto stored = tree(s.stored);
    std::error_code ignored;
    fs::remove_all(s.book, ignored);
    fs::copy(s.stored, s.book, fs::copy_options::recursive);
    fuzz::writeFile(s.package, fuzz::bytesOf(data, size));
    const auto before = surroundings();

    Answer answer;
    {
        engine::PackageManager manager("file://" + s.package, "file://" + s.version, s.book);
        // Small limits, so that a package that unpacks to a lot is refused after megabytes, not gigabytes.
        manager.setUnpackLimits(8u << 20, 1000);
        manager.deleteVersion();
        manager.setDelegate(&answer);
        fuzz::startWatching();
        manager.update();
        engine::HttpClient::getInstance().waitForPendingWork(60.0);
        engine::Director::getInstance().mainLoop(1.0f / 60.0f);
        const auto touched = fuzz::stopWatching();
        for (const auto& path : touched) {
            if (!inside(path, s.book) && !inside(path, s.books + "/.book.download") &&
                !inside(path, s.books + "/.book.previous") && !inside(path, s.writable))
                fuzz::broken("the update touched %s", path.c_str());
        }
    }
    if (answer.answers != 1) fuzz::broken("%d answers", answer.answers);
    if (surroundings() != before) fuzz::broken("the update changed the sandbox outside the book's folder");
    if (!answer.succeeded && tree(s.book) != stored) fuzz::broken("a failed update changed the stored copy");
    return 0;
}
