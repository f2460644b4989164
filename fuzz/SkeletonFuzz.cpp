// The skeleton reader: the bytes are a skeleton file, read against a small fixed atlas. What is read keeps
// the data model's promises: parents before their bones, indices in range, meshes whose numbers fit their
// vertices, keys in time order holding what their timeline's kind says, draw orders that are orders of
// every slot, the limits kept, every number finite. A skeleton made from it then stands in its setup pose
// in each of its skins.

#include "Support.h"

#include "Engine/Core/Limits.h"
#include "Engine/Skeleton/Atlas.h"
#include "Engine/Skeleton/Skeleton.h"
#include "Engine/Skeleton/SkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace engine::skeleton;

// One page with plain regions of several sizes, and "cape", which is both turned and trimmed: 16
// by 8 are packed out of an original 20 by 12.
const char* const atlasText =
    "page.png\n"
    "size: 256,128\n"
    "body\n  xy: 0, 0\n  size: 16, 32\n"
    "head\n  xy: 16, 0\n  size: 16, 16\n"
    "head-blue\n  xy: 32, 0\n  size: 16, 16\n"
    "cape\n  rotate: true\n  xy: 48, 0\n  size: 16, 8\n  orig: 20, 12\n  offset: 2, 2\n"
    "square\n  xy: 0, 64\n  size: 64, 64\n";

void finite(float value, const char* what) {
    if (!std::isfinite(value)) fuzz::broken("%s is %g", what, value);
}

void finite(const std::vector<float>& values, const char* what) {
    for (float value : values)
        finite(value, what);
}

// Checks a mesh against its vertexCount: two uvs a vertex, triangle corners in threes and below
// the count, then either two plain numbers a vertex or the weighted lists. `bones` is the bone
// count of the whole skeleton.
void checkMesh(const Attachment& mesh, std::size_t bones) {
    if (mesh.uvs.size() != mesh.vertexCount * 2)
        fuzz::broken("%zu uvs for %zu vertices", mesh.uvs.size(), mesh.vertexCount);
    for (std::uint16_t index : mesh.triangles)
        if (index >= mesh.vertexCount)
            fuzz::broken("a triangle on vertex %u of %zu", index, mesh.vertexCount);
    if (mesh.triangles.size() % 3 != 0) fuzz::broken("%zu triangle corners", mesh.triangles.size());
    finite(mesh.vertices, "a vertex number");
    finite(mesh.weightValues, "a weight number");
    if (!mesh.weighted) {
        if (mesh.vertices.size() != mesh.vertexCount * 2)
            fuzz::broken("%zu numbers for %zu vertices", mesh.vertices.size(), mesh.vertexCount);
        return;
    }
    // weightBones holds, for each vertex, a bone count and then that many bone indices, while
    // weightValues holds three numbers for each index. Two vertices as 1, 0, 2, 0, 1 leave `at` at
    // 5 and `weights` at 3, so nine values must go with them.
    std::size_t at = 0, weights = 0;
    for (std::size_t vertex = 0; vertex < mesh.vertexCount; ++vertex) {
        if (at >= mesh.weightBones.size()) fuzz::broken("weighted vertex %zu has no bone count", vertex);
        const int count = mesh.weightBones[at++];
        for (int k = 0; k < count; ++k, ++at, ++weights) {
            if (at >= mesh.weightBones.size() || mesh.weightBones[at] < 0 ||
                static_cast<std::size_t>(mesh.weightBones[at]) >= bones)
                fuzz::broken("weighted vertex %zu names a bone out of range", vertex);
        }
    }
    // Both lists must be used up exactly; entries left over after the last vertex are as wrong as
    // missing ones.
    if (at != mesh.weightBones.size() || weights * 3 != mesh.weightValues.size())
        fuzz::broken("weights that do not fit %zu vertices", mesh.vertexCount);
}

