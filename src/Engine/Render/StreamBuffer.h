#pragma once

#include <cstddef>

namespace engine {

// A GL buffer that the data of every frame streams through, kept from frame to frame: each upload is
// written after the one before, and the buffer starts again from its beginning when the next would not
// fit. It grows (to four frames of what is asked) only when a frame needs more than it holds, so that a
// steady frame allocates nothing, neither here nor in the driver.
class StreamBuffer {
public:
    // GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER.
    explicit StreamBuffer(unsigned target) : target_(target) {}
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Binds the buffer to its target, making it first in a new context.
    void bind();
    // Binds the buffer and writes the bytes into it; the byte offset where they start.
    std::size_t upload(const void* data, std::size_t bytes);

private:
    unsigned target_;
    unsigned name_ = 0;
    unsigned generation_ = 0;
    std::size_t capacity_ = 0;
    std::size_t next_ = 0;
};

} // namespace engine
