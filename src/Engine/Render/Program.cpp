/*
 * Builds GLSL programs from pairs of sources and hands out the engine's own ones on demand.
 * Program::create turns away a pair that already failed in this context. Otherwise build compiles
 * both shaders, fixes the attribute slots, links, and reads the uniforms into a map by name and an
 * array by built-in index. Each program stores the context generation it was built in, and a
 * mismatch with the current one marks its GL name as dead. A set of live programs lets restoreAll
 * rebuild them in place, so pointers held elsewhere stay good.
 */
#include "Engine/Render/Program.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/GL.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <unordered_set>
#include <vector>

namespace engine {

namespace {

// Same order as BuiltinUniform, whose values index both this array and builtins_. A new enumerator
// needs its name at the same place here.
constexpr const char* builtinNames[] = {"u_mvp", "u_projection", "u_time", "u_texture"};

std::string trimmedStart(const std::string& line) {
    // The carriage return counts as blank because std::getline splits at the newline only, so
    // sources with CRLF line ends keep one on each line.
    const auto start = line.find_first_not_of(" \t\r");
    return start == std::string::npos ? std::string() : line.substr(start);
}

// The word after '#', or empty when the line is no directive.
std::string directiveOf(const std::string& line) {
    const std::string text = trimmedStart(line);
    if (text.empty() || text[0] != '#') return {};
    // GLSL allows blanks between the mark and the word: "#  ifdef GL_ES" gives "ifdef". A lone "#"
    // gives an empty word.
    std::size_t start = text.find_first_not_of(" \t", 1);
    if (start == std::string::npos) return {};
    std::size_t end = start;
    // std::isalpha is undefined for negative values, which a plain char can hold for bytes above
    // 127.
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
        ++end;
    return text.substr(start, end - start);
}

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The length GL reports includes the terminating null, so 1 also means an empty log.
    if (length <= 1) return "no details";
    std::string text(static_cast<std::size_t>(length), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    // Cuts the terminator and anything after it, which would otherwise stay inside the
    // std::string.
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    // One line on the log.
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// " wave.fsh" for a source from a file, nothing for one from none.
std::string named(const std::string& name) { return name.empty() ? std::string() : " " + name; }

// Returns 0 after logging when it fails, with nothing left to delete. On success the caller owns
// the shader and must delete it.
GLuint compile(GLenum kind, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(kind);
    if (shader == 0) {
        log("Cannot make a shader: no drawing context");
        return 0;
    }
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        log("%s shader%s does not compile: %s", kind == GL_VERTEX_SHADER ? "Vertex" : "Fragment",
            named(name).c_str(), infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The sources that did not build in the current context. The same sources fail the same way each time: a
// page that installs them again, or a shaded object rebuilt at its rate, neither builds them nor logs
// them a second time.
class FailedSources {
public:
    bool contains(const std::string& key) {
        forgetOtherContexts();
        return keys_.count(key) != 0;
    }
    void add(std::string key) {
        forgetOtherContexts();
        keys_.insert(std::move(key));
    }

private:
    // Both public methods call this first, so a failure recorded in one context does not block a
    // build in the next, where the driver may accept the sources.
    void forgetOtherContexts() {
        if (generation_ == gl::contextGeneration()) return;
        generation_ = gl::contextGeneration();
        keys_.clear();
    }
    unsigned generation_ = 0;
    std::unordered_set<std::string> keys_;
};

FailedSources& failedSources() {
    static FailedSources failed;
    return failed;
}

} // namespace

std::string Program::withDefaultPrecision(const std::string& source) {
    static const std::regex floatPrecision(R"(\bprecision\s+(lowp|mediump|highp)\s+float\b)");
    // Only a float precision counts. A source that just says "precision mediump int;" still gets
    // the default.
    if (std::regex_search(source, floatPrecision)) return source;

    std::vector<std::string> lines;
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);

    // The statement goes after the #version and #extension lines and after any conditional block that
    // holds one of them; the scan ends at the first line of code.
    std::size_t insertAt = 0;
    // depth counts the conditional blocks open at the current line. closePending means that
    // insertAt lies inside one and must still move past its outermost #endif.
    int depth = 0;
    bool closePending = false;
    bool inComment = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string text = trimmedStart(lines[i]);
        if (inComment) {
            inComment = text.find("*/") == std::string::npos;
            continue;
        }
        if (text.empty() || text.starts_with("//")) continue;
        if (text.starts_with("/*")) {
            inComment = text.find("*/", 2) == std::string::npos;
            continue;
        }
        const std::string directive = directiveOf(text);
        if (text[0] != '#') break;
        if (directive == "if" || directive == "ifdef" || directive == "ifndef") {
            ++depth;
        } else if (directive == "endif") {
            --depth;
            if (closePending && depth <= 0) {
                insertAt = i + 1;
                closePending = false;
            }
        } else if (directive == "version" || directive == "extension") {
            insertAt = i + 1;
            closePending = depth > 0;
        }
    }
    // Put on the line that follows, when that is code, so the compiler's line numbers stay those of the
    // source.
    const std::string statement = "precision mediump float;";
    // A directive must begin its own line, so before one, or at the end of the source, the
    // statement gets a line to itself and later line numbers grow by one.
    if (insertAt < lines.size() && !trimmedStart(lines[insertAt]).starts_with("#")) {
        lines[insertAt] = statement + " " + lines[insertAt];
    } else {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), statement);
    }
    std::string result;
    for (const std::string& line : lines)
        result += line + "\n";
    return result;
}

