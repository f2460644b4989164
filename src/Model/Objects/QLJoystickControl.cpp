/*
 * Does the joystick's work of each frame: it moves the thumb picture, then lets each usable entry
 * of the control list act on the page objects that carry the entry's tag. The stick's velocity,
 * with locked axes zeroed, and its angle are bundled with the entry in a Drive, whose apply picks
 * the effect by the mode word. Force and torque need a physics body, position and rotation prefer
 * a body and fall back to the node, scale touches only the node, and the remaining modes set a
 * value on the object. Stage lengths are in points and are divided by 32 on their way to Box2D.
 */
#include "Engine/Core/Limits.h"
#include "Engine/Nodes/ThumbJoystick.h"
#include "Engine/Scene/Scene.h"
#include "Model/Objects/QLJoystick.h"
#include "Model/QLPage.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <numbers>

namespace quillon {

using engine::ValueMap;
using engine::Vec2;

namespace {

// With this ratio a stage 1024 points wide is 32 metres wide in the physics world.
constexpr float pointsPerMetre = 32.0f;
// Three turns a second.
constexpr float defaultMaxSpin = 18.849556f;

// "x" and "y", then "xy" for both.
Vec2 pointOf(const ValueMap& map, const char* key, Vec2 point) {
    // The point passed in supplies the defaults: without the inner map it comes back whole, and
    // with one an absent axis keeps its value.
    ValueMap inner;
    if (!readValueMap(map, key, inner)) return point;
    readFloat(inner, "x", point.x);
    readFloat(inner, "y", point.y);
    // Read last so that it overrides the single axes: x 2 with xy 0.5 gives 0.5 on both.
    readFloat(inner, "xy", point.x);
    if (inner.count("xy")) point.y = point.x;
    return point;
}

float radians(double degrees) { return static_cast<float>(degrees * std::numbers::pi / 180.0); }

// The spin that the stick asks for, in degrees per second: the length of the scaled velocity, turned
// by the direction.
float spinOf(Vec2 factor, Vec2 velocity, float degrees) {
    // The length has no sign, so the cosine alone decides which way to turn. A scaled velocity of
    // (0.6, 0.8) has length 1, which gives 360 at 0 degrees, 180 at 60 degrees and -360 at 180
    // degrees.
    const float length = std::hypot(factor.x * velocity.x, factor.y * velocity.y);
    return length * 360.0f * std::cos(radians(degrees));
}

// The stick's range -1..1 on one axis mapped onto a span.
float within(float low, float high, float factor, float velocity) {
    // On a span of 0 to 1024 a velocity of 0 gives 512, 1 gives 1024 and -1 gives 0. A factor of
    // 0.5 narrows the reach to 256 to 768; a factor above 1 goes past the ends, as nothing is
    // clamped here.
    return static_cast<float>(low + (factor * static_cast<double>(velocity) + 1.0) * 0.5 * (high - low));
}

// What Box2D takes without harm: a number the world can hold. Anything else is left out of that frame.
bool usable(float value) {
    return std::isfinite(value) && std::fabs(value) <= engine::limits::maxPhysicsValue;
}
bool usable(b2Vec2 value) { return usable(value.x) && usable(value.y); }
// A place has to meet the limit on lengths as well as the general one.
bool usablePlace(b2Vec2 value) {
    return usable(value) && std::fabs(value.x) <= engine::limits::maxPhysicsLength &&
           std::fabs(value.y) <= engine::limits::maxPhysicsLength;
}

// One control entry at work for one frame. It holds references to the book, the layer and the
// entry, so it must not outlive the loop pass that makes it.
struct Drive {
    RunningBook& book;
    engine::Layer& layer;
    const ValueMap& entry;
    Vec2 factor;
    Vec2 velocity;
    float degrees;

    b2Body* body(const QLObject& object) const {
        // With physics off or no world on the page the answer is null even for an object that has
        // a body, which sends position and rotation to the node instead.
        if (!book.getPhysicsEnabled() || !book.pageWorld()) return nullptr;
        return object.getPhysicsBody();
    }
    engine::Node* node(const QLObject& object) const {
        // Objects of the heads-up display hang on a layer of their own, so their tag is looked up
        // there and not on the page's layer.
        if (object.getHud()) {
            const auto hud = book.hudLayerNode().lock();
            return hud ? hud->getChildByTag(object.getTag()) : nullptr;
        }
        return layer.getChildByTag(object.getTag());
    }

