/*
 * These tests check file access against real temporary folders, and the gate that turns names from
 * a book into paths inside the book or the app's assets. The file tests write and remove entries
 * and then compare answers or the folder's content. The gate tests build a book folder with
 * symbolic links, some leading out of it, and check where each name ends up. Both fixtures set
 * paths on shared services, so each resets them after a test.
 */
#include "ServicesSupport.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using services_test::LogCapture;
namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
protected:
    // The service outlives the test, and the next one would otherwise start with paths into this
    // test's folder. TearDown runs before the members are destroyed, so root is still there.
    void TearDown() override { services_test::resetServices(); }
    FileUtils& files = FileUtils::getInstance();
    test::TempDir root;
};

TEST_F(FileUtilsTest, WritablePathIsMadeWithItsParentsAndEndsInSlash) {
    // Given without a slash and returned with one, so a caller can append a file name directly.
    files.setWritablePath(root.file("a/b/storage"));
    EXPECT_EQ(files.getWritablePath(), root.file("a/b/storage/"));
    EXPECT_TRUE(files.isDirectoryExist(files.getWritablePath()));
    files.setAppAssetsPath(root.file("assets"));
    EXPECT_EQ(files.getAppAssetsPath(), root.file("assets/"));
}

TEST_F(FileUtilsTest, WritesReplaceWholeFilesAndLeaveNoTemporaryBehind) {
    const std::string path = root.file("book.txt");
    ASSERT_TRUE(files.writeStringToFile(path, "first version, rather long"));
    ASSERT_TRUE(files.writeStringToFile(path, "second"));
    EXPECT_EQ(files.getStringFromFile(path), "second");
    // "second" has 6 bytes; a larger size would mean that the end of the longer first text was
    // left behind.
    EXPECT_EQ(files.getFileSize(path), 6);
    // The zero would cut the data short if it were handled as a C string, and 10 is a newline,
    // which a text mode could alter.
    const unsigned char bytes[] = {0, 255, 10};
    ASSERT_TRUE(files.writeDataToFile(root.file("data.bin"), bytes, sizeof bytes));
    EXPECT_EQ(files.getDataFromFile(root.file("data.bin")), (std::vector<unsigned char>{0, 255, 10}));
    // Compares the whole folder, so a leftover temporary file would show as an extra entry. The
    // length 3 is needed because the literal begins with a zero byte.
    EXPECT_EQ(services_test::tree(root.path()),
              (std::set<std::string>{"book.txt=second", "data.bin=" + std::string("\0\xff\n", 3)}));
}

TEST_F(FileUtilsTest, MissingFilesAndFoldersAnswerPlainly) {
    LogCapture logs;
    EXPECT_FALSE(files.isFileExist(root.file("none")));
    EXPECT_EQ(files.getFileSize(root.file("none")), -1);
    // A folder gives the same -1 as a missing file.
    EXPECT_EQ(files.getFileSize(root.path()), -1);
    EXPECT_EQ(files.getDataFromFile(root.file("none")), std::nullopt);
    EXPECT_EQ(files.getDataFromFile(root.path()), std::nullopt);
    // Writing does not make missing parent folders, unlike setWritablePath and createDirectory.
    EXPECT_FALSE(files.writeStringToFile(root.file("no/such/folder/file"), "x"));
    EXPECT_FALSE(files.writeStringToFile(root.path() + "/", "x"));
    EXPECT_FALSE(logs.lines().empty());
}

TEST_F(FileUtilsTest, FoldersAreMadeAndRemovedWithTheirContent) {
    const std::string deep = root.file("books/one/bookassets");
    ASSERT_TRUE(files.createDirectory(deep));
    test::writeFile(deep + "/bookmap.plist", "x");
    EXPECT_TRUE(files.isFileExist(deep + "/bookmap.plist"));
    EXPECT_FALSE(files.isFileExist(deep));
    EXPECT_FALSE(files.removeDirectory(deep + "/bookmap.plist")) << "a file is not a folder";
    EXPECT_FALSE(files.removeFile(deep)) << "a folder is not a file";
    EXPECT_TRUE(files.removeDirectory(root.file("books")));
    EXPECT_FALSE(files.isDirectoryExist(root.file("books")));
    // Removing a missing folder succeeds, while removing a missing file, as at the end of this
    // test, fails.
    EXPECT_TRUE(files.removeDirectory(root.file("books"))) << "nothing left to remove";
    test::writeFile(root.file("single"), "x");
    EXPECT_TRUE(files.removeFile(root.file("single")));
    EXPECT_FALSE(files.removeFile(root.file("single")));
}

