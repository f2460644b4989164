/*
 * Reads an object's properties afresh from its map into the fields that movement, collision checks
 * and tracking work with. Each bindable value goes through a parser that fills the field and hands
 * back a variable name, which is passed to addListener with the property it feeds. Most fields are
 * first put back to a default, so a key that has gone from the map leaves no stale value.
 * Positional limits are converted with the book's help, so the book must be able to answer when
 * this runs.
 */
#include "Model/Objects/QLObject.h"

#include "Model/GuardedRead.h"
#include "Model/Objects/ObjectMaps.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

namespace quillon {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using objectmaps::readBounds;
using objectmaps::readMotion;
using objectmaps::readPoint;

namespace {

// The pointer leads into the map itself, so it holds only while that map lives unchanged; a
// missing key gives null.
const Value* find(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

} // namespace

void QLObject::updateObjectState() {
    const ValueMap& map = object_.objectMap;

    object_.track = {};
    if (const Value* value = find(map, "track"))
        addListener(parseBindableValueVector(*value, object_.track), "track");
    object_.dynamic = false;
    if (const Value* value = find(map, "dynamic"))
        addListener(parseBindableBool(*value, object_.dynamic), "dynamic");
    // Target tag, target radius, zorder, opacity and rotation have no reset here: without their
    // key they keep the value they had.
    if (const Value* value = find(map, "target_tag")) {
        addListener(parseBindableInt(*value, object_.targetTag), "target_tag");
        // A target needs its radius; without one the radius stays as it was.
        float radius = object_.targetRadius;
        if (guardedRead(__PRETTY_FUNCTION__, [&] {
                addListener(parseBindableFloat(requireKey(map, "target_radius"), radius), "target_radius");
            }))
            object_.targetRadius = radius;
    }
    if (const Value* value = find(map, "zorder"))
        addListener(parseBindableInt(*value, object_.zorder), "zorder");

    // Zeroed bounds mean no limit, since within() lets every point pass when a side is zero.
    // Bounds that can't be read end up the same way.
    object_.positionBounds = {};
    object_.scaleBounds = {};
    if (const Value* value = find(map, "bounds")) {
        const ValueMap bounds = parseValueMap(*value);
        if (const Value* position = find(bounds, "position")) {
            ValueMap limits;
            addListener(parseBindableValueMap(*position, limits), "position_bounds");
            QLBounds fractions;
            if (readBounds(limits, fractions)) {
                // Both corners are converted because move() compares these limits with the node's
                // own position. The scale limits below are compared with plain factors and need no
                // conversion.
                const Vec2 low =
                    book().getAbsolutePosition({fractions.minX, fractions.minY}, object_.forceEdge);
                const Vec2 high =
                    book().getAbsolutePosition({fractions.maxX, fractions.maxY}, object_.forceEdge);
                object_.positionBounds = {low.x, high.x, low.y, high.y};
            }
        }
        if (const Value* scale = find(bounds, "scale")) {
            ValueMap limits;
            addListener(parseBindableValueMap(*scale, limits), "scale_bounds");
            readBounds(limits, object_.scaleBounds);
        }
    }

    if (const Value* value = find(map, "opacity")) {
        float opacity = 0.0f;
        addListener(parseBindableFloat(*value, opacity), "opacity");
        // The map's fraction becomes a 0 to 255 level, so 0.5 gives 127.5; nothing is clamped
        // here.
        object_.opacity = opacity * 255.0f;
    }
    if (const Value* value = find(map, "rotation"))
        addListener(parseBindableFloat(*value, object_.rotation), "rotation");

    object_.anchorPoint = {0.5f, 0.5f};
    if (const Value* value = find(map, "anchor")) {
        ValueMap anchor;
        addListener(parseBindableValueMap(Value(parseValueMap(*value)), anchor), "anchor");
        readPoint(anchor, object_.anchorPoint);
    }

    object_.color = {255, 255, 255, 255};
    if (const Value* value = find(map, "color")) {
        std::string text;
        addListener(parseBindableString(*value, text), "color");
        // White is set again on failure, whatever the parser has left in the colour.
        if (!parseRGBAstring(text, object_.color)) object_.color = {255, 255, 255, 255};
    }

    object_.solid = false;
    if (const Value* value = find(map, "solid"))
        addListener(parseBindableBool(*value, object_.solid), "solid");
    // checkCollision() grows both boxes by their margins, so two objects at this default meet once
    // their gap is under 4.
    object_.collisionMargin = 2.0f;
    if (const Value* value = find(map, "collision_margin"))
        addListener(parseBindableFloat(*value, object_.collisionMargin), "collision_margin");

    // The four point maps: a map bound to a variable is replaced by the variable's map, so that the object
    // keeps the map it was last evaluated from.
    const auto evaluate = [this](ValueMap& field, const char* property) {
        ValueMap evaluated;
        const std::string variable = parseBindableValueMap(Value(field), evaluated);
        addListener(variable, property);
        if (!variable.empty()) field = evaluated;
        return evaluated;
    };
    const engine::Size stage = book().getBookSize();

    object_.relativePosition = {};
    if (!object_.positionMap.empty())
        readPoint(evaluate(object_.positionMap, "position"), object_.relativePosition);
    object_.velocity = {};
    if (!object_.velocityMap.empty())
        readMotion(evaluate(object_.velocityMap, "velocity"), {stage.width, stage.height}, object_.velocity);
    object_.spin = 0.0f;
    if (const Value* value = find(map, "spin")) addListener(parseBindableFloat(*value, object_.spin), "spin");
    // Growth is scale per second: 0.5 over a step of 0.02 adds 0.01 in move().
    object_.growth = {};
    if (!object_.growthMap.empty())
        readMotion(evaluate(object_.growthMap, "growth"), {1.0f, 1.0f}, object_.growth);
    object_.scale = {1.0f, 1.0f};
    if (!object_.scaleMap.empty()) readPoint(evaluate(object_.scaleMap, "scale"), object_.scale);
}

} // namespace quillon
