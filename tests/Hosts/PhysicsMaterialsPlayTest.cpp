// What a ball meets on a physics page, played through the player and read back in metres: a floor of
// every shape kind, materials that bounce and brake, filters that decide what lands, a sleeping body that
// a new contact wakes, and the collision triggers that contacts fire, once per pair of parts.

#include "Hosts/PhysicsPlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using namespace player_test;

namespace {

class PhysicsMaterialsPlay : public PlayerRun {
protected:
    // Plays the objects on one page under the earth's gravity, the script after `wait-page`; the answers.
    std::vector<std::string> answersOf(const ValueVector& objects, const std::string& script) {
        const auto book = writeBook("materials", physicsBook({pageOf(objects)}));
        const LeakChecks on;
        const auto run = play(book, "wait-page\n" + script);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        return answerList(run);
    }
};

// A static object standing at the place whose one part has the shape; a small picture.
ValueMap ground(int tag, float x, float y, ValueMap shape, ValueMap keys = {}) {
    keys["restitution"] = 0;
    return bodyObject(tag, "255 255 255", x, y, widths(2.0f), "static", {fixture(std::move(shape), keys)});
}

ValueMap points(const std::vector<std::pair<float, float>>& metres) {
    ValueVector list;
    for (const auto& [x, y] : metres)
        list.push_back(shapePoint(x, y));
    return ValueMap{{"vertices", list}};
}

// Dropped onto each kind, a ball of radius 0.4 m comes to rest on the kind's top: a circle of 3 m, the
// object's own 2 m box, a polygon whose top is 0.5 m up, an edge 0.25 m up, and the bottom of a chain.
TEST_F(PhysicsMaterialsPlay, ABallComesToRestOnEveryShapeKind) {
    struct Floor {
        const char* kind;
        ValueMap shape;
        float top;
    };
    const std::vector<Floor> floors{
        {"circle", circle(3.0f), 3.0f},
        {"box", shapeOf("polygon"), 1.0f},
        {"polygon", shapeOf("polygon", points({{-1.5f, -0.5f}, {1.5f, -0.5f}, {1.0f, 0.5f}, {-1.0f, 0.5f}})),
         0.5f},
        {"edge",
         shapeOf("edge", {{"vertex_1", shapePoint(-1.5f, 0.25f)}, {"vertex_2", shapePoint(1.5f, 0.25f)}}),
         0.25f},
        {"chain", shapeOf("chain", points({{-1.5f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}, {1.5f, 1.0f}})), 0.0f},
    };
    ValueVector objects;
    std::string script = "wait 4\n";
    for (std::size_t i = 0; i < floors.size(); ++i) {
        const float x = 0.1f + 0.2f * static_cast<float>(i);
        const int tag = 10 + static_cast<int>(i);
        objects.push_back(ground(tag, x, 0.2f, floors[i].shape));
        objects.push_back(ball(tag + 10, "0 0 255", x, 0.6f, 0.4f, {{"restitution", 0}}));
        script += ask(tag + 10, "physics_body_position_y") + ask(tag + 10, "physics_body_linear_velocity_y");
    }
    const auto answers = answersOf(objects, script);
    ASSERT_EQ(answers.size(), 2 * floors.size());
    for (std::size_t i = 0; i < floors.size(); ++i) {
        SCOPED_TRACE(floors[i].kind);
        EXPECT_NEAR(number(answers[2 * i]), metresY(0.2f) + floors[i].top + 0.4f, 0.03f);
        EXPECT_NEAR(number(answers[2 * i + 1]), 0.0f, 0.01f);
    }
}

// Books write a density on every part, lines too: a line has no area and weighs nothing, so the density
// changes nothing on any kind of body. A ball lands on each static or kinematic line; a dynamic body of
// lines alone weighs a kilogram, as any dynamic body whose parts weigh nothing.
TEST_F(PhysicsMaterialsPlay, LinesWithADensityHoldOnEveryKindOfBody) {
    const ValueMap edge =
        shapeOf("edge", {{"vertex_1", shapePoint(-1.0f, 0.0f)}, {"vertex_2", shapePoint(1.0f, 0.0f)}});
    const ValueMap chain =
        shapeOf("chain", points({{-1.0f, 0.5f}, {-0.5f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.5f}}));
    struct Case {
        const char* type;
        const char* kind;
        ValueMap shape;
    };
    const std::vector<Case> cases{{"static", "edge", edge},    {"static", "chain", chain},
                                  {"kinematic", "edge", edge}, {"kinematic", "chain", chain},
                                  {"dynamic", "edge", edge},   {"dynamic", "chain", chain}};
    ValueVector objects;
    std::string script = "wait 3\n";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const float x = 0.08f + 0.165f * static_cast<float>(i);
        const int tag = 10 + static_cast<int>(i);
        objects.push_back(bodyObject(tag, "255 255 255", x, 0.2f, widths(2.0f), cases[i].type,
                                     {fixture(cases[i].shape, {{"density", 1}, {"restitution", 0}})},
                                     {{"gravity_scale", 0}}));
        objects.push_back(ball(tag + 10, "0 0 255", x, 0.5f, 0.4f, {{"restitution", 0}}));
        script += ask(tag, "shape_type_0") + ask(tag, "fixture_density_0") + ask(tag, "physics_body_mass") +
                  ask(tag + 10, "physics_body_position_y");
    }
    const auto answers = answersOf(objects, script);
    ASSERT_EQ(answers.size(), 4 * cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].type) + " " + cases[i].kind);
        EXPECT_EQ(answers[4 * i], cases[i].kind);
        EXPECT_NEAR(number(answers[4 * i + 1]), 1.0f, 1e-6f);
        const bool dynamic = std::string(cases[i].type) == "dynamic";
        EXPECT_NEAR(number(answers[4 * i + 2]), dynamic ? 1.0f : 0.0f, 1e-6f);
        // A dynamic line is pushed down by the ball that lands on it; the others hold it up.
        if (!dynamic) {
            EXPECT_NEAR(number(answers[4 * i + 3]), metresY(0.2f) + 0.4f, 0.03f);
        }
    }
}