    void force(b2Body& body) const {
        const engine::Size stage = book.getBookSize();
        // Caps in metres per second: a stage 1024 points wide allows 64 sideways and 320 upwards.
        Vec2 caps{2.0f * stage.width / pointsPerMetre, 10.0f * stage.width / pointsPerMetre};
        if (entry.count("max_linear_velocity")) {
            // Given caps are fractions of the stage per second: 0.5 on both axes of a 1024 by 768
            // stage makes 16 and 12. An axis left out gets a cap of 0.
            const Vec2 given = pointOf(entry, "max_linear_velocity", {});
            caps = {given.x * stage.width / pointsPerMetre, given.y * stage.height / pointsPerMetre};
        }
        bool absolute = false, centre = true, wake = true;
        readBool(entry, "absolute", absolute);
        readBool(entry, "center", centre);
        readBool(entry, "wake", wake);
        const Vec2 place = book.getAbsolutePosition(pointOf(entry, "point", {}), false);
        const b2Vec2 offset{place.x / pointsPerMetre, place.y / pointsPerMetre};
        // Without "absolute" the point is an offset from the body's position along the world's
        // axes; it does not turn with the body.
        const b2Vec2 at = absolute ? offset : body.GetPosition() + offset;
        const b2Vec2 pushed{factor.x * velocity.x, factor.y * velocity.y};
        // Leaves before the caps are looked at, so an idle stick neither wakes the body nor holds
        // it against gravity.
        if (pushed.x == 0.0f && pushed.y == 0.0f) return;
        b2Vec2 applied = pushed;
        const b2Vec2 speed = body.GetLinearVelocity();
        if (speed.x >= caps.x) applied.x = 0.0f;
        // At its cap the body is held against gravity, so that it rises no faster.
        if (speed.y >= caps.y) applied.y = -(body.GetMass() * body.GetWorld()->GetGravity().y);
        // The place matters only for a push off the centre, so it is not tested otherwise.
        if (!usable(applied) || (!centre && !usablePlace(at))) return;
        if (centre) {
            body.ApplyForceToCenter(applied, wake);
        } else {
            body.ApplyForce(applied, at, wake);
        }
    }

    void torque(b2Body& body) const {
        float cap = defaultMaxSpin;
        // The book gives this cap in degrees per second and Box2D reports spin in radians: 90
        // becomes about 1.57.
        if (float given = 0.0f; readFloat(entry, "max_angular_velocity", given)) cap = radians(given);
        bool wake = true;
        readBool(entry, "wake", wake);
        const float asked = spinOf(factor, velocity, degrees);
        if (asked == 0.0f || !usable(asked)) return;
        // At the cap a torque of 0 is still applied, so the wake flag keeps its effect.
        body.ApplyTorque(body.GetAngularVelocity() >= cap ? 0.0f : asked, wake);
    }

    void position(QLObject& object) const {
        const engine::Size stage = book.getBookSize();
        QLBounds bounds{0.0f, stage.width, 0.0f, stage.height};
        // Bounds equal to a default-made QLBounds count as not set, and the whole stage is used.
        if (object.getPositionBounds() != QLBounds{}) bounds = object.getPositionBounds();
        const Vec2 target{within(bounds.minX, bounds.maxX, factor.x, velocity.x),
                          within(bounds.minY, bounds.maxY, factor.y, velocity.y)};
        if (b2Body* held = body(object)) {
            const b2Vec2 place{target.x / pointsPerMetre, target.y / pointsPerMetre};
            // The body keeps its angle; a place out of range is skipped, and the object stays
            // where it was for this frame.
            if (usablePlace(place)) held->SetTransform(place, held->GetAngle());
        } else if (engine::Node* shown = node(object)) {
            shown->setPosition(target);
        }
    }

