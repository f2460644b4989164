// The clocks that a book reads, through the player, where every scripted frame lasts 1/60 s: whole and
// half seconds come out whole, however many frames made them.

#include "Hosts/PlayerRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using engine::ValueMap;

namespace {

class ClocksPlay : public player_test::PlayerRun {};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        found.push_back(line);
    return found;
}

// Each property asked for on a line of its own.
std::string reading(const std::vector<std::string>& names) {
    std::string script;
    for (const auto& name : names)
        script += "print <" + name + ">\n";
    return script;
}

// 150 frames make 2.5 s on the book's and the page's clocks, and 36000 frames ten minutes, read in every
// form.
TEST_F(ClocksPlay, FramesOfASixtiethMakeWholeSeconds) {
    const auto book = writePage("clocks", {}, ValueMap{{"max_time", 10}});
    const std::vector<std::string> names{"time_book",    "time_scene",           "time_scene_int",
                                         "time_book_1f", "time_scene_remaining", "time_scene_remaining_int"};
    const auto run =
        play(book, "wait-page\n" + reading(names) + "frames 150\n" + reading(names) + "frames 35850\n" +
                       reading({"time_book", "time_scene_int", "time_book_2f"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines(run.answers()),
              (std::vector<std::string>{"= 0.000000", "= 0.000000", "= 0", "= 0.0", "= 10.000000", "= 10",
                                        "= 2.500000", "= 2.500000", "= 3", "= 2.5", "= 7.500000", "= 8",
                                        "= 600.000000", "= 600", "= 600.00"}));
}

} // namespace