TEST_F(FileUtilsTest, RemovingAFolderDoesNotFollowLinksOut) {
    test::writeFile(root.file("outside/keep.txt"), "keep");
    ASSERT_TRUE(files.createDirectory(root.file("book")));
    // The link must be removed as an entry of the book, without entering the folder it leads to.
    fs::create_directory_symlink(root.file("outside"), root.file("book/link"));
    EXPECT_TRUE(files.removeDirectory(root.file("book")));
    EXPECT_EQ(test::readFile(root.file("outside/keep.txt")), "keep");
}

// chmod does not stop root from writing, so under root the folder lies below a regular file,
// which nobody can write into.
TEST_F(FileUtilsTest, UnwritableStorageGivesALogLineAndFalseResults) {
    std::string storage;
    if (::geteuid() == 0) {
        test::writeFile(root.file("plain-file"), "x");
        storage = root.file("plain-file/storage");
    } else {
        storage = root.file("locked");
        fs::create_directory(storage);
        ::chmod(storage.c_str(), 0500);
    }
    LogCapture logs;
    // When not run as root the folder exists but cannot be written to, and the log line is still
    // expected: existing is not enough.
    files.setWritablePath(storage);
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find(storage), std::string::npos) << logs.lines()[0];

    const std::string path = files.getWritablePath() + "file.txt";
    EXPECT_FALSE(files.writeStringToFile(path, "x"));
    EXPECT_FALSE(files.createDirectory(files.getWritablePath() + "books"));
    EXPECT_EQ(files.getStringFromFile(path), std::nullopt);
    // The value can be read back from memory although saving it fails, and the failure is logged
    // with the file's name.
    UserDefaults::getInstance().setIntegerForKey("score", 3);
    EXPECT_EQ(UserDefaults::getInstance().getIntegerForKey("score"), 3) << "kept while the player runs";
    EXPECT_TRUE(logs.contains("UserDefaults.txt"));
    ::chmod(storage.c_str(), 0700);
}

class PathGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The files are written first because the links below need an existing book folder to be
        // created in.
        test::writeFile(book + "a.png", "a");
        test::writeFile(book + "pics/b.png", "b");
        test::writeFile(root.file("outside/secret.txt"), "secret");
        fs::create_directory_symlink(root.file("outside"), book + "out");
        fs::create_symlink(root.file("outside/secret.txt"), book + "escape.png");
        // The target does not exist, so a check for existing files alone would miss that a write
        // through this link lands outside the book.
        fs::create_symlink(root.file("outside/none.png"), book + "dangling.png");
        // A link that stays inside the book, to show that links as such are not refused.
        fs::create_directory_symlink(book + "pics", book + "alias");
        FileUtils::getInstance().setAppAssetsPath(root.file("app"));
        PathGate::setBookRoot(book);
    }
    void TearDown() override { services_test::resetServices(); }

    test::TempDir root;
    // Must stay below root, which its initialiser uses. It ends in a slash because names are
    // appended directly.
    const std::string book = root.file("books/one/bookassets/");
};

TEST_F(PathGateTest, NamesResolveInsideTheirFolderOrNotAtAll) {
    using Access = PathGate::Access;
    const std::string app = root.file("app/");
    struct Case {
        std::string name;
        // Chooses the folder the name is resolved in: the app's assets when true, the book when
        // false.
        bool local;
        Access access;
        std::string expected;
    };
    // Dots are worked out, so "pics/./../a.png" becomes "a.png", but a link inside the book keeps
    // its spelling, as "alias/b.png" shows. A write may name a folder that does not exist yet. App
    // assets resolve for reading, and a write there is refused.
    const std::vector<Case> cases{
        {"a.png", false, Access::Read, book + "a.png"},
        {"pics/./../a.png", false, Access::Read, book + "a.png"},
        {"alias/b.png", false, Access::Read, book + "alias/b.png"},
        {"new/shot.png", false, Access::Write, book + "new/shot.png"},
        {"../secret.txt", false, Access::Read, ""},
        {"pics/../../secret.txt", false, Access::Read, ""},
        {root.file("outside/secret.txt"), false, Access::Read, ""},
        {"out/secret.txt", false, Access::Read, ""},
        {"out/new.png", false, Access::Write, ""},
        {"escape.png", false, Access::Read, ""},
        {"dangling.png", false, Access::Write, ""},
        {"fonts/andika.ttf", true, Access::Read, app + "fonts/andika.ttf"},
        {"../outside/secret.txt", true, Access::Read, ""},
        {"/etc/hosts", true, Access::Read, ""},
        {"book_close.png", true, Access::Write, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathGate::resolve(c.name, c.local, c.access), c.expected)
            << c.name << (c.local ? " (local)" : "");
    }
}

