// The player off screen, as a script drives it: the example book read through its page turn, and a page of
// 200 pictures, each its own 80 x 80 PNG, turning and swaying all the while. Each script is played with
// frames drawn on demand (the player's way off screen) and with every frame drawn, in turn, from the
// player's own start-up; a run of the script's first line alone gives the start-up to take off. The
// frames per second of what follows, and the factor of real time, are medians of the turns.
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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Frames per second of the script past its first line, drawn on demand and every frame, in turn; then
// what a snapshot at the end adds, and the whole run with it from the player's start.
void measure(const Player& player, const char* what, const std::string& book, const Script& script,
             double goal) {
    const std::string firstLine = script.text.substr(0, script.text.find('\n') + 1);
    const std::string withSnapshot = script.text + player.snapshotLine();
    // Once before the count: the book is unpacked into the storage, and the later runs find it there.
    player.play(book, firstLine, false);
    std::vector<double> onDemand, everyFrame, snapshot, startUp, whole;
    for (int turn = 0; turn < turns; ++turn) {
        const double start = player.play(book, firstLine, false);
        const double run = player.play(book, script.text, false);
        const double shot = player.play(book, withSnapshot, false);
        const double startDrawn = player.play(book, firstLine, true);
        const double runDrawn = player.play(book, script.text, true);
        onDemand.push_back(run - start);
        everyFrame.push_back(runDrawn - startDrawn);
        snapshot.push_back(shot - run);
        startUp.push_back(start);
        whole.push_back(shot);
    }
    const double frames = static_cast<double>(script.frames);
    const double bookSeconds = frames / 60.0;
    const double perSecond = frames / median(onDemand), drawnPerSecond = frames / median(everyFrame);
    std::printf(
        "%s, %lld frames after the first page, median of %d turns:\n"
        "  drawn on demand:   %8.0f frames/s, %6.1fx real time (goal: %.0fx or more)\n"
        "  every frame drawn: %8.0f frames/s, %6.1fx real time; on demand is %.1fx as fast\n"
        "  a snapshot at the end adds %.0f ms (its drawing is the run's first); the whole run with it, "
        "from the player's start (%.2f s of start-up): %.2f s for %.1f s of the book, %.1fx\n",
        what, script.frames, turns, perSecond, perSecond / 60.0, goal, drawnPerSecond, drawnPerSecond / 60.0,
        perSecond / drawnPerSecond, median(snapshot) * 1e3, median(startUp), median(whole), bookSeconds,
        bookSeconds / median(whole));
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
    // Eight seconds of the night, a tap on the moon, the page turn and eight seconds of the morning.
    measure(player, "the example book", QUILLON_SOURCE_DIR "/examples/moon",
            {"wait-page\nwait 8\ntap 0.5 0.62\nwait 10\n", 8 * 60 + 2 + 10 * 60}, 50);
    measure(player, "200 pictures", many, {"wait-page\nwait 10\n", 10 * 60}, 20);
    return 0;
}
