#pragma once

#include "Engine/Scene/Scene.h"

#include <memory>

namespace quillon {

// The idle scene: shown while no book is open. It draws nothing.
class NullScene : public engine::Layer {
public:
    static std::shared_ptr<NullScene> create();
    // A plain scene holding one idle layer.
    static std::shared_ptr<engine::Scene> createScene();
};

} // namespace quillon
