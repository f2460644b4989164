#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Render/Renderer.h"

#include <cstddef>
#include <vector>

namespace engine {

// Quads over one texture that a node builds once and keeps, in its own node space, for
// Renderer::addQuadBatch to draw in one call with the node's transform. The vertices go to the GPU once
// and stay there until they change, so that a large, still picture (a layer of tiles) costs the same few
// calls each frame, however many quads it holds.
class QuadBatch {
public:
    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Corners as Renderer::addQuad takes them: bottom left, bottom right, top left, top right.
    void addQuad(const Vertex (&corners)[4]);
    // The quad at that place of another batch, as it is there.
    void addQuadOf(const QuadBatch& other, std::size_t quad);
    void clear();
    // Every vertex takes the colour (premultiplied, as nodes fill their vertices).
    void setColor(Color4B color);
    std::size_t getQuadCount() const { return vertices_.size() / verticesPerQuad; }
    // Two triangles a quad, without indices, so that a batch is not held to 16-bit indices.
    const std::vector<Vertex>& getVertices() const { return vertices_; }
    static constexpr std::size_t verticesPerQuad = 6;

private:
    friend class Renderer;
    // Binds the batch's buffer as the array buffer, sending the vertices first when they changed since
    // or the context is not the one they were sent to.
    void bind();

    std::vector<Vertex> vertices_;
    unsigned buffer_ = 0;
    unsigned generation_ = 0;
    bool sent_ = false;
};

} // namespace engine
