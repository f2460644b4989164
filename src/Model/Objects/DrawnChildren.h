#pragma once

namespace engine {
class Node;
} // namespace engine

namespace quillon {

// Takes off the node the children that books paint on it: every child whose class is a kind of node by
// its name (plain nodes and draw nodes, the strokes of the draw interaction among them). Pictures,
// labels and the recognizers that watch the node stay.
void removeDrawnChildren(engine::Node& node);

} // namespace quillon
