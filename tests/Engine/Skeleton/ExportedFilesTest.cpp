// One character as the skeleton editor exports it, once in the 3.7 form (skins as a map, curves as lists)
// and once in the 3.8 form (skins as a list with their own bones and constraints, curves as "curve" with
// "c2", "c3" and "c4"), with everything such files carry: constraints and their timelines, two-colour
// tint, every kind of attachment, events with sound, keys without times and deforms without vertices.

#include "SkeletonReading.h"

#include "Engine/Skeleton/AnimationState.h"
#include "Engine/Skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace engine::skeleton;

namespace {

const char* const forms[] = {"mira-3.7.json", "mira-3.8.json"};

class ExportedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        atlas = skeletons::atlasOf(test::readFile(skeletons::fixture("mira.atlas")));
        ASSERT_TRUE(atlas);
    }

    std::shared_ptr<const SkeletonData> read(const char* form) {
        const ReadResult result = readSkeletonJson(test::readFile(skeletons::fixture(form)), *atlas, 1.0f);
        EXPECT_EQ(result.error, "") << form;
        EXPECT_EQ(result.warning, "") << form;
        return result.data;
    }

    // Every slot's vertices as the skeleton stands in the animation at that time, in draw order.
    static std::vector<float> pose(Skeleton& skeleton, const std::string& animation, float time) {
        skeleton.setToSetupPose();
        if (const Animation* found = skeleton.getData().findAnimation(animation))
            applyAnimation(*found, skeleton, -1.0f, time, false, nullptr, 1.0f, MixBlend::Setup);
        skeleton.updateWorldTransform();
        std::vector<float> vertices, room(2 * 64);
        for (const int slot : skeleton.getDrawOrder()) {
            vertices.push_back(static_cast<float>(slot));
            const std::size_t count = skeleton.computeWorldVertices(slot, room.data());
            vertices.insert(vertices.end(), room.begin(),
                            room.begin() + static_cast<std::ptrdiff_t>(2 * count));
        }
        return vertices;
    }

    std::unique_ptr<Atlas> atlas;
};

TEST_F(ExportedFiles, BothFormsReadWholeWithoutAWord) {
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        const auto data = read(form);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->bones.size(), 22u);
        EXPECT_EQ(data->slots.size(), 18u);
        ASSERT_EQ(data->skins.size(), 2u);
        EXPECT_EQ(data->animations.size(), 3u);
        ASSERT_GE(data->findSlot("eye"), 0);
        EXPECT_EQ(data->slots[static_cast<std::size_t>(data->findSlot("eye"))].blend, BlendMode::Screen);
        ASSERT_GE(data->findBone("foot_r"), 0);
        EXPECT_EQ(data->bones[static_cast<std::size_t>(data->findBone("foot_r"))].inherit,
                  Inherit::NoRotationOrReflection);

        // The attachments that draw nothing are kept as such; the blue skirt takes the default one's shape
        // and its deforms.
        const Skin& plain = *data->defaultSkin;
        for (const char* slot : {"body_box", "clip", "scarf_path", "hand_point"})
            EXPECT_EQ(plain.find(data->findSlot(slot), slot)->type, AttachmentType::Other) << slot;
        const Attachment* cape = plain.find(data->findSlot("cape"), "cape");
        ASSERT_TRUE(cape);
        EXPECT_TRUE(cape->weighted);
        const Attachment* skirt = plain.find(data->findSlot("skirt"), "skirt");
        const Attachment* blue = data->findSkin("blue")->find(data->findSlot("skirt"), "skirt");
        ASSERT_TRUE(skirt && blue);
        EXPECT_FALSE(skirt->weighted);
        EXPECT_EQ(blue->deformParent, skirt);
        EXPECT_EQ(blue->vertexCount, 6u);

        // The wave's key gives its own text; what it leaves out comes from the event.
        const Animation* wave = data->findAnimation("wave");
        ASSERT_TRUE(wave);
        EXPECT_FLOAT_EQ(wave->duration, 1.0f);
        for (const Timeline& timeline : wave->timelines) {
            if (timeline.type != TimelineType::Event) continue;
            ASSERT_EQ(timeline.events.size(), 1u);
            EXPECT_EQ(timeline.events[0].stringValue, "hi");
            EXPECT_EQ(timeline.events[0].intValue, 1);
            EXPECT_FLOAT_EQ(timeline.events[0].floatValue, 0.5f);
        }
    }
}

