#pragma once

// Physics books as their authors write them, played through the player: objects with bodies, read back in
// the world's own units by `get` and seen in the pixels of snapshots. On the player's 1136 x 640 surface
// the stage is 1136 x 639 points from the bottom; 32 points are one metre.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"

#include "Engine/Core/Geometry.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace player_test {

inline constexpr float pointsPerMetre = 32.0f;
// The stage's bottom edge on a window of the given height, in points.
inline float stageOrigin(float windowHeight = 640.0f) { return (windowHeight - 640.0f) / 2.0f; }

// Metres from the window's bottom left of a place on the stage.
inline float metresX(float x) { return x * stageWidth / pointsPerMetre; }
inline float metresY(float y, float windowHeight = 640.0f) {
    return (stageOrigin(windowHeight) + y * stageHeight) / pointsPerMetre;
}
// Stage fractions of a length in metres: along the stage's width, and of a window's height (the unit of
// a shape's points in y).
inline float widths(float metres) { return metres * pointsPerMetre / stageWidth; }
inline float windowHeights(float metres, float windowHeight = 640.0f) {
    return metres * pointsPerMetre / windowHeight;
}
// The point map of a shape's point given in metres from the body's origin.
inline engine::ValueMap shapePoint(float x, float y, float windowHeight = 640.0f) {
    return point(widths(x), windowHeights(y, windowHeight));
}

// A shape map of the type, with further keys.
inline engine::ValueMap shapeOf(const char* type, engine::ValueMap keys = {}) {
    keys["type"] = type;
    return keys;
}

inline engine::ValueMap circle(float radiusMetres) {
    return {{"type", "circle"}, {"radius", widths(radiusMetres)}};
}

// A fixture of the shape, with further keys.
inline engine::ValueMap fixture(engine::ValueMap shape, engine::ValueMap keys = {}) {
    keys["shape"] = std::move(shape);
    return keys;
}

// A square picture of one colour at a place of the stage, `side` stage widths wide, with a body of the
// type and the fixtures. The body map takes further keys.
inline engine::ValueMap bodyObject(int tag, const char* colour, float x, float y, float side,
                                   const char* type, engine::ValueVector fixtures,
                                   engine::ValueMap body = {}) {
    engine::ValueMap object = rectangle(tag, colour, x, y, 0.0f);
    object["size"] = engine::ValueMap{{"width", side}};
    body["type"] = type;
    object["physics"] = engine::ValueMap{{"body", std::move(body)}, {"fixtures", std::move(fixtures)}};
    return object;
}

// A ball that falls freely from where it stands: awake, undamped, a circle of the radius in metres.
inline engine::ValueMap ball(int tag, const char* colour, float x, float y, float radiusMetres,
                             engine::ValueMap fixtureKeys = {}, engine::ValueMap body = {}) {
    body["awake"] = true;
    body["linear_damping"] = 0;
    return bodyObject(tag, colour, x, y, widths(2.0f * radiusMetres), "dynamic",
                      {fixture(circle(radiusMetres), std::move(fixtureKeys))}, std::move(body));
}

// A book whose world pulls down with the gravity, of the pages.
inline engine::ValueMap physicsBook(engine::ValueVector pages, float gravity = -10.0f,
                                    engine::ValueMap keys = {}) {
    keys["physics"] =
        engine::ValueMap{{"enabled", true}, {"gravity", engine::ValueMap{{"x", 0.0f}, {"y", gravity}}}};
    return bookOf(std::move(pages), std::move(keys));
}

inline engine::ValueMap pageOf(engine::ValueVector objects, engine::ValueMap keys = {}) {
    keys["objects"] = std::move(objects);
    return keys;
}

// The script's line that asks for a property of the object with the tag.
inline std::string ask(int tag, const std::string& name) {
    return "get " + std::to_string(tag) + " " + name + "\n";
}

// The script's answers in order, without "= ".
inline std::vector<std::string> answerList(const Result& run) {
    std::vector<std::string> answers;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        if (line.rfind("= ", 0) == 0) answers.push_back(line.substr(2));
    }
    return answers;
}

// An answer as a number; not a number for an empty one.
inline float number(const std::string& answer) { return answer.empty() ? std::nanf("") : std::stof(answer); }

// The centre of the pixels of the colour, in points from the surface's bottom left.
inline engine::Vec2 centreOf(const PixelBox& box) {
    return {(box.left + box.right + 1) / 2.0f, (box.bottom + box.top + 1) / 2.0f};
}

} // namespace player_test
