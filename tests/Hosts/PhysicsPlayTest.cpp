// Physics pages as a reader sees them, played through the player: bodies that fall under the book's
// gravity and carry their pictures, the camera that follows one, shapes on a tall window, a fresh body on
// every visit and for every object added, and a contact that turns the page.

#include "Hosts/PhysicsPlay.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using namespace player_test;

namespace {

class PhysicsPlay : public PlayerRun {};

// Steps of 1/60 s from rest, as the world takes them (velocity first): the distance fallen.
float fallen(float gravity, int steps) {
    const float step = 1.0f / 60.0f;
    return -gravity * step * step * static_cast<float>(steps * (steps + 1)) / 2.0f;
}

const engine::Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};

// The world steps once a frame from the frame the page is on screen; pictures stand where their bodies
// are, 32 points to a metre, and turn with them.
TEST_F(PhysicsPlay, BodiesFallUnderTheBooksGravityAndCarryTheirPictures) {
    const ValueVector objects{
        ball(1, "255 0 0", 0.25f, 0.9f, 1.0f),
        ball(2, "0 0 255", 0.75f, 0.9f, 1.0f, {{"density", 2.0f}}),
        // Asleep, as a body starts unless told: it hangs where it stands.
        bodyObject(3, "0 255 0", 0.5f, 0.9f, widths(2.0f), "dynamic", {fixture(circle(1.0f))}),
        // Turning counter-clockwise at 90 degrees a second, as the world counts.
        bodyObject(4, "90 90 90", 0.5f, 0.3f, widths(2.0f), "kinematic", {fixture(circle(1.0f))},
                   {{"angular_velocity", 90}, {"angular_damping", 0}, {"awake", true}}),
    };
    const auto book = writeBook("fall", physicsBook({pageOf(objects)}, -4.0f));
    const std::string shot = temp.file("fall.png");
    const auto run = play(book, "wait-page\nframes 40\nsnapshot " + shot +
                                    "\nget 1 physics_body_position_y\nget 1 physics_body_linear_velocity_y\n"
                                    "get 1 physics_body_mass\nget 2 physics_body_mass\n"
                                    "get 2 physics_body_position_y\nget 3 physics_body_position_y\n"
                                    "get 3 physics_body_is_awake\nget 1 physics_body_position_x\n"
                                    "get 4 physics_body_angle\nget 4 rotation\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), 10u) << run.out << run.err;

    const float top = metresY(0.9f);
    EXPECT_NEAR(number(answers[0]), top - fallen(-4.0f, 40), 1e-4f);
    EXPECT_NEAR(number(answers[1]), -4.0f * 40.0f / 60.0f, 1e-4f);
    EXPECT_EQ(answers[2], "1.000000") << "a dynamic body without density weighs a kilogram";
    EXPECT_NEAR(number(answers[3]), 2.0f * 3.14159265f, 1e-4f);
    EXPECT_EQ(answers[4], answers[0]) << "heavy and light fall alike";
    EXPECT_NEAR(number(answers[5]), top, 1e-4f);
    EXPECT_EQ(answers[6], "0");
    EXPECT_NEAR(number(answers[7]), metresX(0.25f), 1e-4f);
    EXPECT_NEAR(number(answers[8]), 40.0f / 60.0f * 1.5707963f, 1e-4f);
    EXPECT_NEAR(number(answers[9]), -60.0f, 1e-3f) << "its picture turns the other way round, in degrees";

    const auto image = snapshotAt(shot);
    for (const auto& [colour, x, y] :
         {std::tuple{red, number(answers[7]), number(answers[0])},
          std::tuple{blue, metresX(0.75f), number(answers[4])}, std::tuple{green, metresX(0.5f), top}}) {
        const auto box = boxOfColour(image, colour);
        ASSERT_FALSE(box.empty());
        EXPECT_NEAR(centreOf(box).x, x * pointsPerMetre, 1.5f);
        EXPECT_NEAR(centreOf(box).y, y * pointsPerMetre, 1.5f);
        EXPECT_NEAR(box.width(), 64, 2);
    }
}

// The camera keeps the followed ball in the middle of the window while it falls, so that what stands
// still rises past it, and a head-up body stays where it stands in the window; also when the ball's
// picture is built anew every 0.1 s.
TEST_F(PhysicsPlay, TheCameraFollowsAFallingBody) {
    for (const bool rebuilt : {false, true}) {
        SCOPED_TRACE(rebuilt ? "rebuilt" : "built once");
        ValueMap followed = ball(1, "0 0 255", 0.5f, 0.5f, 1.0f);
        followed["follow"] = true;
        if (rebuilt) {
            followed["dynamic"] = true;
            followed["update_rate"] = 0.1f;
        }
        // A head-up body: the camera does not move its picture. Its y is a fraction of the window's height.
        ValueMap still =
            bodyObject(3, "0 255 0", 0.8f, 0.8f, 0.05f, "static", {fixture(ValueMap{{"type", "polygon"}})});
        still["hud"] = true;
        const auto book =
            writeBook(rebuilt ? "camera-rebuilt" : "camera",
                      physicsBook({pageOf({followed, rectangle(2, "255 0 0", 0.25f, 0.5f, 0.05f), still})}));
        const std::string shot = temp.file(rebuilt ? "camera-rebuilt.png" : "camera.png");
        const auto run =
            play(book, "wait-page\nframes 60\nsnapshot " + shot + "\nget 1 physics_body_position_y\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const auto answers = answerList(run);
        ASSERT_EQ(answers.size(), 1u) << run.out;
        const float drop = metresY(0.5f) - number(answers[0]);
        ASSERT_GT(drop, 4.0f) << "it fell some 160 points";

        const auto image = snapshotAt(shot);
        const auto ballBox = boxOfColour(image, blue);
        const auto marker = boxOfColour(image, red);
        ASSERT_FALSE(ballBox.empty());
        ASSERT_FALSE(marker.empty());
        // A frame's fall at most: the camera moves before the world steps.
        EXPECT_NEAR(centreOf(ballBox).y, 320.0f, 6.0f);
        EXPECT_NEAR(centreOf(ballBox).x, 568.0f, 1.0f);
        EXPECT_NEAR(centreOf(marker).y, 0.5f * stageHeight + drop * pointsPerMetre, 6.0f);
        const auto head = boxOfColour(image, green);
        ASSERT_FALSE(head.empty()) << "the head-up body's picture stays in the window";
        EXPECT_NEAR(centreOf(head).x, 0.8f * stageWidth, 1.0f);
        EXPECT_NEAR(centreOf(head).y, 0.8f * 640.0f, 1.0f);
    }
}

// A tap counts where the followed ball stands on its page, not where the camera shows it: the ball falls
// onto a floor and is seen in the middle of the window, some 60 points below its place on the page.
TEST_F(PhysicsPlay, ATapCountsWhereTheFollowedBodyStandsOnThePage) {
    ValueMap followed = ball(1, "0 0 255", 0.5f, 0.8f, 1.0f, {{"restitution", 0}});
    followed["follow"] = true;
    followed["triggers"] = ValueVector{
        tapTrigger({global("variable", {{"variable", "tapped"}, {"values", ValueVector{"yes"}}})})};
    const ValueMap floor = bodyObject(2, "255 0 0", 0.5f, 0.1f, 0.5f, "static",
                                      {fixture(ValueMap{{"type", "polygon"}}, {{"restitution", 0}})});
    const ValueVector variables{ValueMap{{"variable", "tapped"}, {"values", ValueVector{"no"}}}};
    const auto book =
        writeBook("tap", physicsBook({pageOf({followed, floor})}, -10.0f, {{"variables", variables}}));
    // The floor's top: half of its 0.5 stage widths above its middle; the ball's middle a metre higher.
    const float onPage = 0.1f + (0.25f * stageWidth + pointsPerMetre) / stageHeight;
    const auto run = play(book, "wait-page\nwait 2\nget 1 position_y\ntap 0.5 0.5\nprint {tapped}\ntap 0.5 " +
                                    std::to_string(onPage) + "\nprint {tapped}\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), 3u) << run.out;
    ASSERT_NEAR(number(answers[0]), onPage, 0.01f) << "at rest on the floor";
    EXPECT_EQ(answers[1], "no") << "seen there, but the camera moved it";
    EXPECT_EQ(answers[2], "yes");
}

// A shape's points count y in heights of the window, not of the stage, from the body's origin, which
// stands where its object does: on a window 768 points high a floor one metre above its object's place.
TEST_F(PhysicsPlay, ShapePointsOnATallWindowCountTheWindowsHeight) {
    const float window = 768.0f;
    const ValueMap edge{{"type", "edge"},
                        {"vertex_1", shapePoint(-10.0f, 1.0f, window)},
                        {"vertex_2", shapePoint(10.0f, 1.0f, window)}};
    const ValueVector objects{
        bodyObject(1, "255 0 0", 0.5f, 0.2f, 0.01f, "static", {fixture(edge, {{"restitution", 0}})}),
        ball(2, "0 0 255", 0.5f, 0.6f, 0.5f, {{"restitution", 0}}),
        // Its object stands elsewhere: the body's own place is on the stage, whose origin is 64 points up.
        bodyObject(3, "0 255 0", 0.9f, 0.9f, widths(1.0f), "kinematic", {fixture(circle(0.5f))},
                   {{"position", point(0.2f, 0.6f)}}),
    };
    const auto book = writeBook("tall", physicsBook({pageOf(objects)}));
    const std::string shot = temp.file("tall.png");
    const auto run = play(book,
                          "wait-page\nwait 3\nsnapshot " + shot +
                              "\nget 1 physics_body_position_y\nget 2 physics_body_position_y\n"
                              "get 2 physics_body_linear_velocity_y\nget 3 physics_body_position_x\n"
                              "get 3 physics_body_position_y\n",
                          {"--window", "1136x768"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), 5u) << run.out;
    const float floorOrigin = metresY(0.2f, window);
    EXPECT_NEAR(number(answers[0]), floorOrigin, 1e-4f);
    EXPECT_NEAR(number(answers[1]), floorOrigin + 1.0f + 0.5f, 0.02f);
    EXPECT_NEAR(number(answers[2]), 0.0f, 0.01f);
    EXPECT_NEAR(number(answers[3]), metresX(0.2f), 1e-4f);
    EXPECT_NEAR(number(answers[4]), metresY(0.6f, window), 1e-4f);

    const auto image = snapshotAt(shot);
    ASSERT_EQ(image.getHeight(), 768);
    const auto ballBox = boxOfColour(image, blue);
    ASSERT_FALSE(ballBox.empty());
    EXPECT_NEAR(ballBox.bottom, (floorOrigin + 1.0f) * pointsPerMetre, 2.0f);
    const auto placed = boxOfColour(image, green);
    ASSERT_FALSE(placed.empty());
    EXPECT_NEAR(centreOf(placed).x, metresX(0.2f) * pointsPerMetre, 1.5f);
    EXPECT_NEAR(centreOf(placed).y, metresY(0.6f, window) * pointsPerMetre, 1.5f);
}

// Every visit makes the page's bodies anew where their objects stand. An object added at run time gets
// its body as it comes on the stage, on the page showing at its next frame and on another page when that
// page is next on screen; it stays in the page, to get a fresh body on the next visit.
TEST_F(PhysicsPlay, EveryVisitAndEveryAddedObjectGetAFreshBody) {
    const auto adding = [](ValueMap object, ValueMap keys = {}) {
        keys["type"] = "add";
        keys["additions"] = ValueMap{{"objects", ValueVector{std::move(object)}}};
        return keys;
    };
    const ValueVector first{
        ball(1, "0 0 255", 0.3f, 0.8f, 0.5f),
        rectangle(5, "90 90 90", 0.9f, 0.1f, 0.05f, {adding(ball(6, "0 255 0", 0.6f, 0.8f, 0.5f))}),
        rectangle(9, "90 90 90", 0.5f, 0.1f, 0.05f,
                  {adding(ball(16, "0 255 0", 0.6f, 0.8f, 0.5f), {{"page", 1}})}),
        rectangle(7, "200 200 200", 0.1f, 0.1f, 0.05f, {global("next")})};
    const ValueVector second{rectangle(8, "200 200 200", 0.1f, 0.1f, 0.05f, {global("previous")})};
    const auto book = writeBook("visits", physicsBook({pageOf(first), pageOf(second)}));
    const std::string y1 = ask(1, "physics_body_position_y"), y6 = ask(6, "physics_body_position_y");
    const std::string script = "wait-page\nframes 30\n" + y1 +                                // 0
                               "tap 0.9 0.1\nframes 1\n" + ask(6, "physics_body_type") + y6 + // 1, 2
                               "frames 30\n" + y6 +                                           // 3
                               "tap 0.5 0.1\n" + ask(16, "physics_body_type") +               // 4
                               "tap 0.1 0.1\nwait-page\n" + ask(16, "physics_body_type") +    // 5
                               ask(16, "physics_body_position_y") +                           // 6
                               "tap 0.1 0.1\nwait-page\n" + y1 + y6 +                         // 7, 8
                               "frames 30\n" + y1 + y6;                                       // 9, 10
    const auto run = play(book, script);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), 11u) << run.out;
    const float start = metresY(0.8f);
    EXPECT_LT(number(answers[0]), start - 1.0f);
    EXPECT_EQ(answers[1], "dynamic");
    EXPECT_GT(number(answers[2]), start - 0.1f) << "the added ball starts where its object stands";
    EXPECT_LT(number(answers[3]), start - 1.0f) << "and falls";
    EXPECT_EQ(answers[4], "") << "added to a page that is not showing";
    EXPECT_EQ(answers[5], "dynamic") << "it has its body once that page shows";
    EXPECT_NEAR(number(answers[6]), start, 0.1f);
    EXPECT_NEAR(number(answers[7]), start, 0.1f) << "back on the page, the ball starts again";
    EXPECT_NEAR(number(answers[8]), start, 0.1f) << "and so does the ball that was added";
    EXPECT_NEAR(number(answers[9]), number(answers[0]), 0.1f);
    EXPECT_NEAR(number(answers[10]), number(answers[0]), 0.1f);
}

// A ball lands on a floor whose collision turns the page, or closes the book, from inside the world's
// step; the ball and the floor still touch as the page goes, and their separations are heard then. Each
// run ends in order, leak checks on.
TEST_F(PhysicsPlay, AContactTurnsThePageAndThePageLeftEndsItsContacts) {
    const auto parting = [](const char* variable) {
        return global("variable", {{"variable", variable}, {"values", ValueVector{"parted"}}});
    };
    for (const char* command : {"next", "close"}) {
        SCOPED_TRACE(command);
        ValueMap floor =
            bodyObject(2, "255 0 0", 0.5f, 0.1f, 0.3f, "static", {fixture(ValueMap{{"type", "polygon"}})});
        floor["triggers"] = ValueVector{
            ValueMap{{"type", "collision"}, {"actions", ValueVector{global(command)}}},
            ValueMap{
                {"type", "separate"}, {"trigger_name", "floor"}, {"actions", ValueVector{parting("floor")}}}};
        ValueMap dropped = ball(1, "0 0 255", 0.5f, 0.6f, 0.5f, {{"restitution", 0}});
        dropped["triggers"] = ValueVector{ValueMap{
            {"type", "separate"}, {"trigger_name", "ball"}, {"actions", ValueVector{parting("ball")}}}};
        const ValueVector variables{ValueMap{{"variable", "floor"}, {"values", ValueVector{"touching"}}},
                                    ValueMap{{"variable", "ball"}, {"values", ValueVector{"touching"}}}};
        const auto book = writeBook(
            command,
            physicsBook({pageOf({floor, dropped}), pageOf({rectangle(3, "0 255 0", 0.5f, 0.5f, 0.1f)})},
                        -10.0f, {{"variables", variables}}));
        const LeakChecks on;
        const auto run = play(book, "wait-page\nwait 1.5\nwait-page\nprint {floor}\nprint {ball}\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        if (std::string(command) == "next") {
            EXPECT_NE(run.out.find("header  | Page 2 of 2"), std::string::npos) << run.out;
            EXPECT_EQ(answerList(run), (std::vector<std::string>{"parted", "parted"})) << run.out;
        } else {
            EXPECT_NE(run.out.find("\nclose\n"), std::string::npos) << run.out;
            EXPECT_EQ(run.answers(), "");
            // The book closes once the step is over, while the page's triggers are there to part.
            for (const char* name : {"floor", "ball"})
                EXPECT_TRUE(run.logged(std::string("trigger name: ") + name + ", can be fired")) << name;
        }
    }
}

// A ball rests on a floor: the book's own close parts them first, a close from the host (here the end of
// the script) ends the world without a word to their separations.
TEST_F(PhysicsPlay, OnlyTheBooksOwnCloseEndsItsContacts) {
    ValueMap floor = bodyObject(2, "255 0 0", 0.5f, 0.1f, 0.3f, "static",
                                {fixture(ValueMap{{"type", "polygon"}}, {{"restitution", 0}})});
    floor["triggers"] =
        ValueVector{ValueMap{{"type", "separate"}, {"trigger_name", "parted"}, {"actions", ValueVector{}}}};
    const ValueMap closer = rectangle(3, "0 255 0", 0.9f, 0.9f, 0.05f, {global("close")});
    const auto book = writeBook(
        "closes",
        physicsBook({pageOf({floor, ball(1, "0 0 255", 0.5f, 0.4f, 0.5f, {{"restitution", 0}}), closer})}));
    for (const auto& [ending, parted] : {std::pair{"", false}, std::pair{"tap 0.9 0.9\n", true}}) {
        SCOPED_TRACE(ending);
        const LeakChecks on;
        const auto run = play(book, std::string("wait-page\nwait 1.5\n") + ending);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        EXPECT_EQ(run.logged("trigger name: parted, can be fired"), parted);
    }
}

// Esc in a window on a page whose world steps, a ball dropping onto a floor: the run ends in order.
TEST_F(PhysicsPlay, EscLetsGoOfAWorldWhoseBodiesTouch) {
    const ValueVector objects{
        bodyObject(2, "255 0 0", 0.5f, 0.1f, 0.3f, "static", {fixture(ValueMap{{"type", "polygon"}})}),
        ball(1, "0 0 255", 0.5f, 0.4f, 0.5f, {{"restitution", 0}})};
    const auto book = writeBook("esc", physicsBook({pageOf(objects)}, -10.0f, {{"title", "Esc"}}));
    const auto run = playInWindow(book, "escape", "Esc | Page 1 of 1", "wait-page\nwait 30\nprint never\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    EXPECT_EQ(run.answers(), "");
}

// A page's own physics map replaces the book's as it comes on screen, and stays in force for the pages
// after it that have none: a ball falls on the first page, rises on the second and the third.
TEST_F(PhysicsPlay, APagesOwnSettingsReplaceTheBooksAndStayForThePagesAfter) {
    const auto page = [](ValueMap keys = {}) {
        return pageOf({ball(1, "0 0 255", 0.5f, 0.5f, 0.5f),
                       rectangle(2, "200 200 200", 0.1f, 0.1f, 0.05f, {global("next")})},
                      std::move(keys));
    };
    const ValueMap rising{{"enabled", true}, {"gravity", ValueMap{{"y", 5.0f}}}};
    const auto book = writeBook("settings", physicsBook({page(), page({{"physics", rising}}), page()}));
    const std::string speed = "frames 30\nget 1 physics_body_linear_velocity_y\nprint <gravity_y>\n";
    const auto run = play(book, "wait-page\n" + speed + "tap 0.1 0.1\nwait-page\n" + speed +
                                    "tap 0.1 0.1\nwait-page\n" + speed);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), 6u) << run.out;
    EXPECT_NEAR(number(answers[0]), -5.0f, 1e-3f);
    EXPECT_EQ(answers[1], "-10.000000");
    EXPECT_NEAR(number(answers[2]), 2.5f, 1e-3f);
    EXPECT_EQ(answers[3], "5.000000");
    EXPECT_NEAR(number(answers[4]), 2.5f, 1e-3f);
    EXPECT_EQ(answers[5], "5.000000");
}

