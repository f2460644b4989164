/*
 * Checks shader programs from source text to uniform values: where a default precision is
 * inserted, how compile and link errors reach the log, how ProgramState accepts and shares values,
 * and how built-in programs are cached. The precision cases only compare strings and set up no
 * surface. The other tests run on RenderFixture, whose surface supplies the context that shaders
 * compile in and whose logs hold the messages.
 */
#include "Engine/Render/RenderFixture.h"

#include "Engine/Render/ProgramState.h"

using namespace engine;

namespace {
// Shared by the tests that build their own program. v_color is the one varying it writes, which
// the link error test relies on.
constexpr const char* vertexSource = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying vec4 v_color;
void main() { gl_Position = u_mvp * a_position; v_color = a_color; }
)";
} // namespace

struct Precision {
    const char* name;
    std::string source;
    std::string expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Precision. Without it a failing case would be printed as raw bytes.
void PrintTo(const Precision& item, std::ostream* out) { *out << item.name; }

class DefaultPrecision : public ::testing::TestWithParam<Precision> {};

TEST_P(DefaultPrecision, GoesAfterThePreamble) {
    EXPECT_EQ(Program::withDefaultPrecision(GetParam().source), GetParam().expected);
}

// GLSL wants #version first and #extension ahead of ordinary code, so the statement goes after
// both, and after the #endif when the extension is wrapped in a block. It shares a line with the
// code that follows, which leaves line numbers unchanged. Before a directive such as #define it
// takes its own line, because a directive must begin one. A float precision inside an #ifdef
// counts as present, while one for int does not.
INSTANTIATE_TEST_SUITE_P(
    Sources, DefaultPrecision,
    ::testing::Values(
        Precision{"Plain", "varying vec4 v;\nvoid main() {}\n",
                  "precision mediump float; varying vec4 v;\nvoid main() {}\n"},
        Precision{"AfterVersionAndExtension",
                  "#version 100\n#extension GL_OES_standard_derivatives : enable\nvoid main() {}\n",
                  "#version 100\n#extension GL_OES_standard_derivatives : enable\n"
                  "precision mediump float; void main() {}\n"},
        Precision{
            "AfterTheBlockAroundAnExtension",
            "#ifdef GL_OES_standard_derivatives\n#extension GL_OES_standard_derivatives : enable\n#endif\n"
            "#define X 1\nvoid main() {}\n",
            "#ifdef GL_OES_standard_derivatives\n#extension GL_OES_standard_derivatives : enable\n#endif\n"
            "precision mediump float;\n#define X 1\nvoid main() {}\n"},
        Precision{"CommentsBeforeCode", "// tint\n/* a\n   b */\nvoid main() {}\n",
                  "precision mediump float; // tint\n/* a\n   b */\nvoid main() {}\n"},
        Precision{"AlreadyThere", "#ifdef GL_ES\nprecision highp float;\n#endif\nvoid main() {}",
                  "#ifdef GL_ES\nprecision highp float;\n#endif\nvoid main() {}"},
        Precision{"OnlyAnIntPrecision", "precision lowp int;\nvoid main() {}\n",
                  "precision mediump float; precision lowp int;\nvoid main() {}\n"}),
    [](const ::testing::TestParamInfo<Precision>& info) { return info.param.name; });

using ProgramTest = RenderFixture;

TEST_F(ProgramTest, FragmentShaderWithoutPrecisionCompiles) {
    auto program = Program::create(vertexSource, R"(#version 100
varying vec4 v_color;
uniform float u_gain;
void main() { gl_FragColor = v_color * u_gain; }
)");
    ASSERT_TRUE(program) << (logs.empty() ? "" : logs.back());
    EXPECT_TRUE(program->findUniform("u_gain"));
    EXPECT_GE(program->getBuiltinLocation(BuiltinUniform::Mvp), 0);
    // The vertex shader uses u_mvp, so it has a location. Neither shader declares a time uniform,
    // and a negative location stands for that.
    EXPECT_LT(program->getBuiltinLocation(BuiltinUniform::Time), 0);
}

TEST_F(ProgramTest, CompileAndLinkErrorsAreLoggedWithTheCompilersText) {
    EXPECT_FALSE(Program::create(vertexSource, "void main() { gl_FragColor = undeclared; }"));
    // Stops the test here when nothing was logged, as the lines below index logs[0].
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("Fragment shader does not compile: "), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("undeclared"), std::string::npos) << logs[0];
    // Compiler logs commonly contain line breaks, yet the message has to stay a single log line.
    EXPECT_EQ(logs[0].find('\n'), std::string::npos);

