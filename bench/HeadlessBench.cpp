// The player off screen, as a script drives it: the example book read through its page turn, and a page of
// 200 pictures, each its own 80 x 80 PNG, turning and swaying all the while. Each is read with frames
// drawn on demand (the player's way off screen, a minute of the book) and with every frame drawn (ten
// seconds), in turn, from the player's own start-up; a run of the script's first line alone gives the
// start-up to take off. The frames per second of what follows, and the factor of real time, are medians
// of the turns.
#include "BenchSupport.h"

#include "Engine/Core/PropertyList.h"
#include "Engine/Core/Value.h"
#include "Engine/Render/Image.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int turns = 3;
constexpr int pictureCount = 200;
constexpr int pictureSide = 80;

using engine::ValueMap;
using engine::ValueVector;

ValueMap point(double x, double y) { return ValueMap{{"x", x}, {"y", y}}; }

// A picture of its own for each number: two colours in stripes of a width of its own.
bool writePicture(const std::string& path, int number) {
    const auto channel = [&](int shift) { return static_cast<std::uint8_t>(60 + (number * shift) % 190); };
    const std::uint8_t one[] = {channel(37), channel(91), channel(53)};
    const std::uint8_t other[] = {channel(11), channel(29), channel(71)};
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < pictureSide; ++y) {
        for (int x = 0; x < pictureSide; ++x) {
            const std::uint8_t* c = ((x + y) / (2 + number % 7)) % 2 ? one : other;
            pixels.insert(pixels.end(), {c[0], c[1], c[2], 255});
        }
    }
    engine::Image image;
    return image.initWithRawData(std::move(pixels), pictureSide, pictureSide, engine::Image::Format::RGBA8) &&
           image.saveToFile(path);
}

// One page: the pictures on a grid of 20 x 10, each turning for ever and swaying out and back for ever,
// at paces of their own.
bool writeManyPictures(const std::string& folder) {
    const std::string assets = folder + "/bookassets/";
    std::filesystem::create_directories(assets);
    ValueVector objects, actions;
    for (int i = 0; i < pictureCount; ++i) {
        const std::string name = "picture" + std::to_string(i) + ".png";
        if (!writePicture(assets + name, i)) return false;
        const int tag = 10 + i;
        objects.push_back(
            ValueMap{{"type", "image"},
                     {"tag", tag},
                     {"image_path", name},
                     {"position", point(0.04 + 0.92 * (i % 20) / 19.0, 0.08 + 0.84 * (i / 20) / 9.0)}});
        actions.push_back(ValueMap{{"type", "rotate_by"},
                                   {"target_tag", tag},
                                   {"angle", i % 2 ? 360 : -360},
                                   {"duration", 1.0 + (i % 5) * 0.4},
                                   {"repeat", -1}});
        const auto move = [&](double sign) {
            return ValueMap{{"type", "move_by"},
                            {"delta", point(sign * 0.02, sign * 0.01 * (i % 3))},
                            {"duration", 0.3 + (i % 4) * 0.1}};
        };
        actions.push_back(ValueMap{{"type", "sequence"},
                                   {"target_tag", tag},
                                   {"actions", ValueVector{move(1), move(-1)}},
                                   {"repeat", -1}});
    }
    const ValueMap page{{"objects", objects}, {"start_actions", actions}};
    return engine::PropertyList::writeFile(
        assets + "bookmap.plist", ValueMap{{"title", "Many Pictures"}, {"pages", ValueVector{page}}});
}

// A script whose first line brings the first page; the rest runs this many frames.
struct Script {
    std::string text;
    long long frames;
};

// A reading of a book: its script for about so many seconds of the book after the first page.
struct Reading {
    const char* what;
    std::string book;
    std::function<Script(int seconds)> script;
    double goal;
};

// Seconds of the book read on demand and with every frame drawn: enough frames on demand for their time
// to stand well above the start-up's changes from run to run.
constexpr int onDemandSeconds = 60;
constexpr int everyFrameSeconds = 10;

class Player {
public:
    explicit Player(const bench::ScratchFolder& scratch) : scratch_(scratch) {}

