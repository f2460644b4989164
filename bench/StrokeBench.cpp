// A page with one square that the reader paints on, drawn off screen frame by frame: the square alone,
// and the square under one stroke of 2,500, 5,000 and 10,000 segments, painted through the player's road
// (a finger's moves through the event dispatcher, the pan recognizer and the draw interaction). The
// milliseconds of a drawn frame of each, and what a segment adds to a frame, are printed from this run.
#include "BenchSupport.h"
#include "BookPage.h"
#include "DesignSurface.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Event.h"
#include "Engine/Scene/EventDispatcher.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

ValueMap pointMap(float x, float y) { return {{"x", x}, {"y", y}}; }

// A blue square of half the stage's height in the middle, painted on in yellow four points wide.
std::vector<ValueMap> paintedSquare() {
    return {
        {{"type", "image"},
         {"tag", 1},
         {"color", "0 0 200"},
         {"position", pointMap(0.5f, 0.5f)},
         {"size", ValueMap{{"width", 0.3f}, {"height", 0.5f}}},
         {"interactions", ValueVector{ValueMap{{"type", "draw"}, {"stroke", 4}, {"color", "255 255 0"}}}}}};
}

// One finger lands in the square and moves in a zigzag of three-point steps, one segment a step, rows
// climbing and wrapping within the square; then it lifts.
void paint(int segments) {
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    const engine::Vec2 corner{460.0f, 200.0f};
    engine::Touch finger(0, corner);
    dispatcher.dispatchTouches(engine::EventTouch::Code::Began, {&finger});
    for (int step = 1; step <= segments; ++step) {
        const int column = step % 70, row = (step / 70) % 80;
        const float x = static_cast<float>(row % 2 == 0 ? column : 70 - column) * 3.0f;
        finger.moveTo(corner + engine::Vec2{x, static_cast<float>(row) * 3.0f + (column % 2) * 1.5f});
        dispatcher.dispatchTouches(engine::EventTouch::Code::Moved, {&finger});
    }
    dispatcher.dispatchTouches(engine::EventTouch::Code::Ended, {&finger});
}

void strokeOf(benchmark::State& state, int segments) {
    auto surface = bench::designSurface();
    if (!surface) {
        state.SkipWithError("no off-screen surface");
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    bench::BookPage page(paintedSquare());
    if (!page.complete()) {
        state.SkipWithError(("the square is missing: " + page.fault()).c_str());
        return;
    }
    paint(segments);
    // Past the first frames, which load the programs and fill the buffers.
    for (int i = 0; i < 30; ++i)
        director.mainLoop(1.0f / 60.0f);
    for (auto _ : state)
        director.mainLoop(1.0f / 60.0f);
    state.counters["nodes_on_square"] = static_cast<double>(page.nodes.front()->getChildrenCount());
    state.counters["draw_calls"] = director.getRenderer()->getDrawCalls();
}

void noStroke(benchmark::State& state) { strokeOf(state, 0); }
void stroke2500(benchmark::State& state) { strokeOf(state, 2500); }
void stroke5000(benchmark::State& state) { strokeOf(state, 5000); }
void stroke10000(benchmark::State& state) { strokeOf(state, 10000); }

// The GPU works on threads of its own: wall-clock time is the honest measure. Five repetitions of each
// length, interleaved, for a machine that may be shared.
#define QUILLON_STROKE_BENCH(name)                                                                           \
    BENCHMARK(name)                                                                                          \
        ->UseRealTime()                                                                                      \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Iterations(200)                                                                                    \
        ->Repetitions(5)                                                                                     \
        ->ReportAggregatesOnly(true)
QUILLON_STROKE_BENCH(noStroke);
QUILLON_STROKE_BENCH(stroke2500);
QUILLON_STROKE_BENCH(stroke5000);
QUILLON_STROKE_BENCH(stroke10000);

} // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter(true);
    if (!bench::runWithMedians(argc, argv, reporter, true)) return 1;
    const std::pair<const char*, int> lengths[] = {
        {"noStroke", 0}, {"stroke2500", 2500}, {"stroke5000", 5000}, {"stroke10000", 10000}};
    std::map<int, double> frame;
    for (const auto& [name, segments] : lengths) {
        if (const auto found = reporter.seconds.find(name); found != reporter.seconds.end())
            frame[segments] = found->second;
    }
    if (frame.size() == 4) {
        std::fflush(stdout);
        std::printf(
            "\nA drawn frame: %.2f ms without a stroke, %.2f ms with 2,500 segments, %.2f ms with 5,000, "
            "%.2f ms with 10,000; %.2f us a segment over the bare page at 10,000\n",
            frame[0], frame[2500], frame[5000], frame[10000], (frame[10000] - frame[0]) * 1000.0 / 10000.0);
    }
    return 0;
}
