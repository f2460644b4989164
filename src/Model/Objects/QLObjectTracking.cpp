#include "Model/Objects/QLObject.h"

#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/RunningBook.h"
#include "Model/TrackList.h"
#include "Model/TrackedSetters.h"
#include "Physics/Behaviour.h"
#include "Physics/PhysicsChecks.h"
#include "Values/PropertyText.h"
#include "Values/ValueReaders.h"
#include "Values/ValueText.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quillon {

namespace {

using engine::Node;
using engine::Value;
using engine::ValueMap;

// Tracked values are plain text: numbers are read from its start, without references or ranges.
float number(const std::string& text) { return valuetext::toFloat(text); }
int whole(const std::string& text) { return valuetext::toInt(text); }
bool truth(const std::string& text) { return parseBool(Value(text)); }
// The number cut toward zero, of which the low eight bits count; below zero is 0.
std::uint8_t byte(const std::string& text) {
    const float value = number(text);
    if (!(value > 0.0f)) return 0;
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(std::min(value, 1e18f)) & 0xff);
}

// A tracked number that Box2D can take; a refused one is logged and changes nothing.
bool usable(const char* what, float value) { return physics::checkNumber(what, value); }
bool usableDamping(const char* what, float value) { return physics::checkNotNegative(what, value); }

// The Box2D body takes its own units: metres, radians, seconds. Every change waits for the end of the
// world's step when one is under way, and is then made in the order asked for; a change of one part of
// a velocity or a place keeps the other parts that the body has by then.
using BodyChange = void (*)(b2Body& body, float value);

void change(b2Body& body, float value, BodyChange apply) {
    physics::editBody(body, [value, apply](b2Body& target) { apply(target, value); });
}

const Setter<b2Body> bodySetters[] = {
    {"physics_body_type",
     [](b2Body& body, const std::string& v) {
         if (v == "static") physics::setType(body, b2_staticBody);
         if (v == "dynamic") physics::setType(body, b2_dynamicBody);
         if (v == "kinematic") physics::setType(body, b2_kinematicBody);
     }},
    {"physics_body_reset_mass_data", [](b2Body& body, const std::string&) { physics::resetMassData(body); }},
    {"physics_body_set_active",
     [](b2Body& body, const std::string& v) { physics::setEnabled(body, truth(v)); }},
    {"physics_body_set_angular_damping",
     [](b2Body& body, const std::string& v) {
         if (usableDamping("angular_damping", number(v)))
             change(body, number(v), [](b2Body& b, float value) { b.SetAngularDamping(value); });
     }},
    {"physics_body_set_linear_damping",
     [](b2Body& body, const std::string& v) {
         if (usableDamping("linear_damping", number(v)))
             change(body, number(v), [](b2Body& b, float value) { b.SetLinearDamping(value); });
     }},
    {"physics_body_set_angular_velocity",
     [](b2Body& body, const std::string& v) {
         if (usable("angular_velocity", number(v)))
             change(body, number(v), [](b2Body& b, float value) { b.SetAngularVelocity(value); });
     }},
    {"physics_body_set_linear_velocity_x",
     [](b2Body& body, const std::string& v) {
         if (usable("linear_velocity", number(v)))
             change(body, number(v), [](b2Body& b, float value) {
                 b.SetLinearVelocity({value, b.GetLinearVelocity().y});
             });
     }},
    {"physics_body_set_linear_velocity_y",
     [](b2Body& body, const std::string& v) {
         if (usable("linear_velocity", number(v)))
             change(body, number(v), [](b2Body& b, float value) {
                 b.SetLinearVelocity({b.GetLinearVelocity().x, value});
             });
     }},
    {"physics_body_set_awake",
     [](b2Body& body, const std::string& v) {
         physics::editBody(body, [on = truth(v)](b2Body& b) { b.SetAwake(on); });
     }},
    {"physics_body_set_bullet",
     [](b2Body& body, const std::string& v) {
         physics::editBody(body, [on = truth(v)](b2Body& b) { b.SetBullet(on); });
     }},
    {"physics_body_set_fixed_rotation",
     [](b2Body& body, const std::string& v) { physics::setFixedRotation(body, truth(v)); }},
    {"physics_body_set_gravity_scale",
     [](b2Body& body, const std::string& v) {
         if (usable("gravity_scale", number(v)))
             change(body, number(v), [](b2Body& b, float value) { b.SetGravityScale(value); });
     }},
    {"physics_body_set_sleeping_allowed",
     [](b2Body& body, const std::string& v) {
         physics::editBody(body, [on = truth(v)](b2Body& b) { b.SetSleepingAllowed(on); });
     }},
    {"physics_body_set_transform_x",
     [](b2Body& body, const std::string& v) { physics::setTransformPart(body, number(v), {}, {}); }},
    {"physics_body_set_transform_y",
     [](b2Body& body, const std::string& v) { physics::setTransformPart(body, {}, number(v), {}); }},
    // The angle in radians, as the body keeps it, like the two components before it.
    {"physics_body_set_transform_angle",
     [](b2Body& body, const std::string& v) { physics::setTransformPart(body, {}, {}, number(v)); }},
};