namespace {
// Every program made, to be built again after a lost context. Never destroyed: programs held by other
// statics go at the end of the process, in no order known here.
std::set<Program*>& livePrograms() {
    static auto* programs = new std::set<Program*>();
    return *programs;
}
} // namespace

std::shared_ptr<Program> Program::create(const std::string& vertexSource, const std::string& fragmentSource,
                                         const SourceNames& names) {
    // The null between the two sources keeps pairs apart: "ab" with "c" and "a" with "bc" would
    // otherwise share a key.
    std::string key = vertexSource;
    key += '\0';
    key += fragmentSource;
    if (failedSources().contains(key)) return nullptr;
    // The constructor is private, which std::make_shared cannot reach.
    std::shared_ptr<Program> program(new Program());
    program->vertexSource_ = vertexSource;
    program->fragmentSource_ = fragmentSource;
    program->names_ = names;
    if (!program->build()) {
        failedSources().add(std::move(key));
        return nullptr;
    }
    // The set holds a plain pointer and owns nothing; the destructor takes it out again. Only
    // programs that were built get in.
    livePrograms().insert(program.get());
    return program;
}

// Runs on a new program or on one whose context has gone, so name_ is overwritten without deleting
// the old one. If a shader fails to compile, name_ and generation_ keep their old values and
// isValid stays false.
bool Program::build() {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource_, names_.vertex);
    if (vertex == 0) return false;
    // Only the fragment source needs the default: GLSL ES predeclares a float precision for vertex
    // shaders but none for fragment shaders.
    const GLuint fragment =
        compile(GL_FRAGMENT_SHADER, withDefaultPrecision(fragmentSource_), names_.fragment);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    name_ = glCreateProgram();
    generation_ = gl::contextGeneration();
    glAttachShader(name_, vertex);
    glAttachShader(name_, fragment);
    // Bindings take effect at the next link, so they must come before glLinkProgram. Fixed slots
    // let one vertex layout serve every program. Binding a name that the shader does not declare
    // is no error.
    glBindAttribLocation(name_, 0, "a_position");
    glBindAttribLocation(name_, 1, "a_color");
    glBindAttribLocation(name_, 2, "a_texCoord");
    glLinkProgram(name_);
    // The linked program no longer needs its shaders. Once detached, they are freed by the deletes
    // below rather than living as long as the program.
    glDetachShader(name_, vertex);
    glDetachShader(name_, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(name_, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        const bool fromFiles = !names_.vertex.empty() || !names_.fragment.empty();
        const std::string of =
            fromFiles ? " of" + named(names_.vertex) + " and" + named(names_.fragment) : "";
        // The log belongs to the program object, so it is read before the delete.
        log("Program%s does not link: %s", of.c_str(), infoLog(name_, true).c_str());
        glDeleteProgram(name_);
        name_ = 0;
        return false;
    }
    // A rebuild must not keep locations from the earlier link. A built-in that the program does
    // not use stays at -1.
    uniforms_.clear();
    std::fill(std::begin(builtins_), std::end(builtins_), -1);
    readUniforms();
    return true;
}

// Programs that are still valid are skipped, so a second call in the same context does not rebuild
// them. build does not touch the set, which keeps the loop's iterator good.
void Program::restoreAll() {
    for (Program* program : livePrograms()) {
        if (!program->isValid() && !program->build())
            log("A program that was built before the drawing context was lost does not build again");
    }
}

