// A tile map of 256 x 256 cells of 16 x 16 pixels drawn off screen, whole frames, against a map of the
// window's size (71 x 40 cells) and a single sprite of the same texture in the same window; the big map
// also moved, turned and scaled, and with two layers over two tile sets. Counters: draw calls of a frame
// (one for each tile set and layer). The ratios of the big map's frame to the window-sized map's and to
// the sprite's are printed from this very run, with the time it takes to make the map from its file.
#include "Engine/Nodes/Sprite.h"
#include "Engine/Nodes/TMXTiledMap.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"

#include "BenchSupport.h"
#include "DesignSurface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int side = 256;
constexpr int tile = 16;

// A picture of 4 x 4 tiles, each of its own colour.
void writePicture(const std::string& path, std::uint8_t blue) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 4 * tile; ++y) {
        for (int x = 0; x < 4 * tile; ++x) {
            const int index = y / tile * 4 + x / tile;
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(index * 16),
                                         static_cast<std::uint8_t>(255 - index * 16), blue, 255});
        }
    }
    Image image;
    image.initWithRawData(std::move(pixels), 4 * tile, 4 * tile, Image::Format::RGBA8);
    image.saveToFile(path);
}

std::string tileSet(int firstGid, const char* picture) {
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + picture +
           "\" tilewidth=\"16\" tileheight=\"16\"><image source=\"" + picture + "\"/></tileset>";
}

// Every cell filled; with two tile sets, the cells take them in turn.
std::string layer(const char* name, bool bothSets, int columns = side, int rows = side) {
    std::string cells;
    for (int i = 0; i < columns * rows; ++i) {
        const int gid = 1 + (i * 7) % 16 + (bothSets && i % 2 ? 16 : 0);
        cells += std::to_string(gid) + (i + 1 < columns * rows ? "," : "");
    }
    return std::string("<layer name=\"") + name + "\" width=\"" + std::to_string(columns) + "\" height=\"" +
           std::to_string(rows) + "\"><data encoding=\"csv\">" + cells + "</data></layer>";
}

std::string mapHead(int columns, int rows) {
    return "<map orientation=\"orthogonal\" width=\"" + std::to_string(columns) + "\" height=\"" +
           std::to_string(rows) + "\" tilewidth=\"16\" tileheight=\"16\">";
}

struct Book {
    Book() {
        writePicture(folder.file("a.png"), 0);
        writePicture(folder.file("b.png"), 255);
        const std::string head = mapHead(side, side);
        std::ofstream(folder.file("window.tmx"))
            << mapHead(71, 40) << tileSet(1, "a.png") << layer("ground", false, 71, 40) << "</map>";
        std::ofstream(folder.file("one.tmx"))
            << head << tileSet(1, "a.png") << layer("ground", false) << "</map>";
        std::ofstream(folder.file("two.tmx")) << head << tileSet(1, "a.png") << tileSet(17, "b.png")
                                              << layer("ground", true) << layer("top", true) << "</map>";
        PathGate::setBookRoot(folder.file(""));
    }
    bench::ScratchFolder folder;
};

const Book& book() {
    static const Book made;
    return made;
}

// The window of the design and a running scene, for the length of one benchmark.
struct Stage {
    Stage() {
        surface = bench::designSurface();
        if (!surface) return;
        Director& director = Director::getInstance();
        scene = Scene::create();
        director.runWithScene(scene);
    }
    ~Stage() {
        scene.reset();
        Director::reset();
        TextureCache::getInstance().removeAllTextures();
    }
    std::shared_ptr<HeadlessSurface> surface;
    std::shared_ptr<Scene> scene;
};

