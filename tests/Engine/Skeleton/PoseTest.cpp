#include "Engine/Skeleton/Skeleton.h"

#include "MadeData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using namespace engine::skeleton;

namespace {

constexpr float tolerance = 1e-4f;

// A bone's world: its x axis (a, c), its y axis (b, d) and where it stands.
struct World {
    float a, b, c, d, x, y;
};

void expectWorld(const Bone& bone, const World& expected) {
    EXPECT_NEAR(bone.a, expected.a, tolerance);
    EXPECT_NEAR(bone.b, expected.b, tolerance);
    EXPECT_NEAR(bone.c, expected.c, tolerance);
    EXPECT_NEAR(bone.d, expected.d, tolerance);
    EXPECT_NEAR(bone.worldX, expected.x, tolerance);
    EXPECT_NEAR(bone.worldY, expected.y, tolerance);
}

struct InheritCase {
    const char* name;
    Inherit inherit;
    // The parent: where it stands, its turn and scale.
    float parentRotation, parentScaleX, parentScaleY;
    // The child, 5 along the parent's x axis.
    float rotation, scaleX, scaleY;
    World expected;
};

std::ostream& operator<<(std::ostream& out, const InheritCase& c) { return out << c.name; }

class InheritModes : public ::testing::TestWithParam<InheritCase> {};

// The parent stands at (10, 20); the child's place is always where the parent's matrix puts (5, 0).
TEST_P(InheritModes, ChildWorldFromItsParent) {
    const InheritCase& c = GetParam();
    made::Data data;
    BoneData& parent = data.bone("parent", -1, 10, 20, c.parentRotation);
    parent.scaleX = c.parentScaleX;
    parent.scaleY = c.parentScaleY;
    BoneData& child = data.bone("child", 0, 5, 0, c.rotation);
    child.scaleX = c.scaleX;
    child.scaleY = c.scaleY;
    child.inherit = c.inherit;
    Skeleton skeleton(data.share());
    skeleton.updateWorldTransform();
    expectWorld(skeleton.getBones()[1], c.expected);
}

// The first group's parent is turned a quarter counter-clockwise and stretched 2 along its own x axis
// (now pointing up) and 3 along its y (now pointing left); its matrix is (0 -3 / 2 0), and (5, 0) of it
// lies at (10, 30). The second group's parent is mirrored: (-1 0 / 0 1), and (5, 0) lies at (5, 20).
INSTANTIATE_TEST_SUITE_P(
    Skeleton, InheritModes,
    ::testing::Values(
        // The whole parent matrix.
        InheritCase{"normal", Inherit::Normal, 90, 2, 3, 0, 1, 1, {0, -3, 2, 0, 10, 30}},
        // Turns add up: 60 and 30 make a quarter turn counter-clockwise.
        InheritCase{"normalTurnsAddUp",
                    Inherit::Normal,
                    60,
                    1,
                    1,
                    30,
                    1,
                    1,
                    {0, -1, 1, 0, 10 + 2.5f, 20 + 4.330127f}},
        // Only the place: the child's own axes, unturned and unstretched.
        InheritCase{"onlyTranslation", Inherit::OnlyTranslation, 90, 2, 3, 0, 1, 1, {1, 0, 0, 1, 10, 30}},
        InheritCase{
            "onlyTranslationOwnTurn", Inherit::OnlyTranslation, 90, 2, 3, 90, 2, 1, {0, -1, 2, 0, 10, 30}},
        // The parent's stretch along the directions its axes point to (3 across, 2 up), without its turn.
        InheritCase{"noRotationOrReflection",
                    Inherit::NoRotationOrReflection,
                    90,
                    2,
                    3,
                    0,
                    1,
                    1,
                    {3, 0, 0, 2, 10, 30}},
        // The parent's turn without its stretch.
        InheritCase{"noScale", Inherit::NoScale, 90, 2, 3, 0, 1, 1, {0, -1, 1, 0, 10, 30}},
        InheritCase{"noScaleOwnScale", Inherit::NoScale, 90, 2, 3, 0, 2, 1, {0, -1, 2, 0, 10, 30}},
        InheritCase{
            "noScaleOrReflection", Inherit::NoScaleOrReflection, 90, 2, 3, 0, 1, 1, {0, -1, 1, 0, 10, 30}},
        // Under a mirrored parent: normal and noScale mirror the child too; noScaleOrReflection turns it
        // half round instead; noRotationOrReflection neither mirrors nor turns it.
        InheritCase{"normalMirrored", Inherit::Normal, 0, -1, 1, 0, 2, 1, {-2, 0, 0, 1, 5, 20}},
        InheritCase{"noScaleMirrored", Inherit::NoScale, 0, -1, 1, 0, 2, 1, {-2, 0, 0, 1, 5, 20}},
        InheritCase{"noScaleOrReflectionMirrored",
                    Inherit::NoScaleOrReflection,
                    0,
                    -1,
                    1,
                    0,
                    2,
                    1,
                    {-2, 0, 0, -1, 5, 20}},
        InheritCase{"noRotationOrReflectionMirrored",
                    Inherit::NoRotationOrReflection,
                    0,
                    -1,
                    1,
                    0,
                    2,
                    1,
                    {2, 0, 0, 1, 5, 20}},
        // A parent squashed flat along x: its y axis (pointing left, length 2) still gives its turn and
        // stretch, and nothing is lost to a division by nought.
        InheritCase{"noRotationOrReflectionFlatParent",
                    Inherit::NoRotationOrReflection,
                    90,
                    0,
                    2,
                    0,
                    1,
                    1,
                    {2, 0, 0, 0, 10, 20}},
        InheritCase{"noScaleFlatParent", Inherit::NoScale, 90, 0, 0, 0, 1, 1, {0, 0, 0, 0, 10, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pose, ShearTurnsOneAxisAlone) {
    made::Data data;
    BoneData& bone = data.bone("root");
    bone.shearX = 30;
    bone.shearY = 30;
    Skeleton skeleton(data.share());
    skeleton.updateWorldTransform();
    // x axis turned 30 degrees, y axis turned 30 degrees past its quarter.
    expectWorld(skeleton.getBones()[0], {0.866025f, -0.5f, 0.5f, 0.866025f, 0, 0});
}

TEST(Pose, AChainFollowsItsRootAndEachTurn) {
    made::Data data;
    data.bone("root", -1, 100, 0);
    data.bone("arm", 0, 10, 0, 90);
    data.bone("hand", 1, 10, 0, 90);
    Skeleton skeleton(data.share());
    skeleton.updateWorldTransform();
    expectWorld(skeleton.getBones()[2], {-1, 0, 0, -1, 110, 10});

    // What animations change is the local pose; the world follows on the next update only.
    skeleton.getBones()[0].x = 0;
    expectWorld(skeleton.getBones()[2], {-1, 0, 0, -1, 110, 10});
    skeleton.updateWorldTransform();
    expectWorld(skeleton.getBones()[2], {-1, 0, 0, -1, 10, 10});
}

class Vertices : public ::testing::Test {
protected:
    void expectPoints(const float* got, std::initializer_list<float> expected) {
        std::size_t k = 0;
        for (float value : expected) {
            EXPECT_NEAR(got[k], value, tolerance) << "number " << k;
            ++k;
        }
    }
    float out[64] = {};
};

TEST_F(Vertices, ARegionsCornersGoThroughItsBone) {
    made::Data data;
    data.bone("root", -1, 50, 40, 90);
    data.slot("body", 0, "box");
    data.region(0, "box", 0, 0, 10, 20);
    Skeleton skeleton(data.share());
    skeleton.updateWorldTransform();
    ASSERT_EQ(skeleton.computeWorldVertices(0, out), 4u);
    // Turned a quarter counter-clockwise about (50, 40): bottom left (-5, -10) lands at (60, 35).
    expectPoints(out, {60, 35, 60, 45, 40, 35, 40, 45});
}

TEST_F(Vertices, AnUnweightedMeshTakesItsDeform) {
    made::Data data;
    data.bone("root", -1, 100, 0, 0);
    data.slot("body", 0, "tri");
    data.mesh(0, "tri", {0, 0, 10, 0, 0, 10}, {0, 1, 2});
    Skeleton skeleton(data.share());
    skeleton.updateWorldTransform();
    ASSERT_EQ(skeleton.computeWorldVertices(0, out), 3u);
    expectPoints(out, {100, 0, 110, 0, 100, 10});

    Slot& slot = skeleton.getSlots()[0];
    slot.deform = {1, 2, 0, 0, -5, 0};
    ASSERT_EQ(skeleton.computeWorldVertices(0, out), 3u);
    expectPoints(out, {101, 2, 110, 0, 95, 10});

    // A deform that does not fit the mesh is not read past its end.
    slot.deform = {1, 2};
    ASSERT_EQ(skeleton.computeWorldVertices(0, out), 3u);
    expectPoints(out, {100, 0, 110, 0, 100, 10});
}

TEST_F(Vertices, AWeightedMeshIsPulledByTheBoneThatTurns) {
    made::Data data;
    data.bone("root");
    data.bone("left", 0, 0, 0);
    data.bone("right", 0, 100, 0);
    data.slot("skin", 0, "web");
    // One vertex held by the left bone alone, one shared half and half, one by the right bone alone.
    data.weighted(0, "web", {{{1, 10, 0, 1.0f}}, {{1, 10, 0, 0.5f}, {2, 10, 0, 0.5f}}, {{2, 10, 0, 1.0f}}},
                  {0, 1, 2});
    Skeleton skeleton(data.share());
    skeleton.updateWorldTransform();
    ASSERT_EQ(skeleton.computeWorldVertices(0, out), 3u);
    expectPoints(out, {10, 0, 60, 0, 110, 0});

    // The right bone turns a quarter: its own vertex swings up, the shared one goes half way.
    skeleton.getBones()[2].rotation = 90;
    skeleton.updateWorldTransform();
    ASSERT_EQ(skeleton.computeWorldVertices(0, out), 3u);
    expectPoints(out, {10, 0, 55, 5, 100, 10});

    // A deform moves each bone's share in that bone's space: two numbers per weight.
    skeleton.getSlots()[0].deform = {0, 4, 2, 0, 0, 0, 0, 0};
    ASSERT_EQ(skeleton.computeWorldVertices(0, out), 3u);
    expectPoints(out, {10, 4, 56, 5, 100, 10});
}

TEST_F(Vertices, WhatDrawsNothingGivesNoVertices) {
    made::Data data;
    data.bone("root");
    data.slot("empty", 0);
    data.slot("box", 0, "bounds");
    data.attach(1, "bounds", AttachmentType::Other);
    Skeleton skeleton(data.share());
    skeleton.updateWorldTransform();
    EXPECT_EQ(skeleton.computeWorldVertices(0, out), 0u);
    EXPECT_EQ(skeleton.computeWorldVertices(1, out), 0u);
    EXPECT_EQ(skeleton.computeWorldVertices(2, out), 0u);
    EXPECT_EQ(skeleton.computeWorldVertices(-1, out), 0u);
}

} // namespace
