/*
 * Builds one vector shape from the object's "draw" map. Parsing merely stores that map; at each
 * build a fresh Drawing starts from defaults scaled to the book, readDrawing overwrites what the
 * map gives, and drawShape picks the primitive for the type. Segment and vertex counts are held to
 * engine limits on the way, and a flag word kept in the object across builds stops the log from
 * repeating. The finished node is then placed and handed to the shared finishing step.
 */
#include "Model/Objects/QLDraw.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Nodes/DrawNode.h"
#include "Model/GuardedRead.h"
#include "Model/Objects/ObjectMaps.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

#include <algorithm>
#include <vector>

namespace quillon {

using engine::Color4F;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr Color4F opaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color4F opaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

// What one build reads of the draw map, at its defaults; points in the draw node's own space.
struct Drawing {
    // The curve defaults scale with the book: for 1000 by 500 points the control is (0, 50), the
    // second control (200, 100) and the destination (100, 50).
    explicit Drawing(engine::Size book)
        : control{0.0f, static_cast<float>(0.1 * book.height)}, control2{static_cast<float>(0.2 * book.width),
                                                                         static_cast<float>(0.2 *
                                                                                            book.height)},
          destination{static_cast<float>(0.1 * book.width), static_cast<float>(0.1 * book.height)} {}

