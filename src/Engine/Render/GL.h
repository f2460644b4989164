#pragma once

// GLES 2.0 for the render folder only; nothing outside it includes this.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace engine::gl {

// GL names belong to the context that made them. A surface that goes away takes its context with it and
// moves the generation on, so that objects made before know not to delete or use names of a dead context.
unsigned contextGeneration();
void contextDestroyed();

// Drops errors left by earlier calls, so that the next check speaks of what follows.
inline void clearErrors() {
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace engine::gl
