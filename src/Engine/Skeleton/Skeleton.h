#pragma once

#include "Engine/Skeleton/SkeletonData.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine::skeleton {

class Skeleton;

// A bone as it stands now: its local transform (what animations change) and the world transform worked
// out from it and its parents by Skeleton::updateWorldTransform, in the skeleton's space (the node's).
struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0.0f, y = 0.0f, rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f, shearX = 0.0f, shearY = 0.0f;
    // World: a point (px, py) of the bone's space lands at (a px + b py + worldX, c px + d py + worldY).
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, worldX = 0.0f, worldY = 0.0f;
    // False for a bone of skins other than the one shown: its slots draw nothing.
    bool active = true;
    void setToSetupPose();
};

struct Slot {
    const SlotData* data = nullptr;
    int bone = 0;
    Color4F color;
    const Attachment* attachment = nullptr;
    // Offsets added to the mesh's vertex numbers (one per number of Attachment::vertices for an
    // unweighted mesh, two per bone weight for a weighted one); empty for none. Cleared when the
    // attachment changes.
    std::vector<float> deform;
    void setAttachment(const Attachment* next);
    void setToSetupPose(const Skeleton& skeleton);
};

// One playing skeleton over shared data: its bones, slots, draw order and skin. It allocates when it is
// made and when a skin is set, never while it is posed or its vertices are worked out.
class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& getData() const { return *data_; }
    std::vector<Bone>& getBones() { return bones_; }
    const std::vector<Bone>& getBones() const { return bones_; }
    std::vector<Slot>& getSlots() { return slots_; }
    const std::vector<Slot>& getSlots() const { return slots_; }
    // Slot indices in the order they draw, back to front.
    std::vector<int>& getDrawOrder() { return drawOrder_; }
    const std::vector<int>& getDrawOrder() const { return drawOrder_; }

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // Switches to the skin of that name: each slot that shows an attachment of the old skin (or, with no
    // skin before, the setup attachment) shows the new skin's attachment of that name when it has one.
    // False, with nothing changed, for a name the data does not have.
    bool setSkin(const std::string& name);
    const Skin* getSkin() const { return skin_; }
    // The slot's attachment of that name in the skin, else in the default skin; null when neither has it.
    const Attachment* getAttachment(int slot, const std::string& name) const;

    // The skeleton's own colour, multiplied into every slot's.
    Color4F color;

    // Works out every bone's world transform from the root down.
    void updateWorldTransform();
    // The slot's attachment's vertices in skeleton space, two floats each, into `out` (room for
    // Attachment::vertexCount vertices); the number of vertices, 0 for an attachment that draws nothing.
    std::size_t computeWorldVertices(int slot, float* out) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
    // Bones of some skins count while one of them shows, and so do the bones they hang from.
    void updateActiveBones();
};

} // namespace engine::skeleton
