// The sprite workload that the peer engines are measured with, played by our engine: N sprites of one
// soft white disc, 64 x 64 with straight alpha and linear filtering, moved, bounced and turned every frame
// by the same rule from the same MINSTD generator (seed 12345), kept in doubles; one sprite node a sprite,
// drawn off screen, the whole frame timed (update, clear, draw, and present, which waits for the GPU).
//
//     spriteworkload_bench way=sprite|empty n=N warmup=120 frames=600 scale=1
//
// Prints one line: RESULT engine=quillon way=... n=... median_ms=... mean_ms=... fps=... p95_ms=...
// (bench/README.md says how to run it beside the peers). Words without "=" and unknown keys are ignored.
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int width = 1136, height = 640, side = 64;
constexpr double pi = 3.14159265358979323846;

struct Options {
    std::string way = "sprite";
    int n = 1000;
    int warmup = 120;
    int frames = 600;
    double scale = 1.0;
};

Options readOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const auto equals = word.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = word.substr(0, equals), value = word.substr(equals + 1);
        if (key == "way") options.way = value;
        if (key == "n") options.n = std::atoi(value.c_str());
        if (key == "warmup") options.warmup = std::max(0, std::atoi(value.c_str()));
        if (key == "frames") options.frames = std::max(1, std::atoi(value.c_str()));
        if (key == "scale") options.scale = std::atof(value.c_str());
    }
    return options;
}

// Park and Miller's minimal standard generator.
std::uint64_t seed = 12345;
double nextRandom() {
    seed = seed * 16807u % 2147483647u;
    return static_cast<double>(seed) / 2147483647.0;
}

// Positions in pixels from the top left, y down, as the workload states them.
struct Body {
    double x, y, vx, vy, r, vr;
};

// White, opaque inside radius 0.6 and falling by smoothstep to clear at radius 1; straight alpha.
Image softDisc() {
    std::vector<std::uint8_t> pixels;
    for (int py = 0; py < side; ++py) {
        for (int px = 0; px < side; ++px) {
            const double dx = (px + 0.5) - side / 2.0, dy = (py + 0.5) - side / 2.0;
            const double d = std::sqrt(dx * dx + dy * dy) / (side / 2.0);
            double a = std::clamp((1.0 - d) / 0.4, 0.0, 1.0);
            a = a * a * (3.0 - 2.0 * a);
            pixels.insert(pixels.end(),
                          {255, 255, 255, static_cast<std::uint8_t>(std::floor(a * 255.0 + 0.5))});
        }
    }
    Image image;
    image.initWithRawData(std::move(pixels), side, side, Image::Format::RGBA8);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = readOptions(argc, argv);
    if (options.way != "sprite" && options.way != "empty") {
        std::fprintf(stderr, "unknown way=%s\n", options.way.c_str());
        return 2;
    }
    const int n = options.way == "empty" ? 0 : std::max(0, options.n);
    auto surface = HeadlessSurface::create(width, height);
    if (!surface) {
        std::fprintf(stderr, "no off-screen surface\n");
        return 1;
    }
    Director& director = Director::getInstance();
    director.setDesignResolutionSize(width, height);
    director.setSurface(surface);
    auto scene = Scene::create();
    director.runWithScene(scene);
    auto texture = Texture2D::create(softDisc());
    if (!texture) return 1;

    std::vector<Body> bodies(static_cast<std::size_t>(n));
    for (Body& body : bodies) {
        body.x = nextRandom() * width;
        body.y = nextRandom() * height;
        body.vx = (nextRandom() * 2 - 1) * 2;
        body.vy = (nextRandom() * 2 - 1) * 2;
        body.r = nextRandom() * 2 * pi;
        body.vr = (nextRandom() * 2 - 1) * 0.05;
    }
    std::vector<Sprite*> sprites;
    for (int i = 0; i < n; ++i) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setScale(static_cast<float>(options.scale));
        sprites.push_back(sprite.get());
        scene->addChild(sprite);
    }

    const auto clock = std::chrono::steady_clock::now;
    const auto milliseconds = [start = clock()](std::chrono::steady_clock::time_point at) {
        return std::chrono::duration<double, std::milli>(at - start).count();
    };
    std::vector<double> stamps;
    stamps.reserve(static_cast<std::size_t>(options.frames) + 1);
    if (options.warmup == 0) stamps.push_back(milliseconds(clock()));
    for (int frame = 1; frame <= options.warmup + options.frames; ++frame) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            Body& body = bodies[i];
            const double x = body.x + body.vx, y = body.y + body.vy;
            if (x < 0 || x > width) body.vx = -body.vx;
            if (y < 0 || y > height) body.vy = -body.vy;
            body.x = x;
            body.y = y;
            body.r += body.vr;
            // Our stage has y up; a turn is clockwise on the screen in both.
            sprites[i]->setPosition(static_cast<float>(body.x), static_cast<float>(height - body.y));
            sprites[i]->setRotation(static_cast<float>(body.r * (180.0 / pi)));
        }
        director.mainLoop(1.0f / 60.0f);
        if (frame >= options.warmup) stamps.push_back(milliseconds(clock()));
    }

    const int frames = static_cast<int>(stamps.size()) - 1;
    std::vector<double> gaps(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        gaps[static_cast<std::size_t>(i)] =
            stamps[static_cast<std::size_t>(i) + 1] - stamps[static_cast<std::size_t>(i)];
    std::sort(gaps.begin(), gaps.end());
    const auto at = [&](int i) { return gaps[static_cast<std::size_t>(i)]; };
    const double median = frames % 2 ? at(frames / 2) : (at(frames / 2 - 1) + at(frames / 2)) / 2;
    const double mean = (stamps.back() - stamps.front()) / frames;
    const double p95 = at(std::max(0, static_cast<int>(std::ceil(frames * 0.95)) - 1));
    std::printf("RESULT engine=quillon way=%s n=%d scale=%g warmup=%d frames=%d median_ms=%.4f mean_ms=%.4f "
                "fps=%.1f min_ms=%.4f p95_ms=%.4f draw_calls=%u\n",
                options.way.c_str(), n, options.scale, options.warmup, frames, median, mean, 1000.0 / mean,
                at(0), p95, director.getRenderer()->getDrawCalls());
    std::fflush(stdout);
    sprites.clear();
    scene.reset();
    Director::reset();
    return 0;
}