void Program::readUniforms() {
    GLint count = 0, longest = 0;
    glGetProgramiv(name_, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(name_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // At least one byte, so that the buffer has storage even when the program has no active
    // uniforms.
    std::vector<char> buffer(static_cast<std::size_t>(std::max(longest, 1)));
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(name_, static_cast<GLuint>(i), longest, &length, &size, &type, buffer.data());
        std::string name(buffer.data(), static_cast<std::size_t>(length));
        // GL reports an array by its first element. "u_points[0]" is stored as "u_points", the
        // name that findUniform is then asked for.
        if (name.ends_with("[0]")) name.resize(name.size() - 3);
        const GLint location = glGetUniformLocation(name_, name.c_str());
        // Active uniforms built into GLSL, such as gl_DepthRange.near, have no location and cannot
        // be set.
        if (location < 0) continue;
        uniforms_[name] = Uniform{location, type};
        for (int b = 0; b < static_cast<int>(BuiltinUniform::Count); ++b) {
            if (name == builtinNames[b]) builtins_[b] = location;
        }
    }
}

unsigned Program::takeError() { return glGetError(); }

Program::~Program() {
    livePrograms().erase(this);
    // A lost context took its names with it, and the same number may by now belong to another
    // program in the new one.
    if (name_ != 0 && isValid()) glDeleteProgram(name_);
}

// The pointer leads into uniforms_ and lasts until the program is built again, which clears the
// map.
const Program::Uniform* Program::findUniform(const std::string& name) const {
    auto found = uniforms_.find(name);
    return found != uniforms_.end() ? &found->second : nullptr;
}

bool Program::isValid() const { return name_ != 0 && generation_ == gl::contextGeneration(); }

// ---- The engine's own programs.

namespace {

// The attribute names must stay those bound in Program::build, and the varyings must match the
// fragment shaders paired with this one in builtinSources.
constexpr const char* textureVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* textureFragment = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

// Tests the texel's own alpha before the vertex colour is applied, so a faded sprite cuts the same
// shape as an opaque one. At threshold 0 only fully transparent texels go. The floats without a
// precision here rely on withDefaultPrecision.
constexpr const char* alphaTestFragment = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    if (texel.a <= u_alphaThreshold) discard;
    gl_FragColor = v_color * texel;
}
)";

constexpr const char* colorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_mvp * a_position;
    v_color = a_color;
}
)";

constexpr const char* colorFragment = R"(
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

struct Sources {
    const char* vertex;
    const char* fragment;
};

// ProgramCache::get indexes this by BuiltinProgram, so the order must follow the enum. The
// assertion below checks only the number of entries.
constexpr Sources builtinSources[] = {
    {textureVertex, textureFragment},
    {colorVertex, colorFragment},
    {textureVertex, alphaTestFragment},
};
static_assert(std::size(builtinSources) == static_cast<std::size_t>(BuiltinProgram::Count));

} // namespace

ProgramCache& ProgramCache::getInstance() {
    static ProgramCache cache;
    return cache;
}

// Returns a reference to the cache's own slot, which purge or a later rebuild can change; copy the
// pointer to keep the program. One that restoreAll has already rebuilt is valid again and is
// returned as the same object.
const std::shared_ptr<Program>& ProgramCache::get(BuiltinProgram which) {
    std::shared_ptr<Program>& program = programs_[static_cast<int>(which)];
    unsigned& failed = failedGeneration_[static_cast<int>(which)];
    // A program that failed is not tried again in the same context, lest every draw log the failure.
    if ((!program || !program->isValid()) && failed != gl::contextGeneration()) {
        const Sources& sources = builtinSources[static_cast<int>(which)];
        program = Program::create(sources.vertex, sources.fragment);
        if (!program) failed = gl::contextGeneration();
    }
    return program;
}

bool ProgramCache::isBuiltin(const Program* program) const {
    // The null check matters: a slot not yet built is null too and would match a null program.
    return program &&
           std::any_of(std::begin(programs_), std::end(programs_),
                       [program](const std::shared_ptr<Program>& own) { return own.get() == program; });
}

// Drops only the cache's share, so programs held elsewhere live on. With the marks cleared, the
// next get asks Program::create again, which still refuses sources that failed in the current
// context.
void ProgramCache::purge() {
    for (auto& program : programs_)
        program.reset();
    for (unsigned& failed : failedGeneration_)
        failed = 0;
}

} // namespace engine
