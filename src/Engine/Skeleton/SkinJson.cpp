/*
 * Fills the skeleton data's skins from the "skins" part of a skeleton's JSON and stops at the
 * first entry that does not fit. readSkins runs one SkinReader over the root: read() takes either
 * layout, and readSkin hands each entry to readAttachment, which builds a region or mesh at once
 * and puts a linked mesh aside. Links are resolved after the last skin is in, because a parent may
 * stand in a later one. Bones and slots must already be in the data and in the name indices of the
 * Reading, since skins refer to both by name or number. Running totals of places and vertices are
 * shared by all skins.
 */
#include "Engine/Core/Limits.h"
#include "Engine/Skeleton/Atlas.h"
#include "Engine/Skeleton/SkeletonJsonParts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace engine::skeleton {

namespace {

using json::fail;
using json::Json;
using json::quote;

// Indices of one mesh are 16 bits wide.
constexpr std::size_t maxMeshVertices = 65536;

// A linked mesh has the same attachment type as a plain one, so the flag is what tells
// readAttachment to wait for a parent instead of reading geometry.
struct Kind {
    AttachmentType type;
    bool linked;
};
// The last four names are listed so that they are recognised, but as Other they keep just a name,
// a path and a colour.
constexpr json::Named<Kind> kindNames[] = {
    {"region", {AttachmentType::Region, false}},  {"mesh", {AttachmentType::Mesh, false}},
    {"linkedmesh", {AttachmentType::Mesh, true}}, {"boundingbox", {AttachmentType::Other, false}},
    {"path", {AttachmentType::Other, false}},     {"point", {AttachmentType::Other, false}},
    {"clipping", {AttachmentType::Other, false}},
};

// A linked mesh waits for every skin to be read before it takes its parent's geometry.
struct PendingLink {
    // Points into the attachment that the skin owns through a unique_ptr. Moving that pointer into
    // the skin's map leaves the attachment where it is, so this address stays good.
    Attachment* mesh;
    // The linked mesh's own slot; the parent is looked for in the same one.
    int slot;
    // The parent is named by its key in the skin. An empty skin name means the default skin.
    std::string parent, skin;
    bool deform;
    // Kept for messages, since a link can fail long after its entry was read.
    std::string where;
};

// Meant for a single read(): the totals, the waiting links and the kept uvs build up and are not
// reset.
class SkinReader {
public:
    SkinReader(const Atlas& atlas, float scale, SkeletonData& data, Reading& reading)
        : atlas_(atlas), scale_(scale), data_(data), reading_(reading) {
        // The atlas's regions by name, since a skeleton may name many of many.
        const auto& regions = atlas.getRegions();
        // The index keeps positions in the atlas's list, so that list must not change while the
        // reader lives.
        for (std::size_t i = 0; i < regions.size(); ++i)
            regions_.add(regions[i].name, static_cast<int>(i));
    }

    void read(const Json& root) {
        const Json* skins = json::member(root, "skins");
        if (skins && skins->is_array()) {
            // From 3.8 on: a list of named skins.
            for (const Json& item : *skins) {
                // The skin's number stands in for its name until the name has been read.
                const std::string where = "skin " + std::to_string(data_.skins.size());
                json::expectObject(item, where);
                const std::string name = json::text(item, "name", "", where);
                if (name.empty()) fail(where, "it has no name");
                const Json* attachments = json::objectAt(item, "attachments", "skin " + quote(name));
                readSkin(name, attachments);
                // readSkin has just appended this skin, so back() is the one the bones belong to.
                readSkinBones(item, *data_.skins.back(), "skin " + quote(name));
            }
        } else if (skins && skins->is_object()) {
            for (const auto& [name, slots] : skins->items()) {
                json::expectObject(slots, "skin " + quote(name));
                readSkin(name, &slots);
            }
        } else if (skins) {
            fail("", "\"skins\" is neither a map nor a list");
        }
        // Looked up once the last skin is in and before the links, because a link without a skin
        // name goes to it. It is null when no skin is called "default".
        data_.defaultSkin = skinNamed("default");
        resolveLinks();
        // Comes last, because a linked mesh takes its vertex count from its parent in
        // resolveLinks.
        data_.maxVertices = largestVertices();
    }

private:
    // Positions in the name index match those in data_.skins, as readSkin adds to both together.
    // An unknown name gives null.
    const Skin* skinNamed(const std::string& name) const {
        const int index = reading_.skins.find(name);
        return index < 0 ? nullptr : data_.skins[static_cast<std::size_t>(index)].get();
    }

