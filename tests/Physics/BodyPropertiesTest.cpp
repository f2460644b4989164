// The names by which a book reads a body, its joints and its fixtures: what each answers, and which
// names answer nothing.

#include "Physics/BodyProperties.h"
#include "Physics/WorldStage.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

using quillon::physics::bodyProperty;

class BodyProperties : public physicstest::WorldStage {};

// A ball turned one and a half times with two fixtures (a circle, then a numbered sensor box) and two
// joints to the ground (one numbered 7, then one without a number).
TEST_F(BodyProperties, EachNameAnswersAndOthersGiveNothing) {
    b2Body* ground = body(b2_staticBody, {0.0f, 0.0f});
    b2Body* ball = body(b2_dynamicBody, {10.0f, 4.0f}, true);
    circle(*ball, 0.5f, 1.0f);
    b2PolygonShape square;
    square.SetAsBox(0.2f, 0.2f);
    b2FixtureDef sensor;
    sensor.shape = &square;
    sensor.isSensor = true;
    sensor.filter.categoryBits = 4;
    ASSERT_TRUE(quillon::physics::createFixture(*ball, sensor, 9));
    ball->SetTransform(ball->GetPosition(), 3.0f * std::numbers::pi_v<float>);
    b2RevoluteJointDef hinge;
    hinge.Initialize(ground, ball, {10.0f, 4.0f});
    ASSERT_TRUE(quillon::physics::createJoint(world(), hinge, 7));
    b2WeldJointDef weld;
    weld.Initialize(ground, ball, {10.0f, 5.0f});
    weld.collideConnected = true;
    ASSERT_TRUE(quillon::physics::createJoint(world(), weld, 0));

    struct Case {
        std::string name;
        std::optional<std::string> answer;
    };
    const std::vector<Case> cases{
        {"physics_body_type", "dynamic"},
        {"physics_body_position_x", "10.000000"},
        {"physics_body_angle", "9.424778"},
        {"physics_body_is_awake", "1"},
        {"physics_body_is_active", "1"},
        // The newest first: the weld, then the hinge.
        {"physics_joint_collide_connected_0", "1"},
        {"physics_joint_collide_connected_1", "0"},
        {"physics_joint_user_data_1", "7"},
        {"physics_joint_user_data_0", std::nullopt},
        {"physics_joint_anchor_a_y_0", "5.000000"},
        {"physics_joint_is_active_2", std::nullopt},
        {"fixture_is_sensor_0", "1"},
        {"fixture_user_data_0", "9"},
        {"fixture_filter_category_bits_0", "4"},
        {"fixture_user_data_1", std::nullopt},
        {"shape_type_1", "circle"},
        {"shape_radius_1", "0.500000"},
        {"fixture_density_1", "1.000000"},
        {"fixture_density_2", std::nullopt},
        {"fixture_density_00", std::nullopt},
        {"fixture_density_", std::nullopt},
        {"fixture_density_+1", std::nullopt},
        {"physics_body_mass ", std::nullopt},
        {"position_x", std::nullopt},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(bodyProperty(*ball, entry.name), entry.answer) << entry.name;
    // Wrapped into one turn, either way round.
    const std::string wrapped = *bodyProperty(*ball, "physics_body_transform_angle");
    EXPECT_TRUE(wrapped == "3.141593" || wrapped == "-3.141593") << wrapped;
}

} // namespace
