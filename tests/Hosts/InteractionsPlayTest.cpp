// Dragging, dragging onto targets, tilting and pinching as a reader does them: fingers of a script on
// the player's stage, the objects read back by `get` and the lists by the variables they set.

#include "Hosts/InteractionsPlay.h"
#include "Hosts/PhysicsPlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

using namespace player_test;

class InteractionsPlay : public PlayerRun {
protected:
    // The answers of a run of the book, ended by the script's end, leak checks on.
    std::vector<std::string> answersOf(const ValueMap& book, const std::string& script,
                                       std::vector<std::string> options = {}) {
        const auto folder = writeBook("touch", book);
        const LeakChecks on;
        last = play(folder, "wait-page\n" + script, std::move(options));
        EXPECT_EQ(last.status, 0) << last.err;
        EXPECT_FALSE(last.sanitizerSpoke()) << last.err;
        return answerList(last);
    }
    std::vector<std::string> answersOf(const ValueVector& objects, const std::string& script,
                                       std::vector<std::string> options = {}) {
        return answersOf(bookOf({pageOf(objects)}), script, std::move(options));
    }
    Result last;
};

ValueMap removing(int tag) {
    return ValueMap{{"type", "remove"}, {"removals", ValueMap{{"object_tags", ValueVector{tag}}}}};
}

