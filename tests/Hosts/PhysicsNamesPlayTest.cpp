// Every name by which a book reads a body, asked through the player of a body that the book describes
// key by key: the body's own state, its joint's and each of its parts' by their places (the newest
// first), in the world's units; and nothing where there is no body, no such place or no number.

#include "Hosts/PhysicsPlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using namespace player_test;

namespace {

class PhysicsNamesPlay : public PlayerRun {
protected:
    // A body that gravity leaves alone, turned a quarter clockwise, spinning and moving, awake, a bullet
    // that may not sleep; of two parts: a dense sensor circle with a number and a filter, then a chain
    // with the defaults, which the world holds as two, one for each side. A hinge joins it to the ground.
    std::string describedBody(bool physics) {
        const ValueMap sensor =
            fixture(circle(0.5f),
                    {{"density", 2.0f},
                     {"friction", 0.3f},
                     {"restitution", 0.1f},
                     {"is_sensor", true},
                     {"user_data", 7},
                     {"filter", ValueMap{{"category_bits", 2}, {"mask_bits", 5}, {"group_index", -3}}}});
        const ValueMap line{{"type", "chain"},
                            {"vertices", ValueVector{shapePoint(-1.0f, 0.0f), shapePoint(1.0f, 0.0f)}}};
        const ValueMap body{
            {"angle", 90},        {"angular_velocity", 90},  {"linear_velocity", point(0.1f, 0.0f)},
            {"awake", true},      {"allow_sleep", false},    {"bullet", true},
            {"gravity_scale", 0}, {"linear_damping", 0.25f}, {"angular_damping", 0.75f}};
        const ValueVector objects{
            bodyObject(1, "0 0 255", 0.25f, 0.5f, widths(2.0f), "dynamic", {sensor, fixture(line)}, body),
            rectangle(2, "255 0 0", 0.75f, 0.5f, 0.05f)};
        const ValueMap hinge{
            {"type", "revolute"}, {"body_b_tag", 1}, {"collide_connected", true}, {"user_data", 9}};
        const ValueMap page = pageOf(objects, {{"joints", ValueVector{hinge}}});
        ValueMap book = physicsBook({page});
        if (!physics) book.erase("physics");
        return writeBook(physics ? "names" : "nophysics", book);
    }
};

TEST_F(PhysicsNamesPlay, EveryNameAnswersInTheWorldsUnits) {
    const float x = metresX(0.25f), y = metresY(0.5f), quarter = 1.5707963f;
    const float mass = 2.0f * 3.14159265f * 0.25f;
    const std::vector<std::pair<std::string, std::string>> names{
        {"physics_body_mass", std::to_string(mass)},
        {"physics_body_type", "dynamic"},
        {"physics_body_position_x", std::to_string(x)},
        {"physics_body_position_y", std::to_string(y)},
        {"physics_body_gravity_scale", "0.000000"},
        {"physics_body_angle", std::to_string(-quarter)},
        {"physics_body_inertia", std::to_string(mass * 0.25f / 2.0f)},
        {"physics_body_is_awake", "1"},
        {"physics_body_is_active", "1"},
        {"physics_body_is_bullet", "1"},
        {"physics_body_is_fixed_rotation", "0"},
        {"physics_body_is_sleeping_allowed", "0"},
        {"physics_body_linear_damping", "0.250000"},
        {"physics_body_angular_damping", "0.750000"},
        {"physics_body_linear_velocity_x", std::to_string(0.1f * stageWidth / pointsPerMetre)},
        {"physics_body_linear_velocity_y", "0.000000"},
        {"physics_body_angular_velocity", std::to_string(quarter)},
        {"physics_body_transform_x", std::to_string(x)},
        {"physics_body_transform_y", std::to_string(y)},
        {"physics_body_transform_angle", std::to_string(-quarter)},
        {"physics_body_local_center_x", "0.000000"},
        {"physics_body_local_center_y", "0.000000"},
        {"physics_joint_anchor_a_x_0", "0.000000"},
        {"physics_joint_anchor_a_y_0", "0.000000"},
        {"physics_joint_anchor_b_x_0", std::to_string(x)},
        {"physics_joint_anchor_b_y_0", std::to_string(y)},
        {"physics_joint_collide_connected_0", "1"},
        {"physics_joint_is_active_0", "1"},
        {"physics_joint_user_data_0", "9"},
        // The chain, made last, is the first part.
        {"fixture_density_0", "0.000000"},
        {"fixture_friction_0", "0.500000"},
        {"fixture_restitution_0", "0.500000"},
        {"fixture_user_data_0", ""},
        {"fixture_filter_category_bits_0", "1"},
        {"fixture_filter_mask_bits_0", "65535"},
        {"fixture_filter_group_index_0", "0"},
        {"fixture_is_sensor_0", "0"},
        {"shape_type_0", "chain"},
        {"shape_radius_0", "0.010000"},
        {"fixture_density_1", "2.000000"},
        {"fixture_friction_1", "0.300000"},
        {"fixture_restitution_1", "0.100000"},
        {"fixture_user_data_1", "7"},
        {"fixture_filter_category_bits_1", "2"},
        {"fixture_filter_mask_bits_1", "5"},
        {"fixture_filter_group_index_1", "-3"},
        {"fixture_is_sensor_1", "1"},
        {"shape_type_1", "circle"},
        {"shape_radius_1", "0.500000"},
        // No such place, or not written as plain digits.
        {"fixture_density_2", ""},
        {"fixture_density_01", ""},
        {"fixture_density_-1", ""},
        {"physics_joint_user_data_1", ""},
        {"physics_body_weight", ""},
    };
    std::string script = "wait-page\n";
    for (const auto& [name, expected] : names)
        script += "get 1 " + name + "\n";
    script += "get 2 physics_body_mass\nget 1 position_x\n";
    const auto run = play(describedBody(true), script);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), names.size() + 2) << run.out;
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(answers[i], names[i].second) << names[i].first;
    EXPECT_EQ(answers[names.size()], "") << "an object without a body";
    EXPECT_EQ(answers[names.size() + 1], "0.250000") << "the node's names still answer";
}

TEST_F(PhysicsNamesPlay, WithoutPhysicsNoNameAnswers) {
    const auto run = play(describedBody(false), "wait-page\nget 1 physics_body_mass\nget 1 shape_type_0\n"
                                                "get 1 physics_body_position_x\nget 1 position_x\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(answerList(run), (std::vector<std::string>{"", "", "", "0.250000"}));
}

// One and a half turns counter-clockwise: the body's angle keeps counting, its transform's is wrapped.
TEST_F(PhysicsNamesPlay, TheAngleCountsOnWhileTheTransformsIsWrapped) {
    const ValueMap spinning{{"angular_velocity", 540}, {"angular_damping", 0}, {"awake", true}};
    const auto book =
        writeBook("spin", physicsBook({pageOf({bodyObject(1, "0 0 255", 0.5f, 0.5f, widths(2.0f), "kinematic",
                                                          {fixture(circle(1.0f))}, spinning)})}));
    const auto run =
        play(book, "wait-page\nframes 60\nget 1 physics_body_angle\nget 1 physics_body_transform_angle\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), 2u) << run.out;
    EXPECT_NEAR(number(answers[0]), 3.0f * 3.14159265f, 1e-3f);
    EXPECT_NEAR(std::fabs(number(answers[1])), 3.14159265f, 1e-3f);
}

} // namespace