// Checks first what all timelines share, the lengths of the key lists and the target, and then
// what the type adds. Times are found finite before they are tested for order, because a NaN would
// make the comparisons meaningless. Two keys at the same time are allowed.
void checkTimeline(const Timeline& timeline, const SkeletonData& data) {
    const Keys& keys = timeline.keys;
    const std::size_t count = keys.times.size();
    finite(keys.times, "a key time");
    finite(keys.values, "a key value");
    if (!std::is_sorted(keys.times.begin(), keys.times.end())) fuzz::broken("keys out of time order");
    if (keys.curves.size() != count) fuzz::broken("%zu curves for %zu keys", keys.curves.size(), count);
    // The sign is tested first, since a negative width would turn into a huge number in the cast.
    // Three keys of width 2 need six values.
    if (keys.width < 0 || keys.values.size() != count * static_cast<std::size_t>(keys.width))
        fuzz::broken("%zu values for %zu keys of %d", keys.values.size(), count, keys.width);
    // The target is an index into the bones for these four types and into the slots for the
    // others, except for draw orders and events, whose target is not looked at.
    const bool onBone = timeline.type == TimelineType::Rotate || timeline.type == TimelineType::Translate ||
                        timeline.type == TimelineType::Scale || timeline.type == TimelineType::Shear;
    const std::size_t targets = onBone ? data.bones.size() : data.slots.size();
    const bool onNothing = timeline.type == TimelineType::DrawOrder || timeline.type == TimelineType::Event;
    if (!onNothing && (timeline.target < 0 || static_cast<std::size_t>(timeline.target) >= targets))
        fuzz::broken("a timeline on %d of %zu", timeline.target, targets);
    switch (timeline.type) {
    case TimelineType::Attachment:
        if (timeline.names.size() != count)
            fuzz::broken("%zu names for %zu keys", timeline.names.size(), count);
        break;
    case TimelineType::Deform:
        // A deform key holds one value for each number the mesh can move, so the width must equal
        // the mesh's deformLength().
        if (!timeline.attachment || timeline.attachment->type != AttachmentType::Mesh ||
            static_cast<std::size_t>(keys.width) != timeline.attachment->deformLength())
            fuzz::broken("a deform that does not fit its mesh");
        break;
    case TimelineType::DrawOrder:
        if (timeline.drawOrders.size() != count)
            fuzz::broken("%zu orders for %zu keys", timeline.drawOrders.size(), count);
        for (const std::vector<int>& order : timeline.drawOrders) {
            // An empty order is accepted as a key that lists no slots; any other must name every
            // slot once.
            if (order.empty()) continue;
            // Sorting a copy and comparing it with 0, 1, 2 and so on finds missing, repeated and
            // out-of-range slots in one step. With three slots 2, 0, 1 passes, but 0, 0, 2 does
            // not.
            std::vector<int> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> every(data.slots.size());
            std::iota(every.begin(), every.end(), 0);
            if (sorted != every) fuzz::broken("a draw order that is not an order of the slots");
        }
        break;
    case TimelineType::Event:
        if (timeline.events.size() != count)
            fuzz::broken("%zu events for %zu keys", timeline.events.size(), count);
        // An event points straight at an element of data.events, so a pointer to an equal copy
        // elsewhere fails too.
        for (const Event& event : timeline.events)
            if (event.data < data.events.data() || event.data >= data.events.data() + data.events.size())
                fuzz::broken("an event of no event data");
        break;
    default:
        break;
    }
}