// Two squares, one over the other, each with a drag; the finger lands on both and carries the one in
// front, whose three lists run: the start list as it lands, the while list every quarter of a second,
// the end list as it lifts.
TEST_F(InteractionsPlay, ADragCarriesTheTopObjectAndRunsItsLists) {
    ValueMap front =
        interacting(rectangle(1, "200 0 0", 0.5f, 0.5f, 0.2f),
                    {interaction("drag", {{"rate", 0.25},
                                          {"start_drag_actions", ValueVector{setting("phase", "held")}},
                                          {"while_drag_actions", ValueVector{turnBy(10)}},
                                          {"end_drag_actions", ValueVector{setting("phase", "let go")}}})});
    front["zorder"] = 1;
    const ValueMap behind = interacting(rectangle(2, "0 0 200", 0.5f, 0.5f, 0.2f), {interaction("drag")});
    const auto answers = answersOf(
        ValueVector{behind, front},
        finger("down", 0, 0.5f, 0.5f) + "print {phase}\n" + finger("move", 0, 0.6f, 0.55f) + "wait 0.6\n" +
            finger("move", 0, 0.7f, 0.6f) + "frames 1\n" + finger("up", 0, 0.7f, 0.6f) +
            "frames 1\nprint {phase}\n" + ask(1, "position_x") + ask(1, "position_y") + ask(1, "rotation") +
            ask(2, "position_x") + ask(2, "position_y") + "wait 1\n" + ask(1, "rotation"));
    ASSERT_EQ(answers.size(), 8u) << last.out << last.err;
    EXPECT_EQ(answers[0], "held");
    EXPECT_EQ(answers[1], "let go");
    EXPECT_NEAR(number(answers[2]), 0.7f, 1e-3f) << "the finger's way, step by step";
    EXPECT_NEAR(number(answers[3]), 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(number(answers[4]), 20.0f) << "the while list at 0.25 s and 0.5 s of a hold of 0.63 s";
    EXPECT_FLOAT_EQ(number(answers[5]), 0.5f) << "the object behind stays";
    EXPECT_FLOAT_EQ(number(answers[6]), 0.5f);
    EXPECT_FLOAT_EQ(number(answers[7]), 20.0f) << "no while list once the finger has lifted";
}

// Two fingers at once, one on each square; each square moves only along its own direction.
TEST_F(InteractionsPlay, TwoFingersDragTwoObjectsEachAlongItsOwnDirection) {
    const auto answers = answersOf(
        ValueVector{
            interacting(rectangle(1, "200 0 0", 0.25f, 0.5f, 0.2f),
                        {interaction("drag", {{"direction_angle", 0}})}),
            interacting(rectangle(2, "0 0 200", 0.75f, 0.5f, 0.2f),
                        {interaction("drag", {{"direction_angle", 1.5707964f}})}),
        },
        finger("down", 0, 0.25f, 0.5f) + finger("down", 1, 0.75f, 0.5f) + finger("move", 0, 0.35f, 0.6f) +
            finger("move", 1, 0.85f, 0.6f) + "frames 1\n" + finger("move", 1, 0.8f, 0.7f) +
            finger("move", 0, 0.3f, 0.7f) + "frames 1\n" + finger("up", 1, 0.8f, 0.7f) +
            finger("up", 0, 0.3f, 0.7f) + "frames 1\n" + ask(1, "position_x") + ask(1, "position_y") +
            ask(2, "position_x") + ask(2, "position_y"));
    ASSERT_EQ(answers.size(), 4u) << last.out << last.err;
    EXPECT_NEAR(number(answers[0]), 0.3f, 1e-3f) << "across only";
    EXPECT_NEAR(number(answers[1]), 0.5f, 1e-4f);
    EXPECT_NEAR(number(answers[2]), 0.75f, 1e-4f) << "up only";
    EXPECT_NEAR(number(answers[3]), 0.7f, 1e-3f);
}

// The dragged square moves across only, while the finger goes up to a target far above it: what the
// target hears is where the finger is.
TEST_F(InteractionsPlay, DraggingOntoTargetsFollowsTheFingerWithEnterLeaveAndDrop) {
    ValueMap target = rectangle(5, "0 200 0", 0.5f, 0.8f, 0.1f);
    target["target_tag"] = 7;
    target["target_radius"] = 30;
    const ValueMap dragged = interacting(
        rectangle(1, "200 0 0", 0.2f, 0.3f, 0.1f),
        {interaction("drag_target", {{"direction_angle", 0},
                                     {"target_tags", ValueVector{7, 3, 7}},
                                     {"enter_target_actions", ValueVector{setting("where", "in")}},
                                     {"leave_target_actions", ValueVector{setting("where", "out")}},
                                     {"drop_target_actions", ValueVector{setting("dropped", "yes")}}})});
    const auto answers =
        answersOf(ValueVector{target, dragged},
                  finger("down", 0, 0.2f, 0.3f) + finger("move", 0, 0.49f, 0.79f) + "print {where}\n" +
                      finger("move", 0, 0.5f, 0.8f) + "print {where}\n" + finger("move", 0, 0.5f, 0.5f) +
                      "print {where}\n" + "print {dropped}\n" + finger("move", 0, 0.505f, 0.8f) +
                      finger("up", 0, 0.505f, 0.8f) + "frames 1\nprint {where}\nprint {dropped}\n" +
                      ask(1, "position_x") + ask(1, "position_y"));
    ASSERT_EQ(answers.size(), 8u) << last.out << last.err;
    EXPECT_EQ(answers[0], "in");
    EXPECT_EQ(answers[1], "in") << "staying over the target enters once";
    EXPECT_EQ(answers[2], "out");
    EXPECT_EQ(answers[3], "") << "no drop before the finger lifts";
    EXPECT_EQ(answers[4], "in");
    EXPECT_EQ(answers[5], "yes");
    EXPECT_NEAR(number(answers[6]), 0.505f, 1e-3f);
    EXPECT_NEAR(number(answers[7]), 0.3f, 1e-4f) << "the object itself never came near the target";
}

// A target that goes while the finger is over it, and a dragged object that takes itself off as the
// finger lands: the page goes on, and another object still answers a tap.
TEST_F(InteractionsPlay, TargetsAndDraggedObjectsThatGoMidDragLeaveThePageGoingOn) {
    ValueMap target = rectangle(5, "0 200 0", 0.5f, 0.8f, 0.1f);
    target["target_tag"] = 7;
    target["target_radius"] = 30;
    const ValueVector objects{
        target,
        interacting(
            rectangle(1, "200 0 0", 0.2f, 0.3f, 0.1f),
            {interaction("drag_target", {{"target_tags", ValueVector{7}},
                                         {"enter_target_actions", ValueVector{removing(5)}},
                                         {"leave_target_actions", ValueVector{setting("left", "yes")}},
                                         {"drop_target_actions", ValueVector{setting("dropped", "yes")}}})}),
        interacting(rectangle(2, "0 0 200", 0.8f, 0.3f, 0.1f),
                    {interaction("drag", {{"rate", 0},
                                          {"start_drag_actions", ValueVector{removing(2)}},
                                          {"while_drag_actions", ValueVector{turnBy(1)}}})}),
        rectangle(3, "200 200 200", 0.5f, 0.1f, 0.1f, {setting("tapped", "yes")}),
    };
    const auto answers =
        answersOf(objects, finger("down", 0, 0.2f, 0.3f) + finger("move", 0, 0.5f, 0.8f) + "frames 2\n" +
                               finger("move", 0, 0.5f, 0.5f) + finger("move", 0, 0.5f, 0.8f) +
                               finger("down", 1, 0.8f, 0.3f) + "frames 3\n" + finger("move", 1, 0.9f, 0.4f) +
                               "frames 1\n" + finger("up", 0, 0.5f, 0.8f) + finger("up", 1, 0.9f, 0.4f) +
                               "frames 1\ntap 0.5 0.1\nprint {left}\nprint {dropped}\n" + "print {tapped}\n" +
                               ask(5, "tag") + ask(2, "tag"));
    ASSERT_EQ(answers.size(), 5u) << last.out << last.err;
    EXPECT_EQ(answers[0], "") << "a target that is gone is left by nobody";
    EXPECT_EQ(answers[1], "");
    EXPECT_EQ(answers[2], "yes") << "the page goes on";
    EXPECT_EQ(answers[3], "");
    EXPECT_EQ(answers[4], "");
}

// An asleep ball under the finger wakes, follows the finger against gravity, and falls once it lifts.
TEST_F(InteractionsPlay, ADragOnAPhysicsPageWakesPullsAndLetsGoOfTheBody) {
    ValueMap ballObject =
        bodyObject(1, "0 0 255", 0.3f, 0.5f, widths(1.0f), "dynamic", {fixture(circle(0.5f))});
    ballObject = interacting(ballObject, {interaction("drag")});
    const auto answers =
        answersOf(physicsBook({pageOf({ballObject})}),
                  ask(1, "physics_body_is_awake") + finger("down", 0, 0.3f, 0.5f) + "frames 1\n" +
                      ask(1, "physics_body_is_awake") + finger("move", 0, 0.5f, 0.6f) + "wait 1.5\n" +
                      ask(1, "physics_body_position_x") + ask(1, "physics_body_position_y") +
                      finger("up", 0, 0.5f, 0.6f) + "wait 0.5\n" + ask(1, "physics_body_position_y"));
    ASSERT_EQ(answers.size(), 5u) << last.out << last.err;
    EXPECT_EQ(answers[0], "0");
    EXPECT_EQ(answers[1], "1");
    EXPECT_NEAR(number(answers[2]), metresX(0.5f), 0.1f) << "pulled to the finger";
    EXPECT_NEAR(number(answers[3]), metresY(0.6f), 0.1f) << "and held there against gravity";
    EXPECT_LT(number(answers[4]), metresY(0.6f) - 0.8f) << "half a second of falling once let go";
}

// The page turns while the finger still pulls the ball; the joint goes with the page's world, the
// finger's last moves and its lift reach nothing, and the next page plays on until the app leaves.
TEST_F(InteractionsPlay, APageTurnedMidDragLetsGoOfTheBodyAndTheNextPagePlays) {
    const ValueMap pulled = interacting(
        bodyObject(1, "0 0 255", 0.3f, 0.5f, widths(1.0f), "dynamic", {fixture(circle(0.5f))}),
        {interaction("drag", {{"rate", 0.25}, {"while_drag_actions", ValueVector{global("next")}}})});
    const ValueMap next = pageOf({rectangle(2, "0 200 0", 0.5f, 0.5f, 0.2f, {setting("tapped", "yes")})});
    const auto answers =
        answersOf(physicsBook({pageOf({pulled}), next}),
                  finger("down", 0, 0.3f, 0.5f) + finger("move", 0, 0.35f, 0.5f) + "wait 0.3\n" +
                      finger("move", 0, 0.4f, 0.5f) + "wait-page\n" + finger("move", 0, 0.45f, 0.5f) +
                      "frames 2\n" + finger("up", 0, 0.45f, 0.5f) + "tap 0.5 0.5\nprint {tapped}\n" +
                      ask(1, "physics_body_position_x") + "background\nframes 2\n");
    ASSERT_EQ(answers.size(), 2u) << last.out << last.err;
    EXPECT_EQ(answers[0], "yes");
    EXPECT_EQ(answers[1], "") << "the ball stayed on its page";
}

// Every sample turns the object to twice the tilt; past 30 degrees the threshold list moves it right
// once, and again only after the tilt has come back within.
TEST_F(InteractionsPlay, TiltingTurnsTheObjectAndCrossesItsThresholdOnce) {
    const ValueVector objects{interacting(
        rectangle(1, "200 0 0", 0.5f, 0.5f, 0.2f),
        {interaction("tilt", {{"threshold", 30},
                              {"multiplier", 2},
                              {"threshold_actions",
                               ValueVector{ValueMap{{"type", "move_by"}, {"delta", point(0.1f, 0.0f)}}}}})})};
    const std::string script = "tilt 0.25 0 -1\nframes 1\n" + ask(1, "rotation") + ask(1, "position_x") +
                               "tilt 0.5 0 -1\nframes 1\ntilt 0.6 0 -1\nframes 1\n" + ask(1, "rotation") +
                               ask(1, "position_x") + "tilt 0.1 0 -1\ntilt -0.5 0 -1\nframes 1\n" +
                               ask(1, "rotation") + ask(1, "position_x");
    const auto answers = answersOf(objects, script);
    ASSERT_EQ(answers.size(), 6u) << last.out << last.err;
    EXPECT_FLOAT_EQ(number(answers[0]), 45.0f);
    EXPECT_FLOAT_EQ(number(answers[1]), 0.5f) << "22.5 degrees is within";
    EXPECT_FLOAT_EQ(number(answers[2]), 108.0f);
    EXPECT_NEAR(number(answers[3]), 0.6f, 1e-4f) << "54 degrees after 45: past it once";
    EXPECT_FLOAT_EQ(number(answers[4]), -90.0f);
    EXPECT_NEAR(number(answers[5]), 0.7f, 1e-4f) << "back within, then past on the other side";

    const auto without = answersOf(objects, script, {"--no-accelerometer"});
    ASSERT_EQ(without.size(), 6u) << last.out << last.err;
    EXPECT_FLOAT_EQ(number(without[4]), 0.0f) << "the host did not allow the accelerometer";
    EXPECT_FLOAT_EQ(number(without[5]), 0.5f);
}

// Fingers that spread zoom the square up to its largest zoom; the next pinch starts from there.
TEST_F(InteractionsPlay, PinchZoomIsClampedAndCarriesOverToTheNextPinch) {
    const ValueVector objects{interacting(
        rectangle(1, "200 0 0", 0.5f, 0.5f, 0.4f),
        {interaction("pinch",
                     {{"min_zoom", 0.5}, {"max_zoom", 2}, {"end_pinch_actions", ValueVector{turnBy(1)}}})})};
    // 113.6 points apart at first; 159 after the first spread (x 1.4), 272.6 after the second (x 1.71).
    const std::string first =
        finger("down", 0, 0.45f, 0.5f) + finger("down", 1, 0.55f, 0.5f) + finger("move", 0, 0.43f, 0.5f) +
        finger("move", 1, 0.57f, 0.5f) + "frames 1\n" + ask(1, "scale_x") + finger("move", 0, 0.38f, 0.5f) +
        finger("move", 1, 0.62f, 0.5f) + "frames 1\n" + ask(1, "scale_x") + finger("up", 0, 0.38f, 0.5f) +
        finger("up", 1, 0.62f, 0.5f) + "frames 1\n" + ask(1, "scale_y");
    // 227.2 apart, then 181.8: x 0.8.
    const std::string second = finger("down", 0, 0.4f, 0.5f) + finger("down", 1, 0.6f, 0.5f) +
                               finger("move", 0, 0.42f, 0.5f) + finger("move", 1, 0.58f, 0.5f) +
                               "frames 1\n" + ask(1, "scale_x") + finger("up", 0, 0.42f, 0.5f) +
                               finger("up", 1, 0.58f, 0.5f) + "frames 1\n" + ask(1, "rotation");
    const auto answers = answersOf(objects, first + second);
    ASSERT_EQ(answers.size(), 5u) << last.out << last.err;
    EXPECT_NEAR(number(answers[0]), 1.4f, 0.01f);
    EXPECT_FLOAT_EQ(number(answers[1]), 2.0f) << "held at the largest zoom";
    EXPECT_FLOAT_EQ(number(answers[2]), 2.0f) << "it stays as the fingers lift";
    EXPECT_NEAR(number(answers[3]), 1.6f, 0.01f) << "the second pinch goes on from 2, not from 1";
    EXPECT_FLOAT_EQ(number(answers[4]), 4.0f) << "the end list for every finger that lifts";
}

} // namespace
