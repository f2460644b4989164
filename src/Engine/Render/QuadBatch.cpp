/*
 * Collects quads as plain triangles and uploads them on the first bind after a change or in a new
 * context, with sent_ recording whether the GPU copy is current.
 */
#include "Engine/Render/QuadBatch.h"

#include "Engine/Render/GL.h"

namespace engine {

QuadBatch::~QuadBatch() {
    if (buffer_ != 0 && generation_ == gl::contextGeneration()) glDeleteBuffers(1, &buffer_);
}

void QuadBatch::addQuad(const Vertex (&corners)[4]) {
    // Two triangles, 0-1-2 and 2-1-3, share the diagonal from bottom right to top left and wind
    // the same way.
    vertices_.insert(vertices_.end(),
                     {corners[0], corners[1], corners[2], corners[2], corners[1], corners[3]});
    sent_ = false;
}

void QuadBatch::addQuadOf(const QuadBatch& other, std::size_t quad) {
    // quad must be below other's count, and other must not be this batch, since growing the vector
    // would invalidate first.
    const auto first = other.vertices_.begin() + static_cast<std::ptrdiff_t>(quad * verticesPerQuad);
    vertices_.insert(vertices_.end(), first, first + verticesPerQuad);
    sent_ = false;
}

void QuadBatch::clear() {
    vertices_.clear();
    sent_ = false;
}

void QuadBatch::setColor(Color4B color) {
    for (Vertex& vertex : vertices_)
        vertex.color = color;
    sent_ = false;
}

void QuadBatch::bind() {
    if (generation_ != gl::contextGeneration()) {
        // The buffer of a context that has gone is no longer ours to delete.
        buffer_ = 0;
        generation_ = gl::contextGeneration();
        sent_ = false;
    }
    if (buffer_ == 0) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (!sent_) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STATIC_DRAW);
        sent_ = true;
    }
}

} // namespace engine
