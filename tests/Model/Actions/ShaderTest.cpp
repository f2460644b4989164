/*
 * Tests that shaders named in a book's map reach a sprite with the right uniform values, judged by
 * the stored values and by the colour of a drawn pixel. The shader sources are written into a
 * temporary folder that serves as the book root, and the map naming them goes to enableShader() or
 * to an action. A map that cannot be built leaves the installed program alone, while an empty one
 * takes it off. The last tests go through the action itself, to see which node, if any, it shades.
 */
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/RenderFixture.h"
#include "Engine/Services/FileUtils.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLActionShader.h"
#include "Runtime/BookManager.h"
#include "support/Shaders.h"
#include "support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using quillon::QLActionShader;
using testing::HasSubstr;

namespace {

// A fragment shader without a precision of its own: the engine gives it one.
std::string fragment(const std::string& declarations, const std::string& colour) {
    // colour is a GLSL expression. v_texCoord is declared in every source made here, so a test can
    // sample textures without asking for it.
    return declarations + "\nvarying vec2 v_texCoord;\nvoid main() { gl_FragColor = " + colour + "; }\n";
}

// A 200 x 100 off-screen stage with a book folder of shader sources and a white 40 x 40 sprite at
// (20, 20) to shade.
class Shaders : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        bookState = std::make_unique<quillon::BookManager>();
        // File names in a shader map are resolved against this root, so it has to be set before a
        // test enables anything.
        engine::PathGate::setBookRoot(folder.path() + "/");
        test::writeFile(folder.file("plain.vsh"), shaders::plainVertex);
        layer = engine::Layer::create();
        scene->addChild(layer);
        sprite = engine::Sprite::create();
        sprite->setContentSize({40.0f, 40.0f});
        // With the anchor in its corner the sprite covers 20 to 60 on both axes, which puts its
        // middle where centre() reads.
        sprite->setAnchorPoint({0.0f, 0.0f});
        sprite->setPosition(20.0f, 20.0f);
        layer->addChild(sprite, 0, 3);
    }
    quillon::BookManager& state() const { return *bookState; }
    // The references to the sprite and the layer go while the book state and the base fixture
    // still stand, the reverse of SetUp(). The book root is set through a static call and outlives
    // the fixture object, so it must not go on naming this test's folder.
    void TearDown() override {
        sprite.reset();
        layer.reset();
        engine::PathGate::setBookRoot("");
        bookState.reset();
        RenderFixture::TearDown();
    }

    // A shader map of plain.vsh and a fragment file with this source.
    ValueMap shader(const std::string& fragmentSource, ValueMap more = {}) {
        // The counter gives each source a file of its own, so a test can hold several shader maps
        // at once without one overwriting another's text.
        const std::string name = "shader" + std::to_string(++files_) + ".fsh";
        test::writeFile(folder.file(name), fragmentSource);
        more["vertex"] = "plain.vsh";
        more["fragment"] = name;
        return more;
    }
    // Draws a new frame at each call and reads the pixel at 20 + 40 / 2 on both axes, so it shows
    // the program installed at that moment.
    engine::Color4B centre() { return at(frame(), 40.0f, 40.0f); }

    // The stored value of a uniform of the sprite's program state.
    const engine::UniformValue* uniform(const std::string& name) const {
        // Null has three causes: the sprite has no program state, the program has no such uniform,
        // or no value was stored for it. The tests that expect null for a missing value still use
        // the uniform in their colour expression, because GL may drop one that is not read, and
        // null would then prove nothing.
        const engine::ProgramState* state = sprite->getProgramState();
        if (!state) return nullptr;
        const engine::Program::Uniform* declared = state->getProgram()->findUniform(name);
        if (!declared) return nullptr;
        // Values are matched by the location that the program gives for the name. The result
        // points into this list, so it should be read before another enableShader() call.
        for (const auto& value : *state->getUniforms()) {
            if (value.location == declared->location) return &value;
        }
        return nullptr;
    }

    std::unique_ptr<quillon::BookManager> bookState;
    test::TempDir folder;
    std::shared_ptr<engine::Layer> layer;
    std::shared_ptr<engine::Sprite> sprite;