    void readSkin(const std::string& name, const Json* slots) {
        // Each skin keeps a place for every slot.
        places_ += data_.slots.size();
        // Checked before the resize below, so that many skins over many slots cannot take memory
        // past the limit. 200 skins over 300 slots count as 60000 places, even if the skins are
        // empty.
        if (places_ > limits::maxSkeletonSkinPlaces)
            fail("skin " + quote(name), "the skins keep more than the " +
                                            std::to_string(limits::maxSkeletonSkinPlaces) +
                                            " places allowed, one for each slot in each skin");
        auto skin = std::make_unique<Skin>();
        skin->name = name;
        // The list is indexed by slot number, so a slot without attachments in this skin still has
        // its empty entry.
        skin->attachments.resize(data_.slots.size());
        if (slots) {
            for (const auto& [slotName, attachments] : slots->items()) {
                const int slot = reading_.slots.find(slotName);
                if (slot < 0) fail("skin " + quote(name), "slot " + quote(slotName) + " does not exist");
                const std::string where = "skin " + quote(name) + ", slot " + quote(slotName);
                json::expectObject(attachments, where);
                for (const auto& [key, item] : attachments.items()) {
                    // The attachment is stored under its key, which is also what links look for;
                    // its name and path may differ from it.
                    auto attachment = readAttachment(key, item, slot, where + ", attachment " + quote(key));
                    skin->attachments[static_cast<std::size_t>(slot)][key] = std::move(attachment);
                }
            }
        }
        // The index must be taken before the push_back, while the size is still the new skin's
        // position.
        reading_.skins.add(name, static_cast<int>(data_.skins.size()));
        data_.skins.push_back(std::move(skin));
    }

    // The bones a skin of 3.8 lists; its constraints are passed over.
    void readSkinBones(const Json& item, Skin& skin, const std::string& where) const {
        const Json* bones = json::listAt(item, "bones", where);
        if (!bones) return;
        for (const Json& bone : *bones) {
            if (!bone.is_string()) fail(where, "a name of its \"bones\" is not a text");
            const int index = reading_.bones.find(bone.get<std::string>());
            if (index < 0) fail(where, "bone " + quote(bone.get<std::string>()) + " does not exist");
            skin.bones.push_back(index);
        }
    }

    std::unique_ptr<Attachment> readAttachment(const std::string& key, const Json& item, int slot,
                                               const std::string& where) {
        json::expectObject(item, where);
        // An entry without a type is a region.
        const Kind kind = json::choice(item, "type", kindNames, Kind{AttachmentType::Region, false}, where);
        auto attachment = std::make_unique<Attachment>();
        attachment->type = kind.type;
        attachment->name = json::text(item, "name", key, where);
        // Name falls back to the key and path to the name. Key "arm" with name "arm-red" and no
        // path is found as "arm" but draws the atlas region "arm-red".
        attachment->path = json::text(item, "path", attachment->name, where);
        attachment->color = json::colour(item, "color", where);
        // Leaves before the atlas lookup, as these kinds draw no picture and would fail for want
        // of a region.
        if (kind.type == AttachmentType::Other) return attachment;

        const int region = regions_.find(attachment->path);
        if (region < 0) fail(where, "the atlas has no region " + quote(attachment->path));
        // A linked mesh gets its own region here too, so it can show another picture on its
        // parent's geometry.
        attachment->region = atlas_.textureRegion(atlas_.getRegions()[static_cast<std::size_t>(region)]);
        if (kind.type == AttachmentType::Region)
            readRegion(item, *attachment, where);
        else if (kind.linked)
            links_.push_back({attachment.get(), slot, json::text(item, "parent", "", where),
                              json::text(item, "skin", "", where), json::flag(item, "deform", true, where),
                              where});
        else
            readMesh(item, *attachment, where);
        return attachment;
    }

    // Positions and sizes are lengths and take the skeleton's scale; the rotation and the two
    // scale factors do not.
    void readRegion(const Json& item, Attachment& attachment, const std::string& where) {
        attachment.x = json::number(item, "x", 0.0f, where, scale_);
        attachment.y = json::number(item, "y", 0.0f, where, scale_);
        attachment.rotation = json::number(item, "rotation", 0.0f, where);
        attachment.scaleX = json::number(item, "scaleX", 1.0f, where);
        attachment.scaleY = json::number(item, "scaleY", 1.0f, where);
        attachment.width = json::number(item, "width", 32.0f, where, scale_);
        attachment.height = json::number(item, "height", 32.0f, where, scale_);
        attachment.vertexCount = 4;
        countVertices(attachment.vertexCount);
        // Needs the region and the fields above to be set.
        placeCorners(attachment, where);
    }

