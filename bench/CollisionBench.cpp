// A page of 1,000 objects moving by velocity within bounds, updated frame by frame as the page does: the
// per-frame cost of the collision tests of 100 solid objects, beside the same page without solids; and
// the memory allocations of one collision test and of one tracked property in a steady frame, counted by
// the global operator new of this binary.
#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Model/Objects/QLObject.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Runtime/BookManager.h"
#include "Runtime/BookScene.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {
// This binary keeps a counter of its own. The code below only ever uses differences between two
// readings, so relaxed increments are enough; being atomic, none is lost when another thread
// allocates.
std::atomic<std::size_t> allocations{0};

void* allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // A request for zero bytes must still give a pointer that is not null, while malloc(0) may
    // give null, which would end in a bad_alloc here. One byte is asked for instead.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The form that does not throw is replaced too, so that its allocations are counted and its memory
// comes from the same malloc that the deletes below release. It cannot go through allocate(),
// which throws; a failed attempt gives null and still counts.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
// Every form of delete ends in free, to match the malloc behind every form of new above. The size,
// where the compiler passes one, is not needed.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace {

using engine::Value;
using engine::ValueMap;
using quillon::BookManager;

constexpr int objectCount = 1000;
// Indices 0, 10, ... 990 are solid: with 40 objects to a row, that is four in each of the 25 rows.
constexpr int solidEvery = 10; // 100 solids
// 600 frames of 1/60 second make the ten seconds of one leg.
constexpr int framesPerLeg = 600;
constexpr float frameTime = 1.0f / 60.0f;

// An 8 x 8 plain node where the bench puts it.
class Piece : public quillon::QLObject {
public:
    Piece(quillon::RunningBook& book, engine::Vec2 point) : QLObject(book), point_(point) {}
    std::shared_ptr<engine::Node> getDisplayingNode() override {
        // The base version is still run, but its result is dropped: the node handed out is the
        // plain one built here.
        QLObject::getDisplayingNode();
        auto node = engine::Node::create();
        node->setContentSize({8.0f, 8.0f});
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(point_);
        return node;
    }

private:
    engine::Vec2 point_;
};

// The page: 40 x 25 objects in a grid far enough apart that no two boxes ever meet, all moving the same
// way, so that each solid mover tests the whole page in every frame and finds nothing. They turn back
// every ten seconds, well inside the bounds of the stage.
struct Page {
    // Made before the constructor body runs, because the layer, the model and every object are
    // built on a reference to it.
    std::unique_ptr<BookManager> state = std::make_unique<BookManager>();
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<quillon::BookScene> layer;
    std::shared_ptr<quillon::QLPage> page;
    int frames = 0;

    explicit Page(bool withSolids) {
        engine::setLogSink([](const std::string&) {});
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        layer = std::make_shared<quillon::BookScene>(*state);
        scene->addChild(layer);
        BookManager& book = *state;
        book.setBookLayerNode(layer.get());
        auto model = std::make_shared<quillon::QLBook>(book);
        page = std::make_shared<quillon::QLPage>(book);
        model->setPages({page});
        book.setBook(model);

        for (int index = 0; index < objectCount; ++index) {
            // The index runs along a row first: index 45 is column 5 of row 1, at (255, 81). The
            // last object stands at (969, 564). Boxes of 8 points at a spacing of 21 leave a gap
            // of 13, which stays the same as long as all of them move alike.
            const engine::Vec2 point{150.0f + 21.0f * static_cast<float>(index % 40),
                                     60.0f + 21.0f * static_cast<float>(index / 40)};
            auto object = std::make_shared<Piece>(book, point);
            // The flag is set on every object, true or false, so the two kinds of page differ in
            // nothing else. Tags start at 1, so the solid objects carry tags 1, 11, 21 and so on.
            const bool solid = withSolids && index % solidEvery == 0;
            object->initWithValueMap(
                {{"type", Value("image")}, {"tag", Value(index + 1)}, {"solid", Value(solid)}});
            object->createDisplayingNode(layer.get());
            object->setPositionBounds({1.0f, 1135.0f, 1.0f, 638.0f});
            object->setVelocity({5.0f, 3.0f});
            page->objects.push_back(object);
        }
    }
    ~Page() {
        // The page's own shares of the objects, the layer and the scene go first, then the stage,
        // and only then the book state that they refer to. The director is reset last, so that the
        // next Page starts with a fresh one.
        page.reset();
        layer.reset();
        scene.reset();
        // The page scene leaves while the book state that it reads is there.
        engine::Director::getInstance().clearStage();
        state.reset();
        engine::Director::reset();
        engine::setLogSink({});
    }

    // One frame: the director's step first, then each object's update in page order, which the
    // bench calls itself.
    void frame() {
        engine::Director::getInstance().mainLoop(frameTime);
        for (const auto& object : page->objects)
            object->updateOnLayer(*layer, frameTime);
        // The count includes warm-up frames. After the 600th call (5, 3) becomes (-5, -3), after
        // the 1,200th it is (5, 3) again, so a run of any length keeps the objects near their
        // grid.
        if (++frames % framesPerLeg == 0) {
            for (const auto& object : page->objects)
                object->setVelocity(object->getVelocity() * -1.0f);
        }
    }
};

