#pragma once

#include "Engine/Skeleton/AnimationState.h"
#include "Engine/Skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace skeleton_test {

using namespace engine::skeleton;

// Keys of one timeline, `values.size() / times.size()` numbers each, eased linearly unless told otherwise.
inline Timeline keyed(TimelineType type, int target, std::vector<float> times, std::vector<float> values,
                      std::vector<Curve> curves = {}) {
    Timeline timeline;
    timeline.type = type;
    timeline.target = target;
    timeline.keys.width = times.empty() ? 1 : static_cast<int>(values.size() / times.size());
    if (curves.empty()) curves.resize(times.size());
    timeline.keys.times = std::move(times);
    timeline.keys.values = std::move(values);
    timeline.keys.curves = std::move(curves);
    return timeline;
}

inline Animation animation(std::string name, float duration, std::vector<Timeline> timelines) {
    return {std::move(name), duration, std::move(timelines)};
}

// A root and an arm (set up at (10, 5), turned 30 degrees, scaled 2 x 1, sheared 4 x 0); a body slot on the
// root showing region "a" (or "b"), a cloth slot on the arm showing mesh "m" (or "linked", which takes m's
// deforms, or "other"), and an empty hat slot. Its animations, for the state:
// - "sweep" (2 s): the arm turns from 0 to 100 degrees above its setup, so its rotation tells the time;
// - "raise", "lower" (1 s): the arm held at +10 and +30 degrees;
// - "slide" (1 s): the arm moves from 0 to +10 along x;
// - "beat" (1 s): events at 0, 0.5 and 0.9 s.
inline std::shared_ptr<SkeletonData> makeData() {
    auto data = std::make_shared<SkeletonData>();
    data->bones.resize(2);
    data->bones[0].name = "root";
    BoneData& arm = data->bones[1];
    arm.name = "arm";
    arm.parent = 0;
    arm.x = 10.0f, arm.y = 5.0f, arm.rotation = 30.0f, arm.scaleX = 2.0f, arm.shearX = 4.0f;
    data->slots.resize(3);
    const auto slot = [&](int index, const std::string& name, int bone, const std::string& attachment) {
        SlotData& made = data->slots[static_cast<std::size_t>(index)];
        made.name = name, made.bone = bone, made.attachment = attachment;
    };
    slot(0, "body", 0, "a");
    slot(1, "cloth", 1, "m");
    slot(2, "hat", 1, "");
    data->slots[1].color = {1.0f, 0.5f, 0.25f, 1.0f};
    auto skin = std::make_unique<Skin>();
    skin->name = "default";
    skin->attachments.resize(3);
    const auto add = [&](int slot, const std::string& name, AttachmentType type) {
        auto attachment = std::make_unique<Attachment>();
        attachment->type = type;
        attachment->name = name;
        if (type == AttachmentType::Mesh) {
            attachment->vertices = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
            attachment->vertexCount = 3;
        }
        Attachment* made = attachment.get();
        skin->attachments[static_cast<std::size_t>(slot)][name] = std::move(attachment);
        return made;
    };
    add(0, "a", AttachmentType::Region);
    add(0, "b", AttachmentType::Region);
    const Attachment* mesh = add(1, "m", AttachmentType::Mesh);
    add(1, "linked", AttachmentType::Mesh)->deformParent = mesh;
    add(1, "other", AttachmentType::Mesh);
    data->defaultSkin = skin.get();
    data->skins.push_back(std::move(skin));

    data->events.resize(1);
    data->events[0].name = "step";
    Timeline beat;
    beat.type = TimelineType::Event;
    for (const float time : {0.0f, 0.5f, 0.9f}) {
        Event& event = beat.events.emplace_back();
        event.data = &data->events[0];
        event.time = time;
    }

    data->animations = {
        animation("sweep", 2.0f, {keyed(TimelineType::Rotate, 1, {0.0f, 2.0f}, {0.0f, 100.0f})}),
        animation("raise", 1.0f, {keyed(TimelineType::Rotate, 1, {0.0f}, {10.0f})}),
        animation("lower", 1.0f, {keyed(TimelineType::Rotate, 1, {0.0f}, {30.0f})}),
        animation("slide", 1.0f,
                  {keyed(TimelineType::Translate, 1, {0.0f, 1.0f}, {0.0f, 0.0f, 10.0f, 0.0f})}),
        animation("beat", 1.0f, {beat}),
    };
    return data;
}

// The state of one skeleton, moved on and applied a frame at a time.
class AnimationFixture : public ::testing::Test {
protected:
    std::shared_ptr<SkeletonData> data = makeData();
    std::shared_ptr<AnimationStateData> mixes = std::make_shared<AnimationStateData>(data);
    Skeleton skeleton{data};
    AnimationState state{mixes};

    void frame(float seconds) {
        state.update(seconds);
        state.apply(skeleton);
    }
    Bone& arm() { return skeleton.getBones()[1]; }
    Slot& cloth() { return skeleton.getSlots()[1]; }
};

} // namespace skeleton_test