// Walks the data from bones to slots, skins and animations, and stops at the first broken promise.
// Attachments and timelines are checked against the sizes of the bone and slot lists.
void check(const SkeletonData& data) {
    if (data.bones.size() > static_cast<std::size_t>(engine::limits::maxSkeletonBones))
        fuzz::broken("%zu bones", data.bones.size());
    if (data.slots.size() > static_cast<std::size_t>(engine::limits::maxSkeletonSlots))
        fuzz::broken("%zu slots", data.slots.size());
    for (std::size_t i = 0; i < data.bones.size(); ++i) {
        const BoneData& bone = data.bones[i];
        // A parent comes earlier in the list, and -1 stands for none: bone 0 can only have -1,
        // bone 3 anything from -1 to 2. One forward pass therefore meets each parent before its
        // children, and no cycle is possible.
        if (bone.parent >= static_cast<int>(i) || bone.parent < -1)
            fuzz::broken("bone %zu under bone %d", i, bone.parent);
        for (float value :
             {bone.x, bone.y, bone.length, bone.rotation, bone.scaleX, bone.scaleY, bone.shearX, bone.shearY})
            finite(value, "a bone's number");
    }
    for (const SlotData& slot : data.slots)
        if (slot.bone < 0 || static_cast<std::size_t>(slot.bone) >= data.bones.size())
            fuzz::broken("a slot on bone %d", slot.bone);
    // `vertices` adds up every attachment of every skin, for the limit. `largest` takes the
    // biggest attachment of each slot over all skins and adds those, for maxVertices. If one slot
    // has attachments of 4 and 10 vertices and another has one of 6, they come to 20 and 16.
    std::size_t vertices = 0, largest = 0;
    std::vector<std::size_t> perSlot(data.slots.size(), 0);
    for (const auto& skin : data.skins) {
        if (skin->attachments.size() != data.slots.size())
            fuzz::broken("a skin of %zu slots", skin->attachments.size());
        for (std::size_t slot = 0; slot < skin->attachments.size(); ++slot) {
            for (const auto& [name, attachment] : skin->attachments[slot]) {
                vertices += attachment->vertexCount;
                perSlot[slot] = std::max(perSlot[slot], attachment->vertexCount);
                for (float value : attachment->offsets)
                    finite(value, "a region corner");
                if (attachment->type == AttachmentType::Mesh) checkMesh(*attachment, data.bones.size());
            }
        }
    }
    for (std::size_t count : perSlot)
        largest += count;
    if (vertices > engine::limits::maxSkeletonVertices) fuzz::broken("%zu vertices", vertices);
    if (largest != data.maxVertices)
        fuzz::broken("at most %zu vertices at once, not %zu", largest, data.maxVertices);
    std::size_t keys = 0;
    for (const Animation& animation : data.animations) {
        for (const Timeline& timeline : animation.timelines) {
            checkTimeline(timeline, data);
            keys += timeline.keys.times.size();
            // The last time is the greatest only because checkTimeline has just found the keys
            // sorted. The animation may run on past its last key.
            if (!timeline.keys.times.empty() && timeline.keys.times.back() > animation.duration)
                fuzz::broken("a key after the animation's end");
        }
    }
    // The limit is on the keys of all animations together, not on each one.
    if (keys > engine::limits::maxSkeletonKeys) fuzz::broken("%zu keys", keys);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Parsed on the first input and kept for the rest. A failure here is a fault in the fixed
    // text, not in the input.
    static const std::unique_ptr<Atlas> atlas = [] {
        std::string error;
        auto parsed = Atlas::parse(atlasText, "skeletons/boy.atlas", error);
        if (!parsed) fuzz::broken("the fixed atlas: %s", error.c_str());
        return parsed;
    }();
    const ReadResult read = readSkeletonJson(fuzz::bytesOf(data, size), *atlas, 1.0f);
    if (!read.data) {
        // Refusing the input is a fair answer, but only with a message that says why.
        if (read.error.empty()) fuzz::broken("a skeleton refused without a reason");
        return 0;
    }
    check(*read.data);
    // Built only after check() has passed, so the pose works on indices already found in range.
    // The poses themselves are not compared with anything; running the code is the test.
    Skeleton skeleton(read.data);
    for (const auto& skin : read.data->skins) {
        skeleton.setSkin(skin->name);
        skeleton.setToSetupPose();
    }
    return 0;
}
