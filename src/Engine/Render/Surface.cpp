#include "Engine/Render/Surface.h"

#include "Engine/Render/GL.h"
#include "Engine/Render/Program.h"
#include "Engine/Render/Texture2D.h"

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

void remakeAfterContextLoss() {
    gl::contextDestroyed();
    Texture2D::restoreAll();
    Program::restoreAll();
}

// The derived surface has destroyed its context by now.
Surface::~Surface() { gl::contextDestroyed(); }

} // namespace engine
