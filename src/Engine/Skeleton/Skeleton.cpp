#include "Engine/Skeleton/Skeleton.h"

#include "Engine/Core/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine::skeleton {

namespace {

// A bone's own matrix: its axes turned by rotation plus shear and stretched by its scale.
struct Axes {
    float a, b, c, d;
};

Axes localAxes(float rotation, float scaleX, float scaleY, float shearX, float shearY) {
    const float rx = degreesToRadians(rotation + shearX);
    const float ry = degreesToRadians(rotation + 90.0f + shearY);
    return {std::cos(rx) * scaleX, std::cos(ry) * scaleY, std::sin(rx) * scaleX, std::sin(ry) * scaleY};
}

// parent x local, both as 2 x 2 matrices.
void compose(Bone& bone, const Axes& parent, const Axes& local) {
    bone.a = parent.a * local.a + parent.b * local.c;
    bone.b = parent.a * local.b + parent.b * local.d;
    bone.c = parent.c * local.a + parent.d * local.c;
    bone.d = parent.c * local.b + parent.d * local.d;
}

// Below this a parent's axis is taken as squashed flat, and its direction as unknown.
constexpr float degenerate = 1e-5f;

constexpr Axes unturned{1.0f, 0.0f, 0.0f, 1.0f};

void worldTransform(Bone& bone, const Bone* parent) {
    // A root has nothing above it to take: its own axes at its own place.
    const Inherit inherit = parent ? bone.data->inherit : Inherit::OnlyTranslation;
    if (!parent) {
        bone.worldX = bone.x;
        bone.worldY = bone.y;
    } else {
        // Whatever it inherits, a bone stands where its parent's matrix puts its position.
        bone.worldX = parent->a * bone.x + parent->b * bone.y + parent->worldX;
        bone.worldY = parent->c * bone.x + parent->d * bone.y + parent->worldY;
    }
    switch (inherit) {
    case Inherit::Normal:
        compose(bone, {parent->a, parent->b, parent->c, parent->d},
                localAxes(bone.rotation, bone.scaleX, bone.scaleY, bone.shearX, bone.shearY));
        return;
    case Inherit::OnlyTranslation:
        compose(bone, unturned, localAxes(bone.rotation, bone.scaleX, bone.scaleY, bone.shearX, bone.shearY));
        return;
    case Inherit::NoRotationOrReflection: {
        // The parent's scale without its turn, shear or mirror: its x axis as it is, a y axis at a right
        // angle to it that keeps the parent's area, and then the parent's turn taken back out of the
        // bone's own.
        float pa = parent->a, pc = parent->c, pb = 0.0f, pd = 0.0f, turn = 0.0f;
        const float lengthSquared = pa * pa + pc * pc;
        if (lengthSquared > degenerate * degenerate) {
            const float ratio = std::abs(parent->a * parent->d - parent->b * parent->c) / lengthSquared;
            pb = -pc * ratio;
            pd = pa * ratio;
            turn = radiansToDegrees(std::atan2(pc, pa));
        } else {
            // The x axis is flat: only the y axis says how the parent is turned and stretched.
            pa = 0.0f;
            pc = 0.0f;
            pb = parent->b;
            pd = parent->d;
            turn = radiansToDegrees(std::atan2(parent->d, parent->b)) - 90.0f;
        }
        compose(bone, {pa, pb, pc, pd},
                localAxes(bone.rotation - turn, bone.scaleX, bone.scaleY, bone.shearX, bone.shearY));
        return;
    }
    case Inherit::NoScale:
    case Inherit::NoScaleOrReflection: {
        // The parent's turn without its scale: the bone's x axis points where the parent's matrix sends
        // the bone's direction, at unit length, with its y axis at a right angle to it (mirrored, for
        // noScale only, when the parent is); then the bone's own scale and shear.
        const float radians = degreesToRadians(bone.rotation);
        const float cosine = std::cos(radians), sine = std::sin(radians);
        float za = parent->a * cosine + parent->b * sine;
        float zc = parent->c * cosine + parent->d * sine;
        const float length = std::sqrt(za * za + zc * zc);
        float side = 0.0f;
        if (length > degenerate) {
            za /= length;
            zc /= length;
            side = 1.0f;
        } else {
            za = 0.0f;
            zc = 0.0f;
        }
        if (inherit == Inherit::NoScale && parent->a * parent->d - parent->b * parent->c < 0.0f) side = -side;
        // A quarter turn counter-clockwise of the x axis.
        const Axes direction{za, -zc * side, zc, za * side};
        compose(bone, direction, localAxes(0.0f, bone.scaleX, bone.scaleY, bone.shearX, bone.shearY));
        return;
    }
    }
}

} // namespace

void Bone::setToSetupPose() {
    x = data->x;
    y = data->y;
    rotation = data->rotation;
    scaleX = data->scaleX;
    scaleY = data->scaleY;
    shearX = data->shearX;
    shearY = data->shearY;
}

void Slot::setAttachment(const Attachment* next) {
    if (next == attachment) return;
    attachment = next;
    deform.clear();
}

void Slot::setToSetupPose(const Skeleton& skeleton) {
    color = data->color;
    const int index = static_cast<int>(data - skeleton.getData().slots.data());
    setAttachment(data->attachment.empty() ? nullptr : skeleton.getAttachment(index, data->attachment));
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.reserve(data_->bones.size());
    for (const BoneData& boneData : data_->bones) {
        Bone bone;
        bone.data = &boneData;
        bone.parent = boneData.parent;
        bones_.push_back(bone);
    }
    slots_.reserve(data_->slots.size());
    for (const SlotData& slotData : data_->slots) {
        Slot slot;
        slot.data = &slotData;
        slot.bone = slotData.bone;
        slots_.push_back(std::move(slot));
    }
    // Room for the largest deform each slot can take, so that posing never allocates.
    for (const auto& skin : data_->skins)
        for (std::size_t slot = 0; slot < skin->attachments.size() && slot < slots_.size(); ++slot)
            for (const auto& [name, attachment] : skin->attachments[slot])
                if (const std::size_t length = attachment->deformLength();
                    length > slots_[slot].deform.capacity())
                    slots_[slot].deform.reserve(length);
    drawOrder_.resize(slots_.size());
    std::iota(drawOrder_.begin(), drawOrder_.end(), 0);
    updateActiveBones();
    setToSetupPose();
}

