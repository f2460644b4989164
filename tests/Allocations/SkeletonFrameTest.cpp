// The binary counts every allocation of its process, so that a test can say a frame makes none.
#include "AllocationCount.h"

#include "Engine/Render/RenderFixture.h"
#include "Engine/Skeleton/AnimationFixture.h"
#include "Engine/Skeleton/MadeData.h"
#include "Engine/Skeleton/SkeletonNode.h"

using namespace engine;
using namespace engine::skeleton;

namespace {

class SkeletonNodeFrames : public RenderFixture {};

// A chain of bones, a region on each and a mesh weighted over the first two, every bone turning back and
// forth for ever.
TEST_F(SkeletonNodeFrames, AnAnimatedSkeletonDrawsWithoutAllocating) {
    const auto page = Texture2D::create(quadrantImage());
    ASSERT_TRUE(page);
    made::Data data;
    constexpr int bones = 12;
    std::vector<Timeline> turns;
    for (int k = 0; k < bones; ++k) {
        data.bone("bone" + std::to_string(k), k - 1, k ? 8.0f : 20.0f, k ? 0.0f : 50.0f, 5);
        data.slot("slot" + std::to_string(k), k, "part");
        data.region(k, "part", 0, 0, 6, 6).region.page = page;
        turns.push_back(skeleton_test::keyed(TimelineType::Rotate, k, {0, 0.5f, 1}, {0, 20, 0}));
    }
    data.slot("web", 0, "web");
    Attachment& web = data.weighted(
        bones, "web", {{{0, 0, 0, 1}}, {{0, 5, 0, 0.5f}, {1, 5, 0, 0.5f}}, {{1, 0, 5, 1}}}, {0, 1, 2});
    web.region.page = page;
    data->animations.push_back(skeleton_test::animation("wave", 1, std::move(turns)));
    auto node = SkeletonNode::create(data.share());
    ASSERT_TRUE(node->getState().setAnimation(0, "wave", true));
    scene->addChild(node);

    // The first frames size the shared buffers and the renderer's.
    for (int k = 0; k < 30; ++k)
        frame();
    const float before = node->getSkeleton().getBones()[3].rotation;
    const std::size_t start = bench::allocations.load();
    for (int k = 0; k < 50; ++k)
        Director::getInstance().mainLoop(1.0f / 60.0f);
    EXPECT_EQ(bench::allocations.load() - start, 0u);
    EXPECT_NE(node->getSkeleton().getBones()[3].rotation, before);
    EXPECT_GT(renderer().getDrawCalls(), 0u);
}

} // namespace
