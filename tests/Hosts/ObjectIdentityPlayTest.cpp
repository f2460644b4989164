// An object is the same object wherever the page puts it: a child takes its taps where it is drawn, and a
// picture built anew (by its update rate, or moved to the head-up layer by tracking) keeps its tag, its
// taps and its body. Played through the player and read back with `get`.

#include "Hosts/PhysicsPlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using player_test::answerList;
using player_test::ask;
using player_test::point;
using player_test::rectangle;

namespace {

// Moves the object with the tag a twentieth of the stage to the right, at once.
ValueMap stepOf(int tag, float delta = 0.05f) {
    return ValueMap{{"type", "move_by"}, {"target_tag", tag}, {"delta", point(delta, 0.0f)}, {"duration", 0}};
}

// The marker that a tap moves: it counts the taps by its place.
ValueMap marker() { return rectangle(9, "200 200 200", 0.05f, 0.9f, 0.02f); }

class ObjectIdentityPlay : public player_test::PlayerRun {};

// A child drawn at the centre of its parent, which is scaled by 1.5: a tap counts on the child where it
// is drawn (its scaled box included), and nowhere near the stage's bottom left, where the child's box lies
// in its parent's own space.
TEST_F(ObjectIdentityPlay, AChildsTapCountsWhereTheChildIsDrawn) {
    // At the parent's centre: half of its 0.3 stage widths, and half of its height in window heights.
    ValueMap child = rectangle(2, "200 0 0", 0.15f, 0.15f * 639.0f / 640.0f, 0.05f, {stepOf(9)});
    ValueMap parent = rectangle(1, "60 60 60", 0.5f, 0.5f, 0.3f);
    parent["scale"] = ValueMap{{"x", 1.5f}, {"y", 1.5f}};
    parent["children"] = ValueVector{child};
    const auto book = writePage("child", {parent, marker()});

    // The child is 56.8 points wide, 85.2 drawn: 35 points right of its centre is inside what is drawn
    // and outside the child's own size.
    const auto run = play(book, "wait-page\n"
                                "tap 0.15 0.15\ntap 0.16 0.16\n" +
                                    ask(9, "position_x") + "tap 0.5 0.5\n" + ask(9, "position_x") +
                                    "tap 0.5308 0.5\n" + ask(9, "position_x"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(answerList(run), (std::vector<std::string>{"0.050000", "0.100000", "0.150000"}));
}

// A picture with a kinematic body, built anew by its update rate or moved to the head-up layer by its
// tracking in its first frame: `get` answers it by its tag, its own tap still runs, an action aimed at its
// tag fades it, and the physics action moves its body, with the picture, where the next tap finds it.
TEST_F(ObjectIdentityPlay, ARebuiltPictureKeepsItsTagItsTapsAndItsBody) {
    struct Form {
        const char* name;
        ValueMap keys;
    };
    const ValueVector up{ValueMap{{"property", "hud"}, {"track", ValueMap{{"variable", "up"}}}}};
    for (const Form& form : {Form{"rebuilt every second", {{"dynamic", true}, {"update_rate", 1}}},
                             Form{"moved to the head-up layer", {{"track", up}}}}) {
        SCOPED_TRACE(form.name);
        ValueMap picture = player_test::bodyObject(5, "0 0 200", 0.3f, 0.5f, 0.1f, "kinematic",
                                                   {player_test::fixture(player_test::circle(1.0f))});
        picture["triggers"] = ValueVector{player_test::tapTrigger({stepOf(9)})};
        for (const auto& [key, value] : form.keys)
            picture[key] = value;
        const ValueMap moveBody{{"type", "physics"},
                                {"action", "property"},
                                {"target_tag", 5},
                                {"property", "physics_body_set_transform_x"},
                                {"value", std::to_string(player_test::metresX(0.6f))}};
        const ValueMap fade{{"type", "fade_to"}, {"target_tag", 5}, {"opacity", 0.5f}, {"duration", 0}};
        const ValueMap button = rectangle(3, "90 90 90", 0.9f, 0.1f, 0.05f, {fade, moveBody});
        const ValueVector variables{ValueMap{{"variable", "up"}, {"values", ValueVector{1}}}};
        const auto book =
            writeBook("rebuilt", player_test::physicsBook({player_test::pageOf({picture, button, marker()})},
                                                          0.0f, {{"variables", variables}}));

        const auto run =
            play(book, "wait-page\nframes 2\n" + ask(5, "position_x") + "tap 0.3 0.5\n" +
                           ask(9, "position_x") + "tap 0.9 0.1\nframes 1\n" + ask(5, "opacity") +
                           ask(5, "position_x") + "tap 0.6 0.5\n" + ask(9, "position_x") + "wait 1.2\n" +
                           ask(5, "position_x") + "tap 0.6 0.5\n" + ask(9, "position_x"));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(answerList(run), (std::vector<std::string>{"0.300000", "0.100000", "127.000000", "0.600000",
                                                             "0.150000", "0.600000", "0.200000"}));
    }
}

} // namespace
