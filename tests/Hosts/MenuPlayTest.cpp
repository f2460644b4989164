// Menus as a reader meets them: items laid out as the book's keys say, seen in the pixels of the page,
// and taps that run each item's own actions, through the player.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <string>

using engine::ValueMap;
using engine::ValueVector;
using player_test::global;
using player_test::point;

namespace {

// Each item stores its own value in "picked", so printing {picked} after a tap tells which item
// ran last; a tap that hits nothing leaves the earlier value standing.
ValueMap pick(const std::string& value) {
    return global("variable", {{"variable", "picked"}, {"values", ValueVector{value}}});
}

// The file name is relative to the book's "bookassets" folder, where book() saves the pictures.
ValueMap picture(const char* file, ValueMap action) {
    return ValueMap{
        {"type", "image"}, {"image", ValueMap{{"image_path", file}}}, {"actions", ValueVector{action}}};
}

class MenuPlay : public player_test::PlayerRun {
protected:
    std::string book() {
        // No "alignment" is given, so the items stack vertically with the first on top: red,
        // green, blue.
        const ValueMap column{
            {"type", "menu"},
            {"tag", 10},
            {"position", point(0.3f, 0.5f)},
            {"padding", 0.1f},
            {"items", ValueVector{picture("red.png", pick("1")), picture("green.png", pick("2")),
                                  picture("blue.png", pick("3"))}}};
        // The padding is a share of the stage's width here, not of its height as in the column.
        // "enabled" follows row_on, so another item can switch the whole row off.
        const ValueMap row{
            {"type", "menu"},
            {"tag", 11},
            {"position", point(0.75f, 0.5f)},
            {"alignment", "horizontal"},
            {"padding", 0.05f},
            {"items", ValueVector{picture("yellow.png", pick("4")), picture("magenta.png", pick("5"))}},
            {"track",
             ValueVector{ValueMap{{"property", "enabled"}, {"track", ValueMap{{"variable", "row_on"}}}}}}};
        // One tap runs two actions: "picked" becomes "play" and row_on becomes 0, which disables
        // the menu with tag 11.
        const ValueMap play{
            {"type", "menu"},
            {"tag", 12},
            {"position", point(0.75f, 0.2f)},
            {"items",
             ValueVector{ValueMap{
                 {"text", ValueMap{{"text", "Play"}, {"font_size", 60}}},
                 {"actions", ValueVector{pick("play"), global("variable", {{"variable", "row_on"},
                                                                           {"values", ValueVector{0}}})}}}}}};
        // row_on starts at 1, so the row answers taps until the text item is tapped.
        const ValueVector variables{ValueMap{{"variable", "picked"}, {"values", ValueVector{0}}},
                                    ValueMap{{"variable", "row_on"}, {"values", ValueVector{1}}}};
        const auto folder =
            writeBook("menus", player_test::bookOf({ValueMap{{"objects", ValueVector{column, row, play}}}},
                                                   {{"variables", variables}}));
        // The pictures go into the folder that writeBook returns, so they are saved after it and
        // before the player opens the book. Each has a colour of its own, by which the test finds
        // its box in the snapshot.
        pictures::solidImage(64, 32, pictures::red).saveToFile(folder + "/bookassets/red.png");
        pictures::solidImage(64, 32, pictures::green).saveToFile(folder + "/bookassets/green.png");
        pictures::solidImage(64, 32, pictures::blue).saveToFile(folder + "/bookassets/blue.png");
        pictures::solidImage(48, 48, {255, 255, 0, 255}).saveToFile(folder + "/bookassets/yellow.png");
        pictures::solidImage(48, 48, {255, 0, 255, 255}).saveToFile(folder + "/bookassets/magenta.png");
        return folder;
    }
};

// The column: three pictures 32 high, 63.9 points (0.1 of the stage's height) apart, centred on (340.8,
// 319.5); the row: two pictures 48 wide, 56.8 points (0.05 of its width) apart, centred on (852, 319.5).
TEST_F(MenuPlay, ItemsStandAsTheKeysSayAndEachTapRunsItsOwnItemsActions) {
    const std::string shot = temp.file("menus.png");
    // The snapshot comes before the taps, while the row is still enabled. Item centres in the
    // column are 32 + 63.9 = 95.9 apart, so red is at (319.5 + 95.9) / 639 = 0.65008; in the row,
    // yellow is at (852 - 52.4) / 1136 = 0.70387. The taps at 0.575 and at 0.75 fall in the gaps
    // between items.
    const auto run = play(book(), "wait-page\nsnapshot " + shot +
                                      "\n"
                                      "tap 0.3 0.65008\nprint {picked}\n"
                                      "tap 0.3 0.575\nprint {picked}\n"
                                      "tap 0.3 0.5\nprint {picked}\n"
                                      "tap 0.3 0.34992\nprint {picked}\n"
                                      "tap 0.70387 0.5\nprint {picked}\n"
                                      "tap 0.75 0.5\nprint {picked}\n"
                                      "tap 0.79613 0.5\nprint {picked}\n"
                                      // The text item turns the row off: its taps run nothing.
                                      "tap 0.75 0.2\nframes 1\nprint {picked}\n"
                                      "tap 0.70387 0.5\nprint {picked}\n"
                                      "get 10 enabled\nget 11 enabled\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The repeated 1 and 4 are the taps in the gaps, the second "play" is the tap on the disabled
    // row. The last two answers show that only the row was turned off, not the column.
    EXPECT_EQ(run.answers(), "= 1\n= 1\n= 2\n= 3\n= 4\n= 4\n= 5\n= play\n= play\n= 1\n= 0\n");

    const engine::Image image = player_test::snapshotAt(shot);
    ASSERT_FALSE(image.isEmpty());
    const auto red = player_test::boxOfColour(image, pictures::red);
    const auto green = player_test::boxOfColour(image, pictures::green);
    // Left of the text item's glow.
    const auto blue = player_test::boxOfColour(image, pictures::blue, {0, 567, 0, 639});
    for (const auto* box : {&red, &green, &blue}) {
        // 340.8 less half of the width of 64 is 308.8.
        EXPECT_NEAR(box->left, 309, 1);
        EXPECT_EQ(box->width(), 64);
        EXPECT_EQ(box->height(), 32);
    }
    // Heights count upwards from the page's foot: green's lower edge is 319.5 - 16 = 303.5.
    EXPECT_NEAR(green.bottom, 304, 1);
    // Both edges are pixels inside their boxes, so the gap between them is the difference less
    // one.
    EXPECT_NEAR(red.bottom - green.top - 1, 63.9, 1);
    EXPECT_NEAR(green.bottom - blue.top - 1, 63.9, 1);
    const auto yellow = player_test::boxOfColour(image, {255, 255, 0, 255});
    const auto magenta = player_test::boxOfColour(image, {255, 0, 255, 255});
    // Yellow's centre at 799.6 less half of its width of 48 gives 775.6.
    EXPECT_NEAR(yellow.left, 776, 1);
    EXPECT_EQ(yellow.width(), 48);
    EXPECT_NEAR(magenta.left - yellow.right - 1, 56.8, 1);
    EXPECT_EQ(magenta.bottom, yellow.bottom);
    // The text item's letters, with the blue glow that every text item has about them.
    const auto text = player_test::drawnAround(image, 0.75f, 0.2f, 200, 60);
    ASSERT_FALSE(text.empty());
    EXPECT_GT(text.width(), 60);
    // Asking for little red as well as some blue keeps pale or white pixels from counting as glow.
    const auto glow =
        player_test::boxWhere(image, text, [](engine::Color4B p) { return p.b > 60 && p.r < 30; });
    EXPECT_FALSE(glow.empty());
}

} // namespace
