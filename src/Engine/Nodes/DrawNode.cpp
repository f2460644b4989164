/*
 * Turns points, lines, curves and filled outlines into coloured triangles in the node's own space,
 * and hands them to the renderer when the node is drawn. Filled shapes go to addFan directly; thin
 * lines pass through addThinPath and addThinPiece, which make a quad of each piece for it. addFan
 * appends corners and indices to the last batch, or to a new one when batchFor finds too little
 * room. The geometry stays until clear, and draw works on a copy of it, so the same shapes serve
 * frame after frame.
 */
#include "Engine/Nodes/DrawNode.h"

#include "Engine/Nodes/DrawCurves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
// Indices are 16 bits wide and count from the start of their batch, so this many corners can be
// told apart in one.
constexpr std::size_t maxBatchCorners = std::numeric_limits<std::uint16_t>::max();

// Points around a whole circle: about one every three points of its rim, within bounds that keep a
// small dot round and a large one cheap. A stroke is made of many short segments, and every triangle
// of their ends is work for the GPU in every frame.
int pointsAround(float radius) {
    const float rim = 2.0f * pi * radius;
    // A radius of 10 has a rim of about 62.8, which gives 21 points. The upper bound of 96 also
    // sizes the fixed arrays in drawSegment and drawDot; raise them together.
    return std::clamp(static_cast<int>(std::ceil(rim / 3.0f)), 6, 96);
}

Color4B premultiplied(Color4F color) {
    const Color4B bytes = toColor4B(color);
    const auto times = [&](std::uint8_t component) {
        // The product is worked out as an int, so it does not overflow a byte; the division rounds
        // down: 200 at alpha 128 gives 100.
        return static_cast<std::uint8_t>(component * bytes.a / 255);
    };
    return {times(bytes.r), times(bytes.g), times(bytes.b), bytes.a};
}

bool finite(Vec2 point) { return std::isfinite(point.x) && std::isfinite(point.y); }

bool allFinite(std::span<const Vec2> points) { return std::all_of(points.begin(), points.end(), finite); }

bool drawable(float radius, Vec2 a, Vec2 b) {
    return radius > 0.0f && std::isfinite(radius) && finite(a) && finite(b);
}

unsigned boundedSegments(unsigned segments) { return std::min(segments, limits::maxDrawSegments); }

} // namespace

void DrawNode::drawPoints(std::span<const Vec2> points, float size, Color4F color) {
    // Written as a negation so that a NaN size is refused as well.
    if (!(size > 0.0f) || !std::isfinite(size) || !allFinite(points)) return;
    const Color4B fill = premultiplied(color);
    const float half = size / 2.0f;
    for (const Vec2 p : points) {
        const std::array<Vec2, 4> square{{{p.x - half, p.y - half},
                                          {p.x + half, p.y - half},
                                          {p.x + half, p.y + half},
                                          {p.x - half, p.y + half}}};
        addFan(square, fill);
    }
    // The whole list counts as one shape, however many squares it makes.
    if (!points.empty()) ++shapeCount_;
}

void DrawNode::drawLine(Vec2 from, Vec2 to, Color4F color) {
    const std::array<Vec2, 2> ends{from, to};
    addThinPath(ends, false, premultiplied(color));
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    if (!drawable(radius, from, to)) return;
    const Vec2 along = to - from;
    const float length = std::hypot(along.x, along.y);
    // A segment without length gets a heading of 0, and its two half circles then form a full dot.
    const float heading = length > 0.0f ? std::atan2(along.y, along.x) : 0.0f;
    // Half a circle about each end, joined by the two long sides: the outline of a convex stadium.
    const int half = pointsAround(radius) / 2;
    // At most 96 points go around, so each half circle has up to 48 steps and 49 points, 98 in
    // all.
    std::array<Vec2, 2 * (96 / 2 + 1)> outline;
    std::size_t count = 0;
    for (const auto& [end, start] :
         {std::pair{to, heading + pi / 2.0f}, std::pair{from, heading - pi / 2.0f}}) {
        for (int k = 0; k <= half; ++k) {
            // The angle falls through half a turn at each end. For a segment pointing along +x,
            // the first arc runs from 90 to -90 degrees about `to` and the second from -90 to -270
            // about `from`, so the outline goes round once without crossing itself.
            const float angle = start - pi * static_cast<float>(k) / static_cast<float>(half);
            outline[count++] = {end.x + radius * std::cos(angle), end.y + radius * std::sin(angle)};
        }
    }
    addFan({outline.data(), count}, premultiplied(color));
    ++shapeCount_;
}

