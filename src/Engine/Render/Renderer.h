#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Core/Geometry.h"
#include "Engine/Render/Program.h"
#include "Engine/Render/ProgramState.h"
#include "Engine/Render/StreamBuffer.h"

#include <glm/mat4x4.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class QuadBatch;
class Texture2D;

// One vertex as the programs read it: a_position, a_color (premultiplied), a_texCoord.
struct Vertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    Color4B color;
    float u = 0.0f, v = 0.0f;
};

// What nodes fill their vertices with: colour and opacity premultiplied, like every texture.
constexpr Color4B premultipliedColor(Color3B color, std::uint8_t opacity) {
    return {static_cast<std::uint8_t>(color.r * opacity / 255),
            static_cast<std::uint8_t>(color.g * opacity / 255),
            static_cast<std::uint8_t>(color.b * opacity / 255), opacity};
}

// Moves a vertex from node space (z = 0) to world space.
inline void transformVertex(const glm::mat4& m, Vertex& vertex) {
    const float x = vertex.x, y = vertex.y;
    vertex.x = m[0][0] * x + m[1][0] * y + m[3][0];
    vertex.y = m[0][1] * x + m[1][1] * y + m[3][1];
    vertex.z = m[0][2] * x + m[1][2] * y + m[3][2];
}

// How triangles are drawn. The program is the state's, or a built-in one when there is no state.
struct DrawState {
    const ProgramState* programState = nullptr;
    BuiltinProgram program = BuiltinProgram::PositionTextureColor;
    Texture2D* texture = nullptr;
    BlendFunc blend = BlendFunc::premultiplied();
};

// A framebuffer, its viewport and the projection from points to it.
struct RenderTarget {
    unsigned framebuffer = 0;
    int x = 0, y = 0, width = 0, height = 0;
    glm::mat4 projection{1.0f};
};

// The draw list of a frame and the one back end that submits it. Nodes add commands while they are
// visited, with their vertices already in world (scene) coordinates; a command that shares program,
// uniform values, texture and blending with the one before it joins it, so that they go out in one
// draw call. Pictures that share a texture (the texture cache's atlas) share it here too, so the
// pictures of one page join whatever their order. u_mvp and u_projection are the projection of the target
// drawn into, u_time the running time. A quad batch that a node keeps is the one exception: its vertices
// stay in node space, on the GPU.
//
// A frame's vertices and indices go to the GPU once, through buffers kept from frame to frame; a steady
// frame allocates nothing. The frame clears colour only: depth is never tested, and each clipping level
// clears its own stencil bit before it draws its shape.
//
// Commands added outside a frame (a render texture drawn from a timer) go out with the next one.
class Renderer {
public:
    using Callback = std::function<void(Renderer&)>;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The director's part: the surface's framebuffer is bound; the frame starts cleared to black.
    void beginFrame(int pixelWidth, int pixelHeight, Size points);
    // Submits the list, then runs what was queued for after the frame (saves of render textures).
    void endFrame();

    // Indices count from the first of the vertices; one shape holds at most 65536 vertices.
    void addTriangles(const DrawState& state, const Vertex* vertices, std::size_t vertexCount,
                      const std::uint16_t* indices, std::size_t indexCount);
    // Corners: bottom left, bottom right, top left, top right.
    void addQuad(const DrawState& state, const Vertex (&corners)[4]);
    // A batch of quads in one draw call, its vertices (in node space) taken through the transform on the
    // GPU: u_mvp is the projection times the transform, u_projection the projection alone. It joins no
    // other command; the list holds the batch until it has been drawn.
    void addQuadBatch(const DrawState& state, const glm::mat4& transform, std::shared_ptr<QuadBatch> batch);
    // Runs in its place in the list when the list is submitted, and keeps what is around it from merging.
    // It may change GL state freely: the renderer sets its own again afterwards. The list holds `held`
    // until then, so that a call-back of a plain pointer to it needs no copy of its own (a steady frame
    // then allocates nothing for it).
    void addCustom(Callback callback, std::shared_ptr<const void> held = {});
    // Runs once the next frame has been drawn.
    void runAfterFrame(Callback callback);

    // The part of world space that the target being drawn into shows, for nodes that leave out what
    // cannot be seen: while nodes are visited, the window's points in a frame and a render texture's
    // while it is open. Nothing before the first frame.
    std::optional<Rect> getSeenArea() const;
    void pushSeenArea(Rect area) { seenAreas_.push_back(area); }
    void popSeenArea();

    // For custom commands while the list is submitted: draw into another target, then back.
    void pushTarget(const RenderTarget& target);
    void popTarget();
    const RenderTarget& getTarget() const;
    // A custom command that draws by itself counts its draw calls here.
    void countDrawCall() { ++drawCalls_; }

    // Draw calls of the last frame submitted.
    unsigned getDrawCalls() const { return lastDrawCalls_; }
    std::size_t getPendingCommandCount() const { return pending_.commands.size(); }
    // Whether commands or after-frame jobs wait for the next frame.
    bool hasWorkWaiting() const { return !pending_.commands.empty() || !afterFrame_.empty(); }

    // Seconds; the director moves it on each frame that is not paused.
    float getTime() const { return static_cast<float>(time_); }
    void advanceTime(float seconds) { time_ += seconds; }

private:
    struct Command {
        std::shared_ptr<Program> program;
        std::shared_ptr<const UniformValues> uniforms;
        // The texture that GL samples: a page of the atlas for a picture in one.
        std::shared_ptr<Texture2D> texture;
        BlendFunc blend;
        // The command's 16-bit indices count from this vertex of the list.
        std::size_t baseVertex = 0;
        std::size_t firstIndex = 0, indexCount = 0;
        Callback custom;
        std::shared_ptr<const void> held;
        std::shared_ptr<QuadBatch> batch;
        glm::mat4 transform{1.0f};
    };
    struct List {
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<std::uint16_t> indices;
        // Where the vertices that the last command's indices reach start.
        std::size_t baseVertex = 0;
        void clear();
    };

    void submit(const List& list);
    // Sets what the command draws with (program, uniforms, matrices, texture, blending); false when it
    // cannot be drawn.
    bool bindState(const Command& command);
    void setUpState();
    void applyTarget(const RenderTarget& target);

    List pending_;
    List submitting_;
    std::vector<Callback> afterFrame_;
    std::vector<RenderTarget> targets_;
    std::vector<Rect> seenAreas_;

    StreamBuffer vertexBuffer_;
    StreamBuffer indexBuffer_;

    // What the back end last set, so that it sets only what changes.
    struct Bound {
        const Program* program = nullptr;
        const UniformValues* uniforms = nullptr;
        unsigned texture = ~0u;
        BlendFunc blend{~0u, ~0u};
        bool matrices = false;
    } bound_;

    unsigned drawCalls_ = 0;
    unsigned lastDrawCalls_ = 0;
    double time_ = 0.0;
};

} // namespace engine
