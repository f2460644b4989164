/*
 * Samples Bezier curves and a cardinal spline into points by weighting their control points at
 * even steps along the curve. Each function empties `out` before anything else, so a caller that
 * passes no segments finds no points left from an earlier curve.
 */
#include "Engine/Nodes/DrawCurves.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::curves {

void quadBezier(Vec2 origin, Vec2 control, Vec2 destination, unsigned segments, std::vector<Vec2>& out) {
    out.clear();
    if (segments == 0) return;
    out.reserve(std::size_t{segments} + 1);
    float t = 0.0f;
    for (unsigned i = 0; i < segments; ++i) {
        const float u = 1.0f - t;
        // The three weights add up to 1; halfway along they are 0.25, 0.5 and 0.25.
        const float a = std::pow(u, 2.0f), b = (u + u) * t, c = t * t;
        out.push_back({a * origin.x + b * control.x + c * destination.x,
                       a * origin.y + b * control.y + c * destination.y});
        // The steps gather rounding error, so the loop counts whole segments instead of testing t,
        // and the end point is added separately.
        t += 1.0f / static_cast<float>(segments);
    }
    out.push_back(destination);
}

void cubicBezier(Vec2 origin, Vec2 control1, Vec2 control2, Vec2 destination, unsigned segments,
                 std::vector<Vec2>& out) {
    out.clear();
    if (segments == 0) return;
    out.reserve(std::size_t{segments} + 1);
    float t = 0.0f;
    for (unsigned i = 0; i < segments; ++i) {
        const float u = 1.0f - t;
        const float a = std::pow(u, 3.0f), b = std::pow(u, 2.0f) * 3.0f * t, c = u * 3.0f * t * t,
                    d = t * t * t;
        out.push_back({a * origin.x + b * control1.x + c * control2.x + d * destination.x,
                       a * origin.y + b * control1.y + c * control2.y + d * destination.y});
        t += 1.0f / static_cast<float>(segments);
    }
    out.push_back(destination);
}

void cardinalSpline(std::span<const Vec2> points, float tension, unsigned segments, std::vector<Vec2>& out) {
    out.clear();
    if (segments == 0 || points.empty()) return;
    out.reserve(std::size_t{segments} + 1);
    const auto count = static_cast<long long>(points.size());
    // The index is signed so that p - 1 at the first point is -1 and clamps to 0 instead of
    // wrapping round.
    const auto at = [&](long long index) {
        return points[static_cast<std::size_t>(std::clamp(index, 0LL, count - 1))];
    };
    const float deltaT = 1.0f / static_cast<float>(count);
    // Scales the tangents: 0.5 at a tension of 0, and 0 at a tension of 1, where the pieces become
    // straight.
    const float s = (1.0f - tension) / 2.0f;
    for (unsigned i = 0; i <= segments; ++i) {
        const float dt = static_cast<float>(i) / static_cast<float>(segments);
        // The very end is set by hand, because dividing there would give a piece one past the
        // last.
        long long p = count - 1;
        float lt = 1.0f;
        if (dt != 1.0f) {
            // With 4 points and 8 segments, i = 3 gives dt = 0.375: piece 1, halfway along it.
            p = static_cast<long long>(dt / deltaT);
            lt = (dt - static_cast<float>(p) * deltaT) / deltaT;
        }
        const Vec2 q0 = at(p - 1), q1 = at(p), q2 = at(p + 1), q3 = at(p + 2);
        const float t2 = lt * lt, t3 = t2 * lt;
        // At lt = 0 the second weight is 1 and the others 0, so the curve passes through q1; at lt
        // = 1 it reaches q2.
        const float b1 = s * (2.0f * t2 - t3 - lt);
        const float b2 = s * (t2 - t3) + (2.0f * t3 - 3.0f * t2 + 1.0f);
        const float b3 = s * (t3 - 2.0f * t2 + lt) + (3.0f * t2 - 2.0f * t3);
        const float b4 = s * (t3 - t2);
        out.push_back(q0 * b1 + q1 * b2 + q2 * b3 + q3 * b4);
    }
}

} // namespace engine::curves
