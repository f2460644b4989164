/*
 * Two tables here turn text names into writes on a particle emitter. The first pairs a reader for
 * a value of the book with a function for a later change of the variable bound to it. The second
 * takes one number as plain text for a tracked name. Most rows differ just in the settings field
 * they write, so templates and macros generate their functions, while modes, axis maps, skews and
 * the emission rate have functions of their own. The lookups at the end hand out the first table
 * or apply a row of the second, and the state they write lives in the emitter passed in.
 */
#include "Model/Objects/ParticleSettingKeys.h"

#include "Engine/Nodes/ParticleSystem.h"
#include "Model/TrackedSetters.h"
#include "Values/ValueReaders.h"
#include "Values/ValueText.h"

#include <iterator>

namespace quillon {

namespace {

using engine::Color4F;
using engine::ParticleSettings;
using engine::ParticleSystem;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// A colour text that cannot be read gives 255 in every channel, on the 0..1 scale.
Color4F colourOf(const std::string& text) {
    Color4F colour;
    if (!parseRGBAstringF(text, colour)) colour = {255.0f, 255.0f, 255.0f, 255.0f};
    return colour;
}

// Matches the exact lower-case text. An unknown text returns false before `mode` is touched, and
// since the callers here drop the result, such a text simply keeps the mode that the emitter
// already had.
bool emitterModeOf(const std::string& text, engine::EmitterMode& mode) {
    if (text == "gravity")
        mode = engine::EmitterMode::Gravity;
    else if (text == "radius")
        mode = engine::EmitterMode::Radius;
    else
        return false;
    return true;
}

// Works like emitterModeOf: `type` is written for the three known texts alone, so anything else
// keeps the emitter's present position type.
bool positionTypeOf(const std::string& text, engine::PositionType& type) {
    if (text == "free")
        type = engine::PositionType::Free;
    else if (text == "relative")
        type = engine::PositionType::Relative;
    else if (text == "grouped")
        type = engine::PositionType::Grouped;
    else
        return false;
    return true;
}

// The field is a template argument, so each setting gets a plain function whose address fits
// ParticleSettingKey::read, with no field stored in the table.
template <float ParticleSettings::*Field>
std::string readNumber(const Value& value, ParticleSystem& emitter) {
    float number = 0.0f;
    std::string bound = parseBindableFloat(value, number);
    // The store is unconditional: when the parse leaves `number` alone, the field becomes 0 and
    // does not keep the emitter's earlier value.
    emitter.settings().*Field = number;
    return bound;
}
// The counterpart for a changed variable: one number is drawn from the values and replaces the
// field outright, with no name to give back because the binding already exists.
template <float ParticleSettings::*Field>
void changeNumber(const ValueVector& values, ParticleSystem& emitter) {
    emitter.settings().*Field = getRandomFloatValueFromVector(values);
}

// As with numbers, the field is written in every case, so a value that the parse leaves alone
// stores false.
template <bool ParticleSettings::*Field> std::string readFlag(const Value& value, ParticleSystem& emitter) {
    bool flag = false;
    std::string bound = parseBindableBool(value, flag);
    emitter.settings().*Field = flag;
    return bound;
}
template <bool ParticleSettings::*Field> void changeFlag(const ValueVector& values, ParticleSystem& emitter) {
    emitter.settings().*Field = getRandomBoolValueFromVector(values);
}

// The text passes through colourOf, so an unreadable colour overwrites the field with that
// function's substitute instead of keeping the colour set before.
template <Color4F ParticleSettings::*Field>
std::string readColour(const Value& value, ParticleSystem& emitter) {
    std::string text;
    std::string bound = parseBindableString(value, text);
    emitter.settings().*Field = colourOf(text);
    return bound;
}
template <Color4F ParticleSettings::*Field>
void changeColour(const ValueVector& values, ParticleSystem& emitter) {
    emitter.settings().*Field = colourOf(getRandomStringValueFromVector(values));
}

// The setting itself is passed by reference as the target, so the emitter changes only on a known
// text, while the bound name is returned either way. A variable whose present text is unknown can
// therefore still deliver a valid mode later.
std::string readMode(const Value& value, ParticleSystem& emitter) {
    std::string text;
    std::string bound = parseBindableString(value, text);
    emitterModeOf(text, emitter.settings().mode);
    return bound;
}

std::string readPositionType(const Value& value, ParticleSystem& emitter) {
    std::string text;
    std::string bound = parseBindableString(value, text);
    positionTypeOf(text, emitter.settings().positionType);
    return bound;
}

// Both "x" and "y", or nothing.
bool readBothAxes(const ValueMap& map, engine::Vec2& point) {
    // Both lookups come before the assignment, so `point` never ends up with one new and one old
    // axis: a map with "x" alone returns false and leaves it whole.
    const auto x = map.find("x"), y = map.find("y");
    if (x == map.end() || y == map.end()) return false;
    point = {parseFloat(x->second), parseFloat(y->second)};
    return true;
}

// There is no "xy" form here, unlike gravity: {"xy": 5} leaves the variance as it was, and {"x":
// 5, "y": 2} sets it to (5, 2).
std::string readPositionVariance(const Value& value, ParticleSystem& emitter) {
    ValueMap map;
    std::string bound = parseBindableValueMap(value, map);
    readBothAxes(map, emitter.settings().posVar);
    return bound;
}

std::string readGravity(const Value& value, ParticleSystem& emitter) {
    ValueMap map;
    std::string bound = parseBindableValueMap(Value(parseValueMap(value)), map);
    engine::Vec2& gravity = emitter.settings().gravity;
    // The full pair wins over "xy": {"x": 1, "y": 2, "xy": 5} gives (1, 2). With one axis missing
    // "xy" fills both, so {"x": 1, "xy": 5} gives (5, 5), and {"x": 1} alone leaves gravity
    // unchanged.
    if (readBothAxes(map, gravity)) return bound;
    if (const auto both = map.find("xy"); both != map.end()) gravity.x = gravity.y = parseFloat(both->second);
    return bound;
}

// A change may give one axis alone; reading the book keeps both or neither.
void changeGravity(const ValueVector& values, ParticleSystem& emitter) {
    const ValueMap map = getValueMapValueFromVector(values);
    engine::Vec2& gravity = emitter.settings().gravity;
    if (readBothAxes(map, gravity)) return;
    // This return keeps a lone axis from overriding "xy": {"x": 3, "xy": 5} gives (5, 5), the same
    // as when the book is read.
    if (const auto both = map.find("xy"); both != map.end()) {
        gravity.x = gravity.y = parseFloat(both->second);
        return;
    }
    // Reached when neither the pair nor "xy" is there. An axis that the map lacks keeps its value:
    // with gravity at (1, 2), {"y": -4} gives (1, -4).
    readFloat(map, "x", gravity.x);
    readFloat(map, "y", gravity.y);
}

// The object reads the rate itself: it goes to the emitter after the other settings.
std::string readRate(const Value& value, ParticleSystem&) {
    // The number is parsed for the sake of the returned variable name and then dropped; the
    // emitter parameter is unnamed because nothing is written to it.
    float rate = 0.0f;
    return parseBindableFloat(value, rate);
}

// Skew belongs to the node and not to ParticleSettings, so the template argument is a setter of
// the node that the emitter derives from, and the value goes through that call instead of
// settings().
template <void (engine::Node::*Set)(float)>
std::string readSkew(const Value& value, ParticleSystem& emitter) {
    float degrees = 0.0f;
    std::string bound = parseBindableFloat(value, degrees);
    (emitter.*Set)(degrees);
    return bound;
}
template <void (engine::Node::*Set)(float)>
void changeSkew(const ValueVector& values, ParticleSystem& emitter) {
    (emitter.*Set)(getRandomFloatValueFromVector(values));
}

// A row names its field once and gets both functions from it, so reading and changing cannot drift
// onto different fields. The key is independent of the field name: "rotate_per_sec" fills
// rotatePerSecond.
#define QL_FLOAT(key, field)                                                                                 \
    { key, readNumber<&ParticleSettings::field>, changeNumber<&ParticleSettings::field> }
#define QL_BOOL(key, field)                                                                                  \
    { key, readFlag<&ParticleSettings::field>, changeFlag<&ParticleSettings::field> }
#define QL_COLOUR(key, field)                                                                                \
    { key, readColour<&ParticleSettings::field>, changeColour<&ParticleSettings::field> }

// The row order is a contract with the code that walks the table, so a new row belongs where its
// setting should be applied. Keys have to stay unique, because the lookup stops at the first match
// and would never reach a second row with the same key.
const ParticleSettingKey settingKeys[] = {
    QL_BOOL("is_blend_additive", blendAdditive),
    QL_BOOL("is_auto_remove_on_finish", autoRemoveOnFinish),
    QL_COLOUR("start_color", startColor),
    QL_COLOUR("start_color_var", startColorVar),
    QL_COLOUR("end_color", endColor),
    QL_COLOUR("end_color_var", endColorVar),
    // The object derives the rate from the life as it reads it; a change sets the life alone.
    QL_FLOAT("life", life),
    {"emission_rate", readRate,
     [](const ValueVector& values, ParticleSystem& e) {
         // Unlike readRate, a change does write to the emitter, through its setter and not through
         // a settings field.
         e.setEmissionRate(getRandomFloatValueFromVector(values));
     }},
    QL_FLOAT("life_var", lifeVar),
    QL_FLOAT("speed", speed),
    QL_FLOAT("speed_var", speedVar),
    QL_FLOAT("angle", angle),
    QL_FLOAT("angle_var", angleVar),
    {"emitter_mode", readMode,
     [](const ValueVector& values, ParticleSystem& e) {
         emitterModeOf(getRandomStringValueFromVector(values), e.settings().mode);
     }},
    QL_FLOAT("start_size", startSize),
    QL_FLOAT("start_size_var", startSizeVar),
    QL_FLOAT("end_size", endSize),
    QL_FLOAT("end_size_var", endSizeVar),
    QL_FLOAT("start_radius", startRadius),
    QL_FLOAT("start_radius_var", startRadiusVar),
    QL_FLOAT("end_radius", endRadius),
    QL_FLOAT("end_radius_var", endRadiusVar),
    {"pos_var", readPositionVariance,
     [](const ValueVector& values, ParticleSystem& e) {
         // A change that gives just one axis has no effect here, whereas changeGravity accepts it.
         readBothAxes(getValueMapValueFromVector(values), e.settings().posVar);
     }},
    QL_FLOAT("start_spin", startSpin),
    QL_FLOAT("start_spin_var", startSpinVar),
    QL_FLOAT("end_spin", endSpin),
    QL_FLOAT("end_spin_var", endSpinVar),
    QL_FLOAT("radial_accel", radialAccel),
    QL_FLOAT("radial_accel_var", radialAccelVar),
    QL_FLOAT("tangential_accel", tangentialAccel),
    QL_FLOAT("tangential_accel_var", tangentialAccelVar),
    QL_FLOAT("rotate_per_sec", rotatePerSecond),
    QL_FLOAT("rotate_per_sec_var", rotatePerSecondVar),
    {"rotation_skew_x", readSkew<&engine::Node::setRotationSkewX>,
     changeSkew<&engine::Node::setRotationSkewX>},
    {"rotation_skew_y", readSkew<&engine::Node::setRotationSkewY>,
     changeSkew<&engine::Node::setRotationSkewY>},
    {"gravity", readGravity, changeGravity},
    QL_BOOL("opacity_modify_rgb", opacityModifyRGB),
    {"position_type", readPositionType,
     [](const ValueVector& values, ParticleSystem& e) {
         positionTypeOf(getRandomStringValueFromVector(values), e.settings().positionType);
     }},
};

#undef QL_FLOAT
#undef QL_BOOL
#undef QL_COLOUR

// Tracked names: one number each, a vector or a colour one component at a time.
using Track = Setter<ParticleSystem>;
// Tracked values arrive as finished text, so they take the plain text conversion and neither bind
// variables nor pass through the value readers used above.
float number(const std::string& text) { return valuetext::toFloat(text); }

// The field is pasted as a member path, which lets a row reach inside a vector or colour, as
// posVar.x does. A pointer to member, as used by the templates above, cannot name such a nested
// component.
#define QL_TRACK(name, field)                                                                                \
    {                                                                                                        \
        name, [](ParticleSystem& e, const std::string& v) { e.settings().field = number(v); }                \
    }

// These names form a set separate from the book's keys: here it is "rotate_per_second", there
// "rotate_per_sec". "duration" and "total_particles" exist in this table alone, and flags, emitter
// mode and position type cannot be tracked. A setting meant for both uses needs a row in each
// table.
const Track trackedSettings[] = {
    QL_TRACK("life", life),
    QL_TRACK("life_var", lifeVar),
    QL_TRACK("angle", angle),
    QL_TRACK("angle_var", angleVar),
    QL_TRACK("speed", speed),
    QL_TRACK("speed_var", speedVar),
    QL_TRACK("pos_var_x", posVar.x),
    QL_TRACK("pos_var_y", posVar.y),
    QL_TRACK("start_spin", startSpin),
    QL_TRACK("start_spin_var", startSpinVar),
    QL_TRACK("end_spin", endSpin),
    QL_TRACK("end_spin_var", endSpinVar),
    QL_TRACK("start_size", startSize),
    QL_TRACK("start_size_var", startSizeVar),
    QL_TRACK("end_size", endSize),
    QL_TRACK("end_size_var", endSizeVar),
    QL_TRACK("gravity_x", gravity.x),
    QL_TRACK("gravity_y", gravity.y),
    QL_TRACK("start_color_r", startColor.r),
    QL_TRACK("start_color_g", startColor.g),
    QL_TRACK("start_color_b", startColor.b),
    QL_TRACK("start_color_a", startColor.a),
    QL_TRACK("start_color_var_r", startColorVar.r),
    QL_TRACK("start_color_var_g", startColorVar.g),
    QL_TRACK("start_color_var_b", startColorVar.b),
    QL_TRACK("start_color_var_a", startColorVar.a),
    QL_TRACK("end_color_r", endColor.r),
    QL_TRACK("end_color_g", endColor.g),
    QL_TRACK("end_color_b", endColor.b),
    QL_TRACK("end_color_a", endColor.a),
    QL_TRACK("end_color_var_r", endColorVar.r),
    QL_TRACK("end_color_var_g", endColorVar.g),
    QL_TRACK("end_color_var_b", endColorVar.b),
    QL_TRACK("end_color_var_a", endColorVar.a),
    QL_TRACK("start_radius", startRadius),
    QL_TRACK("start_radius_var", startRadiusVar),
    QL_TRACK("end_radius", endRadius),
    QL_TRACK("end_radius_var", endRadiusVar),
    QL_TRACK("duration", duration),
    QL_TRACK("radial_accel", radialAccel),
    QL_TRACK("radial_accel_var", radialAccelVar),
    QL_TRACK("tangential_accel", tangentialAccel),
    QL_TRACK("tangential_accel_var", tangentialAccelVar),
    {"emission_rate", [](ParticleSystem& e, const std::string& v) { e.setEmissionRate(number(v)); }},
    {"total_particles",
     [](ParticleSystem& e, const std::string& v) { e.setTotalParticles(valuetext::toInt(v)); }},
    QL_TRACK("rotate_per_second", rotatePerSecond),
    QL_TRACK("rotate_per_second_var", rotatePerSecondVar),
    {"rotation_skew_x", [](ParticleSystem& e, const std::string& v) { e.setRotationSkewX(number(v)); }},
    {"rotation_skew_y", [](ParticleSystem& e, const std::string& v) { e.setRotationSkewY(number(v)); }},
};

#undef QL_TRACK

} // namespace

// The caller gets the table itself and not a copy. It has static storage, so the pointer stays
// valid while the program runs, and `count` is the bound for walking it.
const ParticleSettingKey* particleSettingKeys(std::size_t& count) {
    count = std::size(settingKeys);
    return settingKeys;
}

// A linear search with an exact, case-sensitive comparison. An unknown key gives null, which the
// caller has to check before using the row.
const ParticleSettingKey* findParticleSettingKey(std::string_view key) {
    for (const ParticleSettingKey& setting : settingKeys) {
        if (setting.key == key) return &setting;
    }
    return nullptr;
}

// The result tells whether the name is known, not whether the text held a number. For an unknown
// name the emitter is left untouched.
bool trackParticleSetting(ParticleSystem& emitter, std::string_view name, const std::string& value) {
    const Track* track = findSetter(trackedSettings, name);
    if (!track) return false;
    track->apply(emitter, value);
    return true;
}

} // namespace quillon
