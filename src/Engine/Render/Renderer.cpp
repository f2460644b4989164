/*
 * Collects a frame's drawing as a list of commands, then plays that list back as GL calls. The add
 * methods touch only the pending list, so shapes can join the command before them at no GL cost.
 * endFrame swaps that list for an empty one and submits it in order, comparing each command with
 * the state last set so that only differences reach GL. Custom commands run in their place during
 * that pass and may change the target, after which the state is set up afresh. beginFrame has to
 * come first, because it lays down the bottom entry of the target and seen-area stacks.
 */
#include "Engine/Render/Renderer.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/GL.h"
#include "Engine/Render/QuadBatch.h"
#include "Engine/Render/Texture2D.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstdint>

namespace engine {

namespace {

constexpr std::size_t maxVerticesPerCommand = 65536; // 16-bit indices

// One shared empty set stands for every command without a program state, so the pointer
// comparisons in addTriangles and bindState already match and no values need comparing.
const std::shared_ptr<const UniformValues>& noUniforms() {
    static const std::shared_ptr<const UniformValues> none = std::make_shared<const UniformValues>();
    return none;
}

// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer, hence the
// cast from a number.
const void* offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

// The three attributes of the vertices that start at the byte offset in the bound array buffer.
void setVertexLayout(std::size_t start) {
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(start + offsetof(Vertex, x)));
    // Normalised: a colour byte of 255 reaches the program as 1.0, and 51 as 0.2.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          offset(start + offsetof(Vertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(start + offsetof(Vertex, u)));
}

// The program must already be in use, since glUniform calls write to the current one. bindState
// calls this after its program switch for that reason.
void applyUniforms(const UniformValues& values) {
    for (const UniformValue& value : values) {
        // A filled array takes precedence over the inline floats, and only then does count matter.
        const bool isArray = !value.array.empty();
        const float* f = isArray ? value.array.data() : value.floats.data();
        const GLsizei n = isArray ? value.count : 1;
        switch (value.type) {
        case GL_FLOAT:
            glUniform1fv(value.location, n, f);
            break;
        case GL_FLOAT_VEC2:
            glUniform2fv(value.location, n, f);
            break;
        case GL_FLOAT_VEC3:
            glUniform3fv(value.location, n, f);
            break;
        case GL_FLOAT_VEC4:
            glUniform4fv(value.location, n, f);
            break;
        case GL_FLOAT_MAT4:
            glUniformMatrix4fv(value.location, 1, GL_FALSE, f);
            break;
        case GL_INT:
        case GL_BOOL:
            glUniform1i(value.location, value.integer);
            break;
        case GL_SAMPLER_2D:
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(value.integer));
            glBindTexture(GL_TEXTURE_2D,
                          value.texture && value.texture->isValid() ? value.texture->getName() : 0);
            // Unit 0 becomes active again because bindState binds the command's own texture to
            // whichever unit is active.
            glActiveTexture(GL_TEXTURE0);
            glUniform1i(value.location, value.integer);
            break;
        default:
            break;
        }
    }
}

} // namespace

// Clearing a vector keeps its capacity, so the two lists that endFrame swaps stop allocating once
// they have grown to the size of a usual frame.
void Renderer::List::clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
    baseVertex = 0;
}

Renderer::Renderer() : vertexBuffer_(GL_ARRAY_BUFFER), indexBuffer_(GL_ELEMENT_ARRAY_BUFFER) {}

Renderer::~Renderer() = default;

void Renderer::beginFrame(int pixelWidth, int pixelHeight, Size points) {
    GLint framebuffer = 0;
    // The host's framebuffer need not be number 0, so the bound one is read and becomes the target
    // that popTarget finally returns to.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    RenderTarget screen;
    screen.framebuffer = static_cast<unsigned>(framebuffer);
    screen.width = pixelWidth;
    screen.height = pixelHeight;
    // Maps points, not pixels, to clip space with the origin at the bottom left: on a window 480
    // points wide, x = 240 lands in the middle whatever the pixel width.
    screen.projection = glm::ortho(0.0f, points.width, 0.0f, points.height, -1024.0f, 1024.0f);
    targets_.assign(1, screen);
    seenAreas_.assign(1, Rect{0.0f, 0.0f, points.width, points.height});
    applyTarget(screen);
    // Scissor and colour mask both limit glClear, so leftovers from earlier drawing must go before
    // the clear or part of the old picture would stay.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::endFrame() {
    // What is added while the list goes out (by a custom command) waits for the next frame.
    std::swap(pending_, submitting_);
    drawCalls_ = 0;
    submit(submitting_);
    submitting_.clear();
    lastDrawCalls_ = drawCalls_;
    if (targets_.size() > 1) {
        log("A render target was left open at the end of the frame");
        targets_.resize(1);
        applyTarget(targets_.front());
    }

    // The jobs move to a local vector first: one that queues another job adds to the emptied
    // member, which waits for the next frame and leaves this loop's iterators valid.
    std::vector<Callback> jobs;
    jobs.swap(afterFrame_);
    for (Callback& job : jobs)
        job(*this);
}