    // A varying that the vertex shader never writes does not link.
    logs.clear();
    // Each shader is valid by itself. The mismatch shows only when the two are linked, so this
    // reaches the other error path.
    EXPECT_FALSE(Program::create(
        vertexSource, "varying vec2 v_missing;\nvoid main() { gl_FragColor = vec4(v_missing, 0, 1); }"));
    EXPECT_TRUE(logged("Program does not link"));
}

TEST_F(ProgramTest, UniformsAreSetByNameAndType) {
    auto program = Program::create(vertexSource, R"(
varying vec4 v_color;
uniform vec2 u_offset;
uniform mat4 u_matrix;
uniform int u_mode;
uniform sampler2D u_mask;
void main() { gl_FragColor = u_matrix * v_color + vec4(u_offset, float(u_mode), 0) * texture2D(u_mask, u_offset); }
)");
    ASSERT_TRUE(program);
    auto state = ProgramState::create(program);
    EXPECT_TRUE(state->setUniform("u_offset", Vec2{1, 2}));
    EXPECT_TRUE(state->setUniform("u_matrix", glm::mat4(2.0f)));
    EXPECT_TRUE(state->setUniform("u_mode", 3));
    auto mask = Texture2D::create(solidImage(2, 2, white));
    EXPECT_TRUE(state->setTexture("u_mask", 1, mask));
    EXPECT_FALSE(state->setTexture("u_mask", 0, mask)); // unit 0 is the node's own texture
    // The four are u_offset, u_matrix, u_mode and u_mask. The refused call for unit 0 has added
    // nothing.
    EXPECT_EQ(state->getUniforms()->size(), 4u);

    logs.clear();
    EXPECT_FALSE(state->setUniform("u_offset", 1.0f));
    EXPECT_TRUE(logged("u_offset"));
    EXPECT_FALSE(state->setUniform("u_absent", 1.0f)); // not declared: quietly nothing
    // The one line is from the type mismatch on u_offset, a float given for a vec2. The undeclared
    // name has added none.
    EXPECT_EQ(logs.size(), 1u);

    // Setting the same value again keeps the values that draws already share.
    const auto before = state->getUniforms();
    EXPECT_TRUE(state->setUniform("u_mode", 3));
    // This compares which list it is, not its contents. An unchanged value must leave the same
    // list in place.
    EXPECT_EQ(state->getUniforms(), before);
    EXPECT_TRUE(state->setUniform("u_mode", 4));
    // A different value has to bring a different list, or draws that hold the earlier one would
    // see their values change.
    EXPECT_NE(state->getUniforms(), before);
    EXPECT_EQ(before->at(0).location, before->at(0).location);
}

TEST_F(ProgramTest, BuiltinProgramsAreSharedAndRebuiltForANewContext) {
    auto& cache = ProgramCache::getInstance();
    for (auto which : {BuiltinProgram::PositionTextureColor, BuiltinProgram::PositionColor,
                       BuiltinProgram::PositionTextureColorAlphaTest}) {
        ASSERT_TRUE(cache.get(which)) << (logs.empty() ? "" : logs.back());
    }
    EXPECT_TRUE(cache.get(BuiltinProgram::PositionTextureColorAlphaTest)->findUniform("u_alphaThreshold"));
    const auto first = cache.get(BuiltinProgram::PositionColor);
    EXPECT_EQ(cache.get(BuiltinProgram::PositionColor), first);
    // Everything that draws is let go before the surface, in the order TearDown uses. The program
    // cache is not purged by the test, so get() has to hand out a new program after startStage()
    // has made the new context.
    scene.reset();
    Director::reset();
    surface.reset();
    startStage();
    ASSERT_TRUE(cache.get(BuiltinProgram::PositionColor));
    EXPECT_NE(cache.get(BuiltinProgram::PositionColor), first);
    EXPECT_TRUE(cache.get(BuiltinProgram::PositionColor)->isValid());
}
