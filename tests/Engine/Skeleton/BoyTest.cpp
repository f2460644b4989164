/*
 * Reads the boy skeleton against its atlas at scale 1 and pins the size of what comes out.
 */
#include "SkeletonReading.h"

#include <gtest/gtest.h>

using namespace engine::skeleton;

TEST(TestSkeleton, ReadsWhole) {
    auto atlas = skeletons::atlasOf(test::readFile(skeletons::fixture("boy.atlas")));
    // Fatal, since the next statement dereferences the atlas.
    ASSERT_TRUE(atlas);
    const ReadResult read = readSkeletonJson(test::readFile(skeletons::fixture("boy.json")), *atlas, 1.0f);
    ASSERT_TRUE(read.data) << read.error;
    // Not fatal: a warning fails the test, yet the counts below are still compared.
    EXPECT_EQ(read.warning, "");
    const SkeletonData& data = *read.data;
    EXPECT_EQ(data.bones.size(), 4u);
    EXPECT_EQ(data.slots.size(), 3u);
    EXPECT_EQ(data.skins.size(), 2u);
    EXPECT_EQ(data.animations.size(), 3u);
    EXPECT_EQ(data.maxVertices, 12u);
}
