/*
 * Answers a question about a body, asked by name, with text. bodyProperty() first looks for the
 * whole name among the body's own properties, then splits names of joints and fixtures into a
 * known prefix and a place. The place picks the joint or fixture, and the function stored beside
 * the prefix turns it into text. Nothing is kept between calls, so each answer shows the state at
 * that moment.
 */
#include "Physics/BodyProperties.h"

#include "Physics/Behaviour.h"
#include "Values/PropertyText.h"

#include <box2d/box2d.h>

#include <charconv>
#include <string_view>
#include <vector>

namespace quillon::physics {

namespace {

using propertytext::decimalText;
using propertytext::integerText;
using propertytext::Property;

std::string bodyTypeText(const b2Body& body) {
    switch (body.GetType()) {
    case b2_kinematicBody:
        return "kinematic";
    case b2_dynamicBody:
        return "dynamic";
    default:
        return "static";
    }
}

std::string shapeTypeText(const b2Fixture& fixture) {
    switch (fixture.GetType()) {
    case b2Shape::e_circle:
        return "circle";
    case b2Shape::e_edge:
        return "edge";
    case b2Shape::e_polygon:
        return "polygon";
    default:
        return "chain";
    }
}

// Matched by the whole name, unlike the two tables below. The two angles can differ: GetAngle()
// keeps full turns, while the transform's angle is worked out from a sine and cosine and stays
// within half a turn. A body turned by 7 radians answers about 7 for the first and about 0.717 for
// the second.
const Property<b2Body> bodyNames[] = {
    {"physics_body_mass", [](const b2Body& b) { return decimalText(b.GetMass()); }},
    {"physics_body_type", [](const b2Body& b) { return bodyTypeText(b); }},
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

// Numbers that read as none: 0 is no number.
std::optional<std::string> numberText(int number) {
    if (number == 0) return std::nullopt;
    return integerText(number);
}

// One kind of question about a joint. The answer is a plain function pointer, so the lambdas in
// the table cannot capture anything; it is optional because a joint may carry no number.
struct JointName {
    std::string_view prefix;
    std::optional<std::string> (*answer)(const b2Joint& joint);
};

// Each prefix ends in an underscore and must be followed by a digit, so a name fits one entry at
// most and the order of entries does not matter.
const JointName jointNames[] = {
    {"physics_joint_anchor_a_x_",
     [](const b2Joint& j) { return std::optional(decimalText(j.GetAnchorA().x)); }},
    {"physics_joint_anchor_a_y_",
     [](const b2Joint& j) { return std::optional(decimalText(j.GetAnchorA().y)); }},
    {"physics_joint_anchor_b_x_",
     [](const b2Joint& j) { return std::optional(decimalText(j.GetAnchorB().x)); }},
    {"physics_joint_anchor_b_y_",
     [](const b2Joint& j) { return std::optional(decimalText(j.GetAnchorB().y)); }},
    {"physics_joint_collide_connected_",
     [](const b2Joint& j) { return std::optional(integerText(j.GetCollideConnected())); }},
    {"physics_joint_is_active_", [](const b2Joint& j) { return std::optional(integerText(j.IsEnabled())); }},
    {"physics_joint_user_data_", [](const b2Joint& j) { return numberText(jointNumber(j)); }},
};

struct FixtureName {
    std::string_view prefix;
    std::optional<std::string> (*answer)(const b2Fixture& fixture);
};

// The radius is read from the base shape, so it has an answer for every type: a circle's own
// radius, but for a polygon the thin skin that Box2D keeps around it, not its size.
const FixtureName fixtureNames[] = {
    {"fixture_density_", [](const b2Fixture& f) { return std::optional(decimalText(f.GetDensity())); }},
    {"fixture_friction_", [](const b2Fixture& f) { return std::optional(decimalText(f.GetFriction())); }},
    {"fixture_restitution_",
     [](const b2Fixture& f) { return std::optional(decimalText(f.GetRestitution())); }},
    {"fixture_user_data_", [](const b2Fixture& f) { return numberText(fixtureNumber(f)); }},
    {"fixture_filter_category_bits_",
     [](const b2Fixture& f) { return std::optional(integerText(f.GetFilterData().categoryBits)); }},
    {"fixture_filter_mask_bits_",
     [](const b2Fixture& f) { return std::optional(integerText(f.GetFilterData().maskBits)); }},
    {"fixture_filter_group_index_",
     [](const b2Fixture& f) { return std::optional(integerText(f.GetFilterData().groupIndex)); }},
    {"fixture_is_sensor_", [](const b2Fixture& f) { return std::optional(integerText(f.IsSensor())); }},
    {"shape_type_", [](const b2Fixture& f) { return std::optional(shapeTypeText(f)); }},
    {"shape_radius_", [](const b2Fixture& f) { return std::optional(decimalText(f.GetShape()->m_radius)); }},
};

// The place that follows the prefix, written as plain digits without a leading zero; none otherwise.
std::optional<int> placeAfter(std::string_view name, std::string_view prefix) {
    // With the prefix "fixture_density_", the name "fixture_density_12" gives 12, while
    // "fixture_density_", "fixture_density_03" and "fixture_density_1a" give none.
    if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    // The first character is tested by hand because from_chars would accept a minus sign. No place
    // returned is negative, and the callers rely on that.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    int place = 0;
    const auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), place);
    // A number too large for an int sets the fault; letters after the digits leave end short of
    // the text's end. Both count as no place.
    if (fault != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return place;
}

// Walks Box2D's linked list, counting the place down to 0. With two joints, place 1 passes the
// first edge and returns the second; place 2 runs off the end and gives null.
b2Joint* jointAt(b2Body& body, int place) {
    for (b2JointEdge* edge = body.GetJointList(); edge; edge = edge->next, --place) {
        if (place == 0) return edge->joint;
    }
    return nullptr;
}

} // namespace

std::optional<std::string> bodyProperty(b2Body& body, const std::string& name) {
    if (const auto* property = propertytext::find(bodyNames, name)) return property->answer(body);
    if (name.find("joint_") != std::string::npos) {
        for (const JointName& entry : jointNames) {
            const auto place = placeAfter(name, entry.prefix);
            // No match, or a bad place: the other prefixes are still tried, and the name ends as
            // unknown if none fits.
            if (!place) continue;
            const b2Joint* joint = jointAt(body, *place);
            // Once a prefix fits, the search is over: a place beyond the list is no answer, not a
            // reason to try the fixtures.
            return joint ? entry.answer(*joint) : std::nullopt;
        }
    }
    // Both words are needed, since the names for a shape's type and radius do not contain
    // "fixture_".
    if (name.find("fixture_") != std::string::npos || name.find("shape_") != std::string::npos) {
        for (const FixtureName& entry : fixtureNames) {
            const auto place = placeAfter(name, entry.prefix);
            if (!place) continue;
            // The places of the book's fixtures: a twin is no fixture of the book's.
            const std::vector<b2Fixture*> fixtures = fixturesOf(body);
            // Only the upper bound needs a test here. With two fixtures, places 0 and 1 pass and 2
            // is refused.
            if (*place >= static_cast<int>(fixtures.size())) return std::nullopt;
            return entry.answer(*fixtures[static_cast<std::size_t>(*place)]);
        }
    }
    return std::nullopt;
}

} // namespace quillon::physics
