#pragma once

namespace engine {

class Renderer;

// Clipping through the stencil buffer, for clipping nodes. Each level of nesting owns one bit of the
// buffer; what a level clips shows only where its own bit and the bits of every level around it are set.
// The three steps are commands of the draw list, so they take effect in its order:
//
//     beginShape    the stencil's drawing that follows sets the level's bit where it covers (inverted:
//                   clears it there, and sets it everywhere else); it shows nothing itself
//     beginContent  the drawing that follows is clipped to the level
//     end           the level closes; what follows is clipped as it was before it opened
//
// Past the buffer's bits (8, or none in a framebuffer without a stencil) a level clips nothing: its
// content is clipped by the levels around it alone and its stencil still shows nothing (logged once).
namespace stencil {
void beginShape(Renderer& renderer, bool inverted);
void beginContent(Renderer& renderer);
void end(Renderer& renderer);
} // namespace stencil

} // namespace engine
