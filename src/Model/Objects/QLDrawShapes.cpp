/*
 * Turns shape requests into calls on a DrawNode. Filled shapes go out as one polygon with a
 * border, while curves are first sampled into a list of points and then drawn as a chain of thick
 * segments. A null node makes each drawing method return without effect. The caller's segment
 * count passes through one common ceiling before a sector or curve makes its points, and nothing
 * is kept between calls.
 */
#include "Engine/Nodes/DrawCurves.h"
#include "Engine/Nodes/DrawNode.h"
#include "Model/Objects/QLDraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quillon {

using engine::Color4F;
using engine::DrawNode;
using engine::Vec2;

namespace {

// The width is the full thickness, so the radius is half of it: 5 gives 2.5, where an integer
// division would give 2.
void thickPath(DrawNode& node, const std::vector<Vec2>& samples, Color4F color, int width) {
    const float radius = static_cast<float>(width) * 0.5f;
    // Adding to j, rather than taking 1 from the unsigned size, keeps an empty list from wrapping
    // round. No samples or a single one draw nothing; n samples give n - 1 segments.
    for (std::size_t j = 0; j + 1 < samples.size(); ++j)
        node.drawSegment(samples[j], samples[j + 1], radius, color);
}

unsigned bounded(unsigned segments) { return std::min(segments, engine::limits::maxDrawSegments); }

} // namespace

void QLDraw::drawSquare(DrawNode* node, Vec2 origin, float width, float height, Color4F fill,
                        float borderWidth, Color4F border) {
    if (!node) return;
    // The corners follow the edge round, so that neighbours in the list share a side; swapping two
    // would make the outline cross itself.
    const std::array<Vec2, 4> corners{{{origin.x, origin.y + height},
                                       {origin.x + width, origin.y + height},
                                       {origin.x + width, origin.y},
                                       {origin.x, origin.y}}};
    node->drawPolygon(corners, fill, borderWidth, border);
}

void QLDraw::drawSector(DrawNode* node, Vec2 centre, float radius, float angle, Color4F fill,
                        float borderWidth, Color4F border, unsigned segments) {
    if (!node) return;
    segments = bounded(segments);
    // Degrees become radians for one step: 90 degrees in 4 segments give about 0.3927.
    const double step =
        static_cast<double>(angle) * 6.283185307179586 / 360.0 / static_cast<double>(segments);
    std::vector<Vec2> fan;
    fan.reserve(std::size_t{segments} + 2);
    fan.push_back(centre);
    // Both ends are included, so 4 segments give 5 rim points and, with the centre, 6 vertices.
    // Each angle is computed from i instead of being summed up, which keeps rounding errors from
    // piling up.
    for (unsigned i = 0; i <= segments; ++i) {
        const auto a = static_cast<float>(static_cast<double>(i) * step);
        fan.push_back({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
    }
    node->drawPolygon(fan, fill, borderWidth, border);
}

void QLDraw::drawQuadBezier(DrawNode* node, Vec2 origin, Vec2 control, Vec2 destination, unsigned segments,
                            Color4F color, int width) {
    if (!node) return;
    std::vector<Vec2> samples;
    engine::curves::quadBezier(origin, control, destination, bounded(segments), samples);
    thickPath(*node, samples, color, width);
}

void QLDraw::drawCubicBezier(DrawNode* node, Vec2 origin, Vec2 control1, Vec2 control2, Vec2 destination,
                             unsigned segments, Color4F color, int width) {
    if (!node) return;
    std::vector<Vec2> samples;
    engine::curves::cubicBezier(origin, control1, control2, destination, bounded(segments), samples);
    thickPath(*node, samples, color, width);
}

void QLDraw::drawCardinalSpline(DrawNode* node, std::span<const Vec2> points, float tension,
                                unsigned segments, Color4F color, int width) {
    if (!node) return;
    std::vector<Vec2> samples;
    engine::curves::cardinalSpline(points, tension, bounded(segments), samples);
    thickPath(*node, samples, color, width);
}

} // namespace quillon
