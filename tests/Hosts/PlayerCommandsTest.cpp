#include "support/TestSupport.h"

#include "Engine/Core/PropertyList.h"
#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

using engine::ValueMap;
using engine::ValueVector;

namespace {

std::string quoted(const std::string& word) {
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

ValueMap global(const std::string& command, ValueMap keys = {}) {
    keys["type"] = "global";
    keys["action"] = command;
    return keys;
}

ValueMap rectangle(int tag, const char* colour, float x, float y, float size, ValueVector actions = {}) {
    ValueMap map{{"type", "image"},
                 {"tag", tag},
                 {"color", colour},
                 {"position", ValueMap{{"x", x}, {"y", y}}},
                 {"size", ValueMap{{"width", size}, {"height", size}}}};
    if (!actions.empty())
        map["triggers"] =
            ValueVector{ValueMap{{"type", "tap"}, {"tap_count", 1}, {"actions", std::move(actions)}}};
    return map;
}

// A book of two pages. The first reads the best score from the stored settings as it starts; tapping
// its green square stores 42 as the best score, its blue one takes a screenshot, its grey one turns the
// page. The second page shows the screenshot.
class PlayerCommands : public ::testing::Test {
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
        test::writeFile(temp.file("scores/bookassets/bookmap.plist"),
                        *engine::PropertyList::writeString(book));
    }

    // The player on the book, headless, with the script on its standard input; its standard output.
    std::string play(const std::string& script, int* status = nullptr) {
        test::writeFile(temp.file("script"), script);
        const std::string command = quoted(QUILLON_BINARY_DIR "/quillon") + " play " +
                                    quoted(temp.file("scores")) + " --storage " + quoted(storage()) +
                                    " --headless --script - <" + quoted(temp.file("script")) + " >" +
                                    quoted(temp.file("out")) + " 2>" + quoted(temp.file("err"));
        const int raw = std::system(command.c_str());
        if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return test::readFile(temp.file("out"));
    }
    std::string storage() const { return temp.path() + "/storage"; }

    test::TempDir temp;
};

TEST_F(PlayerCommands, AScreenshotIsHandedToTheHostAndShownByTheNextPage) {
    const std::string snapshot = temp.file("second.png");
    int status = -1;
    const std::string out = play(
        "wait-page\ntap 0.75 0.5\nwait 0.5\ntap 0.5 0.15\nwait-page\nsnapshot " + snapshot + "\n", &status);
    EXPECT_EQ(status, 0) << test::readFile(temp.file("err"));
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
    EXPECT_NE(test::readFile(temp.file("err")).find("User Default: best Not Available"), std::string::npos);

    const std::string second = play("wait-page\nprint {best}\n");
    ASSERT_NE(second.find("= "), std::string::npos) << second;
    EXPECT_EQ(second.substr(second.find("= ")), "= 42\n") << "the page read it back as it started";
}

} // namespace
