// A book whose description cannot be read, as its author meets it in the player: the place of the fault
// by the name the author knows, and an end with status 1 as soon as the engine has found it out.

#include "Hosts/PlayerRun.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// A book of one page that shows nothing, as its author might write it.
const std::string wholeBook = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<plist version=\"1.0\">\n"
                              "<dict>\n"
                              "\t<key>pages</key>\n"
                              "\t<array>\n"
                              "\t\t<dict/>\n"
                              "\t</array>\n"
                              "</dict>\n"
                              "</plist>\n";

// Were the run to wait for a page, it would run out and say so, and print would not be reached either.
const std::string waitForThePage = "wait-page\nprint shown\n";

class UnreadableBook : public player_test::PlayerRun {
protected:
    // A folder book whose description is the text as it stands; without one when there is none.
    std::string bookWith(const std::string& name, const std::optional<std::string>& description) {
        const std::string folder = temp.path() + "/" + name;
        if (description) {
            test::writeFile(folder + "/bookassets/bookmap.plist", *description);
        } else {
            test::writeFile(folder + "/bookassets/moon.png", "not read");
        }
        return folder;
    }
};

// The run ends with status 1 before any page or answer, and its last line says why, in the words the
// engine logged.
void expectRefused(const player_test::Result& run, const std::string& fault) {
    EXPECT_EQ(run.status, 1) << run.err;
    const auto lines = run.errLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "the book cannot be opened: property list " + fault);
    EXPECT_TRUE(run.logged("\nproperty list " + fault + "\n")) << run.err;
    EXPECT_EQ(run.answers(), "") << "the script goes no further";
}

} // namespace

TEST_F(UnreadableBook, TheAuthorHearsWhereAndTheRunEndsAtOnce) {
    struct Case {
        std::string name;
        std::optional<std::string> description;
        std::string fault;
    };
    const std::vector<Case> cases{
        // Line 7, column 4: the name of the end tag that closes the array as a dict.
        {"mismatched", wholeBook.substr(0, wholeBook.find("\t</array>")) + "\t</dict>\n</dict>\n</plist>\n",
         "bookassets/bookmap.plist:7:4 is malformed: Start-end tags mismatch"},
        {"unknown", "<plist><dict>\n  <key>pages</key><colour/>\n</dict></plist>",
         "bookassets/bookmap.plist:2:20 is refused: unknown element <colour>"},
        {"listed", "<plist><array/></plist>", "bookassets/bookmap.plist does not hold a dict"},
        {"missing", std::nullopt, "bookassets/bookmap.plist cannot be read: No such file or directory"},
    };
    for (const auto& [name, description, fault] : cases) {
        SCOPED_TRACE(name);
        expectRefused(play(bookWith(name, description), waitForThePage, {"--window", "64x36"}), fault);
    }
}

// A NUL would end the text early for the parser: what follows it would be dropped, and an unfinished
// tag taken as closed.
TEST_F(UnreadableBook, ANulByteInTheDescriptionIsMalformed) {
    ASSERT_EQ(play(bookWith("whole", wholeBook), waitForThePage, {"--window", "64x36"}).answers(),
              "= shown\n");
    struct Case {
        std::string name;
        std::string description;
        std::string place;
    };
    const std::vector<Case> cases{
        {"trailing", wholeBook + "\0<dict>"s, "10:1"},
        {"inside", "<dict/\0>"s, "1:7"},
        {"amid", wholeBook.substr(0, 40) + "\0"s + wholeBook.substr(40), "2:2"},
    };
    for (const auto& [name, description, place] : cases) {
        SCOPED_TRACE(name);
        expectRefused(play(bookWith(name, description), waitForThePage, {"--window", "64x36"}),
                      "bookassets/bookmap.plist:" + place + " is malformed: a NUL byte");
    }
}

// In a window, scripted frames run at their own pace: waiting for a page that never comes would take a
// minute. The run ends as soon as the description has been read, as it does off screen.
TEST_F(UnreadableBook, AWindowEndsAtOnceToo) {
    const player_test::ScopedVariable driver("SDL_VIDEODRIVER", "offscreen");
    // The window's libraries keep what they hold until the process ends.
    const player_test::ScopedVariable leaks("ASAN_OPTIONS", "detect_leaks=0");
    const std::string book = bookWith("windowed", "<plist><dict>\n<key>pages</key><array>\n</dict></plist>");
    const auto run = quillonIn({"play", book, "--window", "64x36", "--script", "-"}, waitForThePage);
    if (run.status == 1 && run.logged("cannot open a window")) GTEST_SKIP() << run.err;
    expectRefused(run, "bookassets/bookmap.plist:3:3 is malformed: Start-end tags mismatch");
}
