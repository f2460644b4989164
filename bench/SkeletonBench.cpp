// 100 skeletons of 30 bones each, every bone turning back and forth in a looping animation, on a book
// page drawn off screen frame by frame, beside the same page bare and beside 100 plain sprites of about
// the skeletons' size that a loop turns every frame. The milliseconds of a drawn frame of each, what the
// skeletons add, their cost over the sprites', and the draw calls and allocations of a steady frame.
#include "BenchSupport.h"
#include "BookPage.h"
#include "CountedAllocations.h"
#include "DesignSurface.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Skeleton/SkeletonNode.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace engine::skeleton;

namespace {

constexpr int count = 100;
constexpr int bones = 30;
constexpr int pageSide = 64;

// The atlas page: four quarters of four colours.
std::shared_ptr<engine::Texture2D> page() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < pageSide; ++y) {
        for (int x = 0; x < pageSide; ++x) {
            const int quarter = (x < pageSide / 2 ? 0 : 1) + (y < pageSide / 2 ? 0 : 2);
            const std::uint8_t colours[4][3] = {
                {230, 90, 60}, {250, 200, 70}, {90, 170, 110}, {70, 120, 220}};
            pixels.insert(pixels.end(), {colours[quarter][0], colours[quarter][1], colours[quarter][2], 255});
        }
    }
    engine::Image image;
    image.initWithRawData(std::move(pixels), pageSide, pageSide, engine::Image::Format::RGBA8);
    return engine::Texture2D::create(image);
}

// A quarter of the page, as an atlas region of it.
TextureRegion quarterOf(const std::shared_ptr<engine::Texture2D>& texture, int quarter) {
    TextureRegion region;
    region.page = texture;
    const float left = static_cast<float>(quarter % 2 * pageSide / 2),
                top = static_cast<float>(quarter / 2 * pageSide / 2);
    const float right = left + pageSide / 2.0f, bottom = top + pageSide / 2.0f;
    const engine::Vec2 corners[4] = {texture->texCoord(left, bottom), texture->texCoord(right, bottom),
                                     texture->texCoord(left, top), texture->texCoord(right, top)};
    for (int k = 0; k < 4; ++k) {
        region.u[k] = corners[k].x;
        region.v[k] = corners[k].y;
    }
    region.width = region.height = region.originalWidth = region.originalHeight = pageSide / 2.0f;
    return region;
}

// A winding chain: each bone 6 along its parent and turned 12 degrees, a 12 x 12 region on each, about
// 60 points across in all. Its one animation turns every bone 15 degrees either way and back in a second.
std::shared_ptr<const SkeletonData> chain(const std::shared_ptr<engine::Texture2D>& texture) {
    auto data = std::make_shared<SkeletonData>();
    auto skin = std::make_unique<Skin>();
    skin->name = "default";
    skin->attachments.resize(bones);
    Animation wave{"wave", 1.0f, {}};
    for (int k = 0; k < bones; ++k) {
        BoneData bone;
        bone.name = "bone" + std::to_string(k);
        bone.parent = k - 1;
        bone.x = k ? 6.0f : 0.0f;
        bone.rotation = 12.0f;
        data->bones.push_back(bone);
        SlotData slot;
        slot.name = bone.name;
        slot.bone = k;
        slot.attachment = "scale";
        data->slots.push_back(slot);

        auto region = std::make_unique<Attachment>();
        region->name = "scale";
        region->width = region->height = 12.0f;
        region->region = quarterOf(texture, k % 4);
        const float corners[8] = {-6, -6, 6, -6, -6, 6, 6, 6};
        std::copy(std::begin(corners), std::end(corners), region->offsets);
        region->vertexCount = 4;
        skin->attachments[static_cast<std::size_t>(k)]["scale"] = std::move(region);

        Timeline turn;
        turn.type = TimelineType::Rotate;
        turn.target = k;
        turn.keys.times = {0.0f, 0.25f, 0.75f, 1.0f};
        turn.keys.values = {0.0f, 15.0f, -15.0f, 0.0f};
        turn.keys.curves.resize(4);
        wave.timelines.push_back(std::move(turn));
    }
    data->defaultSkin = skin.get();
    data->skins.push_back(std::move(skin));
    data->animations.push_back(std::move(wave));
    data->maxVertices = bones * 4;
    return data;
}