TEST_F(PathGateTest, ANameBesideAFileResolvesFromThatFilesFolderAndStaysInTheBook) {
    const std::string app = root.file("app/");
    struct Case {
        std::string file, name, expected;
    };
    // The name starts from the file's folder, but the limit is the whole book: from "maps/",
    // "../sets/town.tsx" arrives at "sets/town.tsx", while "../../secret.txt" climbs out. A file
    // in the app's assets is held to that folder in the same way. The file itself must lie inside
    // one of the two, so the last two cases fail even with a plain neighbour's name.
    const std::vector<Case> cases{
        {book + "maps/town.tmx", "town.tsx", book + "maps/town.tsx"},
        {book + "maps/town.tmx", "../sets/town.tsx", book + "sets/town.tsx"},
        {book + "town.tmx", "sets/town.png", book + "sets/town.png"},
        {book + "maps/town.tmx", "../../secret.txt", ""},
        {book + "maps/town.tmx", root.file("outside/secret.txt"), ""},
        {book + "maps/town.tmx", "../out/secret.txt", ""},
        {app + "maps/town.tmx", "../town.tsx", app + "town.tsx"},
        {app + "town.tmx", "../outside/secret.txt", ""},
        {root.file("outside/town.tmx"), "secret.txt", ""},
        {book + "../other/town.tmx", "town.tsx", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathGate::resolveBeside(c.file, c.name), c.expected) << c.name << " beside " << c.file;
    }
}

TEST_F(PathGateTest, ARefusedNameIsLoggedOnce) {
    LogCapture logs;
    PathGate::resolve("../secret.txt", false);
    PathGate::resolve("../secret.txt", false);
    PathGate::resolve("escape.png", false);
    // Three refusals but two lines, because the repeated name is not logged again.
    EXPECT_EQ(logs.lines().size(), 2u);
}

TEST_F(PathGateTest, WithoutABookOnlyTheAppAssetsAreOpen) {
    PathGate::setBookRoot("");
    // The file is still on disk; without a book root the name no longer leads to it.
    EXPECT_EQ(PathGate::resolve("a.png", false), "");
    // No test step creates this file, so resolving a name for reading does not require it to
    // exist.
    EXPECT_EQ(PathGate::resolve("book_close.png", true), root.file("app/book_close.png"));
}

TEST_F(PathGateTest, InsideComparesWhereThePathReallyLeads) {
    EXPECT_TRUE(PathGate::isInside(book + "pics/b.png", book));
    // The part that exists decides, so a path still to be created can be judged.
    EXPECT_TRUE(PathGate::isInside(book + "not/yet/there.png", book));
    EXPECT_TRUE(PathGate::isInside(book, book));
    EXPECT_FALSE(PathGate::isInside(book + "out/secret.txt", book));
    // The link is followed even though nothing exists beyond it.
    EXPECT_FALSE(PathGate::isInside(book + "out/not/yet.png", book));
    // Without its dots this is "books/one/bookassets-other/x". It shares the text "bookassets"
    // with the book, so comparing bare prefixes would accept it.
    EXPECT_FALSE(PathGate::isInside(book + "../bookassets-other/x", book))
        << "a folder whose name starts alike";
    EXPECT_TRUE(PathGate::isInside(book + "out/secret.txt", root.file("outside")));
    // ".." applies to where a link leads, not to the link's own folder.
    EXPECT_FALSE(PathGate::isInside(book + "out/../x", book));
}

TEST_F(FileUtilsTest, AnUnreadablePropertyListGivesAnEmptyMapAndALogLine) {
    LogCapture logs;
    // The caller gets an empty map for a missing file, so only the log tells it from a list
    // without entries.
    EXPECT_TRUE(files.getValueMapFromFile(root.file("missing.plist")).empty());
    EXPECT_TRUE(logs.contains("missing.plist"));
}

TEST_F(FileUtilsTest, APropertyListIsReadIntoAMap) {
    // The XML declaration has to be the very first thing in the file, so the raw string starts
    // with it, without a line break before.
    test::writeFile(root.file("bookmap.plist"), R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>start_page</key><integer>2</integer><key>title</key><string>Moon</string></dict></plist>
)");
    const ValueMap map = files.getValueMapFromFile(root.file("bookmap.plist"));
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at("start_page").asInt(), 2);
    EXPECT_EQ(map.at("title").asString(), "Moon");
}
