/*
 * Finds bones, slots, skins and animations by name, walking each list from the front, so the first
 * of several equal names wins and the cost grows with the list. Misses give -1 or null instead of
 * failing.
 */
#include "Engine/Skeleton/SkeletonData.h"

#include <algorithm>

namespace engine::skeleton {

namespace {

template <typename List> int indexByName(const List& list, const std::string& name) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const auto& item) { return item.name == name; });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

} // namespace

std::size_t Attachment::deformLength() const {
    if (type != AttachmentType::Mesh) return 0;
    // Each bone weight holds three numbers (x, y, weight), of which a deform moves x and y: 5
    // weights give 15 / 3 * 2 = 10.
    return weighted ? weightValues.size() / 3 * 2 : vertices.size();
}

const Attachment* Skin::find(int slot, const std::string& attachmentName) const {
    // A skin's list may be shorter than the slots, so such a slot simply has nothing here.
    if (slot < 0 || static_cast<std::size_t>(slot) >= attachments.size()) return nullptr;
    const auto& named = attachments[static_cast<std::size_t>(slot)];
    const auto found = named.find(attachmentName);
    return found == named.end() ? nullptr : found->second.get();
}

int SkeletonData::findBone(const std::string& name) const { return indexByName(bones, name); }

int SkeletonData::findSlot(const std::string& name) const { return indexByName(slots, name); }

const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& skin : skins)
        if (skin->name == name) return skin.get();
    return nullptr;
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    const int index = indexByName(animations, name);
    return index < 0 ? nullptr : &animations[static_cast<std::size_t>(index)];
}

} // namespace engine::skeleton
