// A book page of 500 bodies, boxes and circles, tumbling into a valley of one chain between two walls,
// with 20 joints among them, built through the book engine as a page builds its world. Each turn runs one
// frame of the book layer's physics update (the world's step, the queued removals, the pictures moved to
// their bodies, the forces cleared) and one bare b2World::Step of the same world, so that both see the same
// pile; our share is what the update costs beyond the step, taken turn by turn. The pile is measured at
// work (never asleep) and at rest (asleep, as books let it fall). The allocations of a steady update are
// counted: Box2D's own go through malloc, ours through new.
// After a minute at rest the pile is set beside a world of Box2D alone, built from the same scene.
#include "BenchSupport.h"
#include "BookPage.h"
#include "CountedAllocations.h"
#include "PlainWorld.h"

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

// Never asleep, so that every step works the whole pile; or as books have it, asleep once at rest.
ValueMap physicsSettings(bool sleeping) {
    return {{"enabled", true}, {"gravity", pointMap(0.0f, -10.0f)}, {"allow_sleeping", sleeping}};
}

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

// Rods, hinges, ropes and welds between neighbours of the lowest row; or the same without welds.
std::vector<ValueMap> pageJoints(bool welds = true) {
    const std::vector<const char*> kinds = welds ? std::vector{"distance", "revolute", "rope", "weld"}
                                                 : std::vector{"distance", "revolute", "rope"};
    std::vector<ValueMap> joints;
    for (int i = 0; i < jointCount; ++i) {
        ValueMap joint{{"type", kinds[static_cast<std::size_t>(i) % kinds.size()]},
                       {"body_a_tag", i + 1},
                       {"body_b_tag", i + 2},
                       {"length", 1.0f / columns},
                       {"max_length", 1.5f / columns}};
        if (i % static_cast<int>(kinds.size()) == 1) joint["anchor_a"] = pointMap(0.5f / columns, 0.0f);
        joints.push_back(std::move(joint));
    }
    return joints;
}

struct Figures {
    double update = 0;
    double step = 0;
    double beyond = 0;
    double allocations = 0;
};

// By arm: the pile at work, and the pile at rest.
Figures figures[2];

void playPage(benchmark::State& state, bool resting) {
    engine::Director::getInstance().setDesignResolutionSize(1136, 640);
    bench::BookPage page(pageObjects(), physicsSettings(resting));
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
    // A second of falling, so that the pile is in contact and its contacts are made; at rest, long
    // enough for the pile to settle and fall asleep.
    for (int i = 0; i < (resting ? 1200 : 60); ++i)
        layer.stepPhysics(frame);
    const int velocityIterations = page.book().getPhysicsVelocityIterations();
    const int positionIterations = page.book().getPhysicsPositionIterations();

    // Turn by turn, the update and then the step, each timed; what the update costs beyond the step is
    // taken within each turn, where both see the same machine, and its median kept.
    constexpr int turns = 600;
    std::vector<double> updates, steps, beyond;
    for (auto* times : {&updates, &steps, &beyond})
        times->reserve(static_cast<std::size_t>(turns) * static_cast<std::size_t>(state.max_iterations));
    std::size_t counted = 0;
    for (auto _ : state) {
        for (int turn = 0; turn < turns; ++turn) {
            const std::size_t before = bench::allocations.load();
            updates.push_back(bench::secondsOf([&] { layer.stepPhysics(frame); }));
            counted += bench::allocations.load() - before;
            steps.push_back(
                bench::secondsOf([&] { world->Step(frame, velocityIterations, positionIterations); }));
            beyond.push_back(updates.back() - steps.back());
        }
    }
    figures[resting] = {bench::median(updates), bench::median(steps), bench::median(beyond),
                        static_cast<double>(counted) /
                            static_cast<double>(std::max<std::size_t>(updates.size(), 1))};
    state.counters["update_ms"] = figures[resting].update * 1e3;
    state.counters["step_ms"] = figures[resting].step * 1e3;
    state.counters["allocs_per_update"] = figures[resting].allocations;
}

