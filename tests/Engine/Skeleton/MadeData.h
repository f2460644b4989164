#pragma once
// Skeleton data written out in a test, as a reader would leave it: bones, slots, one default skin and
// whatever attachments the test puts in it.
#include "Engine/Skeleton/SkeletonData.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace made {

using namespace engine::skeleton;

class Data {
public:
    Data() {
        auto skin = std::make_unique<Skin>();
        skin->name = "default";
        data_->defaultSkin = skin.get();
        data_->skins.push_back(std::move(skin));
    }

    BoneData& bone(std::string name, int parent = -1, float x = 0.0f, float y = 0.0f, float rotation = 0.0f) {
        BoneData& bone = data_->bones.emplace_back();
        bone.name = std::move(name);
        bone.parent = parent;
        bone.x = x;
        bone.y = y;
        bone.rotation = rotation;
        return bone;
    }

    // A slot on the bone showing `attachment` in the setup pose.
    SlotData& slot(std::string name, int bone, std::string attachment = {}) {
        SlotData& slot = data_->slots.emplace_back();
        slot.name = std::move(name);
        slot.bone = bone;
        slot.attachment = std::move(attachment);
        for (auto& skin : data_->skins)
            skin->attachments.resize(data_->slots.size());
        return slot;
    }

    // An attachment of the slot in the skin of that name (made when it is new).
    Attachment& attach(int slot, std::string name, AttachmentType type,
                       const std::string& skinName = "default") {
        Skin* skin = nullptr;
        for (auto& each : data_->skins)
            if (each->name == skinName) skin = each.get();
        if (!skin) {
            auto made = std::make_unique<Skin>();
            made->name = skinName;
            made->attachments.resize(data_->slots.size());
            skin = made.get();
            data_->skins.push_back(std::move(made));
        }
        auto attachment = std::make_unique<Attachment>();
        attachment->type = type;
        attachment->name = name;
        Attachment& kept = *attachment;
        skin->attachments[static_cast<std::size_t>(slot)][std::move(name)] = std::move(attachment);
        return kept;
    }

    // A region of width x height centred on (x, y) of its bone.
    Attachment& region(int slot, std::string name, float x, float y, float width, float height,
                       const std::string& skinName = "default") {
        Attachment& region = attach(slot, std::move(name), AttachmentType::Region, skinName);
        region.x = x;
        region.y = y;
        region.width = width;
        region.height = height;
        const float left = x - width / 2, right = x + width / 2, bottom = y - height / 2,
                    top = y + height / 2;
        const float corners[8] = {left, bottom, right, bottom, left, top, right, top};
        std::copy(std::begin(corners), std::end(corners), region.offsets);
        region.vertexCount = 4;
        return region;
    }

    // An unweighted mesh of the given vertices (x, y pairs) and triangles.
    Attachment& mesh(int slot, std::string name, std::initializer_list<float> vertices,
                     std::initializer_list<std::uint16_t> triangles) {
        Attachment& mesh = attach(slot, std::move(name), AttachmentType::Mesh);
        mesh.vertices = vertices;
        mesh.vertexCount = mesh.vertices.size() / 2;
        mesh.triangles = triangles;
        mesh.uvs.assign(mesh.vertices.size(), 0.0f);
        return mesh;
    }

    // A vertex of a weighted mesh: (bone, x, y, weight) for each of its bones.
    struct Weight {
        int bone;
        float x, y, weight;
    };
    Attachment& weighted(int slot, std::string name,
                         std::initializer_list<std::initializer_list<Weight>> vertices,
                         std::initializer_list<std::uint16_t> triangles) {
        Attachment& mesh = attach(slot, std::move(name), AttachmentType::Mesh);
        mesh.weighted = true;
        for (const auto& vertex : vertices) {
            mesh.weightBones.push_back(static_cast<int>(vertex.size()));
            for (const Weight& weight : vertex) {
                mesh.weightBones.push_back(weight.bone);
                mesh.weightValues.insert(mesh.weightValues.end(), {weight.x, weight.y, weight.weight});
            }
        }
        mesh.vertexCount = vertices.size();
        mesh.triangles = triangles;
        mesh.uvs.assign(mesh.vertexCount * 2, 0.0f);
        return mesh;
    }

    SkeletonData& operator*() { return *data_; }
    SkeletonData* operator->() { return data_.get(); }
    // The data as skeletons share it, with the vertices a node must hold for it counted.
    std::shared_ptr<const SkeletonData> share() {
        data_->maxVertices = 0;
        for (std::size_t slot = 0; slot < data_->slots.size(); ++slot) {
            std::size_t most = 0;
            for (const auto& skin : data_->skins)
                for (const auto& [name, attachment] : skin->attachments[slot])
                    most = std::max(most, attachment->vertexCount);
            data_->maxVertices += most;
        }
        return data_;
    }

private:
    std::shared_ptr<SkeletonData> data_ = std::make_shared<SkeletonData>();
};

} // namespace made
