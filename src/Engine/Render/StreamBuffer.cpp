#include "Engine/Render/StreamBuffer.h"

#include "Engine/Render/GL.h"

#include <algorithm>

namespace engine {

namespace {
// Offsets stay aligned for every attribute and index type.
constexpr std::size_t alignment = 16;
constexpr std::size_t smallest = 64 * 1024;
// Frames of the size that made it grow that the buffer holds before it starts again.
constexpr std::size_t frames = 4;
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
        capacity_ = std::max(smallest, bytes * frames);
        glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
        next_ = 0;
    } else if (next_ + bytes > capacity_) {
        // Starting again writes over what was drawn a few frames ago, which a driver has let go by now;
        // giving the name a new store instead would make the driver allocate one each time.
        next_ = 0;
    }
    const std::size_t at = next_;
    glBufferSubData(target_, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes), data);
    next_ = (at + bytes + alignment - 1) / alignment * alignment;
    return at;
}

} // namespace engine