void setFilter(b2Fixture& fixture, void (*change)(b2Filter& filter, int value), const std::string& v) {
    b2Filter filter = fixture.GetFilterData();
    change(filter, whole(v));
    physics::setFilter(fixture, filter);
}

// Each name is followed by the fixture's number; only the first three end in an underscore.
const Setter<b2Fixture> fixtureSetters[] = {
    {"fixture_set_density_", [](b2Fixture& f, const std::string& v) { physics::setDensity(f, number(v)); }},
    {"fixture_set_friction_", [](b2Fixture& f, const std::string& v) { physics::setFriction(f, number(v)); }},
    {"fixture_set_restitution_",
     [](b2Fixture& f, const std::string& v) { physics::setRestitution(f, number(v)); }},
    {"fixture_set_filter_set_sensor",
     [](b2Fixture& f, const std::string& v) { physics::setSensor(f, truth(v)); }},
    {"fixture_set_filter_data_category_bits",
     [](b2Fixture& f, const std::string& v) {
         setFilter(
             f, [](b2Filter& filter, int bits) { filter.categoryBits = static_cast<std::uint16_t>(bits); },
             v);
     }},
    {"fixture_set_filter_data_mask_bits",
     [](b2Fixture& f, const std::string& v) {
         setFilter(
             f, [](b2Filter& filter, int bits) { filter.maskBits = static_cast<std::uint16_t>(bits); }, v);
     }},
    {"fixture_set_filter_data_group_index",
     [](b2Fixture& f, const std::string& v) {
         setFilter(
             f,
             [](b2Filter& filter, int index) {
                 filter.groupIndex = static_cast<std::int16_t>(static_cast<std::uint16_t>(index));
             },
             v);
     }},
};

// The number that follows the prefix, when the rest of the name is one in plain digits: no sign, no
// blank, no leading zero.
std::optional<int> fixtureNumber(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    if (digits.size() > 9) return std::nullopt;
    int value = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + (digit - '0');
    }
    return value;
}

void trackFixture(b2Body& body, const std::string& name, const std::string& value) {
    for (const auto& setter : fixtureSetters) {
        const std::optional<int> wanted = fixtureNumber(name, setter.name);
        if (!wanted) continue;
        // Box2D keeps the fixture made last at the head of the list.
        if (b2Fixture* fixture = physics::fixtureAt(body, *wanted)) setter.apply(*fixture, value);
        return;
    }
}

// The body's names act only while physics is on and the object has its body.
void trackBody(const QLObject& object, const std::string& name, const std::string& value) {
    if (!object.book().getPhysicsEnabled()) return;
    b2Body* body = object.getPhysicsBody();
    if (!body) return;
    if (const auto* setter = findSetter(bodySetters, name)) setter->apply(*body, value);
    if (name.find("fixture_") != std::string::npos) trackFixture(*body, name, value);
}