    // In points. The width has several roles: point size, line or curve thickness, and the
    // diameter of dots and circles.
    engine::Size size;
    int segments = 100;
    float tension = 0.5f;
    float angle = 360.0f;
    float border = 0.0f;
    bool drawToCenter = false;
    bool closePolygon = true;
    Color4F color = opaqueBlack;
    Color4F borderColor = opaqueWhite;
    bool solid = true;
    Vec2 origin;
    Vec2 control;
    Vec2 control2;
    Vec2 destination;
    Vec2 scale{1.0f, 1.0f};
    std::vector<Vec2> vertices;
    // Only a map with "vertices" gives the splines their control points.
    bool hasControlPoints = false;
};

// How a build says that a number of the map was held: once for each kind of number while the object
// keeps its map.
struct HeldNumbers {
    // Each kind is one bit of `said`, so a further kind needs the next free power of two.
    static constexpr unsigned segments = 1, vertices = 2;
    const char* signature;
    unsigned& said;
    // True just for the first call of a kind. From said = 0, first(2) sets 2 and returns true, a
    // second first(2) returns false, and first(1) makes it 3 and returns true. `said` is a
    // reference to the object's own field, so the answer carries over to later builds.
    bool first(unsigned which) {
        const bool before = (said & which) != 0;
        said |= which;
        return !before;
    }
};

// "x" and "y", each 0 when missing; "xy", when there, for both. In points of the book's size.
Vec2 readDrawPoint(const engine::Value& value, engine::Size book) {
    // The map holds fractions of the book. At 800 by 600, {"x": 0.25, "y": 0.5} gives (200, 300),
    // and {"xy": 0.5} gives (400, 300), since the axes are made equal before the scaling.
    const ValueMap map = parseValueMap(value);
    Vec2 point;
    readFloat(map, "x", point.x);
    readFloat(map, "y", point.y);
    if (readFloat(map, "xy", point.x)) point.y = point.x;
    return {point.x * book.width, point.y * book.height};
}

// A missing key leaves `colour` alone. A present one first resets it to `otherwise`, so the parse
// starts from a known colour.
void readColour(const ValueMap& map, const char* key, Color4F& colour, Color4F otherwise) {
    std::string text;
    if (!readString(map, key, text)) return;
    colour = otherwise;
    parseRGBAstringF(text, colour);
}

// Each value goes straight into `drawing`, so when the reading is cut short the earlier keys count
// and the later ones keep their defaults. The order below therefore matters: "type" comes first
// and "vertices" last.
void readDrawing(const ValueMap& map, engine::Size book, std::string& type, Drawing& drawing,
                 HeldNumbers& held) {
    readString(map, "type", type);
    ValueMap size;
    if (readValueMap(map, "size", size)) {
        const engine::Size fraction = objectmaps::readSize(size, book);
        // readSize returns fractions: 0.5 by 0.25 in a book of 800 by 600 becomes 400 by 150
        // points.
        drawing.size = {fraction.width * book.width, fraction.height * book.height};
    }
    readInt(map, "segments", drawing.segments);
    readFloat(map, "tension", drawing.tension);
    readFloat(map, "angle", drawing.angle);
    readFloat(map, "border", drawing.border);
    readBool(map, "draw_to_center", drawing.drawToCenter);
    readBool(map, "close_polygon", drawing.closePolygon);
    readColour(map, "color", drawing.color, opaqueBlack);
    readColour(map, "border_color", drawing.borderColor, opaqueWhite);
    readBool(map, "solid", drawing.solid);
    for (const auto& [key, point] :
         {std::pair{"origin", &drawing.origin}, std::pair{"control", &drawing.control},
          std::pair{"control2", &drawing.control2}}) {
        // A point that is present replaces its default as a whole: "control" with just "x" gets y
        // = 0, not the default tenth of the book's height.
        if (const auto found = map.find(key); found != map.end()) *point = readDrawPoint(found->second, book);
    }
    ValueMap scale;
    if (readValueMap(map, "scale", scale)) {
        // An axis that is not given stays 1, so {"x": 2} gives (2, 1). Only the full circles drawn
        // by the node's own primitives use this scale.
        drawing.scale = {1.0f, 1.0f};
        readFloat(scale, "x", drawing.scale.x);
        readFloat(scale, "y", drawing.scale.y);
        if (readFloat(scale, "xy", drawing.scale.x)) drawing.scale.y = drawing.scale.x;
    }
    if (const auto found = map.find("destination"); found != map.end())
        drawing.destination = readDrawPoint(found->second, book);
    engine::ValueVector vertices;
    if (readValueVector(map, "vertices", vertices)) {
        drawing.hasControlPoints = true;
        drawing.vertices.reserve(std::min(vertices.size(), engine::limits::maxDrawVertices));
        for (const engine::Value& entry : vertices) {
            // Tested before the push, so a list of exactly the limit is drawn whole and unlogged;
            // a longer one keeps its first entries and drops the rest.
            if (drawing.vertices.size() == engine::limits::maxDrawVertices) {
                if (held.first(HeldNumbers::vertices))
                    engine::log("%s, vertices: %zu, drawn with: %zu", held.signature, vertices.size(),
                                engine::limits::maxDrawVertices);
                break;
            }
            drawing.vertices.push_back(readDrawPoint(entry, book));
        }
    }
}

// The map's "segments" as the primitives take them: a count below 0 or above the limit is held to it.
unsigned segmentsOf(const Drawing& drawing, HeldNumbers& held) {
    // The limit is compared as a signed int so that a negative count is caught before the cast to
    // unsigned, where it would turn into a huge number. A count of -5 becomes 0.
    const int limit = static_cast<int>(engine::limits::maxDrawSegments);
    if (drawing.segments >= 0 && drawing.segments <= limit) return static_cast<unsigned>(drawing.segments);
    const int bounded = std::clamp(drawing.segments, 0, limit);
    if (held.first(HeldNumbers::segments))
        engine::log("%s, segments: %d, drawn with: %d", held.signature, drawing.segments, bounded);
    return static_cast<unsigned>(bounded);
}

void drawCircle(engine::DrawNode& node, const Drawing& drawing, unsigned segments) {
    const float radius = drawing.size.width * 0.5f;
    // Degrees to radians, multiplied in double before narrowing: 90 gives about 1.5708.
    const auto radians = static_cast<float>(static_cast<double>(drawing.angle) * 0.017453292519943295);
    if (drawing.solid) {
        // A border or an open angle needs the fan of drawSector, which takes no scale; a plain
        // disc of 360 degrees or more uses the node's primitive.
        if (drawing.border > 0.0f || drawing.angle < 360.0f) {
            QLDraw::drawSector(&node, drawing.origin, radius, drawing.angle, drawing.color, drawing.border,
                               drawing.borderColor, segments);
        } else {
            node.drawSolidCircle(drawing.origin, radius, radians, segments, drawing.scale.x, drawing.scale.y,
                                 drawing.color);
        }
    } else if (drawing.angle < 360.0f) {
        // An open, unfilled arc is a sector with a transparent fill whose border takes the
        // drawing's main colour; "border_color" is not used. The width is cut to whole points, 2.9
        // to 2, and is 1 without a border.
        const int lineWidth = drawing.border > 0.0f ? static_cast<int>(drawing.border) : 1;
        QLDraw::drawSector(&node, drawing.origin, radius, drawing.angle, {0.0f, 0.0f, 0.0f, 0.0f},
                           static_cast<float>(lineWidth), drawing.color, segments);
    } else {
        node.drawCircle(drawing.origin, radius, radians, segments, drawing.drawToCenter, drawing.scale.x,
                        drawing.scale.y, drawing.color);
    }
}

// An unknown type matches no branch and leaves the node empty.
void drawShape(engine::DrawNode& node, const std::string& type, const Drawing& d, HeldNumbers& held) {
    const float width = d.size.width;
    const auto thick = static_cast<int>(width);
    // Evaluated only by the shapes that use segments, so a line with an excessive count logs
    // nothing.
    const auto segments = [&] { return segmentsOf(d, held); };
    if (type == "point") {
        if (d.vertices.empty()) {
            node.drawPoint(d.origin, width, d.color);
        } else {
            node.drawPoints(d.vertices, width, d.color);
        }
    } else if (type == "dot") {
        node.drawDot({}, width * 0.5f, d.color);
    } else if (type == "line") {
        // drawSegment takes half the thickness as its radius, so a width of 6 passes 3. Without a
        // width the plain line is drawn.
        if (width > 0.0f) {
            node.drawSegment(d.origin, d.destination, width * 0.5f, d.color);
        } else {
            node.drawLine(d.origin, d.destination, d.color);
        }
    } else if (type == "rectangle" || type == "square") {
        // The bordered form is measured by "size" from the origin, while the two others span
        // origin to destination and ignore the size, even for "square".
        if (d.solid && d.border > 0.0f) {
            QLDraw::drawSquare(&node, d.origin, width, type == "square" ? width : d.size.height, d.color,
                               d.border, d.borderColor);
        } else if (d.solid) {
            node.drawSolidRect(d.origin, d.destination, d.color);
        } else {
            node.drawRect(d.origin, d.destination, d.color);
        }
    } else if (type == "circle") {
        drawCircle(node, d, segments());
    } else if (type == "poly") {
        if (d.solid) {
            node.drawSolidPoly(d.vertices, d.color);
        } else {
            node.drawPoly(d.vertices, d.closePolygon, d.color);
        }
    } else if (type == "polygon") {
        node.drawPolygon(d.vertices, d.color, d.border, d.borderColor);
    } else if (type == "triangle") {
        // Fewer than three vertices draw nothing, and those after the third are ignored.
        if (d.vertices.size() > 2) node.drawTriangle(d.vertices[0], d.vertices[1], d.vertices[2], d.color);
    } else if (type == "quad_bezier") {
        if (width > 0.0f) {
            QLDraw::drawQuadBezier(&node, d.origin, d.control, d.destination, segments(), d.color, thick);
        } else {
            node.drawQuadBezier(d.origin, d.control, d.destination, segments(), d.color);
        }
    } else if (type == "cubic_bezier") {
        if (width > 0.0f) {
            QLDraw::drawCubicBezier(&node, d.origin, d.control, d.control2, d.destination, segments(),
                                    d.color, thick);
        } else {
            node.drawCubicBezier(d.origin, d.control, d.control2, d.destination, segments(), d.color);
        }
    } else if (type == "cardinal_spline" || type == "catmullrom") {
        if (!d.hasControlPoints) return;
        // "catmullrom" is the cardinal spline at a fixed tension of 0.5, so the map's "tension"
        // counts for "cardinal_spline" alone.
        const float tension = type == "catmullrom" ? 0.5f : d.tension;
        if (width > 0.0f) {
            QLDraw::drawCardinalSpline(&node, d.vertices, tension, segments(), d.color, thick);
        } else {
            node.drawCardinalSpline(d.vertices, tension, segments(), d.color);
        }
    }
}

} // namespace

