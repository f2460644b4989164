#include "Engine/Render/Surface.h"

#include "Engine/Render/GL.h"

namespace engine {

namespace gl {
namespace {
unsigned& generation() {
    static unsigned value = 1;
    return value;
}
} // namespace

unsigned contextGeneration() { return generation(); }
void contextDestroyed() { ++generation(); }
} // namespace gl

// The derived surface has destroyed its context by now.
Surface::~Surface() { gl::contextDestroyed(); }

} // namespace engine
