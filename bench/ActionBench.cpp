// Book actions at the scale of a busy page: 2,000 rectangles made by the object factory, each running an
// eased sequence of a move and a turn that repeats for ever, stepped frame by frame without drawing.
// Beside it, the same page with the same nodes moved along the same curves by a plain loop; the ratio of
// the two, and the allocations of a steady frame, are printed from this very run.
#include "Engine/Actions/Easing.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/Objects/QLObject.h"
#include "Model/Objects/QLObjectFactory.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"
#include "Runtime/HudScene.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Every allocation of the process is counted, so that a frame's allocations can be told.
namespace {
std::atomic<std::size_t> allocations{0};

// Out of line, so that the compiler does not pair an inlined delete with the malloc of a new.
[[gnu::noinline]] void* countedAllocation(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void release(void* memory) noexcept { std::free(memory); }
} // namespace

void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void operator delete(void* memory) noexcept { release(memory); }
void operator delete[](void* memory) noexcept { release(memory); }
void operator delete(void* memory, std::size_t) noexcept { release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { release(memory); }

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

// A page as the book engine builds it: a running scene with the book layer and the head-up layer known
// to the book state, and the rectangles of the factory on the book layer.
class Page {
public:
    Page() {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        scene_ = engine::Scene::create();
        auto& book = *(state_ = std::make_unique<quillon::BookManager>());
        bookLayer_ = std::make_shared<quillon::BookScene>(book);
        hudLayer_ = std::make_shared<quillon::HudScene>(book);
        scene_->addChild(bookLayer_);
        scene_->addChild(hudLayer_);
        engine::Director::getInstance().runWithScene(scene_);
        book.setBookLayer(bookLayer_.get());
        book.setHudLayer(hudLayer_.get());
        book.setBookLayerNode(bookLayer_.get());
        book.setHudLayerNode(hudLayer_.get());
        book.setBookSize({1136.0f, 640.0f});
        for (int i = 0; i < objectCount; ++i) {
            auto object = quillon::QLObjectFactory::createWithValueMap(book, rectangle(i));
            auto node = object ? object->createDisplayingNode(bookLayer_.get()) : nullptr;
            if (!node) break;
            objects_.push_back(std::move(object));
            nodes.push_back(node.get());
            starts.push_back({node->getPosition(), node->getRotation()});
        }
        // Let the page settle, as the first frames of a page do.
        engine::Director::getInstance().mainLoop(frame);
    }
    ~Page() {
        nodes.clear();
        objects_.clear();
        bookLayer_.reset();
        hudLayer_.reset();
        scene_.reset();
        // The page scene leaves while the book state that it reads is there.
        engine::Director::getInstance().clearStage();
        state_.reset();
        engine::Director::reset();
        engine::setLogSink(std::move(previousSink_));
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    bool complete() const { return static_cast<int>(nodes.size()) == objectCount; }

    // Runs the book's sequence on every rectangle, as a trigger of its object would.
    void runSequences() {
        const auto action = quillon::QLActionFactory::createWithValueMap(*state_, movingSequence());
        for (engine::Node* node : nodes)
            action->runAction(bookLayer_.get(), node);
    }

    // The move of the sequence in window points.
    engine::Vec2 moveDelta() const { return state_->getAbsolutePosition({moveX, moveY}, true); }

    std::vector<engine::Node*> nodes;
    std::vector<Pose> starts;
    std::vector<std::string> logLines;

private:
    std::unique_ptr<quillon::BookManager> state_;
    std::shared_ptr<engine::Scene> scene_;
    std::shared_ptr<quillon::BookScene> bookLayer_;
    std::shared_ptr<quillon::HudScene> hudLayer_;
    std::vector<std::shared_ptr<quillon::QLObject>> objects_;
    engine::LogSink previousSink_;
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
        state.SkipWithError(("the factory made no rectangle: " +
                             (page.logLines.empty() ? std::string("no log") : page.logLines.front()))
                                .c_str());
        return;
    }
    page.runSequences();
    engine::Director& director = engine::Director::getInstance();
    // The actions take their start values when they are run and advance from the next frame on.
    long frames = 0;
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        director.mainLoop(frame);
        ++frames;
    }
    const std::size_t allocated = allocations.load() - before;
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
    const std::size_t before = allocations.load();
    for (auto _ : state) {
        director.mainLoop(frame);
        seconds += static_cast<double>(frame);
        for (std::size_t i = 0; i < page.nodes.size(); ++i) {
            const Pose pose = poseAt(page.starts[i], delta, seconds);
            page.nodes[i]->setPosition(pose.position);
            page.nodes[i]->setRotation(pose.rotation);
        }
    }
    const std::size_t allocated = allocations.load() - before;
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