QLDraw::~QLDraw() { QLDraw::setup(); }

// Resetting the fields also clears the flags of logged counts, so the next map may log again.
void QLDraw::setup() {
    QLObject::setup();
    fields_ = {};
    finishing_.release();
}

void QLDraw::cleanup() {
    QLObject::cleanup();
    setup();
}

bool QLDraw::parseAndUpdateFromValueMap(const ValueMap& map) {
    if (!QLObject::parseAndUpdateFromValueMap(map)) return false;
    // Cleared before the read, so a new map without "draw" does not keep the previous drawing. If
    // the base class refuses the map, the old fields stay.
    fields_ = {};
    return guardedRead(__PRETTY_FUNCTION__, [&] { readValueMap(map, "draw", fields_.drawMap); });
}

std::shared_ptr<engine::Node> QLDraw::getDisplayingNode() {
    DisplayNode::followCamera(*this);
    // Reset at each build, because a map without "type" would otherwise keep the shape of the one
    // before.
    fields_.drawType = "point";
    const engine::Size bookSize = book().getBookSize();
    Drawing drawing(bookSize);
    HeldNumbers held{__PRETTY_FUNCTION__, fields_.heldSaid};
    // A reading that stops half way draws what it read so far.
    if (!fields_.drawMap.empty())
        guardedRead(held.signature,
                    [&] { readDrawing(fields_.drawMap, bookSize, fields_.drawType, drawing, held); });
    auto node = engine::DrawNode::create(2.0f);
    drawShape(*node, fields_.drawType, drawing, held);
    // Placement has to come before finishing, which takes the node over by move and leaves this
    // pointer null.
    DisplayNode::place(*this, *node, picturePlacement);
    return finishing_.finish(*this, std::move(node), DisplayNode::ShaderStep::skip);
}

void QLDraw::setOnLeave(engine::Layer& layer) {
    QLObject::setOnLeave(layer);
    finishing_.leave(layer);
}

} // namespace quillon