// A ball of restitution 1 bounces back almost as high as it fell from; one of restitution 0 stays down.
// A box of friction 0 slides on at its speed over a floor of friction 0; one of friction 1 stops within
// the distance that rubbing at g brakes it in.
TEST_F(PhysicsMaterialsPlay, MaterialsBounceAndBrake) {
    const ValueMap floor =
        shapeOf("edge", {{"vertex_1", shapePoint(-40.0f, 0.0f)}, {"vertex_2", shapePoint(40.0f, 0.0f)}});
    const float speed = 0.2f; // stage widths a second: 7.1 m/s
    const auto slider = [&](int tag, float y, float friction) {
        return bodyObject(tag, "0 255 0", 0.2f, y + 0.001f, widths(1.0f), "dynamic",
                          {fixture(shapeOf("polygon"), {{"friction", friction}, {"restitution", 0}})},
                          {{"awake", true},
                           {"linear_damping", 0},
                           {"fixed_rotation", true},
                           {"linear_velocity", point(speed, 0.0f)}});
    };
    const float half = 0.5f * 32.0f / stageHeight; // half a metre in stage heights
    const ValueVector objects{
        ground(1, 0.5f, 0.05f, floor, {{"restitution", 1}}),
        ball(2, "0 0 255", 0.3f, 0.5f, 0.5f, {{"restitution", 1}}),
        ball(3, "0 0 255", 0.6f, 0.5f, 0.5f, {{"restitution", 0}}),
        ground(4, 0.5f, 0.6f, floor, {{"friction", 0}}),
        ground(5, 0.5f, 0.8f, floor, {{"friction", 1}}),
        slider(6, 0.6f + half, 0.0f),
        slider(7, 0.8f + half, 1.0f),
    };
    const int samples = 60;
    std::string script;
    for (int sample = 0; sample < samples; ++sample)
        script += "frames 3\n" + ask(2, "physics_body_position_y") + ask(3, "physics_body_position_y");
    script += ask(6, "physics_body_linear_velocity_x") + ask(6, "physics_body_position_x") +
              ask(7, "physics_body_linear_velocity_x") + ask(7, "physics_body_position_x");
    const auto answers = answersOf(objects, script);
    ASSERT_EQ(answers.size(), 2u * samples + 4u);

    const float drop = metresY(0.5f) - metresY(0.05f) - 0.5f;
    float lowest = 1e9f, highestAfter = -1e9f, deadHighestAfter = -1e9f;
    for (int sample = 0; sample < samples; ++sample) {
        const float bouncy = number(answers[2 * sample]), dead = number(answers[2 * sample + 1]);
        lowest = std::min(lowest, bouncy);
        // After the first landing, some 1.3 s in.
        if (sample >= 30) {
            highestAfter = std::max(highestAfter, bouncy);
            deadHighestAfter = std::max(deadHighestAfter, dead);
        }
    }
    const float rest = metresY(0.05f) + 0.5f;
    // Seen every 3 frames, at some 13 m/s.
    EXPECT_NEAR(lowest, rest, 0.7f) << "it reached the floor";
    EXPECT_GT(highestAfter - rest, 0.8f * drop) << "and came back up";
    EXPECT_NEAR(deadHighestAfter, rest, 0.02f);

    const float metresPerSecond = speed * stageWidth / pointsPerMetre;
    EXPECT_NEAR(number(answers[2 * samples + 0]), metresPerSecond, 0.01f);
    EXPECT_GT(number(answers[2 * samples + 1]) - metresX(0.2f), metresPerSecond * 2.5f);
    EXPECT_NEAR(number(answers[2 * samples + 2]), 0.0f, 0.01f);
    const float braking = metresPerSecond * metresPerSecond / (2.0f * 10.0f);
    EXPECT_NEAR(number(answers[2 * samples + 3]) - metresX(0.2f), braking, 0.3f * braking);
}

