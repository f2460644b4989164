// 10,000 live particles of one emitter on a book page, drawn off screen frame by frame, beside the same
// page without it and beside 10,000 plain sprites of a soft dot that a loop moves every frame. The
// milliseconds of a drawn frame of each, the draw calls, and the emitter's cost over the sprites' are
// printed from this run.
#include "BenchSupport.h"
#include "BookPage.h"
#include "DesignSurface.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using engine::ValueMap;

namespace {

constexpr int count = 10000;

// Particles that live two seconds, born 5,000 a second in every direction: 10,000 alive once it runs.
ValueMap fullEmitter() {
    return {{"type", "particle_system"},
            {"tag", 1},
            {"position", ValueMap{{"x", 0.5f}, {"y", 0.5f}}},
            {"particle_system", ValueMap{{"total_particles", count},
                                         {"variables", ValueMap{{"life", 2.0f},
                                                                {"emission_rate", 5000.0f},
                                                                {"speed", 150.0f},
                                                                {"angle_var", 180.0f},
                                                                {"start_size", 8.0f},
                                                                {"start_color", "255 200 80"},
                                                                {"end_color", "80 120 255 0"}}}}}};
}

// A white disc whose alpha falls to its rim, as the emitter's own dot.
std::shared_ptr<engine::Texture2D> dot() {
    constexpr int side = 32;
    std::vector<std::uint8_t> pixels(side * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float dx = (x + 0.5f) / side * 2.0f - 1.0f, dy = (y + 0.5f) / side * 2.0f - 1.0f;
            std::uint8_t* p = &pixels[(y * side + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(255.0f * std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy)));
        }
    }
    engine::Image image;
    image.initWithRawData(std::move(pixels), side, side, engine::Image::Format::RGBA8);
    return engine::Texture2D::create(image);
}

template <class Body>
void framesOf(benchmark::State& state, const std::vector<ValueMap>& objects, Body body) {
    auto surface = bench::designSurface();
    if (!surface) {
        state.SkipWithError("no off-screen surface");
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    bench::BookPage page(objects);
    if (!page.complete()) {
        state.SkipWithError(("the page is missing an object: " + page.fault()).c_str());
        return;
    }
    body(state, director);
}

void bare(benchmark::State& state) {
    framesOf(state, {}, [](benchmark::State& s, engine::Director& director) {
        for (auto _ : s)
            director.mainLoop(1.0f / 60.0f);
        s.counters["draw_calls"] = director.getRenderer()->getDrawCalls();
    });
}

void emitter(benchmark::State& state) {
    framesOf(state, {fullEmitter()}, [](benchmark::State& s, engine::Director& director) {
        // Two and a half seconds fill the emitter.
        for (int i = 0; i < 150; ++i)
            director.mainLoop(1.0f / 60.0f);
        for (auto _ : s)
            director.mainLoop(1.0f / 60.0f);
        s.counters["draw_calls"] = director.getRenderer()->getDrawCalls();
    });
}

void sprites(benchmark::State& state) {
    framesOf(state, {}, [](benchmark::State& s, engine::Director& director) {
        const auto texture = dot();
        std::vector<std::shared_ptr<engine::Sprite>> moved;
        for (int k = 0; k < count; ++k) {
            auto sprite = engine::Sprite::createWithTexture(texture);
            sprite->setScale(0.25f);
            director.getRunningScene()->addChild(sprite);
            moved.push_back(std::move(sprite));
        }
        float time = 0.0f;
        for (auto _ : s) {
            // Each sprite on a circle of its own, as a particle that flies out and comes back.
            time += 1.0f / 60.0f;
            for (int k = 0; k < count; ++k) {
                const float angle = static_cast<float>(k) * 0.0371f + time;
                const float radius = 40.0f + static_cast<float>(k % 300);
                moved[k]->setPosition(568.0f + radius * std::cos(angle), 320.0f + radius * std::sin(angle));
            }
            director.mainLoop(1.0f / 60.0f);
        }
        s.counters["draw_calls"] = director.getRenderer()->getDrawCalls();
    });
}

// The GPU works on threads of its own: wall-clock time is the honest measure.
#define QUILLON_PARTICLES_BENCH(name)                                                                        \
    BENCHMARK(name)                                                                                          \
        ->UseRealTime()                                                                                      \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Iterations(200)                                                                                    \
        ->Repetitions(5)                                                                                     \
        ->ReportAggregatesOnly(true)
QUILLON_PARTICLES_BENCH(bare);
QUILLON_PARTICLES_BENCH(emitter);
QUILLON_PARTICLES_BENCH(sprites);

} // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter(true);
    if (!bench::runWithMedians(argc, argv, reporter, true)) return 1;
    // In the benchmarks' unit, milliseconds.
    const auto& seconds = reporter.seconds;
    if (seconds.count("bare") && seconds.count("emitter") && seconds.count("sprites")) {
        std::fflush(stdout);
        std::printf("\nA drawn frame: %.2f ms bare, %.2f ms with 10,000 particles, %.2f ms with 10,000 moved "
                    "sprites; the emitter adds %.2f ms, %.2fx the sprites' frame\n",
                    seconds.at("bare"), seconds.at("emitter"), seconds.at("sprites"),
                    seconds.at("emitter") - seconds.at("bare"),
                    seconds.at("emitter") / seconds.at("sprites"));
    }
    return 0;
}
