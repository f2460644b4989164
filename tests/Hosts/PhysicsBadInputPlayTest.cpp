// Physics books that ask for what the world cannot take, played through the player under its
// sanitizers: each unusable shape and body value is left out with one line in the log, the process
// lives and the page plays on; an object taken off the page takes its body with it, and a book that
// asks for that body afterwards changes nothing.

#include "Hosts/PhysicsPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using namespace player_test;

namespace {

class PhysicsBadInputPlay : public PlayerRun {};

ValueMap pointList(std::vector<ValueMap> points) {
    return ValueMap{{"vertices", ValueVector(points.begin(), points.end())}};
}

int linesWith(const Result& run, const std::string& text) {
    const auto lines = run.errLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

TEST_F(PhysicsBadInputPlay, UnusableShapesAndBodyValuesAreLoggedOnceAndThePagePlaysOn) {
    struct Case {
        ValueMap shape;
        ValueMap body;
        const char* line;
        // Whether the object keeps a body (without the refused part).
        bool body_made;
    };
    const std::vector<Case> cases{
        {shapeOf("polygon", pointList({shapePoint(0, 0), shapePoint(1, 0)})),
         {},
         "a polygon needs 3 to 8 points, not 2",
         true},
        {shapeOf("polygon", pointList({shapePoint(0, 0), shapePoint(1, 0), shapePoint(2, 0)})),
         {},
         "the points of a polygon enclose no area",
         true},
        {shapeOf("chain", pointList({shapePoint(0, 0)})), {}, "a chain needs at least 2 points, not 1", true},
        {shapeOf("circle", {{"radius", 0}}), {}, "radius 0 is not above 0", true},
        {shapeOf("polygon", {{"size", ValueMap{{"width", 0}, {"height", 0}}}}),
         {},
         "size 0 is not above 0",
         true},
        {shapeOf("circle"), {{"linear_damping", -1}}, "linear_damping -1 is below 0", false},
        {shapeOf("circle"), {{"angle", "nan"}}, "angle is not a finite number", false},
        {shapeOf("circle"), {{"position", point(1e9f, 0.5f)}}, "is beyond the limit of 1e+06", false},
    };
    ValueVector objects{ball(1, "0 0 255", 0.95f, 0.8f, 0.5f)};
    std::string script = "wait-page\nframes 30\nget 1 physics_body_position_y\n";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int tag = 10 + static_cast<int>(i);
        objects.push_back(bodyObject(tag, "0 255 0", 0.1f * static_cast<float>(i + 1), 0.5f, widths(1.0f),
                                     "dynamic", {fixture(cases[i].shape)}, cases[i].body));
        script += "get " + std::to_string(tag) + " physics_body_type\n";
    }
    const auto book = writeBook("bad", physicsBook({pageOf(objects)}));
    const LeakChecks on;
    const auto run = play(book, script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), cases.size() + 1) << run.out;
    EXPECT_LT(number(answers[0]), metresY(0.8f) - 1.0f) << "the page plays on";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].line);
        EXPECT_EQ(linesWith(run, cases[i].line), 1);
        EXPECT_EQ(answers[i + 1], cases[i].body_made ? "dynamic" : "");
    }
}