void setColor(Node& node, std::uint8_t engine::Color3B::*component, const std::string& v) {
    engine::Color3B color = node.getColor();
    color.*component = byte(v);
    node.setColor(color);
}

// The node's own transform and look, in points and degrees; the object's fields of the same names stay.
const Setter<Node> nodeSetters[] = {
    {"position_x", [](Node& n, const std::string& v) { n.setPositionX(number(v)); }},
    {"position_y", [](Node& n, const std::string& v) { n.setPositionY(number(v)); }},
    {"size_w",
     [](Node& n, const std::string& v) {
         n.setContentSize({number(v), n.getContentSize().height});
     }},
    {"size_h",
     [](Node& n, const std::string& v) {
         n.setContentSize({n.getContentSize().width, number(v)});
     }},
    {"scale_x", [](Node& n, const std::string& v) { n.setScaleX(number(v)); }},
    {"scale_y", [](Node& n, const std::string& v) { n.setScaleY(number(v)); }},
    {"rotation", [](Node& n, const std::string& v) { n.setRotation(number(v)); }},
    {"opacity", [](Node& n, const std::string& v) { n.setOpacity(byte(v)); }},
    {"anchor_x",
     [](Node& n, const std::string& v) {
         n.setAnchorPoint({number(v), n.getAnchorPoint().y});
     }},
    {"anchor_y",
     [](Node& n, const std::string& v) {
         n.setAnchorPoint({n.getAnchorPoint().x, number(v)});
     }},
    {"tag", [](Node& n, const std::string& v) { n.setTag(whole(v)); }},
    {"zorder", [](Node& n, const std::string& v) { n.setLocalZOrder(whole(v)); }},
    {"color_r", [](Node& n, const std::string& v) { setColor(n, &engine::Color3B::r, v); }},
    {"color_g", [](Node& n, const std::string& v) { setColor(n, &engine::Color3B::g, v); }},
    {"color_b", [](Node& n, const std::string& v) { setColor(n, &engine::Color3B::b, v); }},
    {"skew_x", [](Node& n, const std::string& v) { n.setSkewX(number(v)); }},
    {"skew_y", [](Node& n, const std::string& v) { n.setSkewY(number(v)); }},
    {"visible", [](Node& n, const std::string& v) { n.setVisible(truth(v)); }},
};

// Another object's position and size are answered as fractions of the stage, while the node's setters
// take points: such an answer is turned back into the points that the query divided, so that a tracker
// follows its source in place. Global properties, expressions and variables are taken as they come.
std::string trackedPoints(const ValueMap& source, std::string value) {
    const auto accessor = source.find("accessor");
    if (value.empty() || accessor == source.end() || !source.count("tag")) return value;
    const auto points = stagePointsOf(parseString(accessor->second), number(value));
    return points ? propertytext::decimalText(*points) : value;
}

// The node goes from the page's layer to the head-up layer or back, built anew.
void switchLayer(QLObject& object, bool hud) {
    if (hud == object.getHud()) return;
    object.setHud(hud);
    const auto layer = (hud ? object.book().hudLayerNode() : object.book().bookLayerNode()).lock();
    object.rebuildNode(layer.get());
}

void setBound(QLBounds (QLObject::*get)() const, void (QLObject::*set)(QLBounds), float QLBounds::*side,
              QLObject& object, const std::string& v) {
    QLBounds bounds = (object.*get)();
    bounds.*side = number(v);
    (object.*set)(bounds);
}

void setPositionBound(QLObject& object, float QLBounds::*side, const std::string& v) {
    setBound(&QLObject::getPositionBounds, &QLObject::setPositionBounds, side, object, v);
}
void setScaleBound(QLObject& object, float QLBounds::*side, const std::string& v) {
    setBound(&QLObject::getScaleBounds, &QLObject::setScaleBounds, side, object, v);
}