void DrawNode::drawDot(Vec2 centre, float radius, Color4F color) {
    if (!drawable(radius, centre, centre)) return;
    const int count = pointsAround(radius);
    std::array<Vec2, 96> outline;
    for (int k = 0; k < count; ++k) {
        const float angle = 2.0f * pi * static_cast<float>(k) / static_cast<float>(count);
        outline[static_cast<std::size_t>(k)] = {centre.x + radius * std::cos(angle),
                                                centre.y + radius * std::sin(angle)};
    }
    addFan({outline.data(), static_cast<std::size_t>(count)}, premultiplied(color));
    ++shapeCount_;
}

void DrawNode::drawSolidRect(Vec2 corner, Vec2 opposite, Color4F color) {
    // The corners go round the rectangle in order; a diagonal order would make the outline cross
    // itself.
    const std::array<Vec2, 4> corners{corner, {opposite.x, corner.y}, opposite, {corner.x, opposite.y}};
    drawSolidPoly(corners, color);
}

void DrawNode::drawRect(Vec2 corner, Vec2 opposite, Color4F color) {
    const std::array<Vec2, 4> corners{corner, {opposite.x, corner.y}, opposite, {corner.x, opposite.y}};
    drawPoly(corners, true, color);
}

namespace {

// The rim points of a circle, and its centre after them when asked.
std::vector<Vec2> rim(Vec2 centre, float radius, float angle, unsigned segments, float scaleX, float scaleY,
                      unsigned extra) {
    std::vector<Vec2> points;
    // `extra` reserves room for points the caller appends; none of them are added here.
    points.reserve(std::size_t{segments} + extra);
    const float step = 2.0f * pi / static_cast<float>(segments);
    for (unsigned i = 0; i < segments; ++i) {
        const float a = angle + static_cast<float>(i) * step;
        points.push_back(
            {centre.x + std::cos(a) * radius * scaleX, centre.y + std::sin(a) * radius * scaleY});
    }
    return points;
}

} // namespace

void DrawNode::drawSolidCircle(Vec2 centre, float radius, float angle, unsigned segments, float scaleX,
                               float scaleY, Color4F color) {
    segments = boundedSegments(segments);
    // Leaves before rim divides a full turn by the count. One or two segments pass, but
    // drawSolidPoly then drops them as too few points.
    if (segments == 0) return;
    drawSolidPoly(rim(centre, radius, angle, segments, scaleX, scaleY, 0), color);
}

void DrawNode::drawCircle(Vec2 centre, float radius, float angle, unsigned segments, bool lineToCentre,
                          float scaleX, float scaleY, Color4F color) {
    segments = boundedSegments(segments);
    if (segments == 0) return;
    std::vector<Vec2> points = rim(centre, radius, angle, segments, scaleX, scaleY, 2);
    // Repeating the first point closes the ring: 4 segments give 5 points and 4 pieces.
    points.push_back(points.front());
    if (lineToCentre) points.push_back(centre);
    addThinPath(points, lineToCentre, premultiplied(color));
}

void DrawNode::drawSolidPoly(std::span<const Vec2> points, Color4F color) {
    if (points.size() < 3 || !allFinite(points)) return;
    // The fan spreads from the first point, so every part of the outline must be in straight view
    // of it; a convex outline is.
    addFan(points, premultiplied(color));
    ++shapeCount_;
}

