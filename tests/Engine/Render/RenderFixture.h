#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Program.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"

#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace pictures;

// An off-screen surface of 200 x 100 pixels showing 200 x 100 points, with a running scene.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int width = 200;
    static constexpr int height = 100;

    void SetUp() override {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logs.push_back(line); });
        startStage();
    }

    // A new surface, director and running scene, as a new start of the app makes them.
    void startStage() {
        surface = engine::HeadlessSurface::create(width, height);
        ASSERT_TRUE(surface) << (logs.empty() ? "" : logs.back());
        engine::Director& director = engine::Director::getInstance();
        director.setDesignResolutionSize(width, height);
        director.setSurface(surface);
        scene = engine::Scene::create();
        director.runWithScene(scene);
    }

    void TearDown() override {
        scene.reset();
        engine::Director::reset();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::TextureCache::getInstance().setBudget(engine::TextureCache::defaultBudget);
        engine::ProgramCache::getInstance().purge();
        surface.reset();
        engine::setLogSink(std::move(previousSink_));
    }

    engine::Renderer& renderer() { return *engine::Director::getInstance().getRenderer(); }

    // The old context goes with everything made in it, and a new one is current, as after a phone's
    // app was in the background.
    void loseContext() {
        auto old = std::move(surface);
        surface = engine::HeadlessSurface::create(width, height);
        ASSERT_TRUE(surface);
        engine::Director::getInstance().setSurface(surface);
        old.reset();
        surface->makeCurrent();
        engine::Director::getInstance().surfaceContextRecreated();
    }

    // Runs one frame and reads it back.
    engine::Image frame(float delta = 1.0f / 60.0f) {
        engine::Director::getInstance().mainLoop(delta);
        return engine::readSurfacePixels(*surface);
    }

    // The pixel under a point of the scene (origin bottom left).
    static engine::Color4B at(const engine::Image& image, float x, float y) {
        return image.getPixel(static_cast<int>(x), image.getHeight() - 1 - static_cast<int>(y));
    }

    bool logged(const std::string& part) const {
        for (const std::string& line : logs) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    static engine::Image quadrantImage() { return pictures::quadrantImage(20); }

    std::shared_ptr<engine::HeadlessSurface> surface;
    std::shared_ptr<engine::Scene> scene;
    std::vector<std::string> logs;

private:
    engine::LogSink previousSink_;
};

// Colours within a small tolerance, for blending and JPEG.
inline ::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance = 2) {
    const auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
               << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
               << int(expected.b) << ", " << int(expected.a) << ")";
    }
    return ::testing::AssertionSuccess();
}
