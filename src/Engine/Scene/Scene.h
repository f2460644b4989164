#pragma once

#include "Engine/Scene/Node.h"

namespace engine {

// The root of what the director shows; window-sized.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
};

// A window-sized node unless given a size; its anchor is only a pivot and does not shift it.
class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    Layer();
};

} // namespace engine