// The jointed pile after a minute at rest, sleeping allowed, on the player's stage (639 points high),
// beside a world of Box2D alone built with the same bodies, parts and joints in the same order: how many
// bodies are still awake in each, and what a frame of each costs then. On this stage the pile never
// sleeps in either world: the welds, whose anchors are each body's own origin, pull each pair onto one
// spot, and the pile about them keeps moving.
struct Minute {
    int awake = -1;
    int plainAwake = -1;
    double update = 0;
    double plainStep = 0;
};
// By arm: without welds, and as written.
Minute minutes[2];

void jointedPileAfterAMinute(benchmark::State& state) {
    engine::Director::getInstance().setDesignResolutionSize(1136, 640);
    bench::BookPage page(pageObjects(), physicsSettings(true), 639.0f);
    const bool welds = state.range(0) != 0;
    Minute& minute = minutes[welds];
    const int joints = page.complete() ? page.buildPhysics(pageJoints(welds)) : 0;
    quillon::BookScene& layer = page.bookLayer();
    b2World* world = layer.getWorld() ? &layer.getWorld()->world() : nullptr;
    if (!world || joints != jointCount) {
        state.SkipWithError("the page's world lacks bodies or joints");
        return;
    }
    const auto plain = bench::plainTwin(*world);
    const int velocityIterations = page.book().getPhysicsVelocityIterations();
    const int positionIterations = page.book().getPhysicsPositionIterations();
    for (int i = 0; i < 3600; ++i) {
        layer.stepPhysics(frame);
        plain->Step(frame, velocityIterations, positionIterations);
    }
    minute.awake = bench::awakeBodies(*world);
    minute.plainAwake = bench::awakeBodies(*plain);
    constexpr int turns = 600;
    std::vector<double> updates, steps;
    for (auto _ : state) {
        for (int turn = 0; turn < turns; ++turn) {
            updates.push_back(bench::secondsOf([&] { layer.stepPhysics(frame); }));
            steps.push_back(
                bench::secondsOf([&] { plain->Step(frame, velocityIterations, positionIterations); }));
        }
    }
    minute.update = bench::median(updates);
    minute.plainStep = bench::median(steps);
    state.counters["awake"] = minute.awake;
    state.counters["plain_awake"] = minute.plainAwake;
    state.counters["update_ms"] = minute.update * 1e3;
    state.counters["plain_step_ms"] = minute.plainStep * 1e3;
}

void pileAtWork(benchmark::State& state) { playPage(state, false); }
void pileAtRest(benchmark::State& state) { playPage(state, true); }

BENCHMARK(pileAtWork)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(pileAtRest)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(jointedPileAfterAMinute)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter(false);
    if (!bench::runWithMedians(argc, argv, reporter, false)) return 1;
    std::fflush(stdout);
    for (const bool resting : {false, true}) {
        const Figures& arm = figures[resting];
        if (arm.update <= 0) continue;
        std::printf(
            "\n%d bodies, %d joints, %s: the book layer's update %.3f ms a frame, Box2D's Step %.3f ms; "
            "our share %.1f%% (goal: under 10%%); %.2f allocations an update (goal: 0)",
            bodyCount, jointCount, resting ? "at rest" : "at work", arm.update * 1e3, arm.step * 1e3,
            arm.beyond / arm.update * 100.0, arm.allocations);
    }
    for (const bool welds : {true, false}) {
        const Minute& minute = minutes[welds];
        if (minute.update <= 0) continue;
        std::printf("\n%d bodies, %d joints%s, after 60 s at rest: %d awake (Box2D alone: %d); the book "
                    "layer's update %.3f ms a frame, Box2D alone's Step of the same scene %.3f ms: %.2fx",
                    bodyCount, jointCount, welds ? "" : " without welds", minute.awake, minute.plainAwake,
                    minute.update * 1e3, minute.plainStep * 1e3,
                    minute.update / std::max(minute.plainStep, 1e-12));
    }
    std::printf("\n");
    return 0;
}