    // The packed pixels' rectangle within the attachment's size (the stripped whitespace put back),
    // scaled, turned and placed on the bone.
    static void placeCorners(Attachment& attachment, const std::string& where) {
        const TextureRegion& region = attachment.region;
        // Units of the attachment per original pixel. An original size of zero gives a stretch of
        // zero instead of a division by zero, and the rectangle collapses.
        const float stretchX =
            region.originalWidth > 0.0f ? attachment.width / region.originalWidth * attachment.scaleX : 0.0f;
        const float stretchY = region.originalHeight > 0.0f
                                   ? attachment.height / region.originalHeight * attachment.scaleY
                                   : 0.0f;
        // With width 100, scale 1 and an original width of 50 the stretch is 2. An offset of 5 and
        // 40 packed pixels then give left = -50 + 10 = -40 and right = -40 + 80 = 40.
        const float left = -attachment.width / 2.0f * attachment.scaleX + region.offsetX * stretchX;
        const float bottom = -attachment.height / 2.0f * attachment.scaleY + region.offsetY * stretchY;
        const float right = left + region.width * stretchX;
        const float top = bottom + region.height * stretchY;
        const float radians = attachment.rotation * std::numbers::pi_v<float> / 180.0f;
        const float cosine = std::cos(radians), sine = std::sin(radians);
        // Bottom left, bottom right, top left, top right: the order in which TextureRegion keeps
        // its texture corners.
        const float corners[8] = {left, bottom, right, bottom, left, top, right, top};
        for (int i = 0; i < 8; i += 2) {
            // Turned about the attachment's centre first and moved after, so the rotation does not
            // swing x and y round the bone.
            attachment.offsets[i] = corners[i] * cosine - corners[i + 1] * sine + attachment.x;
            attachment.offsets[i + 1] = corners[i] * sine + corners[i + 1] * cosine + attachment.y;
            // Finite numbers in the file can still overflow when multiplied.
            if (!std::isfinite(attachment.offsets[i]) || !std::isfinite(attachment.offsets[i + 1]))
                fail(where, "its corners are not finite numbers");
        }
    }

    // The uvs are read first, because they settle the vertex count against which positions,
    // triangles and hull are checked.
    void readMesh(const Json& item, Attachment& mesh, const std::string& where) {
        std::vector<float> uvs = json::numbers(item, "uvs", where);
        if (uvs.size() % 2 != 0) fail(where, "its uvs are not 2 for each vertex");
        mesh.vertexCount = uvs.size() / 2;
        // With 65536 vertices the highest index is 65535, the last that 16 bits hold.
        if (mesh.vertexCount > maxMeshVertices)
            fail(where, "it has " + std::to_string(mesh.vertexCount) + " vertices, more than the " +
                            std::to_string(maxMeshVertices) + " one mesh may have");
        countVertices(mesh.vertexCount);
        const std::vector<float> vertices = json::numbers(item, "vertices", where);
        if (vertices.size() < uvs.size()) fail(where, "it has fewer vertex numbers than its uvs take");
        // Equal lengths mean plain x and y pairs; more numbers mean weights. Four vertices take 8
        // numbers plain, but 20 when each hangs on one bone: a count and four numbers apiece.
        if (vertices.size() == uvs.size()) {
            mesh.vertices.reserve(vertices.size());
            for (float value : vertices)
                mesh.vertices.push_back(scaled(value, where));
        } else {
            readWeights(vertices, mesh, where);
        }
        readTriangles(item, mesh, where);
        // Comes after the positions and triangles, whose sizes it adds up.
        holdGeometry(mesh);
        const int hull = json::integer(item, "hull", 0, where);
        if (hull < 0 || static_cast<std::size_t>(hull) > mesh.vertexCount)
            fail(where, "its hull of " + std::to_string(hull) + " vertices is not one of its " +
                            std::to_string(mesh.vertexCount));
        // Counted in coordinates, not vertices: a hull of 4 gives 8.
        mesh.hullLength = hull * 2;
        mesh.width = json::number(item, "width", 0.0f, where, scale_);
        mesh.height = json::number(item, "height", 0.0f, where, scale_);
        setUvs(mesh, uvs);
        // Kept for linked meshes, which map the same uvs into their own regions. An entry here
        // also tells tryLink that the mesh has its geometry, so it is made last, after setUvs has
        // used the list.
        regionUvs_[&mesh] = std::move(uvs);
    }

