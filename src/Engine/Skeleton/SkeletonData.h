#pragma once

#include "Engine/Core/Color.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture2D;

namespace skeleton {

// What a skeleton file describes, read once and shared by every skeleton made from it; nothing in it
// changes while skeletons play. Angles are in degrees, counter-clockwise as the files write them; lengths
// are in the file's units times the scale it was read with. Bones, slots, skins, events and animations
// refer to each other by index into the lists below.

// How much of its parent's transform a bone takes.
enum class Inherit { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

struct BoneData {
    std::string name;
    int parent = -1; // always an earlier bone, or -1 for a root
    float length = 0.0f;
    float x = 0.0f, y = 0.0f, rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f, shearX = 0.0f, shearY = 0.0f;
    Inherit inherit = Inherit::Normal;
    // A bone of some skins only (from 3.8 on): it and its slots count only while a skin that lists it shows.
    bool skinRequired = false;
};

// A slot's blending, turned into GL factors by the node.
enum class BlendMode { Normal, Additive, Multiply, Screen };

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;          // straight alpha, multiplied into its attachment's colour
    std::string attachment; // shown in the setup pose; empty for none
    BlendMode blend = BlendMode::Normal;
};

// A region of an atlas page, as the node needs it to draw: the page's texture and the texture coordinates
// of the region's four corners, bottom left, bottom right, top left, top right (rotation of a region
// packed turned already applied).
struct TextureRegion {
    std::shared_ptr<Texture2D> page;
    float u[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    float v[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    // The region as packed, in pixels: its size after whitespace was stripped, the size it had before,
    // and where the packed pixels lie within that (from the bottom left).
    float width = 0.0f, height = 0.0f;
    float originalWidth = 0.0f, originalHeight = 0.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    // Texture coordinates of a point given in fractions of the original region (0..1, v from the top),
    // as mesh files give them.
    void texCoordOf(float regionU, float regionV, float& u, float& v) const;
    bool rotated = false;
};

enum class AttachmentType { Region, Mesh, Other };

// Region: a rectangle placed on its bone. Mesh: triangles whose vertices are either offsets from the
// slot's bone (unweighted) or weighted sums over several bones (weighted). Other kinds (bounding boxes,
// points, paths, clipping) are read but draw nothing.
struct Attachment {
    AttachmentType type = AttachmentType::Region;
    std::string name;
    std::string path; // atlas region name
    Color4F color;
    TextureRegion region;

    // Region: placement on the bone and size.
    float x = 0.0f, y = 0.0f, rotation = 0.0f, scaleX = 1.0f, scaleY = 1.0f;
    float width = 0.0f, height = 0.0f;
    // The four corners in bone space (bottom left, bottom right, top left, top right), worked out from
    // the placement, size and the region's stripped whitespace when the file is read.
    float offsets[8] = {};

    // Mesh.
    // Unweighted: x, y per vertex (vertexCount pairs). Weighted: for each vertex, a bone count n, then n
    // times (bone index, x, y, weight), with bones in `weightBones` and values in `weightValues`.
    std::vector<float> vertices;
    std::vector<int> weightBones;    // per vertex: n, then n bone indices
    std::vector<float> weightValues; // per bone of each vertex: x, y, weight
    bool weighted = false;
    std::size_t vertexCount = 0;
    std::vector<float> uvs; // texture coordinates, 2 per vertex, already in the page
    std::vector<std::uint16_t> triangles;
    int hullLength = 0;
    // A linked mesh takes a copy of its parent's geometry when the file is read. With the file's
    // "deform" (true by default), the parent's deform keys move it too: this is then the parent mesh.
    const Attachment* deformParent = nullptr;
    // The numbers a deform of it holds: one per vertex number of an unweighted mesh, two per bone weight
    // of a weighted one; 0 for what is not a mesh.
    std::size_t deformLength() const;
};

// Attachments by slot and name. The skin called "default" holds what no skin overrides.
struct Skin {
    std::string name;
    // Key: slot index, then attachment name.
    std::vector<std::unordered_map<std::string, std::unique_ptr<Attachment>>> attachments;
    // The bones that only this skin and others listing them show (indices).
    std::vector<int> bones;
    const Attachment* find(int slot, const std::string& attachmentName) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// An event as an animation fires it: its kind and the values of this key.
struct Event {
    const EventData* data = nullptr;
    float time = 0.0f;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

// How a key eases to the next one: linear, stepped (holds until the next key) or a cubic Bezier from
// (0, 0) to (1, 1) with control points (cx1, cy1), (cx2, cy2).
struct Curve {
    enum class Kind : std::uint8_t { Linear, Stepped, Bezier } kind = Kind::Linear;
    float cx1 = 0.0f, cy1 = 0.0f, cx2 = 1.0f, cy2 = 1.0f;
    // The eased fraction for a fraction of the time between two keys.
    float apply(float t) const;
};

// Keys of one timeline, sorted by time; `values` holds `width` numbers per key.
struct Keys {
    std::vector<float> times;
    std::vector<Curve> curves; // the curve from key i to key i + 1
    std::vector<float> values;
    int width = 1;
};

enum class TimelineType {
    Rotate,     // bone: angle added to the setup rotation (1 value)
    Translate,  // bone: x, y added to the setup position (2 values)
    Scale,      // bone: x, y multiplying the setup scale (2 values)
    Shear,      // bone: x, y added to the setup shear (2 values)
    Attachment, // slot: attachment names, held in `names` (empty text: none)
    Color,      // slot: r, g, b, a (4 values)
    Deform,     // slot + attachment: offsets added to the mesh's vertices (vertices.size() values)
    DrawOrder,  // the slots' order at each key (in `drawOrders`; empty: the setup order)
    Event,      // events fired as their key's time passes (in `events`)
};

struct Timeline {
    TimelineType type = TimelineType::Rotate;
    int target = -1;                        // bone or slot index
    const Attachment* attachment = nullptr; // deform only
    Keys keys;
    std::vector<std::string> names;
    std::vector<std::vector<int>> drawOrders;
    std::vector<Event> events;
};

struct Animation {
    std::string name;
    float duration = 0.0f; // the time of its last key
    std::vector<Timeline> timelines;
};

struct SkeletonData {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f; // the setup pose's bounds, as written
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    const Skin* defaultSkin = nullptr;
    std::vector<EventData> events;
    std::vector<Animation> animations;
    // The most vertices the slots can show at once (the largest attachment of each slot, summed), so that
    // a node sizes its buffers once.
    std::size_t maxVertices = 0;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
};

} // namespace skeleton
} // namespace engine
