#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Fade.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Audio/AudioEngine.h"
#include "Engine/Core/Log.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Render/RenderTexture.h"
#include "Engine/Scene/Director.h"
#include "Engine/Services/FileUtils.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/HostBridge.h"
#include "Runtime/HudScene.h"
#include "Runtime/RenderScene.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <system_error>

namespace quillon {

namespace {

// The app's own sound of a picture being taken.
constexpr const char* cameraSound = "camera.mp3";
constexpr float shutterDelay = 0.25f;
constexpr float flashIn = 0.1f;
constexpr float flashOut = 1.0f;

// Only these two can be written; the name decides.
bool isPictureName(const std::string& name) {
    std::string extension = std::filesystem::path(name).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png" || extension == ".jpg";
}

std::shared_ptr<engine::RenderTexture> windowTexture() {
    const engine::Size window = engine::Director::getInstance().getWinSize();
    auto texture =
        engine::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
    if (!texture) return nullptr;
    texture->setAnchorPoint({0.5f, 0.5f});
    texture->setPosition(window.width / 2.0f, window.height / 2.0f);
    return texture;
}

} // namespace

void RenderScene::takeScreenshot(std::string name) {
    auto& director = engine::Director::getInstance();
    // Only inside the book's own folder, whatever the name says.
    const std::string path = engine::PathGate::resolve(name, false, engine::PathGate::Access::Write);
    if (!path.empty() && !isPictureName(name)) {
        engine::log("%s, a screenshot is saved as .png or .jpg, not as %s", __PRETTY_FUNCTION__,
                    name.c_str());
    } else if (!path.empty() && !director.getRenderer()) {
        engine::log("%s, no screenshot without a drawing surface: %s", __PRETTY_FUNCTION__, name.c_str());
    } else if (!path.empty()) {
        // Without a scene shader the book layer is drawn into a texture of its own for the picture, as the
        // shader's texture would show it.
        const bool madeHere = !renderTexture_;
        if (madeHere) {
            createRenderTexture();
            auto* book = state_.getBookLayer();
            if (renderTexture_ && book) {
                renderTexture_->begin();
                renderTexture_->drawNode(*book);
                renderTexture_->end();
            }
        }
        // The picture is not a child of this layer, so that drawing the layer does not draw the picture
        // into itself; its save keeps it until it has been written.
        if (const auto shot = windowTexture()) {
            shot->beginWithClear(1.0f, 1.0f, 1.0f, 0.0f);
            shot->drawNode(*this);
            shot->end();
            std::error_code ignored;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
            android_save_image(path);
            shot->saveToFile(path);
        }
        if (madeHere) destroyRenderTexture();
    }

    auto* scene = director.getRunningScene();
    if (!scene) return;
    const std::weak_ptr<engine::Node> self = weak_from_this();
    scene->runAction(engine::Sequence::create(
        engine::DelayTime::create(shutterDelay), engine::CallFunc::create([self] {
            const std::string sound = engine::PathGate::resolve(cameraSound, true);
            if (!sound.empty()) engine::AudioEngine::getInstance().playEffect(sound, false, 1.0f, 0.0f, 1.0f);
            if (const auto layer = std::static_pointer_cast<RenderScene>(self.lock())) layer->flash();
        })));
}

void RenderScene::flash() {
    auto* hud = state_.getHudLayer();
    if (!hud) return;
    const engine::Size window = engine::Director::getInstance().getWinSize();
    auto veil = engine::LayerColor::create({255, 255, 255, 255}, window.width, window.height);
    veil->setOpacity(0);
    veil->setPosition(0.0f, 0.0f);
    veil->setAnchorPoint({0.0f, 0.0f});
    hud->addChild(veil, std::numeric_limits<int>::max());
    veil->runAction(engine::Sequence::create(engine::FadeTo::create(flashIn, 255),
                                             engine::FadeTo::create(flashOut, 0),
                                             engine::RemoveSelf::create(true)));
}

} // namespace quillon
