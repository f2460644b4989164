/*
 * Pairs a program with a list of uniform values that is replaced, not edited, when a value
 * changes. Each setter packs its argument into a UniformValue and passes store the GL types it may
 * fill. store finds the uniform, checks its type and swaps in a changed copy of the list. Whoever
 * took the earlier pointer from getUniforms therefore keeps the earlier values.
 */
#include "Engine/Render/ProgramState.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/GL.h"
#include "Engine/Render/Program.h"
#include "Engine/Render/Texture2D.h"

#include <algorithm>
#include <cstring>

namespace engine {

std::shared_ptr<ProgramState> ProgramState::create(std::shared_ptr<Program> program) {
    // The constructor does not check for null, and store dereferences program_, so a caller that
    // constructs directly must pass a program.
    if (!program) return nullptr;
    return std::make_shared<ProgramState>(std::move(program));
}

ProgramState::ProgramState(std::shared_ptr<Program> program)
    : program_(std::move(program)), values_(std::make_shared<const UniformValues>()) {}

namespace {
// Slots past N stay 0, so equal inputs compare equal in store. N must not exceed the 16 floats of
// a UniformValue.
template <std::size_t N> UniformValue floats(const float (&values)[N]) {
    UniformValue value;
    std::copy(values, values + N, value.floats.begin());
    return value;
}

// Elements of `components` floats each, packed.
template <class Element, class Components>
UniformValue array(const std::vector<Element>& elements, Components components) {
    UniformValue value;
    // Counts elements, not floats: two vec3 values give a count of 2 and six packed floats.
    value.count = static_cast<int>(elements.size());
    for (const Element& element : elements)
        components(element, value.array);
    return value;
}
} // namespace

bool ProgramState::setUniform(const std::string& name, float value) {
    return store(name, {GL_FLOAT}, floats({value}));
}

bool ProgramState::setUniform(const std::string& name, Vec2 value) {
    return store(name, {GL_FLOAT_VEC2}, floats({value.x, value.y}));
}

bool ProgramState::setUniform(const std::string& name, const glm::vec3& value) {
    return store(name, {GL_FLOAT_VEC3}, floats({value.x, value.y, value.z}));
}

bool ProgramState::setUniform(const std::string& name, const glm::vec4& value) {
    return store(name, {GL_FLOAT_VEC4}, floats({value.x, value.y, value.z, value.w}));
}

bool ProgramState::setUniform(const std::string& name, int value) {
    UniformValue uniform;
    uniform.integer = value;
    // A bool uniform takes an int as well. Samplers are refused here and go through setTexture,
    // which checks the unit.
    return store(name, {GL_INT, GL_BOOL}, uniform);
}

bool ProgramState::setUniform(const std::string& name, const glm::mat4& value) {
    UniformValue uniform;
    // glm keeps a mat4 as 16 floats in a row, column by column, which is the order GL reads.
    std::memcpy(uniform.floats.data(), &value[0][0], sizeof(float) * 16);
    return store(name, {GL_FLOAT_MAT4}, uniform);
}

bool ProgramState::setUniform(const std::string& name, const std::vector<float>& values) {
    if (values.empty()) return false;
    return store(name, {GL_FLOAT}, array(values, [](float v, std::vector<float>& out) { out.push_back(v); }));
}

bool ProgramState::setUniform(const std::string& name, const std::vector<Vec2>& values) {
    if (values.empty()) return false;
    return store(name, {GL_FLOAT_VEC2}, array(values, [](Vec2 v, std::vector<float>& out) {
                     out.insert(out.end(), {v.x, v.y});
                 }));
}

bool ProgramState::setUniform(const std::string& name, const std::vector<glm::vec3>& values) {
    if (values.empty()) return false;
    return store(name, {GL_FLOAT_VEC3}, array(values, [](const glm::vec3& v, std::vector<float>& out) {
                     out.insert(out.end(), {v.x, v.y, v.z});
                 }));
}

bool ProgramState::setUniform(const std::string& name, const std::vector<glm::vec4>& values) {
    if (values.empty()) return false;
    return store(name, {GL_FLOAT_VEC4}, array(values, [](const glm::vec4& v, std::vector<float>& out) {
                     out.insert(out.end(), {v.x, v.y, v.z, v.w});
                 }));
}

bool ProgramState::setTexture(const std::string& name, int unit, std::shared_ptr<Texture2D> texture) {
    // Units 0 and 8 are both refused, before the uniform is even looked up.
    if (unit < 1 || unit > 7) {
        log("Texture %s asks for unit %d; units 1 to 7 are free", name.c_str(), unit);
        return false;
    }
    UniformValue uniform;
    uniform.integer = unit;
    // A shader samples the picture whole, so a picture that shares a texture gives its own copy.
    uniform.texture = texture ? texture->standalone() : nullptr;
    return store(name, {GL_SAMPLER_2D}, uniform);
}

// True means that the program now has this value, whether it was stored or already there. A
// missing uniform gives false without a log line, since the compiler may have dropped it.
bool ProgramState::store(const std::string& name, std::initializer_list<unsigned> types, UniformValue value) {
    const Program::Uniform* uniform = program_->findUniform(name);
    if (!uniform) return false;
    if (std::find(types.begin(), types.end(), uniform->type) == types.end()) {
        log("Uniform %s is declared with another type (0x%x)", name.c_str(), uniform->type);
        return false;
    }
    // Filled in before the comparison below, because equality covers every field, location and
    // type included. Textures compare by pointer.
    value.location = uniform->location;
    value.type = uniform->type;
    const auto byLocation = [&](const UniformValue& v) { return v.location == value.location; };
    const auto current = std::find_if(values_->begin(), values_->end(), byLocation);
    // An unchanged value keeps the same list, so setting it every frame copies nothing.
    if (current != values_->end() && *current == value) return true;
    // Values already taken by a draw command stay as they were.
    auto next = std::make_shared<UniformValues>(*values_);
    // A location appears at most once: a known one is replaced where it stands, which keeps the
    // order, and only a new one calls for a sort.
    if (auto same = std::find_if(next->begin(), next->end(), byLocation); same != next->end()) {
        *same = std::move(value);
    } else {
        next->push_back(std::move(value));
        // Sorted by location, two states given the same values in a different order end up with
        // equal lists.
        std::sort(next->begin(), next->end(),
                  [](const UniformValue& a, const UniformValue& b) { return a.location < b.location; });
    }
    values_ = std::move(next);
    return true;
}

} // namespace engine