// The torso is packed turned and stripped of 2 pixels all round, and its attachment turned a quarter on a
// bone that points up: it stands upright, 24 wide and 40 high, from the hip at 60 up to 100.
TEST_F(ExportedFiles, TheSetupPoseStandsAsTheCharacterWasDrawn) {
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        const auto data = read(form);
        ASSERT_TRUE(data);
        Skeleton skeleton(data);
        skeleton.updateWorldTransform();
        float corners[8];
        ASSERT_EQ(skeleton.computeWorldVertices(data->findSlot("torso"), corners), 4u);
        const float expected[8] = {-12, 60, 12, 60, -12, 100, 12, 100}; // bottom left, bottom right, top ...
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(corners[i], expected[i], 1e-3f) << "number " << i;
        // The cape hangs from the torso's top over two bones, 44 wide at its hem.
        std::vector<float> cape(12);
        ASSERT_EQ(skeleton.computeWorldVertices(data->findSlot("cape"), cape.data()), 6u);
        EXPECT_NEAR(cape[0], -16.0f, 1e-3f);
        EXPECT_NEAR(cape[1], 98.0f, 1e-3f);
        EXPECT_NEAR(cape[6], 22.0f, 1e-3f);
        EXPECT_NEAR(cape[7], 66.0f, 1e-3f);
    }
}

// The two forms describe one character: in each skin, every animation poses it alike at every moment.
TEST_F(ExportedFiles, TheTwoFormsPoseAlike) {
    const auto older = read(forms[0]), newer = read(forms[1]);
    ASSERT_TRUE(older && newer);
    Skeleton first(older), second(newer);
    for (const char* skin : {"default", "blue"}) {
        ASSERT_TRUE(first.setSkin(skin) && second.setSkin(skin));
        for (const char* animation : {"idle", "wave", "walk"}) {
            for (float time : {0.0f, 0.1f, 0.3f, 0.45f, 0.5f, 0.62f, 0.85f, 0.95f}) {
                const std::vector<float> a = pose(first, animation, time), b = pose(second, animation, time);
                ASSERT_EQ(a.size(), b.size()) << skin << ", " << animation << " at " << time;
                for (std::size_t i = 0; i < a.size(); ++i)
                    ASSERT_NEAR(a[i], b[i], 1e-3f)
                        << skin << ", " << animation << " at " << time << ", " << i;
            }
        }
    }
    // And the animations do move it.
    EXPECT_NE(pose(first, "wave", 0.3f), pose(first, "wave", 0.0f));
}

// The hat's bone belongs to the blue skin in the 3.8 form: it counts only while that skin shows, and with
// it the bones it hangs from. The 3.7 form knows no such bones.
TEST_F(ExportedFiles, ASkinsOwnBonesCountOnlyInThatSkin) {
    const auto newer = read(forms[1]), older = read(forms[0]);
    ASSERT_TRUE(newer && older);
    Skeleton skeleton(newer), plain(older);
    const auto hat = static_cast<std::size_t>(newer->findBone("hat"));
    const auto head = static_cast<std::size_t>(newer->findBone("head"));
    EXPECT_FALSE(skeleton.getBones()[hat].active);
    EXPECT_TRUE(skeleton.getBones()[head].active);
    EXPECT_TRUE(plain.getBones()[hat].active);
    ASSERT_TRUE(skeleton.setSkin("blue"));
    EXPECT_TRUE(skeleton.getBones()[hat].active);
    ASSERT_TRUE(skeleton.setSkin("default"));
    EXPECT_FALSE(skeleton.getBones()[hat].active);
}

// The torso is tinted with two colours, so its keys are two-colour ones: their light colour fades it to
// three quarters over the idle; the dark one is not drawn.
TEST_F(ExportedFiles, ATwoColourKeyTintsItsSlotWithItsLightColour) {
    for (const char* form : forms) {
        const auto data = read(form);
        ASSERT_TRUE(data);
        Skeleton skeleton(data);
        pose(skeleton, "idle", 1.0f);
        const Slot& torso = skeleton.getSlots()[static_cast<std::size_t>(data->findSlot("torso"))];
        EXPECT_NEAR(torso.color.a, 0xc0 / 255.0f, 1e-4f) << form;
        EXPECT_FLOAT_EQ(torso.color.r, 1.0f) << form;
    }
}

// The raised arm's keys are at 170 and -170 degrees: between them it turns through 180, straight up, as
// the editor showed it, not back down through 0.
TEST_F(ExportedFiles, ARotationTurnsTheShorterWayFromKeyToKey) {
    const auto data = read(forms[1]);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    pose(skeleton, "wave", 0.75f);
    const Bone& arm = skeleton.getBones()[static_cast<std::size_t>(data->findBone("arm_upper_r"))];
    EXPECT_NEAR(arm.a, 0.0f, 1e-4f);
    EXPECT_NEAR(arm.c, 1.0f, 1e-4f) << "its length points up";
}

} // namespace