// Whether a ball lands on a floor or falls through it: each part's mask must share a bit with the
// other's category, unless both share a group, which touches when it is positive and never when it is
// negative.
TEST_F(PhysicsMaterialsPlay, FiltersByCategoryMaskAndGroupDecideWhatLands) {
    struct Case {
        const char* what;
        int floor;
        ValueMap filter;
        bool lands;
    };
    const std::vector<Case> cases{
        {"another category, masks open", 1, {{"category_bits", 2}}, true},
        {"a mask without the floor's category", 1, {{"mask_bits", 2}}, false},
        {"the floor's positive group, masks shut", 2, {{"group_index", 3}}, true},
        {"no group over a shut floor", 2, {}, false},
        {"the floor's negative group, masks open", 3, {{"group_index", -4}}, false},
        {"no group over that floor", 3, {}, true},
    };
    const ValueMap edge =
        shapeOf("edge", {{"vertex_1", shapePoint(-5.0f, 0.0f)}, {"vertex_2", shapePoint(5.0f, 0.0f)}});
    ValueVector objects{
        ground(1, 0.15f, 0.3f, edge),
        ground(2, 0.5f, 0.3f, edge, {{"filter", ValueMap{{"mask_bits", 0}, {"group_index", 3}}}}),
        ground(3, 0.85f, 0.3f, edge, {{"filter", ValueMap{{"group_index", -4}}}}),
    };
    const float columns[] = {0.15f, 0.5f, 0.85f};
    std::string script = "wait 2\n";
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const float x = columns[cases[i].floor - 1] + (i % 2 == 0 ? -0.05f : 0.05f);
        objects.push_back(ball(10 + static_cast<int>(i), "0 0 255", x, 0.5f, 0.4f,
                               {{"restitution", 0}, {"filter", cases[i].filter}}));
        script += ask(10 + static_cast<int>(i), "physics_body_position_y");
    }
    const auto answers = answersOf(objects, script);
    ASSERT_EQ(answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        if (cases[i].lands) {
            EXPECT_NEAR(number(answers[i]), metresY(0.3f) + 0.4f, 0.03f);
        } else {
            EXPECT_LT(number(answers[i]), metresY(0.3f) - 5.0f);
        }
    }
}

// Bodies start asleep; one that a falling ball lands on wakes and falls with it, while its twin that
// nothing touches hangs where it stands.
TEST_F(PhysicsMaterialsPlay, ANewContactWakesASleepingBody) {
    const auto sleeper = [](int tag, float x) {
        return bodyObject(tag, "0 255 0", x, 0.5f, widths(2.0f), "dynamic", {fixture(shapeOf("polygon"))});
    };
    const ValueVector objects{sleeper(1, 0.3f), sleeper(2, 0.7f), ball(3, "0 0 255", 0.3f, 0.8f, 0.5f)};
    const auto answers = answersOf(
        objects, "wait 1.5\n" + ask(1, "physics_body_position_y") + ask(1, "physics_body_is_awake") +
                     ask(2, "physics_body_position_y") + ask(2, "physics_body_is_awake"));
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_LT(number(answers[0]), metresY(0.5f) - 2.0f);
    EXPECT_EQ(answers[1], "1");
    EXPECT_NEAR(number(answers[2]), metresY(0.5f), 1e-4f);
    EXPECT_EQ(answers[3], "0");
}

