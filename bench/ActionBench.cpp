// Book actions at the scale of a busy page: 2,000 rectangles made by the object factory, each running an
// eased sequence of a move and a turn that repeats for ever, stepped frame by frame without drawing.
// Beside it, the same page with the same nodes moved along the same curves by a plain loop; the ratio of
// the two, and the allocations of a steady frame, are printed from this very run.
#include "Engine/Actions/Easing.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"

#include "BenchSupport.h"
#include "BookPage.h"
#include "CountedAllocations.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr int objectCount = 2000;
constexpr float frame = 1.0f / 60.0f;

// One pass of the sequence: a move of (0.05, 0.04) of the stage, eased in and out along a sine, a quarter
// turn eased out at rate 2, and the same two back, so that the nodes bob in place for as long as it runs.
constexpr float moveSeconds = 0.8f;
constexpr float turnSeconds = 0.4f;
constexpr float moveX = 0.05f, moveY = 0.04f;
constexpr float turnDegrees = 90.0f;
constexpr float turnRate = 2.0f;

struct Step {
    bool move;
    float sign;
    float seconds() const { return move ? moveSeconds : turnSeconds; }
};
constexpr Step steps[] = {{true, 1.0f}, {false, 1.0f}, {true, -1.0f}, {false, -1.0f}};
constexpr double passSeconds = 2.0 * (moveSeconds + turnSeconds);

ValueMap pointMap(float x, float y) { return {{"x", x}, {"y", y}}; }

ValueMap rectangle(int index) {
    const float column = static_cast<float>(index % 50), row = static_cast<float>(index / 50);
    return {{"type", "image"},
            {"tag", index + 1},
            {"color", std::to_string(index * 37 % 256) + " 128 " + std::to_string(index * 11 % 256)},
            {"position", pointMap(0.02f * column, 0.025f * row)},
            {"size", ValueMap{{"width", 0.015f}, {"height", 0.02f}}}};
}

ValueMap movingSequence() {
    ValueVector actions;
    for (const Step& step : steps) {
        if (step.move) {
            actions.push_back(ValueMap{{"type", "move_by"},
                                       {"duration", moveSeconds},
                                       {"delta", pointMap(step.sign * moveX, step.sign * moveY)},
                                       {"ease", ValueMap{{"type", "sineinout"}}}});
        } else {
            actions.push_back(ValueMap{{"type", "rotate_by"},
                                       {"duration", turnSeconds},
                                       {"angle", step.sign * turnDegrees},
                                       {"ease", ValueMap{{"type", "out"}, {"rate", turnRate}}}});
        }
    }
    return {{"type", "sequence"}, {"repeat", -1}, {"actions", std::move(actions)}};
}

struct Pose {
    engine::Vec2 position;
    float rotation = 0.0f;
};

// Where a node stands after `seconds` of the sequence: the curve that both arms follow. Only the step
// under way is eased; those before it count whole.
Pose poseAt(Pose pose, engine::Vec2 delta, double seconds) {
    float now = static_cast<float>(seconds - std::floor(seconds / passSeconds) * passSeconds);
    for (const Step& step : steps) {
        const float t = now >= step.seconds() ? 1.0f : std::max(now / step.seconds(), 0.0f);
        if (step.move) {
            pose.position += delta * (step.sign * (t < 1.0f ? engine::easeSineInOut(t) : 1.0f));
        } else {
            pose.rotation += turnDegrees * step.sign * (t < 1.0f ? std::pow(t, 1.0f / turnRate) : 1.0f);
        }
        now -= step.seconds();
        if (now <= 0.0f) break;
    }
    return pose;
}

std::vector<ValueMap> rectangles() {
    std::vector<ValueMap> objects;
    for (int i = 0; i < objectCount; ++i)
        objects.push_back(rectangle(i));
    return objects;
}