const Setter<QLObject> fieldSetters[] = {
    {"type", [](QLObject& o, const std::string& v) { o.setType(v); }},
    {"dynamic", [](QLObject& o, const std::string& v) { o.setDynamic(truth(v)); }},
    {"local_path", [](QLObject& o, const std::string& v) { o.setLocalPath(truth(v)); }},
    {"force_edge", [](QLObject& o, const std::string& v) { o.setForceEdge(truth(v)); }},
    {"solid", [](QLObject& o, const std::string& v) { o.setSolid(truth(v)); }},
    {"collision_margin", [](QLObject& o, const std::string& v) { o.setCollisionMargin(number(v)); }},
    {"target_tag", [](QLObject& o, const std::string& v) { o.setTargetTag(whole(v)); }},
    // Whole points only.
    {"target_radius",
     [](QLObject& o, const std::string& v) { o.setTargetRadius(static_cast<float>(whole(v))); }},
    {"hud", [](QLObject& o, const std::string& v) { switchLayer(o, truth(v)); }},
    {"update_rate", [](QLObject& o, const std::string& v) { o.setUpdateRate(number(v)); }},
    {"last_update", [](QLObject& o, const std::string& v) { o.setLastUpdate(number(v)); }},
    {"velocity_x",
     [](QLObject& o, const std::string& v) {
         o.setVelocity({number(v), o.getVelocity().y});
     }},
    {"velocity_y",
     [](QLObject& o, const std::string& v) {
         o.setVelocity({o.getVelocity().x, number(v)});
     }},
    {"spin", [](QLObject& o, const std::string& v) { o.setSpin(number(v)); }},
    {"growth_x",
     [](QLObject& o, const std::string& v) {
         o.setGrowth({number(v), o.getGrowth().y});
     }},
    {"growth_y",
     [](QLObject& o, const std::string& v) {
         o.setGrowth({o.getGrowth().x, number(v)});
     }},
    {"position_bounds_min_x",
     [](QLObject& o, const std::string& v) { setPositionBound(o, &QLBounds::minX, v); }},
    {"position_bounds_max_x",
     [](QLObject& o, const std::string& v) { setPositionBound(o, &QLBounds::maxX, v); }},
    {"position_bounds_min_y",
     [](QLObject& o, const std::string& v) { setPositionBound(o, &QLBounds::minY, v); }},
    {"position_bounds_max_y",
     [](QLObject& o, const std::string& v) { setPositionBound(o, &QLBounds::maxY, v); }},
    {"scale_bounds_min_x", [](QLObject& o, const std::string& v) { setScaleBound(o, &QLBounds::minX, v); }},
    {"scale_bounds_max_x", [](QLObject& o, const std::string& v) { setScaleBound(o, &QLBounds::maxX, v); }},
    {"scale_bounds_min_y", [](QLObject& o, const std::string& v) { setScaleBound(o, &QLBounds::minY, v); }},
    {"scale_bounds_max_y", [](QLObject& o, const std::string& v) { setScaleBound(o, &QLBounds::maxY, v); }},
};

} // namespace

void QLObject::trackProperties() {
    if (object_.track.empty() || !getNode()) return;
    // A "hud" change may leave the object without a node for the entries after it.
    evaluateTrack(
        object_.track, [this] { return getNode() != nullptr; },
        [](const ValueMap& from) { return trackedPoints(from, trackedValue(from)); },
        [this](std::string name, std::string value) { trackProperties(std::move(name), std::move(value)); });
}

void QLObject::trackProperties(std::string name, std::string value) {
    trackBody(*this, name, value);
    if (const auto* setter = findSetter(nodeSetters, name)) {
        if (const auto node = getNode()) setter->apply(*node, value);
        return;
    }
    if (const auto* setter = findSetter(fieldSetters, name)) setter->apply(*this, value);
}

} // namespace quillon
