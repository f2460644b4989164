#pragma once

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

// The uniforms that the renderer sets itself wherever a program declares them.
enum class BuiltinUniform { Mvp, Projection, Time, Texture, Count };

// A linked GLSL ES 1.00 program with the attributes a_position (0), a_color (1) and a_texCoord (2).
class Program {
public:
    struct Uniform {
        int location = -1;
        unsigned type = 0; // the GL type, GL_FLOAT_VEC4 and so on
    };

    // The files that the sources came from, for the log; empty when they came from no file.
    struct SourceNames {
        std::string vertex;
        std::string fragment;
    };

    // Empty when a shader does not compile or the program does not link; the compiler's text is logged,
    // once: sources that failed are not built again in the same context, and say nothing more. A
    // fragment shader without a precision for floats gets the medium one.
    static std::shared_ptr<Program> create(const std::string& vertexSource, const std::string& fragmentSource,
                                           const SourceNames& names = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    unsigned getName() const { return name_; }
    // Active uniforms only: one that the compiler dropped is not there.
    const Uniform* findUniform(const std::string& name) const;
    int getBuiltinLocation(BuiltinUniform which) const { return builtins_[static_cast<int>(which)]; }
    // False once the context it was made in has gone.
    bool isValid() const;
    // Once a new context is current after a lost one: every program is built again from its sources, in
    // place. The same sources on the same driver give the same uniforms.
    static void restoreAll();

    // The fragment source as it is compiled: "precision mediump float;" goes after the #version and
    // #extension lines (and any conditional block around them) when the source names no float precision.
    static std::string withDefaultPrecision(const std::string& fragmentSource);

    // The oldest GL error not yet read on the current context, 0 for none; for callers outside the
    // render folder that check what they asked of a program.
    static unsigned takeError();

private:
    Program() = default;
    bool build();
    void readUniforms();

    std::string vertexSource_, fragmentSource_;
    SourceNames names_;
    unsigned name_ = 0;
    unsigned generation_ = 0;
    std::unordered_map<std::string, Uniform> uniforms_;
    int builtins_[static_cast<int>(BuiltinUniform::Count)] = {-1, -1, -1, -1};
};

// The programs that the engine's own nodes draw with.
enum class BuiltinProgram {
    PositionTextureColor,          // sprites: texture times vertex colour, premultiplied
    PositionColor,                 // colour layers
    PositionTextureColorAlphaTest, // discards what is not above u_alphaThreshold, for clipping stencils
    Count
};

// Process-wide; a program is built on first use and again after its context has gone.
class ProgramCache {
public:
    static ProgramCache& getInstance();
    // Empty when it cannot be built (logged).
    const std::shared_ptr<Program>& get(BuiltinProgram which);
    // True for one of the engine's own programs, which sample a texture only where they are told.
    bool isBuiltin(const Program* program) const;
    void purge();

private:
    ProgramCache() = default;
    std::shared_ptr<Program> programs_[static_cast<int>(BuiltinProgram::Count)];
    unsigned failedGeneration_[static_cast<int>(BuiltinProgram::Count)] = {};
};

} // namespace engine
