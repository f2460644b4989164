#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Core/Geometry.h"
#include "Engine/Core/Limits.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// A node that draws shapes of its own, in its own space, each in its colour: points, thin lines and
// outlines (of the node's line width), segments with round ends, dots, rectangles, circles, polygons and
// curves. A shape is made into triangles once, as it is added; a frame only carries its corners into the
// world, in one draw call for up to 65,535 corners. The node's opacity applies to every shape; its colour
// tints none. A colour component turns into 8 bits as every float colour does (componentToByte), so one
// above 1 wraps.
//
// Shapes whose numbers are not finite draw nothing; a circle or a curve of more than maxSegments pieces
// is drawn with limits::maxDrawSegments.
class DrawNode : public Node {
public:
    explicit DrawNode(float lineWidth = 1.0f) : lineWidth_(lineWidth) {}
    static std::shared_ptr<DrawNode> create(float lineWidth = 1.0f) {
        return std::make_shared<DrawNode>(lineWidth);
    }

    // The width in points of thin lines and outlines.
    float getLineWidth() const { return lineWidth_; }
    void setLineWidth(float width) { lineWidth_ = width; }

    // Squares of side `size` centred on the points; nothing for a size that is not above 0.
    void drawPoints(std::span<const Vec2> points, float size, Color4F color);
    void drawPoint(Vec2 position, float size, Color4F color) { drawPoints({&position, 1}, size, color); }
    // A thin line.
    void drawLine(Vec2 from, Vec2 to, Color4F color);
    // A line from `from` to `to`, `radius` to either side of it, its ends rounded; a segment without
    // length is a dot. Nothing is drawn for a radius that is not above 0.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    // A filled circle; nothing for a radius that is not above 0.
    void drawDot(Vec2 centre, float radius, Color4F color);
    // The axis-aligned rectangle spanned by two opposite corners, filled or as a thin outline.
    void drawSolidRect(Vec2 corner, Vec2 opposite, Color4F color);
    void drawRect(Vec2 corner, Vec2 opposite, Color4F color);
    // `segments` points on the rim, point i at `angle` + i x 2 pi / segments radians, `radius` x scale
    // from the centre along each axis: filled, or as a thin closed outline that, with `lineToCentre`,
    // runs on from the rim to the centre and back.
    void drawSolidCircle(Vec2 centre, float radius, float angle, unsigned segments, float scaleX,
                         float scaleY, Color4F color);
    void drawCircle(Vec2 centre, float radius, float angle, unsigned segments, bool lineToCentre,
                    float scaleX, float scaleY, Color4F color);
    // A filled polygon, as a fan from its first point: a convex one, or one that is star-shaped about
    // that point, fills as drawn.
    void drawSolidPoly(std::span<const Vec2> points, Color4F color);
    // A thin outline through the points, back to the first when `closed`.
    void drawPoly(std::span<const Vec2> points, bool closed, Color4F color);
    // A filled polygon with a border `borderWidth` wide along its edges, centred on them; no border for
    // a width that is not above 0.
    void drawPolygon(std::span<const Vec2> points, Color4F fill, float borderWidth, Color4F border);
    void drawTriangle(Vec2 a, Vec2 b, Vec2 c, Color4F color);
    // Thin curves through the points of DrawCurves.h.
    void drawQuadBezier(Vec2 origin, Vec2 control, Vec2 destination, unsigned segments, Color4F color);
    void drawCubicBezier(Vec2 origin, Vec2 control1, Vec2 control2, Vec2 destination, unsigned segments,
                         Color4F color);
    void drawCardinalSpline(std::span<const Vec2> points, float tension, unsigned segments, Color4F color);
    void drawCatmullRom(std::span<const Vec2> points, unsigned segments, Color4F color) {
        drawCardinalSpline(points, 0.5f, segments, color);
    }

    // Every shape goes.
    void clear();
    // Shapes added and drawn, whatever draw calls they share.
    std::size_t getShapeCount() const { return shapeCount_; }

    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    // A run of triangles that goes out in one call: its indices count from its own first corner.
    struct Batch {
        std::size_t firstVertex = 0, vertexCount = 0;
        std::size_t firstIndex = 0, indexCount = 0;
    };
    // A convex outline, filled as a fan from its first point.
    void addFan(std::span<const Vec2> outline, Color4B fill);
    // A thin piece from `from` to `to`, squared off half the line width past both ends so that the pieces
    // of an outline meet at its corners.
    void addThinPiece(Vec2 from, Vec2 to, Color4B color);
    void addThinPath(std::span<const Vec2> points, bool closed, Color4B color);
    // The batch that `corners` more corners go into.
    Batch& batchFor(std::size_t corners);

    float lineWidth_;
    std::size_t shapeCount_ = 0;
    // In node space, colours premultiplied.
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
    std::vector<Batch> batches_;
    // The corners of the last frame, in world space; kept so that a steady frame allocates nothing.
    std::vector<Vertex> placed_;
};

} // namespace engine
