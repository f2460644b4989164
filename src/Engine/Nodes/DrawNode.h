#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Core/Geometry.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// A node that draws shapes of its own, in its own space, each in its colour: segments with round ends
// and filled dots so far. A shape is made into triangles once, as it is added; a frame only carries its
// corners into the world. The node's opacity applies to every shape; its colour tints none.
class DrawNode : public Node {
public:
    static std::shared_ptr<DrawNode> create() { return std::make_shared<DrawNode>(); }

    // A line from `from` to `to`, `radius` to either side of it, its ends rounded; a segment without
    // length is a dot. Nothing is drawn for a radius that is not above 0.
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    // A filled circle; nothing for a radius that is not above 0.
    void drawDot(Vec2 centre, float radius, Color4F color);
    // Every shape goes.
    void clear();
    std::size_t getShapeCount() const { return shapes_.size(); }

    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    struct Shape {
        std::size_t firstVertex = 0, vertexCount = 0;
        std::size_t firstIndex = 0, indexCount = 0;
    };
    // A convex outline, filled as a fan from its first point; the colour premultiplied.
    void addFan(const std::vector<Vec2>& outline, Color4B fill);

    // In node space, colours premultiplied.
    std::vector<Vertex> vertices_;
    // Each shape's count from its own first vertex.
    std::vector<std::uint16_t> indices_;
    std::vector<Shape> shapes_;
    // The corners of the last frame, in world space; kept so that a steady frame allocates nothing.
    std::vector<Vertex> placed_;
};

} // namespace engine
