// The examples of the authors' reference (docs/books.md), played as an author plays them: what the
// reference says a book gets is what the player shows.

#include "Hosts/PlayerRun.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

#include "Engine/Core/Geometry.h"
#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using engine::ValueMap;
using engine::ValueVector;
using player_test::point;

namespace {

class BooksReference : public player_test::PlayerRun {};

// A square given by its width alone stands where its position says; its size is read in stage widths
// and answered in stage heights. A tap trigger needs its "tap_count": the one without stays silent.
TEST_F(BooksReference, UnitsAndTapsAreAsTheReferenceGivesThem) {
    const ValueMap move{{"type", "move_by"}, {"delta", point(0.25f, 0.0f)}, {"duration", 1}};
    const ValueMap square{{"type", "image"},
                          {"tag", 1},
                          {"color", "200 40 40"},
                          {"position", point(0.25f, 0.5f)},
                          {"size", ValueMap{{"width", 0.1}}},
                          {"triggers", ValueVector{player_test::tapTrigger({move})}}};
    const ValueMap turn{{"type", "rotate_to"}, {"angle", 45}};
    const ValueMap deaf{{"type", "image"},
                        {"tag", 2},
                        {"color", "40 200 40"},
                        {"position", point(0.75f, 0.5f)},
                        {"size", ValueMap{{"width", 0.1}}},
                        {"triggers", ValueVector{ValueMap{{"type", "tap"}, {"actions", ValueVector{turn}}}}}};
    const auto book = writePage("units", {square, deaf});
    const auto run = play(book, "wait-page\n"
                                "get 1 position_x\nget 1 position_y\nget 1 size_w\nget 1 size_h\n"
                                "tap 0.25 0.5\ntap 0.75 0.5\nwait 1.5\n"
                                "get 1 position_x\nget 2 rotation\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // 0.1 of 1136 points is 113.6 points, 0.177778 of the stage's 639.
    EXPECT_EQ(run.answers(), "= 0.250000\n= 0.500000\n= 0.177778\n= 0.177778\n"
                             "= 0.500000\n= 0.000000\n");
    EXPECT_TRUE(run.logged("tap_count")) << run.err;
}

// A timed book action runs when book time reaches its delay; a timed kind then waits its delay once
// more. A text shows a variable's new value once it is built again, which "dynamic" does.
TEST_F(BooksReference, BookActionsAndADynamicScore) {
    const ValueMap setScore =
        player_test::global("variable", {{"variable", "score"}, {"values", ValueVector{7}}, {"delay", 1}});
    const ValueMap moveLater{
        {"type", "move_to"}, {"target_tag", 1}, {"delay", 1}, {"position", point(0.9f, 0.5f)}};
    const ValueMap square = player_test::rectangle(1, "200 40 40", 0.1f, 0.5f, 0.05f);
    const ValueMap score{{"type", "text"},  {"tag", 2},           {"text", "{score}"},
                         {"dynamic", true}, {"update_rate", 0.1}, {"position", point(0.5f, 0.9f)}};
    const ValueMap page{{"objects", ValueVector{square, score}}};
    const ValueVector variables{ValueMap{{"variable", "score"}, {"values", ValueVector{0}}}};
    const auto book =
        writeBook("score", player_test::bookOf({page}, {{"variables", variables},
                                                        {"book_actions", ValueVector{setScore, moveLater}}}));
    const auto run = play(book, "wait-page\nget 2 string\n"
                                "wait 1.5\nget 2 string\nget 1 position_x\n"
                                "wait 1\nget 1 position_x\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.answers(), "= 0\n= 7\n= 0.100000\n= 0.900000\n");
}

// The counter of the reference turns the page at the third star, and the menu's picture closes the book.
TEST_F(BooksReference, TheCounterAndTheMenuOfTheReference) {
    const auto action = [](const char* command) { return ValueMap{{"type", "global"}, {"action", command}}; };
    const ValueMap counter{
        {"type", "trigger_counter"},
        {"trigger_names", ValueVector{"star"}},
        {"counter_template", "Stars: #"},
        {"counter_placeholder", "#"},
        {"complete_count", 3},
        {"complete_actions", ValueVector{action("next")}},
        {"items", ValueVector{ValueMap{{"text", ValueMap{{"text", "Stars: 0"}, {"font_size", 40}}}}}},
        {"position", point(0.5f, 0.9f)}};
    ValueMap star = player_test::rectangle(1, "255 200 0", 0.5f, 0.3f, 0.1f);
    star["triggers"] = ValueVector{ValueMap{{"type", "tap"}, {"tap_count", 1}, {"trigger_name", "star"}}};
    const ValueMap menu{{"type", "menu"},
                        {"position", point(0.5f, 0.5f)},
                        {"padding", 0.05f},
                        {"items", ValueVector{ValueMap{{"text", ValueMap{{"text", "Read"}}},
                                                       {"actions", ValueVector{action("next")}}},
                                              ValueMap{{"type", "image"},
                                                       {"image", ValueMap{{"image_path", "close.png"}}},
                                                       {"actions", ValueVector{action("close")}}}}}};
    const auto book =
        writeBook("reference", player_test::bookOf({ValueMap{{"objects", ValueVector{counter, star}}},
                                                    ValueMap{{"objects", ValueVector{menu}}}}));
    pictures::solidImage(40, 40, pictures::red).saveToFile(book + "/bookassets/close.png");
    // The picture, 40 points high, stands below the text and 31.95 points of padding, the column centred
    // on the stage's middle: its middle near 287 points up.
    const auto run = play(book, "wait-page\ntap 0.5 0.3\ntap 0.5 0.3\nframes 5\nprint {never}\ntap 0.5 0.3\n"
                                "wait-page\ntap 0.5 0.449\nframes 5\nprint never\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Page 1 of 2\n= \n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Page 2 of 2\nclose\n"), std::string::npos) << run.out;
}

// A list is not a sequence: a move and a turn of one list are both under way half-way through.
TEST_F(BooksReference, TheActionsOfOneListStartTogether) {
    const ValueMap move{{"type", "move_to"}, {"position", point(0.8f, 0.5f)}, {"duration", 1}};
    const ValueMap turn{{"type", "rotate_to"}, {"angle", 90}, {"duration", 1}};
    const auto book =
        writePage("together", {player_test::rectangle(1, "200 40 40", 0.2f, 0.5f, 0.1f, {move, turn})});
    const auto run = play(book, "wait-page\ntap 0.2 0.5\nwait 0.5\nget 1 position_x\nget 1 rotation\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto answers = run.answers();
    const float x = std::stof(answers.substr(2));
    const float angle = std::stof(answers.substr(answers.find("\n= ") + 3));
    EXPECT_GT(x, 0.4f);
    EXPECT_LT(x, 0.7f);
    EXPECT_GT(angle, 30.0f);
    EXPECT_LT(angle, 70.0f);
}

// A text whose font the book does not have is on the page without a node: nothing drawn, no tap, no
// answers; a menu's text item of that font is not made.
TEST_F(BooksReference, AMissingFontMakesNoLabel) {
    ValueMap text{{"type", "text"},
                  {"tag", 3},
                  {"text", "Hello"},
                  {"font_name", "Missing.ttf"},
                  {"position", point(0.5f, 0.5f)}};
    text["triggers"] = ValueVector{player_test::tapTrigger({player_test::global("close")})};
    const ValueMap menu{
        {"type", "menu"},
        {"tag", 4},
        {"items", ValueVector{ValueMap{{"text", ValueMap{{"text", "Read"}, {"font_name", "Missing.ttf"}}}}}}};
    const auto book = writePage("fontless", {text, menu});
    const auto run = play(book, "wait-page\nget 3 string\nget 3 position_x\nget 4 children\ntap 0.5 0.5\n"
                                "print still open\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.answers(), "= \n= \n= 0\n= still open\n");
    EXPECT_TRUE(run.logged("Cannot load the font file " + storage() +
                           "/books/fontless/bookassets/Missing.ttf: it does not exist"))
        << run.err;
}

// A menu is a window-sized box with its corner at its position: the default anchor, half a window up and
// to the right of its items, swings them across the screen when it is scaled; the anchor (0, 0) scales
// them about themselves.
TEST_F(BooksReference, AMenuScalesAboutItsAnchorInTheWindowSizedBox) {
    const auto scaledMenu = [](int tag, float x, float y, std::optional<engine::Vec2> anchor) {
        ValueMap menu{{"type", "menu"},
                      {"tag", tag},
                      {"position", point(x, y)},
                      {"scale", ValueMap{{"x", 2}, {"y", 2}}},
                      {"items", ValueVector{ValueMap{{"type", "image"},
                                                     {"image", ValueMap{{"image_path", "red.png"}}}}}}};
        if (anchor) menu["anchor"] = point(anchor->x, anchor->y);
        return menu;
    };
    const auto book = writePage("menus", {scaledMenu(4, 0.8f, 0.5f, std::nullopt),
                                          scaledMenu(5, 0.2f, 0.7f, engine::Vec2{0.0f, 0.0f})});
    pictures::solidImage(40, 40, pictures::red).saveToFile(book + "/bookassets/red.png");
    const std::string shot = temp.file("menus.png");
    const auto run = play(book, "wait-page\nsnapshot " + shot + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(shot));
    const auto red = [&](int x, int yFromTop) {
        const auto pixel = picture.getPixel(x, yFromTop);
        return pixel.r > 200 && pixel.g < 60 && pixel.b < 60;
    };
    // The first menu's item stood at (908.8, 320) unscaled; scaled about (1476.8, 640) it stands at
    // (340.8, 0), half of it below the window.
    EXPECT_FALSE(red(908, 320));
    EXPECT_TRUE(red(340, 630));
    EXPECT_TRUE(red(305, 605));
    // The second one's item stays where it was, (227.2, 447.8) from the bottom, twice its size.
    EXPECT_TRUE(red(227, 192));
    EXPECT_TRUE(red(227 - 35, 192 - 35));
    EXPECT_TRUE(red(227 + 35, 192 + 35));
    EXPECT_FALSE(red(227 + 45, 192));
}

// The player keeps what it plays in its storage folder, $XDG_DATA_HOME/quillon when none is given, under
// books/<id>/bookassets/, where delete finds it.
TEST_F(BooksReference, ThePlayerKeepsItsBooksInItsStorage) {
    const player_test::ScopedVariable data("XDG_DATA_HOME", temp.file("data").c_str());
    const auto book = writePage("kept", {});
    const auto run = quillon({"play", book, "--headless", "--script", "-"}, "wait-page\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string kept = temp.file("data") + "/quillon/books/kept/bookassets/bookmap.plist";
    EXPECT_EQ(test::readFile(kept), test::readFile(book + "/bookassets/bookmap.plist"));
    EXPECT_EQ(quillon({"has", "kept"}).status, 0);
    EXPECT_EQ(quillon({"delete", "kept"}).status, 0);
    EXPECT_EQ(quillon({"has", "kept"}).status, 1);
}

} // namespace