void Renderer::addTriangles(const DrawState& state, const Vertex* vertices, std::size_t vertexCount,
                            const std::uint16_t* indices, std::size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    if (vertexCount > maxVerticesPerCommand) {
        log("A shape of %zu vertices is above the %zu of one draw", vertexCount, maxVerticesPerCommand);
        return;
    }
    const std::shared_ptr<Program>& program = state.programState
                                                  ? state.programState->getProgram()
                                                  : ProgramCache::getInstance().get(state.program);
    if (!program) return;
    const std::shared_ptr<const UniformValues>& uniforms =
        state.programState ? state.programState->getUniforms() : noUniforms();

    List& list = pending_;
    // 16-bit indices reach 65536 vertices: past that, the vertices that follow start a new run.
    if (list.vertices.size() + vertexCount - list.baseVertex > maxVerticesPerCommand)
        list.baseVertex = list.vertices.size();
    Texture2D* sampled = state.texture ? &state.texture->getSampled() : nullptr;
    Command* last = list.commands.empty() ? nullptr : &list.commands.back();
    // Only the last command is tried, which keeps the drawing order. Uniform sets are compared by
    // pointer first and by value only when the pointers differ.
    const bool joins = last && !last->custom && !last->batch && last->program == program &&
                       last->texture.get() == sampled && last->blend == state.blend &&
                       last->baseVertex == list.baseVertex &&
                       (last->uniforms == uniforms || *last->uniforms == *uniforms);
    if (!joins) {
        Command command;
        command.program = program;
        command.uniforms = uniforms;
        command.texture = sampled ? sampled->shared_from_this() : nullptr;
        command.blend = state.blend;
        command.baseVertex = list.baseVertex;
        command.firstIndex = list.indices.size();
        list.commands.push_back(std::move(command));
        last = &list.commands.back();
    }
    // Fits 16 bits thanks to the run check above. With 65532 vertices in the run, a quad gets base
    // 65532 and indices up to 65535; with 65534 it would need 65538, so a new run starts and base
    // is 0.
    const auto base = static_cast<std::uint16_t>(list.vertices.size() - list.baseVertex);
    list.vertices.insert(list.vertices.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i)
        list.indices.push_back(static_cast<std::uint16_t>(base + indices[i]));
    // New indices are appended at the end of the list, so the last command's range stays
    // contiguous and only its count has to grow.
    last->indexCount += indexCount;
}

void Renderer::addQuad(const DrawState& state, const Vertex (&corners)[4]) {
    // The two triangles share the diagonal from bottom right to top left, and both wind
    // counter-clockwise.
    static constexpr std::uint16_t quadIndices[] = {0, 1, 2, 2, 1, 3};
    addTriangles(state, corners, 4, quadIndices, 6);
}

void Renderer::addQuadBatch(const DrawState& state, const glm::mat4& transform,
                            std::shared_ptr<QuadBatch> batch) {
    if (!batch || batch->getQuadCount() == 0) return;
    const std::shared_ptr<Program>& program = state.programState
                                                  ? state.programState->getProgram()
                                                  : ProgramCache::getInstance().get(state.program);
    if (!program) return;
    Command command;
    command.program = program;
    command.uniforms = state.programState ? state.programState->getUniforms() : noUniforms();
    command.texture = state.texture ? state.texture->getSampled().shared_from_this() : nullptr;
    command.blend = state.blend;
    command.batch = std::move(batch);
    command.transform = transform;
    pending_.commands.push_back(std::move(command));
}

void Renderer::addCustom(Callback callback, std::shared_ptr<const void> held) {
    // submit tells a custom command by its callback being set; an empty one would be taken for a
    // draw and reach bindState with no program.
    if (!callback) return;
    Command command;
    command.custom = std::move(callback);
    command.held = std::move(held);
    pending_.commands.push_back(std::move(command));
}

void Renderer::runAfterFrame(Callback callback) {
    if (callback) afterFrame_.push_back(std::move(callback));
}

std::optional<Rect> Renderer::getSeenArea() const {
    if (seenAreas_.empty()) return std::nullopt;
    return seenAreas_.back();
}

void Renderer::popSeenArea() {
    // The window's own stays until the next frame.
    if (seenAreas_.size() > 1) seenAreas_.pop_back();
}

void Renderer::pushTarget(const RenderTarget& target) {
    targets_.push_back(target);
    applyTarget(target);
}

