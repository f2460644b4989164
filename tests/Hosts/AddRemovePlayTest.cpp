// Objects added and removed by the lists of one tap, in either order: the later edit wins, and what stays
// on the stage is what `get`, removals and actions reach. Played through the player, read back with `get`
// and seen in a snapshot.

#include "Hosts/PhysicsPlay.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using player_test::answerList;
using player_test::ask;
using player_test::rectangle;

namespace {

ValueMap adding(ValueMap object) {
    return ValueMap{{"type", "add"}, {"additions", ValueMap{{"objects", ValueVector{std::move(object)}}}}};
}
ValueMap removing(int tag) {
    return ValueMap{{"type", "remove"}, {"removals", ValueMap{{"object_tags", ValueVector{tag}}}}};
}

class AddRemovePlay : public player_test::PlayerRun {};

// One tap adds a red square 50 and then removes tag 50; another removes the blue square 60 that the page
// began with and then adds a green square 60 elsewhere. Red is gone from the stage, the green 60 stands
// and answers, and a later removal takes it off.
TEST_F(AddRemovePlay, TheLaterOfAnAdditionAndARemovalInOneListWins) {
    const ValueMap red = rectangle(50, "255 0 0", 0.3f, 0.5f, 0.1f);
    const ValueMap green = rectangle(60, "0 255 0", 0.7f, 0.5f, 0.1f);
    const auto book =
        writePage("edits", {rectangle(1, "90 90 90", 0.1f, 0.1f, 0.05f, {adding(red), removing(50)}),
                            rectangle(2, "90 90 90", 0.3f, 0.1f, 0.05f, {removing(60), adding(green)}),
                            rectangle(3, "90 90 90", 0.5f, 0.1f, 0.05f, {removing(60)}),
                            rectangle(60, "0 0 255", 0.5f, 0.5f, 0.1f)});

    const std::string shot = temp.file("edited.png");
    const auto run = play(book, "wait-page\ntap 0.1 0.1\ntap 0.3 0.1\nframes 2\n" + ask(50, "position_x") +
                                    ask(60, "position_x") + "snapshot " + shot + "\ntap 0.5 0.1\nframes 2\n" +
                                    ask(60, "position_x"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(answerList(run), (std::vector<std::string>{"", "0.700000", ""}));

    const engine::Image image = player_test::snapshotAt(shot);
    ASSERT_FALSE(image.isEmpty());
    EXPECT_TRUE(player_test::boxOfColour(image, pictures::red).empty());
    EXPECT_TRUE(player_test::boxOfColour(image, pictures::blue).empty());
    EXPECT_FALSE(player_test::boxOfColour(image, pictures::green).empty());
}

} // namespace