    void rotation(QLObject& object) const {
        if (b2Body* held = body(object)) {
            // Body and node take opposite signs and different units: at 90 degrees with a factor
            // of 1 the body gets about 1.57 radians and the node -90 degrees.
            const float angle = factor.x * radians(degrees);
            if (usable(angle)) held->SetTransform(held->GetPosition(), angle);
        } else if (engine::Node* shown = node(object)) {
            shown->setRotation(-factor.x * degrees);
        }
    }

    void scale(QLObject& object) const {
        // With these default bounds a velocity of 0 gives a scale of 2.125, the middle of the
        // span, and not 1.
        QLBounds bounds{0.25f, 4.0f, 0.25f, 4.0f};
        if (object.getScaleBounds() != QLBounds{}) bounds = object.getScaleBounds();
        if (engine::Node* shown = node(object))
            shown->setScale(within(bounds.minX, bounds.maxX, factor.x, velocity.x),
                            within(bounds.minY, bounds.maxY, factor.y, velocity.y));
    }

    // A mode word that matches no branch does nothing. Velocity and growth are scaled by the
    // stage, so a factor of 0.25 at full stick on a width of 1024 sets 256.
    void apply(QLObject& object, const std::string& mode) const {
        const engine::Size stage = book.getBookSize();
        if (mode == "force") {
            if (b2Body* held = body(object)) force(*held);
        } else if (mode == "torque") {
            if (b2Body* held = body(object)) torque(*held);
        } else if (mode == "velocity") {
            object.setVelocity({factor.x * velocity.x * stage.width, factor.y * velocity.y * stage.height});
        } else if (mode == "position") {
            position(object);
        } else if (mode == "spin") {
            object.setSpin(spinOf(factor, velocity, degrees));
        } else if (mode == "rotation") {
            rotation(object);
        } else if (mode == "growth") {
            object.setGrowth({factor.x * velocity.x * stage.width, factor.y * velocity.y * stage.height});
        } else if (mode == "scale") {
            scale(object);
        }
    }
};

} // namespace

void QLJoystick::updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) {
    // Keeps the object alive to the end of the method, since the update or a control may take it
    // off its page.
    const auto self = weak_from_this().lock();
    QLObject::updateOnLayer(layer, elapsed);
    const auto kit = getJoystick();
    if (!kit) return;
    if (const auto thumb = getThumbImage()) {
        const Vec2 stick = kit->getStickPosition();
        // The locked axis is held at zero: with lock_x on, a stick at (30, 40) puts the thumb at
        // (0, 40).
        thumb->setPosition(getLockX() ? Vec2{0.0f, stick.y} : getLockY() ? Vec2{stick.x, 0.0f} : stick);
    }
    if (!joystick_.control.empty()) control(layer, *kit);
}

void QLJoystick::control(engine::Layer& layer, engine::ThumbJoystick& kit) {
    Vec2 velocity = kit.getVelocity();
    if (getLockX()) velocity.x = 0.0f;
    if (getLockY()) velocity.y = 0.0f;
    // A copy: what a control sets may run book code that changes the list.
    for (const engine::Value& element : engine::ValueVector(joystick_.control)) {
        // Elements that are not maps, and maps without a tag, are passed over, and the rest of the
        // list still runs.
        if (!element.isMap()) continue;
        const ValueMap entry = parseValueMap(element);
        const auto tag = entry.find("tag");
        if (tag == entry.end()) continue;
        const int wanted = parseInt(tag->second);
        std::string mode = "velocity";
        readString(entry, "mode", mode);
        const Drive drive{book(),   layer,           entry, pointOf(entry, "factor", {1.0f, 1.0f}),
                          velocity, kit.getDegrees()};
        // Asked for again at each entry, because an earlier one may have led to another page;
        // without a page the remaining entries have nothing to act on.
        const auto page = book().currentPage();
        if (!page) return;
        // The loop walks a copy, so a control that adds or removes page objects cannot upset it.
        // It does not stop at the first match: objects sharing the tag are all driven.
        for (const auto& object : QLObjectPtrArray(page->objects)) {
            if (object && object->getTag() == wanted) drive.apply(*object, mode);
        }
    }
}

} // namespace quillon
