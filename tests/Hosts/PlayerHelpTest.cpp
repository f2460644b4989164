// What the player tells an author who asks it how to use it.

#include "Hosts/PlayerRun.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {
class PlayerHelp : public player_test::PlayerRun {};
} // namespace

// Every script command with its arguments, and how a position is given, so that a script can be written
// from the help alone.
TEST_F(PlayerHelp, PlayListsTheScriptCommandsAndThePositions) {
    const auto run = quillon({"play", "--help"});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* usage :
         {"wait-page", "wait SECONDS", "frames N", "down ID X Y", "move ID X Y", "up ID X Y", "tap X Y",
          "drag X1 Y1 X2 Y2 SECONDS", "tilt X Y Z", "key left|right|up|down|center", "background",
          "foreground", "print VALUE", "get TAG NAME", "snapshot FILE.png"}) {
        EXPECT_NE(run.out.find("\n  " + std::string(usage) + " "), std::string::npos) << usage;
    }
    EXPECT_NE(run.out.find("fractions of the stage"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("y from the bottom: tap 0.5 0.5 is\nthe stage's centre"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("the column in\ncharacters"), std::string::npos) << run.out;
    // The options are still there.
    EXPECT_NE(run.out.find("--headless"), std::string::npos) << run.out;
}

TEST_F(PlayerHelp, VersionPrintsTheVersion) {
    const auto run = quillon({"--version"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::regex_match(run.out, std::regex("quillon [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << run.out;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(quillon({"--help"}).out.find("--version"), std::string::npos);
}

// Each help says what its exit statuses mean; the program's own points to the help of play, where the
// options and the script commands are; a range is said once.
TEST_F(PlayerHelp, EveryHelpListsItsExitStatuses) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> helps{
        {{"--help"}, {"quillon play --help", "2 for\nbad arguments"}},
        {{"play", "--help"},
         {"  0  a page was shown", "  1  no page was ever shown", "a snapshot\n     cannot be saved",
          "  2  bad arguments or a bad script line"}},
        {{"has", "--help"}, {"  0  the book is on the device", "  1  it is not", "  2  bad arguments"}},
        {{"delete", "--help"}, {"  0  the book, or every book, is gone", "  2  bad arguments"}},
    };
    for (const auto& [args, says] : helps) {
        SCOPED_TRACE(args.front());
        const auto run = quillon(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("Exit status"), std::string::npos) << run.out;
        for (const auto& words : says)
            EXPECT_NE(run.out.find(words), std::string::npos) << words << "\n" << run.out;
    }
    const std::string play = quillon({"play", "--help"}).out;
    for (const char* option : {"--effects-volume", "--music-volume"}) {
        const auto from = play.find(option);
        ASSERT_NE(from, std::string::npos);
        const std::string line = play.substr(from, play.find("\n  --", from + 1) - from);
        const auto first = line.find("0 to 1");
        EXPECT_NE(first, std::string::npos) << line;
        EXPECT_EQ(line.find("0 to 1", first + 1), std::string::npos) << line;
        EXPECT_EQ(line.find("[0 - 1]"), std::string::npos) << line;
    }
}
