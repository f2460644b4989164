#include "Engine/Render/StreamBuffer.h"

#include "Engine/Render/GL.h"

#include <algorithm>

namespace engine {

namespace {
// Offsets stay aligned for every attribute and index type.
constexpr std::size_t alignment = 16;
constexpr std::size_t smallest = 64 * 1024;
} // namespace

StreamBuffer::~StreamBuffer() {
    if (name_ != 0 && generation_ == gl::contextGeneration()) glDeleteBuffers(1, &name_);
}

void StreamBuffer::bind() {
    if (generation_ != gl::contextGeneration()) {
        // The buffer of a context that has gone is no longer ours to delete.
        name_ = 0;
        capacity_ = next_ = 0;
        generation_ = gl::contextGeneration();
    }
    if (name_ == 0) glGenBuffers(1, &name_);
    glBindBuffer(target_, name_);
}

std::size_t StreamBuffer::upload(const void* data, std::size_t bytes) {
    bind();
    if (bytes > capacity_) {
        capacity_ = std::max(smallest, bytes * 2);
        glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
        next_ = 0;
    } else if (next_ + bytes > capacity_) {
        next_ = 0;
    }
    const std::size_t at = next_;
    glBufferSubData(target_, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
    next_ = (at + bytes + alignment - 1) / alignment * alignment;
    return at;
}

} // namespace engine