private:
    int files_ = 0;
};

TEST_F(Shaders, BuiltInUniformsReachTheShader) {
    // One frame first, so that the frame count, and with it startTime, is above 0; at 0 the
    // shader's alpha would be 0.
    engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    // The window is 200 wide, so WinSize.x / 400 is 0.5, which is drawn as 128.
    QLActionShader::enableShader(
        state(),
        shader(fragment("uniform vec2 WinSize; uniform float inputParamX; uniform float inputParamY;"
                        "uniform float startTime;",
                        "vec4(WinSize.x / 400.0, inputParamX, inputParamY, startTime > 0.0 ? 1.0 : 0.0)")),
        *sprite, false);
    ASSERT_NE(sprite->getProgramState(), nullptr);
    const engine::Director& director = engine::Director::getInstance();
    EXPECT_FLOAT_EQ(uniform("startTime")->floats[0],
                    static_cast<float>(director.getTotalFrames() * director.getAnimationInterval()));
    // Before any pan the touch is the middle of the window.
    EXPECT_TRUE(near(centre(), {128, 128, 128, 255}));
}

TEST_F(Shaders, InitialTouchSetsTheTouchUniforms) {
    struct Case {
        ValueMap initial;
        float x, y;
    };
    // "xy" sets both axes and wins over "x"; an axis that is not given stays at 0.5.
    const Case cases[] = {
        {{{"x", 0.2}, {"xy", 0.7}}, 0.7f, 0.7f},
        {{{"y", 0.3}}, 0.5f, 0.3f},
        {{{"x", 0.25}, {"y", 0.75}}, 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        QLActionShader::enableShader(state(),
                                     shader(fragment("uniform float inputParamX; uniform float inputParamY;",
                                                     "vec4(inputParamX, inputParamY, 0.0, 1.0)"),
                                            {{"initial_touch", c.initial}}),
                                     *sprite, false);
        ASSERT_NE(uniform("inputParamX"), nullptr);
        EXPECT_FLOAT_EQ(uniform("inputParamX")->floats[0], c.x);
        EXPECT_FLOAT_EQ(uniform("inputParamY")->floats[0], c.y);
    }
}

TEST_F(Shaders, BookUniformsOfEveryTypeAreDrawnWith) {
    const ValueVector uniforms{
        ValueMap{{"type", "float"}, {"name", "f"}, {"value", 0.5}},
        ValueMap{{"type", "int"}, {"name", "i"}, {"value", "3"}},
        ValueMap{{"type", "vec2"}, {"name", "v2"}, {"value", ValueMap{{"value1", 0.25}, {"value2", 1.0}}}},
        ValueMap{{"type", "vec4"},
                 {"name", "v4"},
                 {"value", ValueMap{{"value1", 1.0}, {"value2", 0.0}, {"value3", 0.0}, {"value4", 1.0}}}},
    };
    // Red is 0.5 * 1, green 0.25, and blue is 1 if the text "3" was read as the integer 3: 128,
    // 64, 255.
    QLActionShader::enableShader(
        state(),
        shader(fragment("uniform float f; uniform int i; uniform vec2 v2; uniform vec4 v4;",
                        "vec4(f * v4.x, v2.x, i == 3 ? v2.y : 0.0, v4.w)"),
               {{"uniforms", uniforms}}),
        *sprite, false);
    EXPECT_TRUE(near(centre(), {128, 64, 255, 255}));
}

TEST_F(Shaders, ArraysKeepOneElementPerEntry) {
    const ValueVector vectors{
        ValueMap{{"value1", 1.0}, {"value2", 0.0}, {"value3", 0.0}},
        ValueMap{{"value1", 1.0}, {"value2", 1.0}},
        ValueMap{{"value1", 0.0}, {"value2", 0.0}, {"value3", 1.0}},
    };
    const ValueVector uniforms{
        ValueMap{{"type", "vec3v"}, {"name", "colours"}, {"value", vectors}},
        ValueMap{{"type", "floatv"}, {"name", "weights"}, {"value", ValueVector{0.25, 0.5}}},
        ValueMap{{"type", "floatv"}, {"name", "unset"}, {"value", ValueVector{}}},
    };
    // Red is 1 * 0.5, green 1 * 0.5 + 0 and blue 1 * 0.25 + 0. Were the short second vector
    // dropped, the third would move up into its place and green would be 0 * 0.5 + 1, which is
    // full.
    QLActionShader::enableShader(
        state(),
        shader(fragment("uniform vec3 colours[3]; uniform float weights[2]; uniform float unset[2];",
                        "vec4(colours[0].x * weights[1], colours[1].x * 0.5 + colours[1].z, colours[2].z * "
                        "weights[0] + unset[1], 1.0)"),
               {{"uniforms", uniforms}}),
        *sprite, false);
    // The second vector lacks "value3": it keeps its place, and the missing component is 0.
    EXPECT_TRUE(near(centre(), {128, 128, 64, 255}));
    EXPECT_EQ(uniform("colours")->count, 3);
    // An empty list stores nothing; the shader then reads the 0 that GL gives a uniform when the
    // program is linked.
    EXPECT_EQ(uniform("unset"), nullptr);
}

TEST_F(Shaders, MatrixTakesRowsAndColumnsAsTheBookWritesThem) {
    const auto row = [](double a, double b, double c, double d) {
        return ValueMap{{"column1", a}, {"column2", b}, {"column3", c}, {"column4", d}};
    };
    ValueMap matrix{{"row1", row(1, 0, 0, 0.5)},
                    {"row2", row(0, 1, 0, 0)},
                    {"row3", row(0, 0, 1, 0)},
                    {"row4", row(0, 0, 0, 1)}};
    // Multiplying by (0, 0, 0, 1) picks out the fourth column, whose x is the 0.5 of row 1. GLSL
    // keeps matrices by columns, so values handed over row by row would leave that x at 0.
    const std::string source =
        fragment("uniform mat4 m;", "vec4((m * vec4(0.0, 0.0, 0.0, 1.0)).x, 0.0, 0.0, 1.0)");
    QLActionShader::enableShader(
        state(),
        shader(source,
               {{"uniforms", ValueVector{ValueMap{{"type", "mat4"}, {"name", "m"}, {"value", matrix}}}}}),
        *sprite, false);
    // Row 1, column 4 is the x of the translation.
    EXPECT_TRUE(near(centre(), {128, 0, 0, 255}));

    // Row 4 now lacks "column2". A matrix with a gap is refused as a whole, unlike an element of a
    // vector array, whose missing component becomes 0.
    matrix["row4"] = ValueMap{{"column1", 0}, {"column3", 0}, {"column4", 1}};
    QLActionShader::enableShader(
        state(),
        shader(source,
               {{"uniforms", ValueVector{ValueMap{{"type", "mat4"}, {"name", "m"}, {"value", matrix}}}}}),
        *sprite, false);
    EXPECT_EQ(uniform("m"), nullptr);
}

TEST_F(Shaders, EntriesThatDoNotFitSetNothing) {
    // One entry for each way to fail: a type in the wrong case, a vec3 without "value3", a texture
    // without an image path, and no type. The good entry comes last, to show that the bad ones
    // before it do not end the reading.
    const ValueVector uniforms{
        ValueMap{{"type", "Float"}, {"name", "a"}, {"value", 1.0}},
        ValueMap{{"type", "vec3"}, {"name", "b"}, {"value", ValueMap{{"value1", 1.0}, {"value2", 1.0}}}},
        ValueMap{{"type", "texture"}, {"name", "c"}, {"value", 1.0}},
        ValueMap{{"name", "d"}, {"value", 1.0}},
        ValueMap{{"type", "float"}, {"name", "e"}, {"value", 1.0}},
    };
    QLActionShader::enableShader(
        state(),
        shader(fragment(
                   "uniform float a; uniform vec3 b; uniform sampler2D c; uniform float d; uniform float e;",
                   "vec4(a, b.x, texture2D(c, v_texCoord).a * d, e)"),
               {{"uniforms", uniforms}}),
        *sprite, false);
    EXPECT_EQ(uniform("a"), nullptr);
    EXPECT_EQ(uniform("b"), nullptr);
    EXPECT_EQ(uniform("c"), nullptr);
    EXPECT_EQ(uniform("d"), nullptr);
    ASSERT_NE(uniform("e"), nullptr);
}

TEST_F(Shaders, TexturesEachTakeAUnitOfTheirOwn) {
    ASSERT_TRUE(solidImage(4, 4, {0, 0, 255, 255}).saveToFile(folder.file("blue.png")));
    ASSERT_TRUE(solidImage(4, 4, {255, 0, 0, 255}).saveToFile(folder.file("red.png")));
    const ValueVector uniforms{
        ValueMap{{"type", "texture"}, {"name", "first"}, {"image_path", "blue.png"}},
        ValueMap{{"type", "texture"}, {"name", "second"}, {"image_path", "red.png"}},
        ValueMap{{"type", "texture"}, {"name", "missing"}, {"image_path", "none.png"}},
    };
    QLActionShader::enableShader(
        state(),
        shader(fragment("uniform sampler2D first; uniform sampler2D second; uniform sampler2D missing;",
                        "texture2D(first, v_texCoord) + texture2D(second, v_texCoord) + "
                        "texture2D(missing, v_texCoord)"),
               {{"uniforms", uniforms}}),
        *sprite, false);
    // Units are counted from 1 in the order of the entries. Blue plus red is the same sum either
    // way round, so the colour alone would not show which uniform got which unit.
    EXPECT_EQ(uniform("first")->integer, 1);
    EXPECT_EQ(uniform("second")->integer, 2);
    EXPECT_EQ(uniform("missing"), nullptr);
    EXPECT_TRUE(near(centre(), {255, 0, 255, 255}));
}

TEST_F(Shaders, SheetFrameGivesTheWholeSheetsTexture) {
    ASSERT_TRUE(solidImage(8, 8, {0, 255, 0, 255}).saveToFile(folder.file("sheet.png")));
    test::writeFile(folder.file("sheet.plist"), R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict><key>leaf.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict></dict>
<key>metadata</key><dict><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)");
    // No file leaf.png is written: with "sprite_sheet_plist" the image path is the name of a frame
    // in the plist, and the green has to come from sheet.png.
    const auto entry = [](const char* frame) {
        return ValueMap{{"type", "texture"},
                        {"name", "leaf"},
                        {"image_path", frame},
                        {"sprite_sheet_plist", "sheet.plist"}};
    };
    const std::string source = fragment("uniform sampler2D leaf;", "texture2D(leaf, v_texCoord)");
    QLActionShader::enableShader(state(), shader(source, {{"uniforms", ValueVector{entry("leaf.png")}}}),
                                 *sprite, false);
    EXPECT_TRUE(near(centre(), {0, 255, 0, 255}));
    // stem.png is no frame of the sheet. This call has to replace the state of the first one, or
    // leaf would still hold the value stored for leaf.png.
    QLActionShader::enableShader(state(), shader(source, {{"uniforms", ValueVector{entry("stem.png")}}}),
                                 *sprite, false);
    EXPECT_EQ(uniform("leaf"), nullptr);
}

TEST_F(Shaders, EmptyMapGivesTheDefaultProgramBack) {
    QLActionShader::enableShader(state(), shader(fragment("", "vec4(1.0, 0.0, 0.0, 1.0)")), *sprite, false);
    EXPECT_TRUE(near(centre(), {255, 0, 0, 255}));
    QLActionShader::enableShader(state(), {}, *sprite, false);
    EXPECT_EQ(sprite->getProgramState(), nullptr);
    EXPECT_TRUE(near(centre(), {255, 255, 255, 255}));
}

TEST_F(Shaders, WhatCannotBuildLeavesTheProgramInPlace) {
    QLActionShader::enableShader(state(), shader(fragment("", "vec4(1.0, 0.0, 0.0, 1.0)")), *sprite, false);
    // Compared by address below: a failed call has to leave this very object in place, not an
    // equal new one.
    const engine::ProgramState* installed = sprite->getProgramState();
    ValueMap onlyVertex = shader(fragment("", "vec4(0.0)"));
    onlyVertex.erase("fragment");
    // In turn: no fragment entry, a file that does not exist, a path that leaves the book folder,
    // and a source that does not compile.
    const ValueMap cases[] = {
        onlyVertex,
        {{"vertex", "plain.vsh"}, {"fragment", "absent.fsh"}},
        {{"vertex", "plain.vsh"}, {"fragment", "../outside.fsh"}},
        shader("void main() { this is not a shader }"),
    };
    for (const ValueMap& map : cases) {
        QLActionShader::enableShader(state(), map, *sprite, false);
        EXPECT_EQ(sprite->getProgramState(), installed);
    }
    EXPECT_TRUE(logged("absent.fsh"));
    EXPECT_TRUE(near(centre(), {255, 0, 0, 255}));
}

TEST_F(Shaders, ActionInstallsAtOnceOnItsTarget) {
    auto other = engine::Sprite::create();
    other->setContentSize({40.0f, 40.0f});
    other->setPosition(120.0f, 20.0f);
    layer->addChild(other, 0, 5);
    auto empty = engine::Layer::create();
    const ValueMap red = shader(fragment("", "vec4(1.0, 0.0, 0.0, 1.0)"));

    // Through the factory, as a book makes it; the delay changes nothing.
    auto action = quillon::QLActionFactory::createWithValueMap(
        state(), {{"type", "shader"}, {"shader", red}, {"delay", 2}, {"target_tag", 5}});
    ASSERT_NE(std::dynamic_pointer_cast<QLActionShader>(action), nullptr);
    // Without a layer and a node (a page trigger's action with no target) nothing happens.
    action->runAction(nullptr, nullptr);
    EXPECT_EQ(other->getProgramState(), nullptr);
    // Tag 5 is looked up in the layer, so the other sprite is shaded and not the one passed in. No
    // frame passes before the check, so the delay of 2 is not waited for.
    action->runAction(layer.get(), sprite.get());
    EXPECT_NE(other->getProgramState(), nullptr);
    EXPECT_EQ(sprite->getProgramState(), nullptr);

    // Its own tag needs no lookup; a tag that nothing carries does nothing.
    QLActionShader own(state(), ValueMap{{"type", "shader"}, {"shader", red}, {"target_tag", 3}});
    // The layer passed in has no children, so tag 3 can match here just because the sprite itself
    // carries it.
    own.runAction(empty.get(), sprite.get());
    EXPECT_NE(sprite->getProgramState(), nullptr);
    // The empty map would take the shader off the node it reached, so the state that stays on the
    // sprite shows that tag 9 did not reach it.
    QLActionShader nobody(state(), ValueMap{{"type", "shader"}, {"shader", ValueMap{}}, {"target_tag", 9}});
    nobody.runAction(layer.get(), sprite.get());
    EXPECT_NE(sprite->getProgramState(), nullptr);

    // Without "shader" it takes the shader off.
    QLActionShader off(state(), ValueMap{{"type", "shader"}});
    off.runAction(layer.get(), sprite.get());
    EXPECT_EQ(sprite->getProgramState(), nullptr);
}

// With "target_tag" -1 the action shades no node: it leaves the map and the "local_path" flag with
// the book state.
TEST_F(Shaders, WholeSceneShaderIsKeptByTheBook) {
    const ValueMap map = shader(fragment("", "vec4(1.0)"));
    QLActionShader wholeScene(
        state(), ValueMap{{"type", "shader"}, {"shader", map}, {"target_tag", -1}, {"local_path", true}});
    wholeScene.runAction(layer.get(), sprite.get());
    EXPECT_EQ(state().getSceneShader(), map);
    EXPECT_TRUE(state().getLocalShader());
    EXPECT_EQ(sprite->getProgramState(), nullptr);
}

} // namespace