// Where the k-th of the hundred stands: a grid of 10 x 10 over the page.
engine::Vec2 placeOf(int k) {
    return {80.0f + static_cast<float>(k % 10) * 108.0f, 60.0f + static_cast<float>(k / 10) * 58.0f};
}

// Frames of the page with what `populate` puts on it; `move` runs before each frame.
template <class Populate, class Move> void framesOf(benchmark::State& state, Populate populate, Move move) {
    auto surface = bench::designSurface();
    if (!surface) {
        state.SkipWithError("no off-screen surface");
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    director.setDrawOnDemand(false);
    bench::BookPage bookPage({});
    const auto texture = page();
    if (!texture) {
        state.SkipWithError("no texture");
        return;
    }
    populate(*director.getRunningScene(), texture);
    // A second of frames sizes every buffer.
    for (int k = 0; k < 60; ++k) {
        move();
        director.mainLoop(1.0f / 60.0f);
    }
    // Allocations are counted over frames of their own, apart from the timing loop's.
    constexpr int counted = 60;
    const std::size_t before = bench::allocations.load();
    for (int k = 0; k < counted; ++k) {
        move();
        director.mainLoop(1.0f / 60.0f);
    }
    const std::size_t made = bench::allocations.load() - before;
    for (auto _ : state) {
        move();
        director.mainLoop(1.0f / 60.0f);
    }
    state.counters["draw_calls"] = director.getRenderer()->getDrawCalls();
    state.counters["allocations_per_frame"] = static_cast<double>(made) / counted;
}

void bare(benchmark::State& state) {
    framesOf(
        state, [](engine::Scene&, const std::shared_ptr<engine::Texture2D>&) {}, [] {});
}

void skeletons(benchmark::State& state) {
    framesOf(
        state,
        [](engine::Scene& scene, const std::shared_ptr<engine::Texture2D>& texture) {
            const auto data = chain(texture);
            for (int k = 0; k < count; ++k) {
                auto node = engine::SkeletonNode::create(data);
                node->setPosition(placeOf(k));
                // Each a little further on in the loop than the one before.
                if (TrackEntry* entry = node->getState().setAnimation(0, "wave", true))
                    entry->trackTime = static_cast<float>(k) * 0.01f;
                scene.addChild(node);
            }
        },
        [] {});
}

std::vector<std::shared_ptr<engine::Sprite>> turned;

void sprites(benchmark::State& state) {
    float angle = 0.0f;
    framesOf(
        state,
        [](engine::Scene& scene, const std::shared_ptr<engine::Texture2D>& texture) {
            turned.clear();
            for (int k = 0; k < count; ++k) {
                auto sprite = engine::Sprite::createWithTexture(texture);
                sprite->setScale(60.0f / pageSide);
                sprite->setPosition(placeOf(k));
                scene.addChild(sprite);
                turned.push_back(std::move(sprite));
            }
        },
        [&angle] {
            angle += 1.0f;
            for (std::size_t k = 0; k < turned.size(); ++k)
                turned[k]->setRotation(angle + static_cast<float>(k));
        });
    turned.clear();
}

// The GPU works on threads of its own: wall-clock time is the honest measure.
#define QUILLON_SKELETON_BENCH(name)                                                                         \
    BENCHMARK(name)                                                                                          \
        ->UseRealTime()                                                                                      \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Iterations(300)                                                                                    \
        ->Repetitions(5)                                                                                     \
        ->ReportAggregatesOnly(true)
QUILLON_SKELETON_BENCH(bare);
QUILLON_SKELETON_BENCH(skeletons);
QUILLON_SKELETON_BENCH(sprites);

} // namespace

int main(int argc, char** argv) {
    bench::MedianReporter reporter(true);
    if (!bench::runWithMedians(argc, argv, reporter, true)) return 1;
    const auto& seconds = reporter.seconds;
    if (seconds.count("bare") && seconds.count("skeletons") && seconds.count("sprites")) {
        std::fflush(stdout);
        std::printf(
            "\nA drawn frame: %.2f ms bare, %.2f ms with 100 animated skeletons of 30 bones, %.2f ms with "
            "100 turned sprites; the skeletons add %.2f ms, the sprites %.2f ms; skeletons over "
            "sprites %.2fx\n",
            seconds.at("bare"), seconds.at("skeletons"), seconds.at("sprites"),
            seconds.at("skeletons") - seconds.at("bare"), seconds.at("sprites") - seconds.at("bare"),
            seconds.at("skeletons") / seconds.at("sprites"));
    }
    return 0;
}
