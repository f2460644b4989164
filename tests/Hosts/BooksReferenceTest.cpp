// The examples of the authors' reference (docs/books.md), played as an author plays them: what the
// reference says a book gets is what the player shows.

#include "Hosts/PlayerRun.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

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

} // namespace
