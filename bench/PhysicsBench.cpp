// A book page of 500 bodies, boxes and circles, tumbling into a valley of one chain between two walls,
// with 20 joints among them, built through the book engine as a page builds its world. Each turn runs one
// frame of the book layer's physics update (the world's step, the queued removals, the pictures moved to
// their bodies, the forces cleared) and one bare b2World::Step of the same world, so that both see the same
// pile; our share is what the update costs beyond the step. The allocations of a steady update are
// counted: Box2D's own go through malloc, ours through new.
#include "BenchSupport.h"
#include "BookPage.h"
#include "CountedAllocations.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr int bodyCount = 500;
constexpr int columns = 25;
constexpr int jointCount = 20;
constexpr float frame = 1.0f / 60.0f;

ValueMap pointMap(float x, float y) { return {{"x", x}, {"y", y}}; }

// Awake from the start and never asleep, so that every step works the whole pile.
const ValueMap physicsSettings{
    {"enabled", true}, {"gravity", pointMap(0.0f, -10.0f)}, {"allow_sleeping", false}};

ValueMap body(const char* type) { return {{"type", type}, {"awake", true}}; }

// Every third body a circle, the others boxes of the object's size; rows of 25 over the valley.
ValueMap piece(int index) {
    const float x = (static_cast<float>(index % columns) + 0.5f) / columns;
    const float y = 0.3f + 0.033f * static_cast<float>(index / columns);
    const ValueMap shape = index % 3 == 0 ? ValueMap{{"type", "circle"}} : ValueMap{{"type", "polygon"}};
    return {{"type", "image"},
            {"tag", index + 1},
            {"color", index % 3 == 0 ? "220 120 0" : "0 120 220"},
            {"position", pointMap(x, y)},
            {"size", ValueMap{{"width", 0.02f}, {"height", 0.02f}}},
            {"physics", ValueMap{{"body", body("dynamic")},
                                 {"fixtures", ValueVector{ValueMap{
                                                  {"shape", shape}, {"density", 1}, {"friction", 0.4f}}}}}}};
}

// The valley: one chain from the top of the left wall down over two dips and up the right wall.
ValueMap valley() {
    ValueVector vertices;
    for (const auto& [x, y] : std::vector<std::pair<float, float>>{{0.0f, 1.0f},
                                                                   {0.0f, 0.1f},
                                                                   {0.25f, 0.04f},
                                                                   {0.5f, 0.1f},
                                                                   {0.75f, 0.04f},
                                                                   {1.0f, 0.1f},
                                                                   {1.0f, 1.0f}})
        vertices.push_back(pointMap(x, y));
    return {{"type", "image"},
            {"tag", 1000},
            {"color", "60 60 60"},
            {"position", pointMap(0.0f, 0.0f)},
            {"size", ValueMap{{"width", 0.01f}, {"height", 0.01f}}},
            {"physics",
             ValueMap{{"body", body("static")},
                      {"fixtures", ValueVector{ValueMap{
                                       {"shape", ValueMap{{"type", "chain"}, {"vertices", vertices}}}}}}}}};
}

std::vector<ValueMap> pageObjects() {
    std::vector<ValueMap> objects{valley()};
    for (int i = 0; i < bodyCount; ++i)
        objects.push_back(piece(i));
    return objects;
}

// Rods, hinges and ropes between neighbours of the lowest row.
std::vector<ValueMap> pageJoints() {
    const char* kinds[] = {"distance", "revolute", "rope", "weld"};
    std::vector<ValueMap> joints;
    for (int i = 0; i < jointCount; ++i) {
        ValueMap joint{{"type", kinds[i % 4]},
                       {"body_a_tag", i + 1},
                       {"body_b_tag", i + 2},
                       {"length", 1.0f / columns},
                       {"max_length", 1.5f / columns}};
        if (i % 4 == 1) joint["anchor_a"] = pointMap(0.5f / columns, 0.0f);
        joints.push_back(std::move(joint));
    }
    return joints;
}

struct Figures {
    double update = 0;
    double step = 0;
    double allocations = 0;
};
Figures figures;

void physicsPage(benchmark::State& state) {
    engine::Director::getInstance().setDesignResolutionSize(1136, 640);
    bench::BookPage page(pageObjects(), physicsSettings);
    if (!page.complete()) {
        state.SkipWithError(("the page lacks objects: " + page.fault()).c_str());
        return;
    }
    const int joints = page.buildPhysics(pageJoints());
    quillon::BookScene& layer = page.bookLayer();
    b2World* world = layer.getWorld() ? &layer.getWorld()->world() : nullptr;
    if (!world || world->GetBodyCount() != bodyCount + 2 || joints != jointCount) {
        state.SkipWithError("the page's world lacks bodies or joints");
        return;
    }
    // A second of falling, so that the pile is in contact and its contacts are made.
    for (int i = 0; i < 60; ++i)
        layer.stepPhysics(frame);
    const int velocityIterations = page.book().getPhysicsVelocityIterations();
    const int positionIterations = page.book().getPhysicsPositionIterations();

    std::size_t counted = 0;
    int updates = 0;
    bench::Medians medians;
    for (auto _ : state) {
        medians = bench::alternate(
            300, [] {},
            [&] {
                const std::size_t before = bench::allocations.load();
                layer.stepPhysics(frame);
                counted += bench::allocations.load() - before;
                ++updates;
            },
            [&] { world->Step(frame, velocityIterations, positionIterations); });
    }
    figures = {medians.measured, medians.reference, static_cast<double>(counted) / std::max(updates, 1)};
    state.counters["update_ms"] = medians.measured * 1e3;
    state.counters["step_ms"] = medians.reference * 1e3;
    state.counters["allocs_per_update"] = figures.allocations;
}

BENCHMARK(physicsPage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter(false);
    if (!bench::runWithMedians(argc, argv, reporter, false)) return 1;
    if (figures.update > 0) {
        const double share = (figures.update - figures.step) / figures.update;
        std::fflush(stdout);
        std::printf("\n%d bodies, %d joints: the book layer's update %.3f ms a frame, Box2D's Step %.3f ms; "
                    "our share %.1f%% (goal: under 10%%); %.2f allocations an update (goal: 0)\n",
                    bodyCount, jointCount, figures.update * 1e3, figures.step * 1e3, share * 100.0,
                    figures.allocations);
    }
    return 0;
}