// Keyed by whether the page had solids. Google Benchmark may call the function several times while
// it looks for an iteration count; each call overwrites the entry, so the last one stays. An arm
// that was filtered out has no entry.
std::map<bool, double> secondsPerFrame;

void pageFrame(benchmark::State& state) {
    const bool withSolids = state.range(0) != 0;
    Page page(withSolids);
    // Ten frames go by before the clock starts, so that the work of the first frames is not timed.
    for (int warm = 0; warm < 10; ++warm)
        page.frame();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        page.frame();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    secondsPerFrame[withSolids] = spent.count() / static_cast<double>(state.iterations());
    state.counters["objects"] = objectCount;
    // The division gives the true number of solids only while objectCount is a multiple of
    // solidEvery: 1,001 objects would have 101 solids, not 100.
    state.counters["solids"] = withSolids ? objectCount / solidEvery : 0;
}
BENCHMARK(pageFrame)->ArgName("solids")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Allocations made by the calls, per call.
template <class Call> double allocationsPer(int calls, Call call) {
    // The callable is a template parameter rather than a std::function, whose own allocation could
    // disturb the count. The counter covers the whole process, so anything another thread
    // allocates meanwhile is included. `calls` must not be zero.
    const std::size_t before = allocations.load();
    call();
    return static_cast<double>(allocations.load() - before) / calls;
}

void defineSources(BookManager& book) {
    // With speed at 7, the expression "twice" comes to 14.
    book.variables().setGlobalVariable("speed", 7);
    book.variables().setGlobalExpressions(
        {{"twice", ValueMap{{"type", Value("multiply")}, {"a", Value("{speed}")}, {"b", Value(2)}}}});
}

ValueMap entry(const char* property, ValueMap source) {
    return {{"property", Value(property)}, {"track", Value(std::move(source))}};
}

// Runs on a page of its own, in a fixed order: trackers set, frames run until first-time
// allocations are over, then the counts.
void reportAllocations() {
    Page page(true);
    defineSources(*page.state);
    // Trackers among the moving objects, one source kind each: another object, the book's time, a
    // variable and an expression.
    const std::vector<std::pair<const char*, ValueMap>> kinds{
        {"another object's rotation", {{"accessor", Value("rotation")}, {"tag", Value(1)}}},
        {"a book property", {{"accessor", Value("time_global")}}},
        {"a variable", {{"variable", Value("speed")}}},
        {"an expression", {{"expression", Value("twice")}}},
    };
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        // Kind 0 takes indices 1, 11, ... 991, kind 1 takes 2, 12, ... 992, and so on: 100 objects
        // for each kind. No object gets two kinds, and none is solid, since those have indices
        // divisible by 10. Tag 1, which the first kind follows, is the object at index 0 and has
        // no tracker itself.
        for (std::size_t index = 1 + kind; index < page.page->objects.size(); index += 10)
            page.page->objects[index]->setTrack({entry("rotation", kinds[kind].second)});
    }
    for (int warm = 0; warm < 30; ++warm)
        page.frame();

    // Gathered before the count begins, so that the growth of this vector is not part of it.
    std::vector<std::shared_ptr<quillon::QLObject>> solids;
    for (const auto& object : page.page->objects)
        if (object->getSolid()) solids.push_back(object);
    const double perTest = allocationsPer(static_cast<int>(solids.size()), [&] {
        // DoNotOptimize keeps the compiler from dropping a test whose result nobody reads.
        for (const auto& object : solids)
            benchmark::DoNotOptimize(object->checkCollision());
    });
    std::printf("allocations per collision test: %.2f (%zu solid objects, each testing %d)\n", perTest,
                solids.size(), objectCount);
    for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
        int tracked = 0;
        // How many objects are tracked is known only after the loop, so the total is asked for
        // (one call) and divided below: 200 allocations over 100 objects would print 2.00.
        const double perProperty = allocationsPer(1, [&] {
            for (std::size_t index = 1 + kind; index < page.page->objects.size(); index += 10, ++tracked)
                page.page->objects[index]->trackProperties();
        });
        std::printf("allocations per tracked property from %s: %.2f\n", kinds[kind].first,
                    perProperty / tracked);
    }
    const std::size_t before = allocations.load();
    for (const auto& object : page.page->objects)
        object->updateOnLayer(*page.layer, frameTime);
    // The difference is taken as an argument, before printf runs, so printing adds nothing to it.
    // Only the object updates are counted, not the director's step.
    std::printf("allocations in one steady frame of the page's %d object updates: %zu\n", objectCount,
                allocations.load() - before);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A filter on the command line can leave out an arm. Without this test, operator[] would
    // insert a zero for it and the ratio would mean nothing.
    if (secondsPerFrame.count(true) && secondsPerFrame.count(false)) {
        // From seconds to microseconds. With 300 us against 200 us, the line reports a cost of 100
        // us and 1.50 times.
        const double with = secondsPerFrame[true] * 1e6;
        const double without = secondsPerFrame[false] * 1e6;
        std::printf(
            "per frame: %.1f us with %d solid movers, %.1f us without; the collision tests cost %.1f us "
            "(%.2f times the page without them)\n",
            with, objectCount / solidEvery, without, with - without, with / without);
    }
    // After the benchmarks, so that its page does not share the director with one being timed.
    reportAllocations();
    return 0;
}
