// Untagged objects as authors write them: many on a page, each doing its own work, played through the
// player and read back from its snapshots.

#include "Hosts/PlayerRun.h"

#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <string>

using engine::ValueMap;
using engine::ValueVector;

namespace {

using player_test::rectangle;

class UntaggedObjectsPlay : public player_test::PlayerRun {
protected:
    // The colour of the snapshot at a point of the stage (the default window: 1136 x 640 pixels, the
    // stage 639 points high and centred).
    static engine::Color4B at(const engine::Image& shot, float x, float y) {
        return shot.getPixel(static_cast<int>(x * 1136.0f), static_cast<int>(640.0f - 0.5f - y * 639.0f));
    }
    engine::Image snapshot(const std::string& name) {
        engine::Image shot;
        EXPECT_TRUE(shot.initWithImageFile(temp.file(name))) << name;
        return shot;
    }
};

ValueMap moveUp() {
    return ValueMap{{"type", "move_by"}, {"duration", 0.2f}, {"delta", ValueMap{{"y", 0.4f}}}};
}

// Two untagged squares and a tagged one that follows the second a second late. A tap on the second
// moves it up, and its follower after it; the first stays. A tap on the grey untagged button removes
// every untagged object and leaves the tagged one.
TEST_F(UntaggedObjectsPlay, EachRunsItsOwnActionsAndFollowersAndLeavesWithTheOthersOfItsTag) {
    ValueMap green = rectangle(0, "0 200 0", 0.7f, 0.3f, 0.1f, {moveUp()});
    green["followers"] = ValueVector{ValueMap{{"tag", 3}, {"delay", 1.0f}}};
    const ValueMap removeUntagged{{"type", "remove"},
                                  {"removals", ValueMap{{"object_tags", ValueVector{0}}}}};
    const auto book = writePage("untagged", {rectangle(0, "200 0 0", 0.2f, 0.3f, 0.1f), green,
                                             rectangle(3, "0 0 200", 0.45f, 0.3f, 0.1f),
                                             rectangle(0, "90 90 90", 0.9f, 0.1f, 0.06f, {removeUntagged})});
    const auto run = play(book, "wait-page\ntap 0.7 0.3\nwait 0.5\nsnapshot " + temp.file("moved.png") +
                                    "\nwait 1\nsnapshot " + temp.file("followed.png") +
                                    "\ntap 0.9 0.1\nwait 0.1\nsnapshot " + temp.file("removed.png") + "\n");
    ASSERT_EQ(run.status, 0) << run.err;

    const engine::Image moved = snapshot("moved.png");
    EXPECT_EQ(at(moved, 0.7f, 0.7f).g, 200) << "the tapped square has moved up";
    EXPECT_EQ(at(moved, 0.7f, 0.3f).g, 0);
    EXPECT_EQ(at(moved, 0.2f, 0.3f).r, 200) << "the other untagged square stays";
    EXPECT_EQ(at(moved, 0.2f, 0.7f).r, 0);
    EXPECT_EQ(at(moved, 0.45f, 0.3f).b, 200) << "the follower waits for its delay";

    const engine::Image followed = snapshot("followed.png");
    EXPECT_EQ(at(followed, 0.45f, 0.7f).b, 200) << "the follower has moved up after its delay";
    EXPECT_EQ(at(followed, 0.45f, 0.3f).b, 0);
    EXPECT_EQ(at(followed, 0.7f, 0.7f).g, 200) << "its leader moved once";
    EXPECT_EQ(at(followed, 0.2f, 0.3f).r, 200);

    const engine::Image removed = snapshot("removed.png");
    EXPECT_EQ(at(removed, 0.2f, 0.3f).r, 0);
    EXPECT_EQ(at(removed, 0.7f, 0.7f).g, 0);
    EXPECT_EQ(at(removed, 0.9f, 0.1f).r, 0);
    EXPECT_EQ(at(removed, 0.45f, 0.7f).b, 200) << "the tagged square stays";
}

} // namespace
