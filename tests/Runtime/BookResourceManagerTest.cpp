/*
 * Builds book folders on disk under a temporary directory and checks which of them count as books
 * and what a removal touches. A book is a folder directly under the root, with an acceptable first
 * character and a description in bookassets/bookmap.plist that is not empty. Listing and
 * removeAllBooks go by that rule, while removeBookWithId takes any plain folder name, so broken
 * books can be removed too. The manager is shared, so it is reset around every test.
 */
#include "Runtime/BookResourceManager.h"
#include "Engine/Services/FileUtils.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace quillon;
namespace fs = std::filesystem;

namespace {
const char* const plist = "<plist version=\"1.0\"><dict/></plist>";

class BookResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage = temp.path() + "/storage";
        engine::FileUtils::getInstance().setWritablePath(storage);
        // The writable path has to be set first: the manager made by the next call takes its root
        // from this test's folder and not from an earlier one.
        BookResourceManager::reset();
        // Ends with a slash, so the tests append ids to it directly. Asking for it also creates
        // the folder.
        root = books().getBookResourceRootPath();
    }
    // Keeps a manager that points into this test's folder from reaching the next test.
    void TearDown() override { BookResourceManager::reset(); }

    BookResourceManager& books() { return BookResourceManager::getInstance(); }
    // Writes a complete book by default, while an empty description makes one that is not valid.
    // The picture gives the folder content beyond its description.
    void book(const std::string& id, const std::string& description = plist) {
        test::writeFile(root + id + "/bookassets/bookmap.plist", description);
        test::writeFile(root + id + "/bookassets/page.png", "picture");
    }
    // Every path under the temporary folder, to see what a removal touched.
    std::set<std::string> everything() const {
        std::set<std::string> paths;
        for (const auto& entry : fs::recursive_directory_iterator(temp.path()))
            paths.insert(entry.path().string());
        return paths;
    }

    test::TempDir temp;
    std::string storage;
    std::string root;
};
} // namespace

TEST_F(BookResourceManagerTest, PathsFollowTheLayoutWithoutTouchingTheDisk) {
    EXPECT_EQ(root, storage + "/books/");
    EXPECT_TRUE(fs::is_directory(root)) << "the books root is made at first use";
    EXPECT_EQ(books().getBookDirectoryPathForId("moon"), root + "moon/");
    EXPECT_EQ(books().getBookAsettsPathForId("moon"), root + "moon/bookassets/");
    EXPECT_EQ(books().getBookMapPathForId("moon"), root + "moon/bookassets/bookmap.plist");
    // Asking for a book's paths must not create its folder.
    EXPECT_FALSE(fs::exists(root + "moon"));
}

TEST_F(BookResourceManagerTest, OnlyACompleteFolderWithAPlainNameIsABook) {
    book("alpha");
    book("9lives");
    book("_underscore");
    book(".hidden");
    book("-dash");
    // The second escape ends at the t, which is no hex digit, so the name starts with the two
    // UTF-8 bytes c3 a9.
    book("\xc3\xa9tude"); // a name that begins with a byte beyond ASCII
    book("empty", "");
    // Three near misses: a description outside bookassets, a bookassets folder without one, and a
    // file where a folder should be.
    test::writeFile(root + "noassets/bookmap.plist", plist);
    fs::create_directories(root + "nomap/bookassets");
    test::writeFile(root + "plainfile", plist);

    for (const char* id : {"alpha", "9lives"})
        EXPECT_TRUE(books().isValidBookDirectory(id)) << id;
    for (const char* id : {"_underscore", ".hidden", "-dash", "\xc3\xa9tude", "empty", "noassets", "nomap",
                           "plainfile", "missing", "", ".", ".."}) {
        EXPECT_FALSE(books().isValidBookDirectory(id)) << id;
    }
    // Directory iteration has no fixed order, so the ids are compared as a set.
    EXPECT_THAT(books().getLoadedBookIds(), ::testing::UnorderedElementsAre("alpha", "9lives"));
    EXPECT_TRUE(books().isLoadedBookWithId("alpha"));
    EXPECT_FALSE(books().isLoadedBookWithId("_underscore"));
    // A mere prefix of a loaded id must not match.
    EXPECT_FALSE(books().isLoadedBookWithId("alph"));
}

