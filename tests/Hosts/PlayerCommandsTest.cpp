#include "Hosts/PlayerRun.h"
#include "support/TestSupport.h"

#include "Engine/Core/PropertyList.h"
#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using engine::ValueMap;
using engine::ValueVector;

namespace {

using player_test::global;
using player_test::rectangle;

// A book of two pages. The first reads the best score from the stored settings as it starts; tapping
// its green square stores 42 as the best score, its blue one takes a screenshot, its grey one turns the
// page. The second page shows the screenshot.
class PlayerCommands : public player_test::PlayerRun {
protected:
    void SetUp() override {
        const ValueMap best{{"variable", "best"}, {"type", "int"}};
        const ValueMap first{
            {"start_actions", ValueVector{global("defaults", {{"get", best}})}},
            {"objects",
             ValueVector{
                 rectangle(1, "0 200 0", 0.25f, 0.5f, 0.2f,
                           {global("variable", {{"variable", "best"}, {"values", ValueVector{42}}}),
                            global("defaults", {{"set", best}})}),
                 rectangle(2, "0 0 200", 0.75f, 0.5f, 0.2f, {global("screenshot", {{"name", "shot.png"}})}),
                 rectangle(3, "90 90 90", 0.5f, 0.15f, 0.1f, {global("next")})}}};
        const ValueMap second{
            {"objects", ValueVector{ValueMap{{"type", "image"},
                                             {"tag", 1},
                                             {"screenshot_path", "shot.png"},
                                             {"position", ValueMap{{"x", 0.5f}, {"y", 0.5f}}}}}}};
        const ValueMap book{
            {"title", "Scores"},
            {"variables", ValueVector{ValueMap{{"variable", "best"}, {"values", ValueVector{0}}}}},
            {"pages", ValueVector{first, second}}};
        writeBook("scores", book);
    }

    // The player on the book, headless, with the script on its standard input; its standard output.
    std::string play(const std::string& script, int* status = nullptr) {
        last = PlayerRun::play(temp.file("scores"), script);
        if (status) *status = last.status;
        return last.out;
    }

    player_test::Result last;
};

TEST_F(PlayerCommands, AScreenshotIsHandedToTheHostAndShownByTheNextPage) {
    const std::string snapshot = temp.file("second.png");
    int status = -1;
    const std::string out = play(
        "wait-page\ntap 0.75 0.5\nwait 0.5\ntap 0.5 0.15\nwait-page\nsnapshot " + snapshot + "\n", &status);
    EXPECT_EQ(status, 0) << last.err;
    const std::string shot = storage() + "/books/scores/bookassets/shot.png";
    EXPECT_EQ(out, "header Loading... | Please Wait\ntitle-bar hidden\nheader Scores | Page 1 of 2\nimage " +
                       shot + "\ntitle-bar hidden\nheader Scores | Page 2 of 2\n");

    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(shot));
    EXPECT_EQ(picture.getWidth(), 1136);
    engine::Image second;
    ASSERT_TRUE(second.initWithImageFile(snapshot));
    // The screenshot's squares on the second page, which has none of its own.
    EXPECT_EQ(second.getPixel(284, 320).g, 200);
    EXPECT_EQ(second.getPixel(852, 320).b, 200);
}

TEST_F(PlayerCommands, StoredSettingsOutliveThePlayer) {
    const std::string first = play("wait-page\nprint {best}\ntap 0.25 0.5\nprint {best}\n");
    ASSERT_NE(first.find("= "), std::string::npos) << first;
    EXPECT_EQ(first.substr(first.find("= ")), "= 0\n= 42\n");
    EXPECT_NE(last.err.find("User Default: best Not Available"), std::string::npos);

    const std::string second = play("wait-page\nprint {best}\n");
    ASSERT_NE(second.find("= "), std::string::npos) << second;
    EXPECT_EQ(second.substr(second.find("= ")), "= 42\n") << "the page read it back as it started";
}

// A refresh and a restart wait 0.1 s before the page goes: a wait-page right after the tap that asks for
// one waits for the page that is coming, where the tap's own move is undone.
TEST_F(PlayerCommands, WaitPageAfterARefreshOrARestartWaitsForTheComingPage) {
    for (const char* command : {"refresh", "restart"}) {
        SCOPED_TRACE(command);
        const ValueMap place{
            {"type", "instant"}, {"variation", "place"}, {"position", player_test::point(0.8f, 0.5f)}};
        const std::string book =
            writePage(command, {rectangle(1, "200 0 0", 0.2f, 0.5f, 0.2f, {place, global(command)})});
        const auto run = PlayerRun::play(book, "wait-page\nget 1 position_x\ntap 0.2 0.5\nget 1 position_x\n"
                                               "wait-page\nget 1 position_x\n");
        EXPECT_EQ(run.status, 0) << run.err;
        std::string answers;
        std::istringstream out(run.out);
        for (std::string line; std::getline(out, line);)
            if (line.starts_with("= ")) answers += line + "\n";
        EXPECT_EQ(answers, "= 0.200000\n= 0.800000\n= 0.200000\n");
    }
}

} // namespace