void DrawNode::drawPoly(std::span<const Vec2> points, bool closed, Color4F color) {
    addThinPath(points, closed, premultiplied(color));
}

void DrawNode::drawPolygon(std::span<const Vec2> points, Color4F fill, float borderWidth, Color4F border) {
    if (points.size() < 3 || !allFinite(points)) return;
    const Color4B inside = premultiplied(fill);
    // A clear inside adds nothing to what is under it.
    if (inside.a > 0 || inside.r > 0 || inside.g > 0 || inside.b > 0) addFan(points, inside);
    // drawSegment counts a shape for each edge, so the count is put back to one more than before:
    // a square with a border adds 1, not 4.
    const std::size_t shapes = shapeCount_;
    if (borderWidth > 0.0f && std::isfinite(borderWidth)) {
        for (std::size_t i = 0; i < points.size(); ++i)
            drawSegment(points[i], points[(i + 1) % points.size()], borderWidth / 2.0f, border);
    }
    shapeCount_ = shapes + 1;
}

void DrawNode::drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color) {
    const std::array<Vec2, 3> corners{a, b, c};
    drawSolidPoly(corners, color);
}

void DrawNode::drawQuadBezier(Vec2 origin, Vec2 control, Vec2 destination, unsigned segments, Color4F color) {
    std::vector<Vec2> points;
    // With 0 segments the list comes back empty, and addThinPath drops a path of fewer than two
    // points.
    curves::quadBezier(origin, control, destination, boundedSegments(segments), points);
    addThinPath(points, false, premultiplied(color));
}

void DrawNode::drawCubicBezier(Vec2 origin, Vec2 control1, Vec2 control2, Vec2 destination, unsigned segments,
                               Color4F color) {
    std::vector<Vec2> points;
    curves::cubicBezier(origin, control1, control2, destination, boundedSegments(segments), points);
    addThinPath(points, false, premultiplied(color));
}

void DrawNode::drawCardinalSpline(std::span<const Vec2> points, float tension, unsigned segments,
                                  Color4F color) {
    std::vector<Vec2> samples;
    curves::cardinalSpline(points, tension, boundedSegments(segments), samples);
    addThinPath(samples, false, premultiplied(color));
}

void DrawNode::addThinPath(std::span<const Vec2> points, bool closed, Color4B color) {
    // One point that is not finite drops the whole path before any piece of it is added.
    if (points.size() < 2 || !allFinite(points) || !(lineWidth_ > 0.0f)) return;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        addThinPiece(points[i], points[i + 1], color);
    // Two points are already joined; a closing piece would cover the same line again.
    if (closed && points.size() > 2) addThinPiece(points.back(), points.front(), color);
    ++shapeCount_;
}

void DrawNode::addThinPiece(Vec2 from, Vec2 to, Color4B color) {
    // The piece reaches half a line width past both ends, so that neighbours overlap where a path
    // bends. With a width of 2, a piece from (0, 0) to (10, 0) covers (-1, -1) to (11, 1).
    const float half = lineWidth_ / 2.0f;
    const Vec2 along = to - from;
    const float length = along.length();
    // A piece without length is a square about its point.
    const Vec2 forward = length > 0.0f ? along / length * half : Vec2{half, 0.0f};
    // The forward vector turned by a quarter, with the same length of half the line width.
    const Vec2 side{-forward.y, forward.x};
    const Vec2 start = from - forward, end = to + forward;
    const std::array<Vec2, 4> quad{start - side, end - side, end + side, start + side};
    addFan(quad, color);
}

DrawNode::Batch& DrawNode::batchFor(std::size_t corners) {
    // Asks for room for the whole fan, since a fan cannot span two batches: with 65533 corners in
    // the batch, a square opens a new one. `corners` must itself be within the limit, which addFan
    // sees to. The returned reference holds until the next batch is added.
    if (batches_.empty() || batches_.back().vertexCount + corners > maxBatchCorners) {
        Batch batch;
        batch.firstVertex = vertices_.size();
        batch.firstIndex = indices_.size();
        batches_.push_back(batch);
    }
    return batches_.back();
}

