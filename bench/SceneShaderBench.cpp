// The scene shader's cost: a page of a background and 100 pictures, each turning for ever, played through
// the book engine's page scene and drawn off screen frame by frame, with a shader on the whole page (a
// ripple about the touch point that moves with time) and beside it, in turn within the same run, the same
// page without one. The milliseconds of a frame of each, what the shader adds, their ratio, and the draw
// calls and allocations of a steady frame.
#include "BenchSupport.h"
#include "CountedAllocations.h"
#include "DesignSurface.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Value.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/RenderTexture.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"
#include "Model/QLBook.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/PageWatch.h"
#include "Runtime/RenderScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr int pictureCount = 100;
constexpr int side = 64;

constexpr const char* vertexSource = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_texCoord = a_texCoord;
}
)";

// Rings that spread from the touch point, pushing the page's picture out and in.
constexpr const char* rippleSource = R"(
uniform sampler2D Texture0;
uniform vec2 WinSize;
uniform float inputParamX;
uniform float inputParamY;
uniform float u_time;
varying vec2 v_texCoord;
void main() {
    vec2 away = (v_texCoord - vec2(inputParamX, inputParamY)) * WinSize / WinSize.y;
    float distance = length(away);
    vec2 push = distance > 0.0 ? away / distance * sin(distance * 40.0 - u_time * 6.0) * 0.004 : vec2(0.0);
    gl_FragColor = texture2D(Texture0, v_texCoord + push);
}
)";

ValueMap point(float x, float y) { return {{"x", x}, {"y", y}}; }

bool writePicture(const std::string& path, int index) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(index * 53 % 256), static_cast<std::uint8_t>(x * 4),
                           static_cast<std::uint8_t>(y * 4), 255});
        }
    }
    engine::Image image;
    return image.initWithRawData(std::move(pixels), side, side, engine::Image::Format::RGBA8) &&
           image.saveToFile(path);
}

// The page, its pictures turning at paces of their own; with the shader, a start action puts it on.
ValueMap description(bool shaded) {
    ValueVector objects{ValueMap{{"type", "image"},
                                 {"tag", 1},
                                 {"color", "40 60 90"},
                                 {"position", point(0.5f, 0.5f)},
                                 {"size", ValueMap{{"width", 1.0f}, {"height", 1.0f}}}}};
    ValueVector actions;
    for (int i = 0; i < pictureCount; ++i) {
        const int tag = 10 + i;
        objects.push_back(ValueMap{{"type", "image"},
                                   {"tag", tag},
                                   {"image_path", "picture" + std::to_string(i) + ".png"},
                                   {"position", point(0.05f + 0.9f * static_cast<float>(i % 10) / 9.0f,
                                                      0.08f + 0.84f * static_cast<float>(i / 10) / 9.0f)}});
        actions.push_back(ValueMap{{"type", "rotate_by"},
                                   {"target_tag", tag},
                                   {"angle", i % 2 ? 360 : -360},
                                   {"duration", 1.0f + static_cast<float>(i % 5) * 0.4f},
                                   {"repeat", -1}});
    }
    if (shaded) {
        actions.push_back(ValueMap{{"type", "shader"},
                                   {"target_tag", -1},
                                   {"shader", ValueMap{{"vertex", "plain.vsh"},
                                                       {"fragment", "ripple.fsh"},
                                                       {"initial_touch", point(0.4f, 0.6f)}}}});
    }
    return ValueMap{{"title", "Shaded"},
                    {"pages", ValueVector{ValueMap{{"objects", objects}, {"start_actions", actions}}}}};
}

class Book {
public:
    Book() {
        const std::string assets = folder_.file("");
        for (int i = 0; i < pictureCount; ++i)
            ok_ = ok_ && writePicture(assets + "picture" + std::to_string(i) + ".png", i);
        std::ofstream(assets + "plain.vsh") << vertexSource;
        std::ofstream(assets + "ripple.fsh") << rippleSource;
        engine::PathGate::setBookRoot(assets);
        assets_ = assets;
    }
    bool ok() const { return ok_ && folder_.ok(); }
    const std::string& assets() const { return assets_; }

private:
    bench::ScratchFolder folder_;
    std::string assets_;
    bool ok_ = true;
};

const Book& book() {
    static const Book written;
    return written;
}

void playPage(benchmark::State& state, bool shaded) {
    if (!book().ok()) {
        state.SkipWithError("the book cannot be written");
        return;
    }
    auto surface = bench::designSurface();
    if (!surface) {
        state.SkipWithError("no off-screen surface");
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    const auto previousSink = engine::setLogSink([](const std::string&) {});
    {
        auto bookState = std::make_unique<quillon::BookManager>();
        auto opened = bookState->openBook(description(shaded), book().assets());
        opened->setCurrentPageNumber(0);
        bookState->setBook(opened);
        director.runWithScene(quillon::BookScene::createScene(*bookState));
        // Past the first frames, which start the page, build the programs and fill the buffers.
        for (int i = 0; i < 30; ++i)
            director.mainLoop(1.0f / 60.0f);
        const auto* render = bookState->getRenderLayer();
        const bool hasTexture = render && render->getRenderTexture();
        if (!quillon::PageWatch::isPageOnScreen() || hasTexture != shaded) {
            state.SkipWithError(shaded ? "the page is not shaded" : "the page is not on screen");
        } else {
            const std::size_t allocated = bench::allocations.load();
            for (auto _ : state)
                director.mainLoop(1.0f / 60.0f);
            const auto frames =
                static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
            state.counters["allocs_per_frame"] =
                static_cast<double>(bench::allocations.load() - allocated) / frames;
            state.counters["draw_calls"] = director.getRenderer()->getDrawCalls();
        }
        director.clearStage();
        bookState.reset();
        quillon::PageWatch::reset();
    }
    engine::Director::reset();
    engine::setLogSink(previousSink);
    engine::TextureCache::getInstance().removeAllTextures();
}

void shadedPage(benchmark::State& state) { playPage(state, true); }
void unshadedPage(benchmark::State& state) { playPage(state, false); }

// The GPU works on threads of its own: wall-clock time is the honest measure. Seven repetitions of each,
// interleaved, for a machine that may be shared.
BENCHMARK(shadedPage)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(unshadedPage)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter(true);
    if (!bench::runWithMedians(argc, argv, reporter, true)) return 1;
    const auto shaded = reporter.seconds.find("shadedPage");
    const auto unshaded = reporter.seconds.find("unshadedPage");
    if (shaded != reporter.seconds.end() && unshaded != reporter.seconds.end() && unshaded->second > 0) {
        std::fflush(stdout);
        std::printf("\nshaded page: %.2f ms a frame; unshaded: %.2f ms; the shader adds %.2f ms, %.2fx\n",
                    shaded->second, unshaded->second, shaded->second - unshaded->second,
                    shaded->second / unshaded->second);
    }
    return 0;
}
