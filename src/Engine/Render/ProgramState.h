#pragma once

#include "Engine/Core/Geometry.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Program;
class Texture2D;

struct UniformValue {
    int location = -1;
    unsigned type = 0;
    std::array<float, 16> floats{};
    int integer = 0; // an int, or the unit of a texture
    std::shared_ptr<Texture2D> texture;
    bool operator==(const UniformValue&) const = default;
};
using UniformValues = std::vector<UniformValue>;

// A program with the values of its uniforms. Two nodes that share a program but not its values draw apart.
// The renderer takes the values as they are when a node draws; a later change makes a copy, so what was
// drawn before keeps what it had.
class ProgramState {
public:
    static std::shared_ptr<ProgramState> create(std::shared_ptr<Program> program);
    explicit ProgramState(std::shared_ptr<Program> program);

    const std::shared_ptr<Program>& getProgram() const { return program_; }

    // False when the program has no such active uniform (the compiler may have dropped it); a uniform of
    // another type is refused with a log line.
    bool setUniform(const std::string& name, float value);
    bool setUniform(const std::string& name, Vec2 value);
    bool setUniform(const std::string& name, const glm::vec3& value);
    bool setUniform(const std::string& name, const glm::vec4& value);
    bool setUniform(const std::string& name, int value);
    bool setUniform(const std::string& name, const glm::mat4& value);
    // On unit 1 or above: unit 0 holds the texture of what is drawn.
    bool setTexture(const std::string& name, int unit, std::shared_ptr<Texture2D> texture);

    const std::shared_ptr<const UniformValues>& getUniforms() const { return values_; }

private:
    bool store(const std::string& name, std::initializer_list<unsigned> types, UniformValue value);

    std::shared_ptr<Program> program_;
    std::shared_ptr<const UniformValues> values_;
};

} // namespace engine