void DrawNode::addFan(std::span<const Vec2> outline, Color4B fill) {
    if (outline.size() < 3) return;
    // A fan larger than one batch is cut into fans that share its first point.
    if (outline.size() > maxBatchCorners) {
        std::vector<Vec2> part;
        // The step is one less than the number of rim points in a part, so neighbouring parts
        // share a rim point and no triangle is lost between them. If the limit were 5, points 0 to
        // 7 would split into 0 1 2 3 4 and 0 4 5 6 7: six triangles, as in one fan.
        for (std::size_t start = 1; start + 1 < outline.size(); start += maxBatchCorners - 2) {
            const std::size_t end = std::min(outline.size(), start + maxBatchCorners - 1);
            part.assign(1, outline.front());
            part.insert(part.end(), outline.begin() + static_cast<std::ptrdiff_t>(start),
                        outline.begin() + static_cast<std::ptrdiff_t>(end));
            // Each part fits in one batch, so this call does not split again.
            addFan(part, fill);
        }
        return;
    }
    // Must come before the corners are added, because a new batch takes its start from the present
    // sizes of the lists.
    Batch& batch = batchFor(outline.size());
    const auto first = static_cast<std::uint16_t>(batch.vertexCount);
    for (const Vec2& point : outline) {
        Vertex corner;
        corner.x = point.x;
        corner.y = point.y;
        corner.color = fill;
        vertices_.push_back(corner);
    }
    const auto count = static_cast<std::uint16_t>(outline.size());
    // A fan of n corners makes n - 2 triangles; a square gives 0 1 2 and 0 2 3, counted from
    // `first`.
    for (std::uint16_t k = 1; k + 1 < count; ++k) {
        indices_.push_back(first);
        indices_.push_back(static_cast<std::uint16_t>(first + k));
        indices_.push_back(static_cast<std::uint16_t>(first + k + 1));
    }
    batch.vertexCount = vertices_.size() - batch.firstVertex;
    batch.indexCount = indices_.size() - batch.firstIndex;
}

void DrawNode::clear() {
    // Clearing a vector keeps its storage, so shapes drawn anew each frame can reuse it.
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    shapeCount_ = 0;
}

void DrawNode::draw(Renderer& renderer, const Mat4& transform) {
    if (batches_.empty()) return;
    const std::uint8_t opacity = getDisplayedOpacity();
    // Transform and opacity go into a copy; applied to the stored corners they would build up from
    // one draw to the next.
    placed_.assign(vertices_.begin(), vertices_.end());
    for (Vertex& vertex : placed_) {
        transformVertex(transform, vertex);
        if (opacity == 255) continue;
        Color4B& c = vertex.color;
        // The colours are premultiplied, so fading scales red, green and blue along with alpha;
        // scaling alpha alone would leave the shape too bright.
        c = {static_cast<std::uint8_t>(c.r * opacity / 255), static_cast<std::uint8_t>(c.g * opacity / 255),
             static_cast<std::uint8_t>(c.b * opacity / 255), static_cast<std::uint8_t>(c.a * opacity / 255)};
    }
    DrawState state;
    state.programState = getProgramState();
    state.program = BuiltinProgram::PositionColor;
    // Matches the colours that premultiplied() stored; a blend that multiplied by alpha again
    // would darken see-through shapes.
    state.blend = BlendFunc::premultiplied();
    for (const Batch& batch : batches_) {
        // The vertex pointer moves to the batch's first corner because its indices start from 0
        // there; placed_ keeps the order of vertices_, so the same offsets apply.
        renderer.addTriangles(state, placed_.data() + batch.firstVertex, batch.vertexCount,
                              indices_.data() + batch.firstIndex, batch.indexCount);
    }
}

} // namespace engine
