// What the player tells an author who asks it how to use it.

#include "Hosts/PlayerRun.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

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
