#include "Engine/Render/Stencil.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/GL.h"
#include "Engine/Render/Renderer.h"

#include <vector>

namespace engine::stencil {

namespace {

struct Level {
    bool clips = false; // false past the buffer's bits
};

// The levels open while the draw list goes out; it is submitted on one thread, in order.
std::vector<Level>& levels() {
    static std::vector<Level> open;
    return open;
}

int clippingLevels() {
    int count = 0;
    for (const Level& level : levels())
        count += level.clips ? 1 : 0;
    return count;
}

GLuint bitOf(int level) { return 1u << (level - 1); }
// The bits of the level and of all the levels around it.
GLuint bitsUpTo(int level) { return level > 0 ? (bitOf(level) << 1) - 1 : 0; }

// Draws only where the innermost clipping level and all those around it let through.
void testLevels(int level) {
    if (level == 0) {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xff);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(bitsUpTo(level)), bitsUpTo(level));
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

} // namespace

void beginShape(Renderer& renderer, bool inverted) {
    renderer.addCustom([inverted](Renderer&) {
        const int level = clippingLevels() + 1;
        GLint bits = 0;
        glGetIntegerv(GL_STENCIL_BITS, &bits);
        const bool clips = level <= bits && level <= 8;
        levels().push_back({clips});
        if (!clips) {
            static bool told = false;
            if (!told) {
                told = true;
                log("Clipping nested %d deep is past the %d stencil bits: that level clips nothing", level,
                    bits);
            }
            // Whatever clips around it still holds; the stencil's own drawing stays invisible.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            return;
        }
        const GLuint bit = bitOf(level);
        glEnable(GL_STENCIL_TEST);
        // The level's bit starts clear everywhere (set, inverted); the stencil's fragments all fail the
        // test, so they write the bit and never a colour.
        glStencilMask(bit);
        glClearStencil(inverted ? 0xff : 0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
        glStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    });
}

void beginContent(Renderer& renderer) {
    renderer.addCustom([](Renderer&) {
        if (levels().empty()) return;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        testLevels(clippingLevels());
    });
}

void end(Renderer& renderer) {
    renderer.addCustom([](Renderer&) {
        if (levels().empty()) {
            log("A clipping level was closed that was not open");
            return;
        }
        levels().pop_back();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        testLevels(clippingLevels());
    });
}

} // namespace engine::stencil