    // The product is checked because a finite value times the scale can overflow to infinity.
    float scaled(float value, const std::string& where) const {
        const float result = value * scale_;
        if (!std::isfinite(result)) fail(where, "a vertex position is not a finite number");
        return result;
    }

    // Per vertex a bone count, then for each bone its index, a position in that bone's space and a weight.
    void readWeights(const std::vector<float>& numbers, Attachment& mesh, const std::string& where) {
        mesh.weighted = true;
        // Takes whole numbers from 0 up to but not including the limit. NaN is refused too, since
        // it does not equal its own floor.
        const auto whole = [&](float value, float limit, const char* what) {
            if (value != std::floor(value) || value < 0.0f || value >= limit)
                fail(where, std::string(what) + " " + json::numberText(value) + " is not one of 0 to " +
                                json::numberText(limit - 1.0f));
            return static_cast<int>(value);
        };
        const auto boneCount = static_cast<float>(data_.bones.size());
        // The place of the next unread number. Vertices take different amounts, so it cannot be
        // worked out from the vertex number.
        std::size_t at = 0;
        for (std::size_t vertex = 0; vertex < mesh.vertexCount; ++vertex) {
            if (at >= numbers.size())
                fail(where, "its weighted vertices end at vertex " + std::to_string(vertex) + " of " +
                                std::to_string(mesh.vertexCount));
            // A vertex may hang on as many bones as there are, hence the limit one higher than for
            // a bone index.
            const int count = whole(numbers[at++], boneCount + 1.0f, "a vertex's bone count");
            // Makes sure of four numbers per bone before the loop reads them. The place is at most
            // the size here, so the subtraction cannot wrap.
            if (numbers.size() - at < static_cast<std::size_t>(count) * 4)
                fail(where, "vertex " + std::to_string(vertex) + " names more bones than its numbers hold");
            // Splits the numbers in two lists: 2, 0, 5, 6, 0.25, 3, 1, 2, 0.75 leaves 2, 0, 3 in
            // weightBones and 5, 6, 0.25, 1, 2, 0.75 in weightValues at a scale of 1.
            mesh.weightBones.push_back(count);
            for (int bone = 0; bone < count; ++bone, at += 4) {
                if (numbers[at] != std::floor(numbers[at]) || numbers[at] < 0.0f || numbers[at] >= boneCount)
                    fail(where, "vertex " + std::to_string(vertex) + " names bone " +
                                    json::numberText(numbers[at]) + " of " +
                                    std::to_string(data_.bones.size()));
                mesh.weightBones.push_back(static_cast<int>(numbers[at]));
                mesh.weightValues.push_back(scaled(numbers[at + 1], where));
                mesh.weightValues.push_back(scaled(numbers[at + 2], where));
                // The weight is a share, not a length, so it is not scaled.
                mesh.weightValues.push_back(numbers[at + 3]);
            }
        }
        // Numbers left over mean that the counts were out of step with the uvs.
        if (at != numbers.size())
            fail(where,
                 "its vertex numbers do not fit its " + std::to_string(mesh.vertexCount) + " vertices");
    }

    static void readTriangles(const Json& item, Attachment& mesh, const std::string& where) {
        const std::vector<float> triangles = json::numbers(item, "triangles", where);
        if (triangles.size() % 3 != 0) fail(where, "its triangles are not 3 vertices each");
        mesh.triangles.reserve(triangles.size());
        for (float index : triangles) {
            // Must precede the cast below: a fraction would be cut off, and a number outside 16
            // bits has no defined result.
            if (index != std::floor(index) || index < 0.0f || index >= static_cast<float>(mesh.vertexCount))
                fail(where, "a triangle names vertex " + json::numberText(index) + " of " +
                                std::to_string(mesh.vertexCount));
            mesh.triangles.push_back(static_cast<std::uint16_t>(index));
        }
    }

    // Uvs in the region's original size, turned into the page's texture coordinates.
    static void setUvs(Attachment& mesh, const std::vector<float>& regionUvs) {
        mesh.uvs.resize(regionUvs.size());
        for (std::size_t i = 0; i + 1 < regionUvs.size(); i += 2)
            mesh.region.texCoordOf(regionUvs[i], regionUvs[i + 1], mesh.uvs[i], mesh.uvs[i + 1]);
    }

