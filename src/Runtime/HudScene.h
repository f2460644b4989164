#pragma once

#include "Engine/Scene/Scene.h"

#include <memory>

namespace quillon {

// The head-up layer of a page scene, the top one of its three layers: the objects marked head-up. It
// registers itself with the book state as it is made, so that the page being put on the stage finds it.
class HudScene : public engine::Layer {
public:
    static std::shared_ptr<HudScene> create();
    // A plain scene holding one head-up layer.
    static std::shared_ptr<engine::Scene> createScene();
    // Withdraws itself from the book state when it is still the registered head-up layer.
    ~HudScene() override;

    bool init();
};

} // namespace quillon
