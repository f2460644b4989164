#pragma once

#include "Engine/Nodes/LayerColor.h"
#include "Engine/Scene/Scene.h"

#include <memory>

namespace quillon {

// The screen between the host's request to open a book and its first page: black, and it tells the
// host to show "Loading..." / "Please Wait" in its header when it comes on the stage.
class LoadingScene : public engine::LayerColor {
public:
    static constexpr const char* headerTitle = "Loading...";
    static constexpr const char* headerSubtitle = "Please Wait";

    static std::shared_ptr<LoadingScene> create();
    LoadingScene();
    // A new scene holding one loading layer at z-order 0.
    static std::shared_ptr<engine::Scene> createScene();

    void onEnter() override;
};

} // namespace quillon