    // Each linked mesh takes its parent's geometry; a parent that is itself linked goes first.
    void resolveLinks() {
        // Each pass settles the links whose parent is ready. If C links to B and B to the plain
        // mesh A, with C listed first, the first pass settles B and the second C.
        while (!links_.empty()) {
            const std::size_t before = links_.size();
            std::erase_if(links_, [&](const PendingLink& link) { return tryLink(link); });
            // A pass without progress means that the links left wait on each other, and further
            // passes would loop for ever.
            if (links_.size() == before)
                fail(links_.front().where, "its parent " + quote(links_.front().parent) +
                                               " is a linked mesh that "
                                               "links back to it");
        }
    }

    // False means just that the parent still waits for its own geometry. A missing skin or parent
    // fails at once, since no more skins will come.
    bool tryLink(const PendingLink& link) {
        const Skin* skin = link.skin.empty() ? data_.defaultSkin : skinNamed(link.skin);
        if (!skin)
            fail(link.where, "skin " + quote(link.skin.empty() ? "default" : link.skin) + " does not exist");
        const Attachment* parent = skin->find(link.slot, link.parent);
        if (!parent || parent->type != AttachmentType::Mesh)
            fail(link.where,
                 "parent mesh " + quote(link.parent) + " does not exist in skin " + quote(skin->name));
        const auto uvs = regionUvs_.find(parent);
        if (uvs == regionUvs_.end()) return false;
        Attachment& mesh = *link.mesh;
        // Taken from the parent, as the link is still empty and the copies below will be the same
        // size.
        holdGeometry(*parent);
        mesh.vertices = parent->vertices;
        mesh.weightBones = parent->weightBones;
        mesh.weightValues = parent->weightValues;
        mesh.weighted = parent->weighted;
        mesh.vertexCount = parent->vertexCount;
        countVertices(mesh.vertexCount);
        mesh.triangles = parent->triangles;
        mesh.hullLength = parent->hullLength;
        mesh.width = parent->width;
        mesh.height = parent->height;
        // Chains are flattened: if B follows A, a mesh linked to B follows A directly. A parent
        // that follows none is followed itself.
        if (link.deform) mesh.deformParent = parent->deformParent ? parent->deformParent : parent;
        setUvs(mesh, uvs->second);
        // From here on this mesh can be a parent. Inserting into a std::map leaves the iterator to
        // the parent's uvs valid.
        regionUvs_[&mesh] = uvs->second;
        return true;
    }

    // The numbers a mesh holds: its positions or weights, its uvs (as the file gives them and in the
    // page) and its triangles' corners.
    void holdGeometry(const Attachment& mesh) {
        // Four uv numbers per vertex, two from the file and two for the page. A plain quad with
        // two triangles counts 8 + 16 + 6 = 30.
        reading_.hold(mesh.vertices.size() + mesh.weightBones.size() + mesh.weightValues.size() +
                      mesh.vertexCount * 4 + mesh.triangles.size());
    }

    // All attachments' vertices, checked as each is read so that nothing past the limit is built.
    void countVertices(std::size_t count) {
        vertices_ += count;
        if (vertices_ > limits::maxSkeletonVertices)
            fail("", "the skeleton's attachments have more than the " +
                         std::to_string(limits::maxSkeletonVertices) + " vertices allowed");
    }

    // The most each slot shows at once, summed over the slots.
    std::size_t largestVertices() const {
        // If a slot has 4 vertices in one skin and 20 in another, it counts 20; a second slot with
        // 4 brings the sum to 24.
        std::vector<std::size_t> largest(data_.slots.size(), 0);
        for (const auto& skin : data_.skins)
            for (std::size_t slot = 0; slot < skin->attachments.size(); ++slot)
                for (const auto& [name, attachment] : skin->attachments[slot])
                    largest[slot] = std::max(largest[slot], attachment->vertexCount);
        std::size_t sum = 0;
        for (std::size_t count : largest)
            sum += count;
        return sum;
    }

    const Atlas& atlas_;
    float scale_;
    SkeletonData& data_;
    std::vector<PendingLink> links_;
    // Uvs as the file gives them, for each mesh whose geometry is complete.
    std::map<const Attachment*, std::vector<float>> regionUvs_;
    Reading& reading_;
    NameIndex regions_;
    std::size_t vertices_ = 0;
    std::size_t places_ = 0;
};

} // namespace

// The reader holds references to its arguments, which is enough because it lives for this one
// call.
void readSkins(const Json& root, const Atlas& atlas, float scale, SkeletonData& data, Reading& reading) {
    SkinReader(atlas, scale, data, reading).read(root);
}

} // namespace engine::skeleton
