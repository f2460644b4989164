// What an author hears from the player when a book or a script goes wrong: a failure ends the run with
// the status that says so, and its line names what the author gave, in the author's terms.

#include "Engine/Services/ServicesSupport.h"
#include "Hosts/PlayerRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using engine::ValueMap;
using engine::ValueVector;
using player_test::Result;

namespace {

class PlayerFaults : public player_test::PlayerRun {
protected:
    // A zip of these entries, as a file of this test.
    std::string zipOf(const std::string& name, const std::vector<services_test::ZipItem>& items) {
        const std::string path = temp.file(name + ".zip");
        test::writeFile(path, services_test::makeZip(items));
        return path;
    }
    // What the storage holds in its books folder, hidden folders too.
    std::vector<std::string> booksFolder() {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(storage() + "/books", ec))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

const std::string onePage = *engine::PropertyList::writeString(player_test::bookOf({ValueMap{}}));

} // namespace

// A script that asks for a picture and gets none has failed, and the rest of it is not run.
TEST_F(PlayerFaults, ASnapshotThatCannotBeSavedEndsTheRunWithStatusOne) {
    // A file stands where the folder of the snapshot would be made.
    test::writeFile(temp.file("taken"), "a file");
    const std::string shot = temp.file("taken") + "/shot.png";
    const Result run = play(exampleBook(), "wait-page\nsnapshot " + shot + "\nprint after\n");
    EXPECT_EQ(run.status, 1);
    ASSERT_FALSE(run.errLines().empty());
    EXPECT_EQ(run.errLines().back(), "script line 2: cannot save the snapshot " + shot);
    EXPECT_EQ(run.answers(), "");
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
}

// The book has pages: the line says that the start page is not one of them, and which it is.
TEST_F(PlayerFaults, AStartPageOutsideTheBookIsNamed) {
    const std::vector<std::pair<engine::Value, std::string>> cases{
        {engine::Value(5), "5"}, {engine::Value(-1), "-1"}, {engine::Value("2"), "2"}};
    for (const auto& [start, shown] : cases) {
        SCOPED_TRACE(shown);
        const std::string book = writeBook(
            "start" + shown, player_test::bookOf({ValueMap{}, ValueMap{}}, {{"start_page", start}}));
        const Result run = play(book, "wait 2\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.logged("\"start_page\" " + shown + " is out of range: the book's pages are 0 to 1\n"))
            << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    }
}

// The description is missing because the package put everything one folder down: the line says what
// the package holds at its top.
TEST_F(PlayerFaults, APackageOneFolderTooDeepSaysWhatItsTopHolds) {
    const std::string zip = zipOf("deep", {{"mybook/", ""},
                                           {"mybook/bookassets/", ""},
                                           {"mybook/bookassets/bookmap.plist", onePage},
                                           {"notes.txt", "written by hand"}});
    const Result run = play(zip, "wait-page\nprint shown\n");
    EXPECT_EQ(run.status, 1);
    ASSERT_FALSE(run.errLines().empty());
    EXPECT_EQ(run.errLines().back(),
              "the book cannot be opened: property list bookassets/bookmap.plist cannot be read: No such "
              "file or directory; the package holds at its top mybook/, notes.txt and no bookassets/");
    EXPECT_EQ(run.answers(), "");
}

// A file that is no zip at all is named as the author gave it, not by the address the player serves it on.
TEST_F(PlayerFaults, AJunkZipIsNamedByItsFile) {
    const std::string junk = temp.file("junk.zip");
    test::writeFile(junk, "these are not the bytes of a zip");
    const Result run = play(junk, "wait-page\n");
    EXPECT_EQ(run.status, 1);
    ASSERT_FALSE(run.errLines().empty());
    EXPECT_EQ(run.errLines().back(), "the package " + junk + " is not a zip archive: Not a zip archive");
    EXPECT_FALSE(run.logged("127.0.0.1")) << run.err;
}

// A package refused on the book's first install, on both tries, leaves no trace in the storage: no book
// folder, empty or not, and none of the folders that the unpacking works in.
TEST_F(PlayerFaults, ARefusedFirstInstallLeavesNothingBehind) {
    const std::vector<std::pair<std::string, std::vector<services_test::ZipItem>>> cases{
        {"linked", {{"bookassets/", ""}, {"bookassets/bookmap.plist", "/etc/passwd", true}}},
        {"climbing", {{"bookassets/bookmap.plist", onePage}, {"../outside.txt", "out"}}},
    };
    for (const auto& [name, items] : cases) {
        SCOPED_TRACE(name);
        const Result run = play(zipOf(name, items), "wait 5\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.logged("is refused")) << run.err;
        EXPECT_EQ(booksFolder(), std::vector<std::string>{});
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    }
}