void Skeleton::updateActiveBones() {
    for (Bone& bone : bones_)
        bone.active = !bone.data->skinRequired;
    if (!skin_) return;
    for (int index : skin_->bones)
        for (int at = index; at >= 0 && static_cast<std::size_t>(at) < bones_.size();
             at = bones_[static_cast<std::size_t>(at)].parent)
            bones_[static_cast<std::size_t>(at)].active = true;
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& bone : bones_)
        bone.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    std::iota(drawOrder_.begin(), drawOrder_.end(), 0);
    for (Slot& slot : slots_)
        slot.setToSetupPose(*this);
}

bool Skeleton::setSkin(const std::string& name) {
    const Skin* next = data_->findSkin(name);
    if (!next) return false;
    if (next == skin_) return true;
    for (std::size_t index = 0; index < slots_.size(); ++index) {
        Slot& slot = slots_[index];
        const int slotIndex = static_cast<int>(index);
        if (skin_) {
            // A slot showing one of the old skin's attachments shows the new skin's of that name.
            if (!slot.attachment || index >= skin_->attachments.size()) continue;
            for (const auto& [attachmentName, attachment] : skin_->attachments[index]) {
                if (attachment.get() != slot.attachment) continue;
                if (const Attachment* replacement = next->find(slotIndex, attachmentName))
                    slot.setAttachment(replacement);
                break;
            }
        } else if (!slot.data->attachment.empty()) {
            if (const Attachment* replacement = next->find(slotIndex, slot.data->attachment))
                slot.setAttachment(replacement);
        }
    }
    skin_ = next;
    updateActiveBones();
    return true;
}

const Attachment* Skeleton::getAttachment(int slot, const std::string& name) const {
    if (skin_)
        if (const Attachment* found = skin_->find(slot, name)) return found;
    return data_->defaultSkin ? data_->defaultSkin->find(slot, name) : nullptr;
}

void Skeleton::updateWorldTransform() {
    // Parents always come before their children, so one pass from the first bone does it.
    for (std::size_t index = 0; index < bones_.size(); ++index) {
        Bone& bone = bones_[index];
        const bool hasParent = bone.parent >= 0 && static_cast<std::size_t>(bone.parent) < index;
        worldTransform(bone, hasParent ? &bones_[static_cast<std::size_t>(bone.parent)] : nullptr);
    }
}

std::size_t Skeleton::computeWorldVertices(int slotIndex, float* out) const {
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots_.size()) return 0;
    const Slot& slot = slots_[static_cast<std::size_t>(slotIndex)];
    const Attachment* attachment = slot.attachment;
    if (!attachment) return 0;
    const Bone& bone = bones_[static_cast<std::size_t>(slot.bone)];
    const auto place = [](const Bone& by, float x, float y, float* to) {
        to[0] = by.a * x + by.b * y + by.worldX;
        to[1] = by.c * x + by.d * y + by.worldY;
    };

    if (attachment->type == AttachmentType::Region) {
        for (std::size_t k = 0; k < 4; ++k)
            place(bone, attachment->offsets[2 * k], attachment->offsets[2 * k + 1], out + 2 * k);
        return 4;
    }
    if (attachment->type != AttachmentType::Mesh) return 0;

    // A deform of another length belongs to other geometry, and is left out rather than read past.
    const float* deform = slot.deform.size() == attachment->deformLength() ? slot.deform.data() : nullptr;
    if (!attachment->weighted) {
        const std::size_t count = std::min(attachment->vertexCount, attachment->vertices.size() / 2);
        for (std::size_t k = 0; k < count; ++k) {
            float x = attachment->vertices[2 * k], y = attachment->vertices[2 * k + 1];
            if (deform) {
                x += deform[2 * k];
                y += deform[2 * k + 1];
            }
            place(bone, x, y, out + 2 * k);
        }
        return count;
    }

    // Weighted: per vertex its bone count, then that many bones; values and deform run alongside.
    const std::vector<int>& bones = attachment->weightBones;
    const std::vector<float>& values = attachment->weightValues;
    std::size_t at = 0, weight = 0, vertex = 0;
    for (; vertex < attachment->vertexCount && at < bones.size(); ++vertex) {
        const std::size_t count = static_cast<std::size_t>(std::max(bones[at++], 0));
        float sumX = 0.0f, sumY = 0.0f;
        for (std::size_t k = 0; k < count && at < bones.size() && 3 * weight + 2 < values.size();
             ++k, ++at, ++weight) {
            const std::size_t index = static_cast<std::size_t>(bones[at]);
            if (index >= bones_.size()) continue;
            float x = values[3 * weight], y = values[3 * weight + 1];
            const float w = values[3 * weight + 2];
            if (deform) {
                x += deform[2 * weight];
                y += deform[2 * weight + 1];
            }
            float placed[2];
            place(bones_[index], x, y, placed);
            sumX += placed[0] * w;
            sumY += placed[1] * w;
        }
        out[2 * vertex] = sumX;
        out[2 * vertex + 1] = sumY;
    }
    return vertex;
}

} // namespace engine::skeleton
