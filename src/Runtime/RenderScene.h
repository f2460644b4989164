#pragma once

#include "Engine/Scene/Scene.h"

#include <memory>
#include <string>

namespace engine {
class RenderTexture;
}

namespace quillon {

class BookManager;

// The middle layer of a page scene, between the book layer and the head-up layer. It holds the
// window-sized render texture through which the scene-wide shader draws the book layer, and it takes the
// screenshots: the book layer as this layer shows it, without the head-up layer. It registers itself with
// the book state of its book as it is made; the state holds it weakly.
class RenderScene : public engine::Layer {
public:
    static std::shared_ptr<RenderScene> create(BookManager& state);
    // A plain scene holding one render layer.
    static std::shared_ptr<engine::Scene> createScene(BookManager& state);
    explicit RenderScene(BookManager& state) : state_(state) {}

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

    // Screenshots (RenderSceneScreenshots.cpp).
    // Saves the picture under the name in the book's own folder, as PNG for ".png" and JPEG for ".jpg",
    // once the frame has been drawn; the host is told the full path first. A quarter of a second later
    // the camera sounds and the screen flashes, unless the page scene has gone by then.
    void takeScreenshot(std::string name);
    // The screen goes white and back, over the head-up layer's objects.
    void flash();

private:
    BookManager& state_;
    std::shared_ptr<engine::RenderTexture> renderTexture_;
    std::shared_ptr<engine::RenderTexture> screenShotTexture_;
};

} // namespace quillon
