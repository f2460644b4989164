#pragma once

#include "Engine/Scene/Scene.h"

#include <memory>

namespace engine {
class RenderTexture;
}

namespace quillon {

// The middle layer of a page scene, between the book layer and the head-up layer. It holds the
// window-sized render texture through which the scene-wide shader draws the book layer. It registers
// itself with the book state as it is made.
//
// The scene shader's drawing and the screenshots (with their sound and flash) are not part of the book
// engine yet: the layer holds the texture and makes and drops it, and nothing more.
class RenderScene : public engine::Layer {
public:
    static std::shared_ptr<RenderScene> create();
    // A plain scene holding one render layer.
    static std::shared_ptr<engine::Scene> createScene();
    // Withdraws itself from the book state when it is still the registered render layer.
    ~RenderScene() override;

    bool init();

    const std::shared_ptr<engine::RenderTexture>& getRenderTexture() const { return renderTexture_; }
    void setRenderTexture(std::shared_ptr<engine::RenderTexture> texture) {
        renderTexture_ = std::move(texture);
    }
    const std::shared_ptr<engine::RenderTexture>& getScreenShotTexture() const { return screenShotTexture_; }
    void setScreenShotTexture(std::shared_ptr<engine::RenderTexture> texture) {
        screenShotTexture_ = std::move(texture);
    }

    // A texture of the window's size in whole points, centred on the window, as a child of this layer.
    void createRenderTexture();
    // Takes the texture off the layer and forgets it; nothing without one.
    void destroyRenderTexture();

private:
    std::shared_ptr<engine::RenderTexture> renderTexture_;
    std::shared_ptr<engine::RenderTexture> screenShotTexture_;
};

} // namespace quillon
