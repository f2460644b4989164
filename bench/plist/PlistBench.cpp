// Throughput of the property-list reader on a generated book description of about 5 MB, printed as a
// ratio to a plain XML parse of the same file in the same run.

#include "Engine/Core/PropertyList.h"

#include "../BenchSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

using namespace engine;

namespace {

// Builds one pseudo-random book in memory, writes it as a property list to a temporary file, and
// times two readers on that same file. BookMaker makes the pages, makeDescription gathers them
// until the text is large enough, and descriptionPath writes the file on its first call and gives
// the same path afterwards. main makes that first call before the benchmarks start, so making the
// book falls outside their timing. It then runs both, asks the reporter for their ratio by name,
// and removes the file last.
constexpr std::size_t targetBytes = 5 * 1024 * 1024;

// The random engine has a fixed seed, and the members of a braced list are evaluated from left to
// right, so the draws of a map follow the order of its lines. Adding, removing or moving a draw
// shifts those that follow it and so changes the book that is measured.
class BookMaker {
public:
    // Pages of objects (dicts of strings, reals and integers), each with its arrays of actions and triggers.
    ValueMap page(int number) {
        ValueVector objects;
        const int count = pick(8, 30);
        for (int i = 0; i < count; ++i)
            objects.push_back(Value(object(i)));
        ValueVector audio;
        audio.push_back(Value(ValueMap{{"audio_path", Value("sounds/page" + std::to_string(number) + ".mp3")},
                                       {"start", Value(real(0, 3))},
                                       {"volume", Value(real(0, 1))}}));
        return {
            {"name", Value("page " + std::to_string(number))},
            {"background_color", Value(colour())},
            {"objects", Value(std::move(objects))},
            {"audio", Value(std::move(audio))},
            {"transition",
             Value(ValueMap{{"type", Value(choice(transitions))}, {"duration", Value(real(0, 2))}})},
        };
    }

private:
    // Names are numbered from 0 on each page, so they repeat from page to page. Of the five
    // results that pick can give for visible only 0 hides the object, so about four in five are
    // shown.
    ValueMap object(int index) {
        ValueMap map{
            {"type", Value(choice(types))},
            {"name", Value("object_" + std::to_string(index))},
            {"image", Value("images/" + choice(words) + "_" + std::to_string(pick(1, 99)) + ".png")},
            {"position_x", Value(real(0, 1024))},
            {"position_y", Value(real(0, 768))},
            {"scale", Value(real(0.2, 2))},
            {"rotation", Value(real(-180, 180))},
            {"opacity", Value(static_cast<std::int64_t>(pick(0, 255)))},
            {"z_order", Value(static_cast<std::int64_t>(pick(-5, 20)))},
            {"visible", Value(pick(0, 4) != 0)},
            {"tint", Value(colour())},
        };
        if (map["type"].asString() == "text") {
            map["text"] = Value(sentence());
            map["font"] = Value("fonts/" + choice(words) + ".ttf");
            map["font_size"] = Value(static_cast<std::int64_t>(pick(12, 64)));
        }
        ValueVector actions;
        // The count is drawn once, as the loop starts. On 0 the array stays empty, and its key is
        // set all the same.
        for (int i = pick(0, 6); i > 0; --i)
            actions.push_back(Value(action()));
        map["actions"] = Value(std::move(actions));
        ValueVector triggers;
        for (int i = pick(0, 2); i > 0; --i) {
            ValueVector fired;
            for (int j = pick(1, 3); j > 0; --j)
                fired.push_back(Value(action()));
            triggers.push_back(
                Value(ValueMap{{"type", Value(choice(gestures))}, {"actions", Value(std::move(fired))}}));
        }
        map["triggers"] = Value(std::move(triggers));
        return map;
    }

    ValueMap action() {
        return {
            {"type", Value(choice(actionTypes))},
            {"duration", Value(real(0, 5))},
            {"delay", Value(real(0, 2))},
            {"x", Value(real(-500, 500))},
            {"y", Value(real(-500, 500))},
            {"easing", Value(choice(easings))},
            {"repeat", Value(static_cast<std::int64_t>(pick(0, 5)))},
            {"reverse", Value(pick(0, 1) == 1)},
        };
    }

