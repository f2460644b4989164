// A book page of 200 pictures, each its own 80 x 80 PNG and each running a move and a turn that repeat
// for ever, played through the book engine and drawn off screen frame by frame; beside it the same page
// whose 200 pictures are one PNG. The ratio of the two, and the draw calls, allocations and freshly mapped
// pages of memory of a steady frame, are printed from this very run. A third arm adds a line of text and
// a picture clipped by another at half its alpha, for the allocations of the nodes that draw those.
#include "BenchSupport.h"
#include "BookPage.h"
#include "CountedAllocations.h"
#include "DesignSurface.h"

#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Services/FileUtils.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr int pictureCount = 200;
constexpr int side = 80;
constexpr int columns = 20, rows = 10;

// A soft disc of its own colour on a clear ground, so that every picture blends at its edges.
engine::Image picture(int index) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(side * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double dx = x + 0.5 - side / 2.0, dy = y + 0.5 - side / 2.0;
            const double d = std::sqrt(dx * dx + dy * dy) / (side / 2.0);
            const double a = std::clamp((1.0 - d) / 0.3, 0.0, 1.0);
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(index * 37 % 256), static_cast<std::uint8_t>(x * 3),
                           static_cast<std::uint8_t>(y * 3), static_cast<std::uint8_t>(a * 255.0 + 0.5)});
        }
    }
    engine::Image image;
    image.initWithRawData(std::move(pixels), side, side, engine::Image::Format::RGBA8);
    return image;
}

std::string pictureName(int index) {
    std::string name = "p";
    name += std::to_string(index);
    name += ".png";
    return name;
}

// The pictures of the page, written once for the run: one file each, and one that all may share.
class Pictures {
public:
    Pictures() {
        for (int i = 0; i < pictureCount; ++i)
            ok_ = ok_ && picture(i).saveToFile(folder_.file(pictureName(i)));
        ok_ = ok_ && picture(7).saveToFile(folder_.file("shared.png"));
        engine::PathGate::setBookRoot(folder_.file(""));
        // The text takes a built-in font from the app's assets of this build.
        engine::FileUtils::getInstance().setAppAssetsPath(QUILLON_APP_ASSETS);
    }
    bool ok() const { return ok_ && folder_.ok(); }

private:
    bench::ScratchFolder folder_;
    bool ok_ = true;
};

const Pictures& pictures() {
    static const Pictures written;
    return written;
}

ValueMap pointMap(float x, float y) { return {{"x", x}, {"y", y}}; }

enum class Kind { Own, Shared, Busy };

std::vector<ValueMap> pageObjects(Kind kind) {
    const bool shared = kind == Kind::Shared;
    std::vector<ValueMap> objects;
    for (int i = 0; i < pictureCount; ++i) {
        const float x = (static_cast<float>(i % columns) + 0.5f) / columns;
        const float y = (static_cast<float>(i / columns) + 0.5f) / rows;
        objects.push_back({{"type", "image"},
                           {"tag", i + 1},
                           {"image_path", shared ? std::string("shared.png") : pictureName(i)},
                           {"position", pointMap(x, y)}});
    }
    if (kind == Kind::Busy) {
        objects.push_back({{"type", "text"},
                           {"tag", 1001},
                           {"text", "A line of text over the pictures"},
                           {"position", pointMap(0.5f, 0.9f)}});
        objects.push_back({{"type", "image"},
                           {"tag", 1002},
                           {"image_path", pictureName(0)},
                           {"position", pointMap(0.5f, 0.5f)},
                           {"clipping_node",
                            ValueMap{{"stencil", ValueMap{{"type", "image"}, {"image_path", pictureName(1)}}},
                                     {"alpha_threshold", 0.5f}}}});
    }
    return objects;
}

// A move and a turn there and back, for ever.
ValueMap moveAndTurn() {
    ValueVector steps;
    for (const float sign : {1.0f, -1.0f}) {
        steps.push_back(ValueMap{
            {"type", "move_by"}, {"duration", 0.7f}, {"delta", pointMap(sign * 0.02f, sign * 0.03f)}});
        steps.push_back(ValueMap{{"type", "rotate_by"}, {"duration", 0.5f}, {"angle", sign * 120.0f}});
    }
    return {{"type", "sequence"}, {"repeat", -1}, {"actions", std::move(steps)}};
}

long freshPages() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void playPage(benchmark::State& state, Kind kind) {
    if (!pictures().ok()) {
        state.SkipWithError("the pictures cannot be written");
        return;
    }
    auto surface = bench::designSurface();
    if (!surface) {
        state.SkipWithError("no off-screen surface");
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    {
        bench::BookPage page(pageObjects(kind));
        if (!page.complete()) {
            state.SkipWithError(("the page lacks pictures: " + page.fault()).c_str());
            return;
        }
        page.runOnEach(moveAndTurn());
        // Past the first frames, which load the programs and fill the buffers.
        for (int i = 0; i < 30; ++i)
            director.mainLoop(1.0f / 60.0f);

        const std::size_t allocated = bench::allocations.load();
        const long faults = freshPages();
        for (auto _ : state)
            director.mainLoop(1.0f / 60.0f);
        const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["allocs_per_frame"] =
            static_cast<double>(bench::allocations.load() - allocated) / frames;
        state.counters["fresh_pages_per_frame"] = static_cast<double>(freshPages() - faults) / frames;
        state.counters["draw_calls"] = director.getRenderer()->getDrawCalls();
    }
    engine::TextureCache::getInstance().removeAllTextures();
}

void ownPictures(benchmark::State& state) { playPage(state, Kind::Own); }
void sharedPicture(benchmark::State& state) { playPage(state, Kind::Shared); }
void busyPage(benchmark::State& state) { playPage(state, Kind::Busy); }

// The GPU works on threads of its own: wall-clock time is the honest measure. Five repetitions of each,
// interleaved, for a machine that may be shared.
BENCHMARK(ownPictures)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(busyPage)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(sharedPicture)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter(true);
    if (!bench::runWithMedians(argc, argv, reporter, true)) return 1;
    // In the benchmarks' unit, milliseconds.
    const auto own = reporter.seconds.find("ownPictures");
    const auto shared = reporter.seconds.find("sharedPicture");
    if (own != reporter.seconds.end() && shared != reporter.seconds.end() && shared->second > 0) {
        std::fflush(stdout);
        std::printf("\n%d pictures of their own: %.2f ms a frame; one picture shared: %.2f ms; %.2fx "
                    "(goal: under 4.5 ms and 1.2x)\n",
                    pictureCount, own->second, shared->second, own->second / shared->second);
    }
    return 0;
}
