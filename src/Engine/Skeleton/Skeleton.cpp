#include "Engine/Skeleton/Skeleton.h"

#include <numeric>

namespace engine::skeleton {

namespace {

// The numbers a deform of the attachment holds: one per vertex number of an unweighted mesh, two per
// bone weight of a weighted one.
std::size_t deformLength(const Attachment& attachment) {
    if (attachment.type != AttachmentType::Mesh) return 0;
    return attachment.weighted ? attachment.weightValues.size() / 3 * 2 : attachment.vertices.size();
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
                if (const std::size_t length = deformLength(*attachment);
                    length > slots_[slot].deform.capacity())
                    slots_[slot].deform.reserve(length);
    drawOrder_.resize(slots_.size());
    std::iota(drawOrder_.begin(), drawOrder_.end(), 0);
    setToSetupPose();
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
    return true;
}

const Attachment* Skeleton::getAttachment(int slot, const std::string& name) const {
    if (skin_)
        if (const Attachment* found = skin_->find(slot, name)) return found;
    return data_->defaultSkin ? data_->defaultSkin->find(slot, name) : nullptr;
}

} // namespace engine::skeleton