// A ball rests on a floor; a tap takes it off the page. Its body goes with it, so the contact ends and
// both separations are heard; afterwards its names answer nothing, and an object that copied its height
// into its own body keeps the last height it had.
TEST_F(PhysicsBadInputPlay, AnObjectTakenOffTakesItsBodyAndWhatAsksForItChangesNothing) {
    const auto mark = [](const char* variable) {
        return global("variable", {{"variable", variable}, {"values", ValueVector{"parted"}}});
    };
    ValueMap floor = bodyObject(2, "255 0 0", 0.5f, 0.1f, 0.3f, "static",
                                {fixture(shapeOf("polygon"), {{"restitution", 0}})});
    floor["triggers"] = ValueVector{ValueMap{{"type", "separate"}, {"actions", ValueVector{mark("floor")}}}};
    ValueMap dropped = ball(1, "0 0 255", 0.5f, 0.5f, 0.5f, {{"restitution", 0}});
    dropped["triggers"] = ValueVector{ValueMap{{"type", "separate"}, {"actions", ValueVector{mark("ball")}}}};
    ValueMap copier =
        bodyObject(3, "0 255 0", 0.8f, 0.5f, widths(1.0f), "kinematic", {fixture(circle(0.5f))});
    copier["track"] =
        ValueVector{ValueMap{{"property", "physics_body_set_transform_y"},
                             {"track", ValueMap{{"accessor", "physics_body_position_y"}, {"tag", 1}}}}};
    const ValueMap removal{{"type", "remove"}, {"removals", ValueMap{{"object_tags", ValueVector{1}}}}};
    const ValueVector objects{floor, dropped, copier, rectangle(5, "90 90 90", 0.9f, 0.9f, 0.05f, {removal})};
    const ValueVector variables{ValueMap{{"variable", "floor"}, {"values", ValueVector{"touching"}}},
                                ValueMap{{"variable", "ball"}, {"values", ValueVector{"touching"}}}};
    const auto book =
        writeBook("removal", physicsBook({pageOf(objects)}, -10.0f, {{"variables", variables}}));
    const LeakChecks on;
    const std::string heights = "get 1 physics_body_position_y\nget 3 physics_body_position_y\n";
    const auto run = play(book, "wait-page\nwait 1.5\nprint {floor}\n" + heights +
                                    "tap 0.9 0.9\nframes 30\nprint {floor}\nprint {ball}\n" + heights);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), 7u) << run.out;
    EXPECT_EQ(answers[0], "touching");
    EXPECT_NE(answers[1], "");
    EXPECT_NEAR(number(answers[2]), number(answers[1]), 0.02f) << "the copy follows while there is a body";
    EXPECT_EQ(answers[3], "parted");
    EXPECT_EQ(answers[4], "parted");
    EXPECT_EQ(answers[5], "");
    EXPECT_NEAR(number(answers[6]), number(answers[2]), 0.02f);
}