// With a step, the node moves by it before each frame, back and forth over 256 points.
void drawFrames(benchmark::State& state, const std::shared_ptr<Node>& node, Stage& stage, Vec2 step = {}) {
    if (!node) {
        state.SkipWithError("nothing to draw");
        return;
    }
    stage.scene->addChild(node);
    Director& director = Director::getInstance();
    const Vec2 start = node->getPosition();
    int frame = 0;
    for (auto _ : state) {
        if (step.x != 0 || step.y != 0) {
            const int along = frame++ % 128;
            const float steps = static_cast<float>(along < 64 ? along : 128 - along);
            node->setPosition(start + step * steps);
        }
        director.mainLoop(1.0f / 60.0f);
    }
    state.counters["draw_calls"] = director.getRenderer()->getDrawCalls();
}

// The map's bottom left corner at the window's, or its middle at the window's middle, turned and scaled;
// with a step, moving by it each frame.
void mapFrame(benchmark::State& state, const char* file, bool posed = false, Vec2 step = {}) {
    Stage stage;
    if (!stage.surface) return state.SkipWithError("no off-screen surface");
    auto map = TMXTiledMap::create(book().folder.file(file));
    if (map && posed) {
        map->setAnchorPoint({0.5f, 0.5f});
        map->setPosition(568, 320);
        map->setRotation(30);
        map->setScale(1.5f, 1.25f);
    }
    drawFrames(state, map, stage, step);
}

void BM_MapOfTheWindowsSize(benchmark::State& state) { mapFrame(state, "window.tmx"); }
void BM_MapOfOneLayer(benchmark::State& state) { mapFrame(state, "one.tmx"); }
void BM_MapOfOneLayerTurnedAndScaled(benchmark::State& state) { mapFrame(state, "one.tmx", true); }
// Four points a frame: the cells in view change every fourth frame.
void BM_MapOfOneLayerScrolling(benchmark::State& state) { mapFrame(state, "one.tmx", false, {-4.0f, -4.0f}); }
void BM_MapOfTwoLayersOverTwoTileSets(benchmark::State& state) { mapFrame(state, "two.tmx"); }

void BM_OneSpriteOfTheSameTexture(benchmark::State& state) {
    Stage stage;
    if (!stage.surface) return state.SkipWithError("no off-screen surface");
    auto sprite = Sprite::create(book().folder.file("a.png"));
    if (sprite) sprite->setPosition(568, 320);
    drawFrames(state, sprite, stage);
}

void BM_MakeTheMap(benchmark::State& state) {
    Stage stage;
    if (!stage.surface) return state.SkipWithError("no off-screen surface");
    for (auto _ : state) {
        auto map = TMXTiledMap::create(book().folder.file("one.tmx"));
        benchmark::DoNotOptimize(map);
    }
}

// The GPU works on threads of its own: wall-clock time is the honest measure.
BENCHMARK(BM_MapOfTheWindowsSize)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MapOfOneLayer)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MapOfOneLayerTurnedAndScaled)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MapOfOneLayerScrolling)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MapOfTwoLayersOverTwoTileSets)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OneSpriteOfTheSameTexture)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MakeTheMap)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter(true);
    if (!bench::runWithMedians(argc, argv, reporter, true)) return 1;
    std::fflush(stdout);
    const double window = reporter.ratio("BM_MapOfOneLayer", "BM_MapOfTheWindowsSize");
    const double posed = reporter.ratio("BM_MapOfOneLayerTurnedAndScaled", "BM_MapOfTheWindowsSize");
    const double scrolling = reporter.ratio("BM_MapOfOneLayerScrolling", "BM_MapOfTheWindowsSize");
    if (window > 0 && posed > 0 && scrolling > 0) {
        std::printf("\na frame of the 256 x 256 map of one layer costs %.2f times a frame of the map of the "
                    "window's size (goal: at most 1.5), %.2f times turned and scaled, %.2f times scrolling\n",
                    window, posed, scrolling);
    }
    const double sprite = reporter.ratio("BM_MapOfOneLayer", "BM_OneSpriteOfTheSameTexture");
    if (sprite > 0)
        std::printf("a frame of the 256 x 256 map of one layer costs %.2f times a frame of one sprite of its "
                    "texture\n",
                    sprite);
    return 0;
}