// The book's settings are read before its variables are in place: a reference there reads as empty. A
// page's settings read them.
TEST_F(PhysicsPlay, OnlyAPagesSettingsReadTheBooksVariables) {
    struct Case {
        const char* name;
        ValueMap book, page;
        bool body;
        float speed;
        const char* gravity;
    };
    const ValueMap pull{{"y", "{g}"}};
    const std::vector<Case> cases{
        {"book-gravity", {{"enabled", true}, {"gravity", pull}}, {}, true, 0.0f, "0.000000"},
        {"book-switch", {{"enabled", "{on}"}, {"gravity", ValueMap{{"y", -4}}}}, {}, false, 0.0f, ""},
        {"page", {{"enabled", true}}, {{"enabled", "{on}"}, {"gravity", pull}}, true, -2.0f, "-4.000000"},
    };
    const ValueVector variables{ValueMap{{"variable", "g"}, {"values", ValueVector{-4}}},
                                ValueMap{{"variable", "on"}, {"values", ValueVector{"yes"}}}};
    for (const auto& [name, settings, pageSettings, body, speed, gravity] : cases) {
        SCOPED_TRACE(name);
        ValueMap page = pageOf({ball(1, "0 0 255", 0.5f, 0.5f, 0.5f)});
        if (!pageSettings.empty()) page["physics"] = pageSettings;
        const auto book = writeBook(name, bookOf({page}, {{"variables", variables}, {"physics", settings}}));
        const auto run =
            play(book, "wait-page\nframes 30\nget 1 physics_body_linear_velocity_y\nprint <gravity_y>\n");
        ASSERT_EQ(run.status, 0) << run.err;
        const auto answers = answerList(run);
        ASSERT_EQ(answers.size(), 2u) << run.out;
        if (body) {
            EXPECT_NEAR(number(answers[0]), speed, 1e-4f);
        } else {
            EXPECT_EQ(answers[0], "") << "no body";
        }
        EXPECT_EQ(answers[1], gravity);
    }
}

} // namespace