// "removeself" takes only the picture off the stage: the shelf's body stays in the world, unseen, and the
// ball that falls after it still lands on it, while "remove" takes the body too and the ball falls through.
TEST_F(PhysicsBadInputPlay, RemoveselfLeavesTheBodyAndRemoveTakesIt) {
    struct Case {
        const char* name;
        ValueMap action;
        bool landed;
    };
    const std::vector<Case> cases{
        {"removeself", ValueMap{{"type", "instant"}, {"variation", "removeself"}}, true},
        {"remove", ValueMap{{"type", "remove"}, {"removals", ValueMap{{"object_tags", ValueVector{2}}}}},
         false},
    };
    for (const auto& [name, action, landed] : cases) {
        SCOPED_TRACE(name);
        ValueMap shelf = bodyObject(2, "255 0 0", 0.5f, 0.3f, 0.2f, "static",
                                    {fixture(shapeOf("polygon"), {{"restitution", 0}})});
        shelf["triggers"] = ValueVector{tapTrigger({action})};
        const ValueMap dropped = ball(1, "0 0 255", 0.5f, 0.9f, 0.5f, {{"restitution", 0}});
        const auto book = writeBook(name, physicsBook({pageOf({shelf, dropped})}));
        const std::string shot = temp.file(std::string(name) + ".png");
        const LeakChecks on;
        const auto run = play(book, "wait-page\ntap 0.5 0.3\nwait 2\nsnapshot " + shot +
                                        "\nget 1 physics_body_position_y\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        const auto answers = answerList(run);
        ASSERT_EQ(answers.size(), 1u) << run.out;
        // The shelf's top is half its height, 0.1 stage widths, above its middle; the ball's radius more.
        const float onShelf = metresY(0.3f) + 0.1f * stageWidth / pointsPerMetre + 0.5f;
        if (landed) {
            EXPECT_NEAR(number(answers[0]), onShelf, 0.05f);
        } else {
            EXPECT_LT(number(answers[0]), onShelf - 1.0f);
        }
        EXPECT_TRUE(boxOfColour(snapshotAt(shot), {255, 0, 0, 255}).empty()) << "the shelf is not seen";
    }
}

// Of a falling ball and its child, which carries a body map of its own, only the ball has a body: the
// child's picture rides on the ball's and keeps its place on it.
TEST_F(PhysicsBadInputPlay, AChildsPhysicsMapGivesItNoBody) {
    ValueMap rider = ball(0, "255 0 0", 0.0f, 0.0f, 0.25f);
    rider["physics"] = ValueMap{
        {"body", ValueMap{{"type", "kinematic"}, {"awake", true}, {"linear_velocity", point(0.2f, 0.0f)}}},
        {"fixtures", ValueVector{fixture(circle(0.25f))}}};
    ValueMap carrier = ball(1, "0 0 255", 0.5f, 0.8f, 1.0f);
    carrier["children"] = ValueVector{rider};
    const auto book = writeBook("child", physicsBook({pageOf({carrier})}, -2.0f));
    const std::string shot = temp.file("child.png");
    const LeakChecks on;
    const auto run = play(book, "wait-page\nwait 1\nsnapshot " + shot + "\nget 1 physics_body_position_y\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), 1u) << run.out;
    const float fell = metresY(0.8f) - number(answers[0]);
    ASSERT_GT(fell, 0.9f);
    // The child stands on the ball's bottom left corner, a metre left of and below its middle.
    const auto child = boxOfColour(snapshotAt(shot), {255, 0, 0, 255});
    ASSERT_FALSE(child.empty());
    EXPECT_NEAR(centreOf(child).x, metresX(0.5f) * pointsPerMetre - pointsPerMetre, 2.0f);
    EXPECT_NEAR(centreOf(child).y, number(answers[0]) * pointsPerMetre - pointsPerMetre, 2.0f);
}

// A ball rests on a floor whose separation turns the page or closes the book; the ball's body goes by
// `remove`, by `destroy_body`, or with the page: the world ends once the body's end is over, and every run
// ends in order.
TEST_F(PhysicsBadInputPlay, ASeparationThatEndsThePageWhileABodyGoesEndsInOrder) {
    const ValueMap removal{{"type", "remove"}, {"removals", ValueMap{{"object_tags", ValueVector{1}}}}};
    const ValueMap destroy{{"type", "physics"}, {"action", "destroy_body"}, {"target_tag", 1}};
    for (const char* command : {"next", "close"}) {
        for (const auto& [name, ending] : {std::pair{"remove", removal}, std::pair{"destroy", destroy},
                                           std::pair{"leave", global("next")}}) {
            SCOPED_TRACE(std::string(command) + " " + name);
            ValueMap floor = bodyObject(2, "255 0 0", 0.5f, 0.1f, 0.3f, "static",
                                        {fixture(shapeOf("polygon"), {{"restitution", 0}})});
            floor["triggers"] = ValueVector{ValueMap{
                {"type", "separate"}, {"trigger_name", "parted"}, {"actions", ValueVector{global(command)}}}};
            const ValueVector objects{floor, ball(1, "0 0 255", 0.5f, 0.4f, 0.5f, {{"restitution", 0}}),
                                      rectangle(3, "90 90 90", 0.9f, 0.9f, 0.05f, {ending})};
            const auto book = writeBook(
                std::string(command) + name,
                physicsBook({pageOf(objects), pageOf({rectangle(4, "0 255 0", 0.5f, 0.5f, 0.1f)})}));
            const LeakChecks on;
            const auto run = play(book, "wait-page\nwait 1.5\ntap 0.9 0.9\nwait 1\n");
            ASSERT_EQ(run.status, 0) << run.err;
            EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
            EXPECT_TRUE(run.logged("trigger name: parted, can be fired"));
        }
    }
}

} // namespace
