#pragma once

#include <memory>

namespace engine {
class Layer;
class Node;
} // namespace engine

namespace quillon {

// The camera: the book layer follows one of its children, in place of what it followed before.
void followWithCamera(engine::Layer& bookLayer, const std::shared_ptr<engine::Node>& node);

} // namespace quillon
