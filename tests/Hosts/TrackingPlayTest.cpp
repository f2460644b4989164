// Tracked properties as a book's author meets them: objects that copy another object's place, size and
// turn, or a variable, in every frame, read back through the player.

#include "Hosts/PlayerRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

using player_test::rectangle;

class TrackingPlay : public player_test::PlayerRun {};

ValueMap tracking(const std::string& property, ValueMap source) {
    return ValueMap{{"property", property}, {"track", std::move(source)}};
}
ValueMap ofObject(const std::string& accessor, int tag) {
    return ValueMap{{"accessor", accessor}, {"tag", tag}};
}

// A tracker of another object's position and size stands where its source stands and is as large,
// while a tracked variable gives points and a tracked turn is taken as it comes.
TEST_F(TrackingPlay, ATrackerFollowsItsSourceInPlaceAndAVariableGivesPoints) {
    ValueMap follower = rectangle(6, "0 200 0", 0.1f, 0.9f, 0.05f);
    follower["track"] = ValueVector{
        tracking("position_x", ofObject("position_x", 5)), tracking("position_y", ofObject("position_y", 5)),
        tracking("size_w", ofObject("size_w", 5)), tracking("size_h", ofObject("size_h", 5))};
    ValueMap turned = rectangle(8, "90 90 90", 0.2f, 0.2f, 0.05f);
    turned["rotation"] = 30;
    ValueMap byVariable = rectangle(7, "0 0 200", 0.5f, 0.5f, 0.05f);
    byVariable["track"] = ValueVector{tracking("position_x", ValueMap{{"variable", "x"}}),
                                      tracking("rotation", ofObject("rotation", 8))};
    const ValueVector objects{rectangle(5, "200 0 0", 0.7f, 0.4f, 0.2f), follower, turned, byVariable};
    const ValueVector variables{ValueMap{{"variable", "x"}, {"values", ValueVector{113.6f}}}};
    const auto book = writeBook(
        "tracking", player_test::bookOf({ValueMap{{"objects", objects}}}, {{"variables", variables}}));

    std::string script = "wait-page\nframes 2\n";
    const std::vector<std::string> names{"position_x", "position_y", "size_w", "size_h"};
    for (const auto& name : names)
        script += "get 5 " + name + "\nget 6 " + name + "\n";
    script += "get 7 position_x\nget 7 rotation\n";
    const auto run = play(book, script);
    ASSERT_EQ(run.status, 0) << run.err;

    std::istringstream answers(run.answers());
    std::vector<std::string> lines;
    for (std::string line; std::getline(answers, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 10u) << run.out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_NE(lines[2 * i], "= ") << names[i];
        EXPECT_EQ(lines[2 * i + 1], lines[2 * i]) << names[i];
    }
    EXPECT_EQ(lines[0], "= 0.700000");
    EXPECT_EQ(lines[2], "= 0.400000");
    EXPECT_EQ(lines[8], "= 0.100000") << "113.6 points of a stage 1136 points wide";
    EXPECT_EQ(lines[9], "= 30.000000");
}

} // namespace