    std::string colour() {
        return std::to_string(pick(0, 255)) + "," + std::to_string(pick(0, 255)) + "," +
               std::to_string(pick(0, 255));
    }
    std::string sentence() {
        std::string text = choice(words);
        for (int i = pick(4, 20); i > 0; --i)
            text.append(" ").append(choice(words));
        return text.append(".");
    }
    int pick(int min, int max) { return std::uniform_int_distribution<int>(min, max)(random_); }
    double real(double min, double max) { return std::uniform_real_distribution<double>(min, max)(random_); }
    // N comes from the array itself and pick includes both its bounds, so N - 1 is the last index:
    // for the four gestures it draws 0 to 3.
    template <std::size_t N> std::string choice(const char* const (&list)[N]) { return list[pick(0, N - 1)]; }

    // Repeats are weights: sprite holds three of the six places and is drawn about half the time,
    // text about one time in six.
    static constexpr const char* types[] = {"sprite", "sprite", "sprite", "text", "button", "animation"};
    static constexpr const char* transitions[] = {"fade", "page_turn", "slide_left", "none"};
    static constexpr const char* gestures[] = {"tap", "swipe", "drag", "double_tap"};
    static constexpr const char* actionTypes[] = {"move", "scale", "rotate",    "fade",
                                                  "tint", "jump",  "play_sound"};
    static constexpr const char* easings[] = {"linear", "ease_in", "ease_out", "bounce_out",
                                              "elastic_in_out"};
    static constexpr const char* words[] = {"fox",    "crow",  "cheese", "tree", "river", "moon", "little",
                                            "bright", "green", "sang",   "away", "under", "the",  "and"};

    std::mt19937 random_{2024};
};

std::string makeDescription() {
    BookMaker maker;
    ValueMap book{
        {"title", Value("A generated book")}, {"author", Value("Nobody")}, {"start_page", Value(0)}};
    // Kept apart from book, because each round copies it whole into the map and then goes on
    // adding to it.
    ValueVector pages;
    std::string text;
    // Sizing by the written text: add pages until the description is as large as wanted.
    for (int batch = 16; text.size() < targetBytes; batch = 4) {
        // The page's number is the count of pages so far: the first round makes 0 to 15, the next
        // 16 to 19. The whole text is written anew each round, so the large first batch saves
        // rounds and the small later ones keep down the overshoot.
        for (int i = 0; i < batch; ++i)
            pages.push_back(Value(maker.page(static_cast<int>(pages.size()))));
        book["pages"] = Value(pages);
        text = *PropertyList::writeString(book);
    }
    return text;
}

const std::string& descriptionPath() {
    // A local static is set up once, so the book is made and written on the first call alone. The
    // ofstream is a temporary that closes at the end of its statement, so the file is written out
    // before its path is handed on. A file already there under this name is overwritten.
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "plist-bench-book.plist").string();
        std::ofstream(file, std::ios::binary) << makeDescription();
        return file;
    }();
    return path;
}

std::int64_t descriptionBytes() {
    return static_cast<std::int64_t>(std::filesystem::file_size(descriptionPath()));
}

void plainXmlParse(benchmark::State& state) {
    const std::string& path = descriptionPath();
    // What each arm reads is let go outside the timing: the time is the reading's.
    for (auto _ : state) {
        auto document = std::make_unique<pugi::xml_document>();
        benchmark::DoNotOptimize(document->load_file(path.c_str()));
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * descriptionBytes());
}

void propertyListRead(benchmark::State& state) {
    const std::string& path = descriptionPath();
    // One read before the timing keeps a refused file from passing as a fast one: after
    // SkipWithError the loop makes no pass.
    if (!PropertyList::readFile(path)) state.SkipWithError("the description was not read");
    for (auto _ : state) {
        auto map = PropertyList::readFile(path);
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        map.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * descriptionBytes());
}

// Five repetitions of at least half a second each, with only their aggregates reported. The
// function's name becomes the benchmark's name, which main looks up for the ratio, so a renamed
// function must be renamed there too.
BENCHMARK(plainXmlParse)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(propertyListRead)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    std::printf("book description: %.1f MB\n", static_cast<double>(descriptionBytes()) / (1024.0 * 1024.0));
    bench::MedianReporter reporter(true);
    if (!bench::runWithMedians(argc, argv, reporter, false)) return 1;
    if (const double ratio = reporter.ratio("propertyListRead", "plainXmlParse"); ratio > 0) {
        std::fflush(stdout);
        std::printf("\nproperty-list read / plain XML parse: %.2fx (goal: under 2x)\n", ratio);
    }
    std::remove(descriptionPath().c_str());
    return 0;
}