TEST_F(BookResourceManagerTest, ABookReachedThroughAPathIsNotLoaded) {
    book("alpha");
    fs::create_directories(root + "shelf");
    test::writeFile(root + "shelf/inner/bookassets/bookmap.plist", plist);
    // A description can be reached through each of these three paths, so a check that merely
    // looked for the file would accept them. An id has to be the folder's own name.
    EXPECT_FALSE(books().isLoadedBookWithId("shelf/inner"));
    EXPECT_FALSE(books().isLoadedBookWithId("../books/alpha"));
    EXPECT_FALSE(books().isLoadedBookWithId("alpha/"));
}

TEST_F(BookResourceManagerTest, AMissingRootListsNothing) {
    book("alpha");
    // The folder goes while the manager is in use; both calls must cope with that and not throw.
    fs::remove_all(root);
    EXPECT_TRUE(books().getLoadedBookIds().empty());
    EXPECT_FALSE(books().isLoadedBookWithId("alpha"));
}

TEST_F(BookResourceManagerTest, RemovingABookTakesItsWholeFolderValidOrNot) {
    book("alpha");
    book("beta");
    book("_underscore");
    // Has no description and so never counts as a book, yet it must be removable or a broken
    // download would stay on disk.
    test::writeFile(root + "half/bookassets/part.png", "half a download");

    books().removeBookWithId("alpha");
    books().removeBookWithId("half");
    books().removeBookWithId("_underscore");
    // Removing an id that has no folder is a quiet no-op.
    books().removeBookWithId("missing");
    EXPECT_FALSE(fs::exists(root + "alpha"));
    EXPECT_FALSE(fs::exists(root + "half"));
    EXPECT_FALSE(fs::exists(root + "_underscore"));
    EXPECT_TRUE(books().isLoadedBookWithId("beta"));
}

TEST_F(BookResourceManagerTest, AnIdThatIsNotAPlainFolderNameRemovesNothing) {
    book("alpha");
    // These files give the bad ids something to destroy: "a/b" and "../outside" name real folders,
    // and ".." leads to the storage folder that holds UserDefaults.txt.
    test::writeFile(root + "a/b/bookassets/bookmap.plist", plist);
    test::writeFile(temp.path() + "/outside/bookassets/bookmap.plist", plist);
    test::writeFile(storage + "/UserDefaults.txt", "kept");
    const auto before = everything();
    // An empty id, "." and "alpha/.." are the sharpest cases, as each of them resolves to the
    // books root and would take every book with it.
    for (const char* id : {"..", "a/b", "", ".", "../outside", "/", "alpha/.."}) {
        books().removeBookWithId(id);
        EXPECT_EQ(everything(), before) << "removing \"" << id << "\" touched the disk";
    }
}

TEST_F(BookResourceManagerTest, ALinkedBookGoesAsALinkAndWhatItNamesStays) {
    const std::string outside = temp.path() + "/elsewhere";
    test::writeFile(outside + "/bookassets/bookmap.plist", plist);
    fs::create_directory_symlink(outside, root + "linked");
    // Shows that a link to a complete folder counts as a book, so removeAllBooks below does reach
    // it.
    ASSERT_TRUE(books().isLoadedBookWithId("linked"));

    books().removeAllBooks();
    // symlink_status looks at the link itself. A plain exists follows links, so it would also
    // report false for a link left behind without its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root + "linked")));
    EXPECT_TRUE(fs::exists(outside + "/bookassets/bookmap.plist"));
}

TEST_F(BookResourceManagerTest, RemovingAllBooksLeavesHiddenAndBrokenFoldersAndTheRoot) {
    book("alpha");
    book("beta");
    book(".staging");
    book("_kept");
    book("empty", "");
    // Takes just the folders that are listed as books, so the three that fail the rule keep their
    // content.
    books().removeAllBooks();
    EXPECT_TRUE(books().getLoadedBookIds().empty());
    EXPECT_FALSE(fs::exists(root + "alpha"));
    EXPECT_FALSE(fs::exists(root + "beta"));
    for (const char* kept : {".staging", "_kept", "empty"})
        EXPECT_TRUE(fs::exists(root + kept)) << kept;
    EXPECT_TRUE(fs::is_directory(root));
}