// A collision trigger fires once for each pair of parts that begin touching, when the other part's
// category meets the object's mask: a floor that listens for category 4 hears a body of two such parts
// twice, one of a part of 4 and a part of 2 once, and that body, listening for the floor's category 1,
// hears both of its parts. Each firing moves a marker one step.
TEST_F(PhysicsMaterialsPlay, ContactsFireOncePerPairOfPartsWithTheOtherSidesCategory) {
    const auto listening = [](ValueMap object, int mask, int marker) {
        object["collision_mask"] = mask;
        object["triggers"] =
            ValueVector{ValueMap{{"type", "collision"},
                                 {"actions", ValueVector{ValueMap{{"type", "move_by"},
                                                                  {"target_tag", marker},
                                                                  {"delta", point(0.05f, 0.0f)},
                                                                  {"duration", 0}}}}}};
        return object;
    };
    const auto pair = [](int tag, float x, int first, int second) {
        const auto part = [](float dx, int category) {
            return fixture(shapeOf("circle", {{"radius", widths(0.4f)}, {"position", shapePoint(dx, 0.0f)}}),
                           {{"restitution", 0}, {"filter", ValueMap{{"category_bits", category}}}});
        };
        return bodyObject(tag, "0 0 255", x, 0.4f, widths(2.0f), "dynamic",
                          {part(-0.5f, first), part(0.5f, second)},
                          {{"awake", true}, {"fixed_rotation", true}});
    };
    const ValueMap edge =
        shapeOf("edge", {{"vertex_1", shapePoint(-4.0f, 0.0f)}, {"vertex_2", shapePoint(4.0f, 0.0f)}});
    const ValueVector objects{
        listening(ground(1, 0.25f, 0.2f, edge), 4, 21),
        listening(ground(2, 0.75f, 0.2f, edge), 4, 22),
        pair(3, 0.25f, 4, 4),
        listening(pair(4, 0.75f, 4, 2), 1, 23),
        rectangle(21, "90 90 90", 0.0f, 0.9f, 0.01f),
        rectangle(22, "90 90 90", 0.0f, 0.8f, 0.01f),
        rectangle(23, "90 90 90", 0.0f, 0.7f, 0.01f),
    };
    const auto answers = answersOf(objects, "wait 2\n" + ask(21, "position_x") + ask(22, "position_x") +
                                                ask(23, "position_x"));
    ASSERT_EQ(answers.size(), 3u);
    const auto firings = [&](std::size_t i) {
        return static_cast<int>(std::lround(number(answers[i]) / 0.05f));
    };
    EXPECT_EQ(firings(0), 2);
    EXPECT_EQ(firings(1), 1);
    EXPECT_EQ(firings(2), 2);
}

// A ball slides along a floor of four chain segments, 2 m each, and along an edge as long: the chain's
// segments are parts of their own, so it fires as the ball reaches each and separates as it leaves each.
TEST_F(PhysicsMaterialsPlay, AChainFiresAtEverySegmentTheBallReaches) {
    struct Case {
        const char* name;
        ValueMap shape;
        int collisions, separations;
    };
    const std::vector<Case> cases{
        {"edge",
         shapeOf("edge", {{"vertex_1", shapePoint(-4.0f, 0.0f)}, {"vertex_2", shapePoint(4.0f, 0.0f)}}), 1,
         0},
        {"chain",
         shapeOf("chain", points({{-4.0f, 0.0f}, {-2.0f, 0.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}, {4.0f, 0.0f}})),
         4, 3},
    };
    const auto named = [](const char* type, const char* name) {
        return ValueMap{{"type", type}, {"trigger_name", name}, {"actions", ValueVector{}}};
    };
    for (const auto& [name, shape, collisions, separations] : cases) {
        SCOPED_TRACE(name);
        ValueMap floor = ground(2, 0.5f, 0.2f, shape, {{"friction", 0}});
        floor["triggers"] = ValueVector{named("collision", "reached"), named("separate", "left")};
        // From 3 m left of the middle, on the floor, at 4 m a second: on the last segment 1.5 s later.
        const float x = 0.5f - widths(3.0f), y = 0.2f + 0.5f * pointsPerMetre / stageHeight;
        const ValueMap slider = ball(1, "0 0 255", x, y, 0.5f, {{"restitution", 0}, {"friction", 0}},
                                     {{"linear_velocity", point(widths(4.0f), 0.0f)}});
        const auto book = writeBook(name, physicsBook({pageOf({floor, slider})}));
        const LeakChecks on;
        const auto run = play(book, "wait-page\nwait 1.5\n" + ask(1, "physics_body_position_x"));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        const auto answers = answerList(run);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_NEAR(number(answers[0]), metresX(0.5f) + 3.0f, 0.1f) << "on the last segment";
        const auto count = [&](const std::string& line) {
            int found = 0;
            for (auto at = run.err.find(line); at != std::string::npos; at = run.err.find(line, at + 1))
                ++found;
            return found;
        };
        EXPECT_EQ(count("trigger name: reached, can be fired"), collisions);
        EXPECT_EQ(count("trigger name: left, can be fired"), separations);
    }
}

} // namespace
