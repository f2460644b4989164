// Sprites drawn off screen, whole frames: visit, merging, upload and the GPU's work. Counters: draw calls
// of a frame, the time per sprite, and the pages of memory that a frame maps afresh (the driver's too).
// Textures made in code are each their own; pictures loaded through the texture cache share its atlas.
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "BenchSupport.h"
#include "DesignSurface.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace {

Image solidImage(Color4B color) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 8 * 8; ++i)
        pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    Image image;
    image.initWithRawData(std::move(pixels), 8, 8, Image::Format::RGBA8);
    return image;
}

enum class Source { Code, Cache };

std::shared_ptr<Texture2D> solidTexture(Color4B color, Source source) {
    if (source == Source::Code) return Texture2D::create(solidImage(color));
    static bench::ScratchFolder folder;
    const std::string path = folder.file(std::to_string(color.g) + ".png");
    return solidImage(color).saveToFile(path) ? TextureCache::getInstance().addImage(path) : nullptr;
}

long freshPages() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// count sprites spread over the window, textures taken in turn.
void drawSprites(benchmark::State& state, int textureCount, Source source = Source::Code) {
    const int count = static_cast<int>(state.range(0));
    auto surface = bench::designSurface();
    if (!surface) {
        state.SkipWithError("no off-screen surface");
        return;
    }
    Director& director = Director::getInstance();
    auto scene = Scene::create();
    director.runWithScene(scene);

    std::vector<std::shared_ptr<Texture2D>> textures;
    for (int i = 0; i < textureCount; ++i)
        textures.push_back(solidTexture({255, static_cast<std::uint8_t>(i * 80), 0, 255}, source));
    if (std::find(textures.begin(), textures.end(), nullptr) != textures.end()) {
        state.SkipWithError("no texture");
        return;
    }
    for (int i = 0; i < count; ++i) {
        auto sprite = Sprite::createWithTexture(textures[static_cast<std::size_t>(i % textureCount)]);
        sprite->setPosition(static_cast<float>(i * 37 % 1136), static_cast<float>(i * 91 % 640));
        sprite->setRotation(static_cast<float>(i % 360));
        scene->addChild(sprite);
    }

    director.mainLoop(1.0f / 60.0f); // the first frame fills the buffers
    const long faults = freshPages();
    for (auto _ : state)
        director.mainLoop(1.0f / 60.0f);
    state.counters["fresh_pages_per_frame"] =
        static_cast<double>(freshPages() - faults) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));

    state.counters["draw_calls"] = director.getRenderer()->getDrawCalls();
    state.counters["per_sprite"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
    scene.reset();
    Director::reset();
    TextureCache::getInstance().removeAllTextures();
}

void BM_SpritesOfOneTexture(benchmark::State& state) { drawSprites(state, 1); }
void BM_SpritesOfTwoTexturesInTurn(benchmark::State& state) { drawSprites(state, 2); }
void BM_SpritesOfTwoPicturesInTurn(benchmark::State& state) { drawSprites(state, 2, Source::Cache); }

} // namespace

// The GPU works on threads of its own: wall-clock time is the honest measure.
BENCHMARK(BM_SpritesOfOneTexture)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesOfTwoTexturesInTurn)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpritesOfTwoPicturesInTurn)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
