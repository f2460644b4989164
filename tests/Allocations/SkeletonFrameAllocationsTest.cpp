/*
 * Plays looping, mixing and queued animations on a skeleton with a deform timeline and expects 600
 * frames after a warm-up to make no allocation.
 */
#include "CountedAllocations.h"
#include "Engine/Skeleton/AnimationFixture.h"

namespace skeleton_test {
namespace {

using SteadyFrames = AnimationFixture;

TEST_F(SteadyFrames, MoveAndPoseWithoutAllocating) {
    Timeline bend = keyed(TimelineType::Deform, 1, {0.0f, 1.0f}, {0, 0, 0, 0, 0, 0, 2, 4, 6, 8, 10, 12});
    bend.attachment = skeleton.getAttachment(1, "m");
    data->animations[0].timelines.push_back(bend);
    // The mix lasts 100 seconds while warm-up and counted frames together last 11, so it cannot
    // finish before mixingFrom is checked.
    mixes->setMix("raise", "sweep", 100.0f);
    int heard = 0;
    state.setEventListener([&](int, const Event&) { ++heard; });
    state.setAnimation(0, "raise", true);
    state.addAnimation(0, "sweep", true, 0.5f); // mixes in from raise over the frames counted
    state.addAnimation(0, "slide", false, 1000.0f);
    state.setAnimation(1, "beat", true);
    for (int warm = 0; warm < 60; ++warm)
        frame(1.0f / 60.0f);

    const std::size_t before = bench::allocations.load();
    for (int step = 0; step < 600; ++step)
        frame(1.0f / 60.0f);
    // Taken before the expectations, whose own allocations would otherwise count.
    const std::size_t made = bench::allocations.load() - before;

    EXPECT_EQ(made, 0u);
    EXPECT_NE(state.getCurrent(0)->mixingFrom, nullptr) << "the mix ran through the frames counted";
    EXPECT_FALSE(cloth().deform.empty());
    EXPECT_GE(heard, 30);
}

} // namespace
} // namespace skeleton_test
