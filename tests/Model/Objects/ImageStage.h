#pragma once

#include "Engine/Core/Log.h"
#include "Engine/Nodes/SpriteFrameCache.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Program.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"
#include "Model/Objects/QLObject.h"
#include "Model/Objects/QLObjectFactory.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Runtime/BookManager.h"
#include "support/TestSupport.h"

#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace displaytest {

using namespace pictures;

// Colours within a small tolerance, for blending and JPEG.
inline ::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance = 3) {
    const auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
        return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", "
                                             << int(actual.b) << "), expected (" << int(expected.r) << ", "
                                             << int(expected.g) << ", " << int(expected.b) << ")";
    }
    return ::testing::AssertionSuccess();
}

// The lit pixels of one colour in a frame, as a box in points of the scene (origin bottom left).
struct Box {
    int minX = 0, maxX = -1, minY = 0, maxY = -1;
    bool empty() const { return maxX < minX; }
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

// A 1136 x 640 off-screen window with a page layer, a fresh book state whose assets folder is a new
// empty folder, the app's assets of the build (the built-in fonts and the default pictures), and the
// log captured. The stage is 1136 x 639 with its bottom edge at y = 0.
//
// With QUILLON_SNAPSHOT_DIR set, snapshot(name) keeps the last frame there as a PNG to look at.
class ImageStage : public ::testing::Test {
protected:
    static constexpr int width = 1136;
    static constexpr int height = 640;

    void SetUp() override {
        previousSink = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        surface = engine::HeadlessSurface::create(width, height);
        ASSERT_TRUE(surface) << (logLines.empty() ? "" : logLines.back());
        engine::Director& director = engine::Director::getInstance();
        director.setDesignResolutionSize(width, height);
        director.setSurface(surface);
        scene = engine::Scene::create();
        director.runWithScene(scene);
        layer = engine::Layer::create();
        scene->addChild(layer);
        bookState = std::make_unique<quillon::BookManager>();
        book().setResourcesRootPath(folder.path() + "/");
        engine::PathGate::setBookRoot(folder.path() + "/");
        engine::FileUtils::getInstance().setAppAssetsPath(QUILLON_BINARY_DIR "/assets/");
    }

    void TearDown() override {
        objects.clear();
        layer.reset();
        scene.reset();
        bookState.reset();
        engine::Director::reset();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::ProgramCache::getInstance().purge();
        engine::PathGate::setBookRoot("");
        engine::FileUtils::getInstance().setAppAssetsPath("");
        surface.reset();
        engine::setLogSink(std::move(previousSink));
    }

    quillon::BookManager& book() const { return *bookState; }

    // An object of the factory, put on the page layer as the page puts it there, and kept for the test.
    std::shared_ptr<quillon::QLObject> place(const engine::ValueMap& map) {
        auto object = quillon::QLObjectFactory::createWithValueMap(book(), map);
        if (!object) return nullptr;
        objects.push_back(object);
        object->createDisplayingNode(layer.get());
        return object;
    }

    // One frame, read back (top row first).
    engine::Image frame() {
        engine::Director::getInstance().mainLoop(1.0f / 60.0f);
        lastFrame = engine::readSurfacePixels(*surface);
        return lastFrame;
    }

    void snapshot(const std::string& name) {
        const char* folderName = std::getenv("QUILLON_SNAPSHOT_DIR");
        if (folderName && *folderName) lastFrame.saveToFile(std::string(folderName) + "/" + name + ".png");
    }

    // The pixel under a point of the scene (origin bottom left).
    static engine::Color4B at(const engine::Image& image, float x, float y) {
        return image.getPixel(static_cast<int>(x), image.getHeight() - 1 - static_cast<int>(y));
    }

    // The box of the pixels within a tolerance of the colour.
    static Box boxOf(const engine::Image& image, engine::Color4B color, int tolerance = 40) {
        Box box{image.getWidth(), -1, image.getHeight(), -1};
        for (int row = 0; row < image.getHeight(); ++row) {
            for (int x = 0; x < image.getWidth(); ++x) {
                const engine::Color4B pixel = image.getPixel(x, row);
                const auto off = [&](int a, int b) { return a - b > tolerance || b - a > tolerance; };
                if (off(pixel.r, color.r) || off(pixel.g, color.g) || off(pixel.b, color.b)) continue;
                const int y = image.getHeight() - 1 - row;
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        }
        return box;
    }

    // Writes a picture into the book's assets folder.
    void savePicture(const std::string& name, const engine::Image& image) {
        ASSERT_TRUE(image.saveToFile(folder.file(name)));
    }

    static engine::Image quadrantImage() { return pictures::quadrantImage(40); }

    bool logged(const std::string& text) const {
        for (const auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    test::TempDir folder;
    std::shared_ptr<engine::HeadlessSurface> surface;
    std::unique_ptr<quillon::BookManager> bookState;
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<engine::Layer> layer;
    std::vector<std::shared_ptr<quillon::QLObject>> objects;
    engine::Image lastFrame;
    std::vector<std::string> logLines;
    engine::LogSink previousSink;
};

// A point map of the book.
inline engine::ValueMap point(float x, float y) { return {{"x", engine::Value(x)}, {"y", engine::Value(y)}}; }

} // namespace displaytest
