/*
 * Plays a skeleton and draws it as runs of triangles. Each update moves the animation state on,
 * poses the skeleton with it and works out the world transforms that draw then reads. Draw walks
 * the slots in draw order, appends each visible attachment's vertices to the shared Batch, and
 * hands the run to the renderer when the texture or blending changes, when 16-bit indices would
 * run out, and at the end. As all nodes use the same Batch, each draw has to leave it empty.
 */
#include "Engine/Skeleton/SkeletonNode.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

using namespace skeleton;

namespace {

// The vertices of one run of slots that draw alike, shared by every skeleton node: drawing is single
// threaded, and each run goes to the renderer, which copies it, before the next is gathered.
struct Batch {
    // A floor and not a cap: a run that needs more goes past it.
    std::size_t reserved = 512;
    std::vector<float> positions; // one attachment's, in skeleton space
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    Texture2D* texture = nullptr;
    BlendFunc blend;

    // Room for `count` more vertices without growing, beyond what the run holds, and for one
    // attachment's positions.
    void makeRoom(std::size_t count) {
        // With 512 reserved, 500 vertices held and 100 to come, this is 600, and the indices get
        // room for 1800.
        const std::size_t needed = std::max(reserved, vertices.size() + count);
        if (vertices.capacity() < needed) vertices.reserve(needed);
        // A mesh may index each vertex several times; a region takes six indices for four vertices.
        if (indices.capacity() < needed * 3) indices.reserve(needed * 3);
        if (positions.capacity() < 2 * std::max(reserved, count))
            positions.reserve(2 * std::max(reserved, count));
        // Resized and not just reserved, because computeWorldVertices writes through a bare
        // pointer and the elements must exist.
        positions.resize(2 * count);
    }
};

Batch& batch() {
    static Batch shared;
    return shared;
}

BlendFunc blendOf(BlendMode mode) {
    // GL's factors; colours are premultiplied.
    constexpr unsigned one = 1, dstColor = 0x0306, oneMinusSrcAlpha = 0x0303, oneMinusSrcColor = 0x0301;
    // Over a background of 0.8, an opaque 0.5 gives 0.5 * 0.8 = 0.4 with Multiply and 0.5 + 0.8 *
    // (1 - 0.5) = 0.9 with Screen.
    switch (mode) {
    case BlendMode::Additive:
        return {one, one};
    case BlendMode::Multiply:
        return {dstColor, oneMinusSrcAlpha};
    case BlendMode::Screen:
        return {one, oneMinusSrcColor};
    case BlendMode::Normal:
        break;
    }
    return BlendFunc::premultiplied();
}

std::uint8_t toByte(float component) {
    // Adding 0.5 before the cut rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1
    // gives 255.5, cut to 255.
    return static_cast<std::uint8_t>(std::clamp(component, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Straight colour in, premultiplied bytes out.
Color4B premultiplied(const Color4F& c) {
    const float alpha = std::clamp(c.a, 0.0f, 1.0f);
    return {toByte(c.r * alpha), toByte(c.g * alpha), toByte(c.b * alpha), toByte(alpha)};
}

// What a slot shows as one shape: its texture coordinates and triangles.
struct Shape {
    // These pointers borrow the attachment's arrays. A shape has either `u` and `v` or `uvs`, and
    // draw chooses by whether `uvs` is null.
    const float* u = nullptr; // region: four corners apart
    const float* v = nullptr;
    const float* uvs = nullptr; // mesh: pairs
    const std::uint16_t* triangles = nullptr;
    std::size_t indexCount = 0;
};

// The corners run bottom left, bottom right, top left, top right, so the two triangles share the
// diagonal from 1 to 2 and wind the same way.
constexpr std::uint16_t quadIndices[] = {0, 1, 2, 2, 1, 3};

} // namespace

SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data)
    : skeleton_(data), state_(std::make_unique<AnimationState>(std::make_shared<AnimationStateData>(data))) {
    // Puts the bones in place for a draw that comes before the first update.
    skeleton_.updateWorldTransform();
}

std::shared_ptr<SkeletonNode> SkeletonNode::create(std::shared_ptr<const SkeletonData> data) {
    if (!data) return nullptr;
    return std::make_shared<SkeletonNode>(std::move(data));
}

void SkeletonNode::setAnimationStateData(std::shared_ptr<const AnimationStateData> stateData) {
    // Another skeleton's animations would name bones and slots by indices of its own.
    if (!stateData || &stateData->getSkeletonData() != &skeleton_.getData()) {
        log("SkeletonNode::setAnimationStateData, the mixes are not of this skeleton's data");
        return;
    }
    // The old state goes away with whatever it was playing; the skeleton keeps its pose until the
    // next update.
    state_ = std::make_unique<AnimationState>(std::move(stateData));
}

void SkeletonNode::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonNode::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void SkeletonNode::update(float delta) {
    state_->update(delta);
    state_->apply(skeleton_);
    // Has to come last: draw reads world transforms, which would otherwise still be those of the
    // previous pose.
    skeleton_.updateWorldTransform();
}

// Applies to all skeleton nodes, as they share the batch. Negative sizes become 0, and a smaller
// size gives back no memory already held.
void SkeletonNode::setBatchBufferSize(int vertices) {
    const auto most = static_cast<long long>(limits::maxSkeletonVertices);
    batch().reserved = static_cast<std::size_t>(std::clamp(static_cast<long long>(vertices), 0LL, most));
}

Rect SkeletonNode::getContentRect() const { return drawn_; }

void SkeletonNode::draw(Renderer& renderer, const Mat4& transform) {
    Batch& run = batch();
    const Color3B tint = getDisplayedColor();
    const Color4F& skeletonColor = skeleton_.color;
    const float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
    const Color4F node{tint.r / 255.0f, tint.g / 255.0f, tint.b / 255.0f, opacity};

    DrawState state;
    state.programState = getProgramState();
    state.program = BuiltinProgram::PositionTextureColor;
    const auto flush = [&] {
        // Vertices can be left without indices when every triangle of a shape was dropped; they
        // are cleared without being drawn.
        if (!run.indices.empty()) {
            state.texture = run.texture;
            state.blend = run.blend;
            renderer.addTriangles(state, run.vertices.data(), run.vertices.size(), run.indices.data(),
                                  run.indices.size());
        }
        run.vertices.clear();
        run.indices.clear();
    };

    // Starting from opposite extremes lets the first vertex set all four bounds.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    const std::vector<Slot>& slots = skeleton_.getSlots();
    for (const int index : skeleton_.getDrawOrder()) {
        if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) continue;
        const Slot& slot = slots[static_cast<std::size_t>(index)];
        const Attachment* attachment = slot.attachment;
        if (!attachment || attachment->type == AttachmentType::Other) continue;
        if (!skeleton_.getBones()[static_cast<std::size_t>(slot.bone)].active) continue;
        Texture2D* texture = attachment->region.page.get();
        if (!texture || !texture->isValid()) continue;

        Shape shape;
        std::size_t room = 4;
        if (attachment->type == AttachmentType::Region) {
            shape.u = attachment->region.u;
            shape.v = attachment->region.v;
            shape.triangles = quadIndices;
            shape.indexCount = 6;
        } else {
            room = attachment->vertexCount;
            // With fewer coordinates than vertices, the loop below would read past the end of the
            // list.
            if (attachment->uvs.size() < 2 * room) continue;
            shape.uvs = attachment->uvs.data();
            shape.triangles = attachment->triangles.data();
            shape.indexCount = attachment->triangles.size();
        }
        // With 65530 vertices gathered, a region still joins the run (65534), while a mesh of 10
        // (65540) starts a new one.
        const BlendFunc blend = blendOf(slot.data->blend);
        // One shape may not reach past 65536 vertices of the run's start.
        if (texture != run.texture || blend != run.blend ||
            run.vertices.size() + room > std::numeric_limits<std::uint16_t>::max() + std::size_t{1})
            flush();
        // Set only after the flush, which still has to draw the old run with its own texture and
        // blending.
        run.texture = texture;
        run.blend = blend;
        run.makeRoom(room);
        const std::size_t count = skeleton_.computeWorldVertices(index, run.positions.data());
        if (count == 0) continue;

        const Color4F& slotColor = slot.color;
        const Color4F& own = attachment->color;
        const Color4B color = premultiplied(
            {skeletonColor.r * slotColor.r * own.r * node.r, skeletonColor.g * slotColor.g * own.g * node.g,
             skeletonColor.b * slotColor.b * own.b * node.b, skeletonColor.a * slotColor.a * own.a * node.a});
        // Taken before this shape's vertices are added: with 8 in the run, corner 3 of the shape
        // becomes index 11.
        const auto first = static_cast<std::uint16_t>(run.vertices.size());
        for (std::size_t k = 0; k < count; ++k) {
            Vertex vertex;
            vertex.x = run.positions[2 * k];
            vertex.y = run.positions[2 * k + 1];
            // Measured before the node's transform is applied, so the bounds are in the node's own
            // space.
            minX = std::min(minX, vertex.x);
            maxX = std::max(maxX, vertex.x);
            minY = std::min(minY, vertex.y);
            maxY = std::max(maxY, vertex.y);
            vertex.color = color;
            vertex.u = shape.uvs ? shape.uvs[2 * k] : shape.u[k];
            vertex.v = shape.uvs ? shape.uvs[2 * k + 1] : shape.v[k];
            transformVertex(transform, vertex);
            run.vertices.push_back(vertex);
        }
        // A triangle naming a vertex the shape does not have is left out.
        for (std::size_t k = 0; k + 2 < shape.indexCount; k += 3) {
            const std::uint16_t* corner = shape.triangles + k;
            if (corner[0] >= count || corner[1] >= count || corner[2] >= count) continue;
            for (int c = 0; c < 3; ++c)
                run.indices.push_back(static_cast<std::uint16_t>(first + corner[c]));
        }
    }
    flush();
    // The bare pointer must not outlast the draw, since the texture may be gone by the next one.
    run.texture = nullptr;
    // If no vertex was gathered, minX is still above maxX and the rectangle is empty.
    drawn_ = minX <= maxX ? Rect{minX, minY, maxX - minX, maxY - minY} : Rect{};
}

} // namespace engine
