// A read-along page of 120 words drawn off screen frame by frame, its words lighting in turn as page time
// passes (every letter of the label coloured in every frame), beside a plain label of the same text in the
// same box, and an empty page. Printed from this very run: the ratio of the two pages' median frames,
// against the goal of 1.5, and the ratio of what the two objects themselves add to the empty page's frame.
#include "Engine/Core/Log.h"
#include "Engine/Nodes/Label.h"
#include "Engine/Render/FontAtlasCache.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"
#include "Model/Objects/QLNarrativeText.h"
#include "Model/Objects/QLObjectFactory.h"
#include "Runtime/BookManager.h"

#include "BenchSupport.h"
#include "DesignSurface.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

using engine::Value;
using engine::ValueMap;

namespace {

constexpr int wordCount = 120;
// Each word is read for a quarter of a second.
constexpr float wordSeconds = 0.25f;
constexpr float frame = 1.0f / 60.0f;

// 120 words of a story, one after another.
std::string wordList() {
    const char* const story[] = {"Once",  "upon", "a",    "time",  "a",    "small", "fox",
                                 "lived", "by",   "the",  "river", "and",  "every", "morning",
                                 "she",   "ran",  "down", "to",    "drink"};
    std::string list;
    for (int i = 0; i < wordCount; ++i) {
        list += std::to_string(static_cast<float>(i) * wordSeconds) + "\t" +
                std::to_string(static_cast<float>(i + 1) * wordSeconds) + "\t" + story[i % 19] + "\n";
    }
    return list;
}

// The words in a box of 90 % of the stage's width, as a read-along text or as a plain label.
ValueMap page(bool readAlong) {
    ValueMap map{{"type", Value("narrative_text")},
                 {"narrative_text", Value(wordList())},
                 {"font_size", Value(24)},
                 {"position", Value(ValueMap{{"x", Value(0.5f)}, {"y", Value(0.5f)}})},
                 {"size", Value(ValueMap{{"width", Value(0.9f)}, {"height", Value(0.8f)}})}};
    if (!readAlong) {
        map["type"] = Value("text");
        map["text"] = Value(quillon::QLNarrativeText::extractTextValue(wordList(), 0.0f));
    }
    return map;
}

enum class Shows { ReadAlong, PlainLabel, Nothing };

// An off-screen window of 1136 x 640 with one object on its layer, or none, drawn and updated frame by
// frame.
class Page {
public:
    explicit Page(Shows shows) {
        engine::setLogSink([](const std::string&) {});
        surface_ = bench::designSurface();
        if (!surface_) return;
        engine::FileUtils::getInstance().setAppAssetsPath(QUILLON_APP_ASSETS);
        engine::Director& director = engine::Director::getInstance();
        scene_ = engine::Scene::create();
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
        director.runWithScene(scene_);
        // The book state of a launch with narration on, which the page's objects read.
        stage_ = std::make_unique<quillon::BookManager>();
        stage_->setNarrationEnabled(true);
        stage_->setBookLayerNode(layer_.get());
        if (shows == Shows::Nothing) return;
        object_ = quillon::QLObjectFactory::createWithValueMap(*stage_, page(shows == Shows::ReadAlong));
        if (object_) object_->createDisplayingNode(layer_.get());
    }
    ~Page() {
        object_.reset();
        stage_.reset();
        layer_.reset();
        scene_.reset();
        engine::Director::reset();
        engine::FontAtlasCache::getInstance().removeAllFonts();
        surface_.reset();
        engine::setLogSink({});
    }
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    bool ready() const { return surface_ != nullptr; }
    engine::Label* label() const {
        return object_ ? dynamic_cast<engine::Label*>(object_->getNode().get()) : nullptr;
    }

    // One frame: the page's update of its object at the page time, then the drawing. Page time runs
    // through the words again and again, past the narration's start.
    void step() {
        pageTime_ += frame;
        if (pageTime_ > wordCount * wordSeconds) pageTime_ = frame;
        if (object_) object_->updateOnLayer(*layer_, pageTime_);
        engine::Director::getInstance().mainLoop(frame);
    }

private:
    std::shared_ptr<engine::HeadlessSurface> surface_;
    std::shared_ptr<engine::Scene> scene_;
    std::shared_ptr<engine::Layer> layer_;
    std::unique_ptr<quillon::BookManager> stage_;
    std::shared_ptr<quillon::QLObject> object_;
    float pageTime_ = 0.0f;
};

// The letters of the label drawn in the highlight colour.
int litLetters(engine::Label& label) {
    int lit = 0;
    for (std::size_t i = 0; i < label.getStringLength(); ++i) {
        if (const auto letter = label.getLetter(i);
            letter && letter->getColor() == engine::Color3B{255, 0, 0})
            ++lit;
    }
    return lit;
}

void pageFrame(benchmark::State& state, Shows shows) {
    Page page(shows);
    engine::Label* label = page.label();
    if (!page.ready() || (shows != Shows::Nothing && !label)) {
        state.SkipWithError("no label: no off-screen surface, or the font was not found");
        return;
    }
    // Past the narration's start: the read-along shows, and a word is lit.
    for (int warm = 0; warm < 30; ++warm)
        page.step();
    for (auto _ : state)
        page.step();
    if (shows == Shows::ReadAlong && (!label->isVisible() || litLetters(*label) == 0)) {
        state.SkipWithError("the read-along lit no word");
        return;
    }
    if (!label) return;
    state.counters["letters"] = static_cast<double>(label->getStringLength());
    state.counters["lines"] = static_cast<double>(label->getStringNumLines());
}

void readAlongPage(benchmark::State& state) { pageFrame(state, Shows::ReadAlong); }
void plainLabel(benchmark::State& state) { pageFrame(state, Shows::PlainLabel); }
void emptyPage(benchmark::State& state) { pageFrame(state, Shows::Nothing); }

// The renderer works on threads of its own: wall-clock time. The machine may be shared: each arm runs
// five times, their turns interleaved, and the medians are compared.
BENCHMARK(readAlongPage)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(plainLabel)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(emptyPage)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter(true);
    if (!bench::runWithMedians(argc, argv, reporter, true)) return 1;
    const double ratio = reporter.ratio("readAlongPage", "plainLabel");
    if (ratio > 0 && reporter.seconds.count("emptyPage")) {
        const double readAlong = reporter.seconds["readAlongPage"], plain = reporter.seconds["plainLabel"];
        const double empty = reporter.seconds["emptyPage"];
        std::fflush(stdout);
        std::printf(
            "\na frame of a %d-word read-along page: %.1f us, of a plain label of the same text: %.1f us: "
            "%.2fx (goal: under 1.5x)\n",
            wordCount, readAlong, plain, ratio);
        std::printf(
            "beyond the %.1f us of an empty page, the read-along text adds %.1f us, the plain label %.1f us: "
            "%.2fx\n",
            empty, readAlong - empty, plain - empty,
            plain > empty ? (readAlong - empty) / (plain - empty) : 0.0);
    }
    return 0;
}