// The rectangles' page, with where each node stood before the sequences began.
class Page : public bench::BookPage {
public:
    Page() : BookPage(rectangles()) {
        for (engine::Node* node : nodes)
            starts.push_back({node->getPosition(), node->getRotation()});
    }
    void runSequences() { runOnEach(movingSequence()); }
    // The move of the sequence in window points.
    engine::Vec2 moveDelta() const { return book().getAbsolutePosition({moveX, moveY}, true); }

    std::vector<Pose> starts;
};

// How far a node stands from where the curve says after `seconds`; 0 when every node is on it.
float largestMiss(const Page& page, double seconds) {
    const engine::Vec2 delta = page.moveDelta();
    float miss = 0.0f;
    for (std::size_t i = 0; i < page.nodes.size(); ++i) {
        const Pose expected = poseAt(page.starts[i], delta, seconds);
        const engine::Vec2 off = page.nodes[i]->getPosition() - expected.position;
        miss = std::max({miss, std::abs(off.x), std::abs(off.y),
                         std::abs(page.nodes[i]->getRotation() - expected.rotation)});
    }
    return miss;
}

void report(benchmark::State& state, std::size_t allocated) {
    state.counters["per_object"] = benchmark::Counter(
        objectCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocated) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Within a few hundredths of a point or degree: the two arms take their time steps alike but round apart.
constexpr float tolerance = 0.05f;

void bookActions(benchmark::State& state) {
    Page page;
    if (!page.complete()) {
        state.SkipWithError(("the factory made no rectangle: " + page.fault()).c_str());
        return;
    }
    page.runSequences();
    engine::Director& director = engine::Director::getInstance();
    // The actions take their start values when they are run and advance from the next frame on.
    long frames = 0;
    const std::size_t before = bench::allocations.load();
    for (auto _ : state) {
        director.mainLoop(frame);
        ++frames;
    }
    const std::size_t allocated = bench::allocations.load() - before;
    // The same run of frame times in double, as the actions add them up.
    double seconds = 0.0;
    for (long i = 0; i < frames; ++i)
        seconds += static_cast<double>(frame);
    if (const float miss = largestMiss(page, seconds); miss > tolerance) {
        state.SkipWithError(("a node is " + std::to_string(miss) + " off the curve").c_str());
        return;
    }
    report(state, allocated);
}

void plainLoop(benchmark::State& state) {
    Page page;
    if (!page.complete()) {
        state.SkipWithError("the factory made no rectangle");
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    const engine::Vec2 delta = page.moveDelta();
    double seconds = 0.0;
    const std::size_t before = bench::allocations.load();
    for (auto _ : state) {
        director.mainLoop(frame);
        seconds += static_cast<double>(frame);
        for (std::size_t i = 0; i < page.nodes.size(); ++i) {
            const Pose pose = poseAt(page.starts[i], delta, seconds);
            page.nodes[i]->setPosition(pose.position);
            page.nodes[i]->setRotation(pose.rotation);
        }
    }
    const std::size_t allocated = bench::allocations.load() - before;
    if (const float miss = largestMiss(page, seconds); miss > tolerance) {
        state.SkipWithError(("a node is " + std::to_string(miss) + " off the curve").c_str());
        return;
    }
    report(state, allocated);
}

// The machine may be shared: each arm is run five times and the medians are compared.
BENCHMARK(bookActions)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(plainLoop)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter(false);
    if (!bench::runWithMedians(argc, argv, reporter, true)) return 1;
    const auto plain = reporter.seconds.find("plainLoop");
    const auto book = reporter.seconds.find("bookActions");
    if (plain != reporter.seconds.end() && book != reporter.seconds.end() && plain->second > 0) {
        std::fflush(stdout);
        std::printf(
            "\n%d running book actions: %.3f us each a frame, a plain loop %.3f us: %.2fx (goal: under 3x)\n",
            objectCount, book->second / objectCount, plain->second / objectCount,
            book->second / plain->second);
    }
    return 0;
}