    // The seconds of one run of the player, from its start to its end.
    double play(const std::string& book, const std::string& script, bool everyFrame) const {
        const std::string scriptFile = scratch_.file("script.txt");
        std::ofstream(scriptFile) << script;
        const std::string command = std::string(everyFrame ? "QUILLON_DRAW_EVERY_FRAME=1 " : "") +
                                    QUILLON_PLAYER " play '" + book + "' --headless --script '" + scriptFile +
                                    "' --storage '" + scratch_.file("storage") + "' >'" +
                                    scratch_.file("out.txt") + "' 2>'" + scratch_.file("err.txt") + "'";
        int status = 0;
        const double seconds = bench::secondsOf([&] { status = std::system(command.c_str()); });
        if (status != 0) {
            std::fprintf(stderr, "the player failed on %s:\n%s\n", book.c_str(), command.c_str());
            std::exit(1);
        }
        return seconds;
    }
    std::string snapshotLine() const { return "snapshot " + scratch_.file("snapshot.png") + "\n"; }

private:
    const bench::ScratchFolder& scratch_;
};

// Frames per second of the script past its first line, drawn on demand and every frame, in turn, each
// less a run of the first line alone; then what a snapshot at the end adds, and the whole run with it.
void measure(const Player& player, const Reading& reading) {
    const Script onDemand = reading.script(onDemandSeconds), everyFrame = reading.script(everyFrameSeconds);
    const std::string firstLine = onDemand.text.substr(0, onDemand.text.find('\n') + 1);
    const std::string withSnapshot = onDemand.text + player.snapshotLine();
    // Once before the count: the book is unpacked into the storage, and the later runs find it there.
    player.play(reading.book, firstLine, false);
    std::vector<double> demandRuns, drawnRuns, snapshot, startUp, whole;
    for (int turn = 0; turn < turns; ++turn) {
        const double start = player.play(reading.book, firstLine, false);
        const double run = player.play(reading.book, onDemand.text, false);
        const double shot = player.play(reading.book, withSnapshot, false);
        const double startDrawn = player.play(reading.book, firstLine, true);
        const double runDrawn = player.play(reading.book, everyFrame.text, true);
        demandRuns.push_back(run - start);
        drawnRuns.push_back(runDrawn - startDrawn);
        snapshot.push_back(shot - run);
        startUp.push_back(start);
        whole.push_back(shot);
    }
    const double perSecond = static_cast<double>(onDemand.frames) / bench::median(demandRuns);
    const double drawnPerSecond = static_cast<double>(everyFrame.frames) / bench::median(drawnRuns);
    const double bookSeconds = static_cast<double>(onDemand.frames) / 60.0;
    std::printf(
        "%s, median of %d turns:\n"
        "  drawn on demand:   %8.0f frames/s, %6.1fx real time (goal: %.0fx or more), over %lld frames\n"
        "  every frame drawn: %8.0f frames/s, %6.1fx real time, over %lld frames; on demand is %.1fx as "
        "fast\n"
        "  a snapshot at the end adds %.0f ms (its drawing is the run's first); the whole run with it, from "
        "the player's start (%.2f s of start-up): %.2f s for %.1f s of the book, %.1fx\n",
        reading.what, turns, perSecond, perSecond / 60.0, reading.goal, onDemand.frames, drawnPerSecond,
        drawnPerSecond / 60.0, everyFrame.frames, perSecond / drawnPerSecond, bench::median(snapshot) * 1e3,
        bench::median(startUp), bench::median(whole), bookSeconds, bookSeconds / bench::median(whole));
}

} // namespace

int main() {
    bench::ScratchFolder scratch;
    if (!scratch.ok()) return 1;
    const std::string many = scratch.file("many");
    std::printf("making a page of %d pictures of %dx%d...\n", pictureCount, pictureSide, pictureSide);
    if (!writeManyPictures(many)) {
        std::fprintf(stderr, "cannot write the book\n");
        return 1;
    }
    const Player player(scratch);
    // Half the time in the night, a tap on the moon, the page turn and the rest in the morning.
    measure(player, {"the example book", QUILLON_SOURCE_DIR "/examples/moon",
                     [](int seconds) {
                         const int half = seconds / 2;
                         return Script{"wait-page\nwait " + std::to_string(half) + "\ntap 0.5 0.62\nwait " +
                                           std::to_string(seconds - half) + "\n",
                                       seconds * 60LL + 2};
                     },
                     50});
    measure(player, {"200 pictures", many,
                     [](int seconds) {
                         return Script{"wait-page\nwait " + std::to_string(seconds) + "\n", seconds * 60LL};
                     },
                     20});
    return 0;
}
