#include "Physics/BodyProperties.h"

#include "Physics/Behaviour.h"
#include "Values/PropertyText.h"

#include <string_view>

namespace quillon::physics {

namespace {

using propertytext::decimalText;
using propertytext::integerText;
template <class Subject> using Property = propertytext::Property<Subject>;

std::string typeText(const b2Body& body) {
    switch (body.GetType()) {
    case b2_kinematicBody:
        return "kinematic";
    case b2_dynamicBody:
        return "dynamic";
    default:
        return "static";
    }
}

const Property<b2Body> bodyNames[] = {
    {"physics_body_mass", [](const b2Body& b) { return decimalText(b.GetMass()); }},
    {"physics_body_type", [](const b2Body& b) { return typeText(b); }},
    {"physics_body_position_x", [](const b2Body& b) { return decimalText(b.GetPosition().x); }},
    {"physics_body_position_y", [](const b2Body& b) { return decimalText(b.GetPosition().y); }},
    {"physics_body_gravity_scale", [](const b2Body& b) { return decimalText(b.GetGravityScale()); }},
    {"physics_body_angle", [](const b2Body& b) { return decimalText(b.GetAngle()); }},
    {"physics_body_inertia", [](const b2Body& b) { return decimalText(b.GetInertia()); }},
    {"physics_body_is_awake", [](const b2Body& b) { return integerText(b.IsAwake()); }},
    {"physics_body_is_active", [](const b2Body& b) { return integerText(b.IsEnabled()); }},
    {"physics_body_is_bullet", [](const b2Body& b) { return integerText(b.IsBullet()); }},
    {"physics_body_is_fixed_rotation", [](const b2Body& b) { return integerText(b.IsFixedRotation()); }},
    {"physics_body_is_sleeping_allowed", [](const b2Body& b) { return integerText(b.IsSleepingAllowed()); }},
    {"physics_body_linear_damping", [](const b2Body& b) { return decimalText(b.GetLinearDamping()); }},
    {"physics_body_angular_damping", [](const b2Body& b) { return decimalText(b.GetAngularDamping()); }},
    {"physics_body_linear_velocity_x", [](const b2Body& b) { return decimalText(b.GetLinearVelocity().x); }},
    {"physics_body_linear_velocity_y", [](const b2Body& b) { return decimalText(b.GetLinearVelocity().y); }},
    {"physics_body_angular_velocity", [](const b2Body& b) { return decimalText(b.GetAngularVelocity()); }},
    {"physics_body_transform_x", [](const b2Body& b) { return decimalText(b.GetTransform().p.x); }},
    {"physics_body_transform_y", [](const b2Body& b) { return decimalText(b.GetTransform().p.y); }},
    {"physics_body_transform_angle",
     [](const b2Body& b) { return decimalText(b.GetTransform().q.GetAngle()); }},
    {"physics_body_local_center_x", [](const b2Body& b) { return decimalText(b.GetLocalCenter().x); }},
    {"physics_body_local_center_y", [](const b2Body& b) { return decimalText(b.GetLocalCenter().y); }},
};

// Box2D's getters of joints are not const.
b2Joint& open(const b2Joint& joint) { return const_cast<b2Joint&>(joint); }

std::string numberOrNone(int number) { return number != 0 ? integerText(number) : std::string(); }

const Property<b2Joint> jointNames[] = {
    {"physics_joint_anchor_a_x_", [](const b2Joint& j) { return decimalText(open(j).GetAnchorA().x); }},
    {"physics_joint_anchor_a_y_", [](const b2Joint& j) { return decimalText(open(j).GetAnchorA().y); }},
    {"physics_joint_anchor_b_x_", [](const b2Joint& j) { return decimalText(open(j).GetAnchorB().x); }},
    {"physics_joint_anchor_b_y_", [](const b2Joint& j) { return decimalText(open(j).GetAnchorB().y); }},
    {"physics_joint_collide_connected_",
     [](const b2Joint& j) { return integerText(j.GetCollideConnected()); }},
    {"physics_joint_is_active_", [](const b2Joint& j) { return integerText(open(j).IsEnabled()); }},
    {"physics_joint_user_data_", [](const b2Joint& j) { return numberOrNone(jointNumber(j)); }},
};

std::string shapeTypeText(const b2Fixture& fixture) {
    switch (fixture.GetType()) {
    case b2Shape::e_circle:
        return "circle";
    case b2Shape::e_edge:
        return "edge";
    case b2Shape::e_polygon:
        return "polygon";
    case b2Shape::e_chain:
        return "chain";
    default:
        return {};
    }
}

const Property<b2Fixture> fixtureNames[] = {
    {"fixture_density_", [](const b2Fixture& f) { return decimalText(f.GetDensity()); }},
    {"fixture_friction_", [](const b2Fixture& f) { return decimalText(f.GetFriction()); }},
    {"fixture_restitution_", [](const b2Fixture& f) { return decimalText(f.GetRestitution()); }},
    {"fixture_user_data_", [](const b2Fixture& f) { return numberOrNone(fixtureNumber(f)); }},
    {"fixture_filter_category_bits_",
     [](const b2Fixture& f) { return integerText(f.GetFilterData().categoryBits); }},
    {"fixture_filter_mask_bits_", [](const b2Fixture& f) { return integerText(f.GetFilterData().maskBits); }},
    {"fixture_filter_group_index_",
     [](const b2Fixture& f) { return integerText(f.GetFilterData().groupIndex); }},
    {"fixture_is_sensor_", [](const b2Fixture& f) { return integerText(f.IsSensor()); }},
    {"shape_type_", [](const b2Fixture& f) { return shapeTypeText(f); }},
    {"shape_radius_", [](const b2Fixture& f) { return decimalText(f.GetShape()->m_radius); }},
};

// The place that the name gives after one of the table's stems: plain digits, no leading zero but for 0
// itself; -1 for anything else.
template <class Subject, std::size_t N>
const Property<Subject>* stemOf(const Property<Subject> (&table)[N], std::string_view name, long& place) {
    for (const Property<Subject>& property : table) {
        if (!name.starts_with(property.name)) continue;
        const std::string_view digits = name.substr(property.name.size());
        if (digits.empty() || digits.size() > 9 || (digits.size() > 1 && digits.front() == '0')) continue;
        long value = 0;
        bool plain = true;
        for (const char c : digits) {
            if (c < '0' || c > '9') {
                plain = false;
                break;
            }
            value = value * 10 + (c - '0');
        }
        if (!plain) continue;
        place = value;
        return &property;
    }
    return nullptr;
}

// An answer only when it is not empty: a number that a joint or fixture does not carry is no answer.
std::optional<std::string> given(std::string answer) {
    if (answer.empty()) return std::nullopt;
    return answer;
}

} // namespace

std::optional<std::string> bodyProperty(b2Body& body, const std::string& name) {
    if (const auto* property = propertytext::find(bodyNames, name)) return property->answer(body);
    long place = -1;
    if (name.find("joint_") != std::string::npos) {
        if (const auto* property = stemOf(jointNames, name, place)) {
            for (b2JointEdge* edge = body.GetJointList(); edge; edge = edge->next) {
                if (place-- == 0) return given(property->answer(*edge->joint));
            }
        }
    }
    if (name.find("fixture_") != std::string::npos || name.find("shape_") != std::string::npos) {
        if (const auto* property = stemOf(fixtureNames, name, place)) {
            const auto fixtures = fixturesOf(body);
            if (place >= 0 && place < static_cast<long>(fixtures.size()))
                return given(property->answer(*fixtures[static_cast<std::size_t>(place)]));
        }
    }
    return std::nullopt;
}

} // namespace quillon::physics