void Renderer::popTarget() {
    if (targets_.size() <= 1) {
        log("A render target was closed that was not open");
        return;
    }
    targets_.pop_back();
    applyTarget(targets_.back());
}

const RenderTarget& Renderer::getTarget() const {
    // Before the first frame there is no target, and the reference returned still has to refer to
    // something that outlives the call.
    static const RenderTarget none;
    return targets_.empty() ? none : targets_.back();
}

void Renderer::applyTarget(const RenderTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.x, target.y, target.width, target.height);
    // Each target has its own projection, so the matrices must be sent again even if the program
    // stays the same.
    bound_.matrices = false;
}

// The state that the back end relies on, set again after anything else may have touched it.
void Renderer::setUpState() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    vertexBuffer_.bind();
    indexBuffer_.bind();
    for (GLuint attribute = 0; attribute < 3; ++attribute)
        glEnableVertexAttribArray(attribute);
    // The defaults match no drawable command (null program, all-ones texture and blending), so the
    // next bindState sets everything.
    bound_ = Bound{};
}

bool Renderer::bindState(const Command& command) {
    const Program& program = *command.program;
    if (!program.isValid() || (command.texture && !command.texture->isValid())) return false;

    if (bound_.program != &program) {
        glUseProgram(program.getName());
        if (const int sampler = program.getBuiltinLocation(BuiltinUniform::Texture); sampler >= 0) {
            glUniform1i(sampler, 0);
        }
        bound_.program = &program;
        // GL keeps uniform values per program, so what was sent to the previous one says nothing
        // about this one.
        bound_.uniforms = nullptr;
        bound_.matrices = false;
    }
    if (bound_.uniforms != command.uniforms.get()) {
        applyUniforms(*command.uniforms);
        bound_.uniforms = command.uniforms.get();
    }
    if (!bound_.matrices || command.batch) {
        const glm::mat4& projection = getTarget().projection;
        // The transform applies first, taking node space to world space, and the projection then
        // takes that to clip space.
        const glm::mat4 mvp = command.batch ? projection * command.transform : projection;
        if (const int location = program.getBuiltinLocation(BuiltinUniform::Mvp); location >= 0) {
            glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(mvp));
        }
        if (const int location = program.getBuiltinLocation(BuiltinUniform::Projection); location >= 0) {
            glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(projection));
        }
        if (const int time = program.getBuiltinLocation(BuiltinUniform::Time); time >= 0) {
            glUniform1f(time, getTime());
        }
        // A batch's u_mvp holds its own transform: the command after it sets the projection again.
        bound_.matrices = !command.batch;
    }
    const unsigned texture = command.texture ? command.texture->getName() : 0;
    if (bound_.texture != texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        bound_.texture = texture;
    }
    if (bound_.blend != command.blend) {
        glBlendFunc(command.blend.src, command.blend.dst);
        bound_.blend = command.blend;
    }
    return true;
}

void Renderer::submit(const List& list) {
    if (list.commands.empty()) return;
    setUpState();
    std::size_t verticesAt = 0, indicesAt = 0;
    // A list may hold only custom commands and quad batches, which bring no vertices of their own
    // to the stream buffers.
    if (!list.vertices.empty()) {
        verticesAt = vertexBuffer_.upload(list.vertices.data(), list.vertices.size() * sizeof(Vertex));
        indicesAt = indexBuffer_.upload(list.indices.data(), list.indices.size() * sizeof(std::uint16_t));
    }

    // Where the attributes point, so that they are set again only when a run of indices changes.
    constexpr std::size_t unset = ~std::size_t{0};
    std::size_t layout = unset;
    for (const Command& command : list.commands) {
        if (command.custom) {
            command.custom(*this);
            // A callback may have bound other buffers or programs, so neither the recorded state
            // nor the attribute layout can be relied on any more.
            setUpState();
            layout = unset;
            continue;
        }
        if (!bindState(command)) continue;
        if (command.batch) {
            command.batch->bind();
            setVertexLayout(0);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(command.batch->getVertices().size()));
            // Attribute pointers take the array buffer bound at the time they are set, so the
            // stream buffer must be back before the next layout.
            vertexBuffer_.bind();
            layout = unset;
            ++drawCalls_;
            continue;
        }
        // GL adds no base vertex here; moving the attribute pointers to the run's first vertex
        // makes index 0 mean that vertex.
        if (const std::size_t at = verticesAt + command.baseVertex * sizeof(Vertex); at != layout) {
            setVertexLayout(at);
            layout = at;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_SHORT,
                       offset(indicesAt + command.firstIndex * sizeof(std::uint16_t)));
        ++drawCalls_;
    }

    // Leave nothing bound that a host's own drawing could trip over.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

} // namespace engine
