/*
 * Counts the draw calls of a frame to check when the renderer joins neighbouring nodes into one
 * call and when it starts another. Tests add nodes in drawing order, then drawCalls() runs the
 * main loop once and reads the renderer's counter. The last test reads pixels instead, since it
 * asks which uniform values a draw was made with.
 */
#include "Engine/Render/RenderFixture.h"

#include "Engine/Nodes/LayerColor.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/ProgramState.h"

using namespace engine;

class Merging : public RenderFixture {
protected:
    void SetUp() override {
        // The base goes first: it makes the surface and the context that the textures are created
        // in.
        RenderFixture::SetUp();
        one = Texture2D::create(solidImage(8, 8, red));
        other = Texture2D::create(solidImage(8, 8, green));
        ASSERT_TRUE(one && other);
    }
    std::shared_ptr<Sprite> add(const std::shared_ptr<Texture2D>& texture, float x = 50, float y = 50) {
        auto sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(x, y);
        scene->addChild(sprite);
        return sprite;
    }
    unsigned drawCalls() {
        Director::getInstance().mainLoop(1.0f / 60.0f);
        return renderer().getDrawCalls();
    }
    std::shared_ptr<Texture2D> one, other;
};

TEST_F(Merging, SpritesOfOneTextureAreOneDrawCall) {
    // i % 200 gives 0 to 199 and the integer division i / 5 gives 0 to 99, so the sprites stay
    // within the 200 x 100 stage.
    for (int i = 0; i < 500; ++i)
        add(one, static_cast<float>(i % 200), static_cast<float>(i / 5));
    EXPECT_EQ(drawCalls(), 1u);
}

TEST_F(Merging, AlternatingTexturesAreOneCallEach) {
    // All ten lie at the same spot, so joining the sprites of one texture out of order would
    // change which one is on top. The texture changes at every step, hence ten calls.
    for (int i = 0; i < 10; ++i)
        add(i % 2 ? other : one);
    EXPECT_EQ(drawCalls(), 10u);
}

TEST_F(Merging, ACustomCommandSplitsTheRun) {
    add(one);
    add(one);
    struct Marker : Node {
        int* ran;
        void draw(Renderer& renderer, const Mat4&) override {
            // The callback runs when the renderer reaches the command, not inside draw(). It uses
            // this, so the marker must outlive the frame; the scene and the local pointer see to
            // that.
            renderer.addCustom([this](Renderer&) { ++*ran; });
        }
    };
    int ran = 0;
    auto marker = std::make_shared<Marker>();
    marker->ran = &ran;
    scene->addChild(marker);
    add(one);
    add(one);
    // One call for the two sprites before the marker and one for the two after it. The custom
    // command itself is not counted.
    EXPECT_EQ(drawCalls(), 2u);
    EXPECT_EQ(ran, 1);
}

TEST_F(Merging, BlendingAndProgramValuesSplitOnlyWhenTheyDiffer) {
    auto program = Program::create(R"(
attribute vec4 a_position;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * a_position; }
)",
                                   "uniform vec4 u_tint;\nvoid main() { gl_FragColor = u_tint; }\n");
    ASSERT_TRUE(program);
    const auto tinted = [&](glm::vec4 tint) {
        auto state = ProgramState::create(program);
        state->setUniform("u_tint", tint);
        auto layer = LayerColor::create(white, 10, 10);
        layer->setProgramState(state);
        scene->addChild(layer);
        return layer;
    };
    tinted({1, 0, 0, 1});
    tinted({1, 0, 0, 1}); // other state, same values: joins
    tinted({0, 1, 0, 1}); // splits
    add(one);
    add(one)->setBlendFunc(BlendFunc::additive()); // splits
    add(one)->setBlendFunc(BlendFunc::additive());
    scene->addChild(LayerColor::create(red, 10, 10)); // another program
    scene->addChild(LayerColor::create(blue, 10, 10));
    // The runs are the two equal tints, the green tint, the plain sprite, the two additive sprites
    // and the two plain layers. Those last two differ in colour and still join.
    EXPECT_EQ(drawCalls(), 5u);
}

TEST_F(Merging, ValuesChangedAfterADrawDoNotReachIt) {
    auto program = Program::create(R"(
attribute vec4 a_position;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * a_position; }
)",
                                   "uniform vec4 u_tint;\nvoid main() { gl_FragColor = u_tint; }\n");
    ASSERT_TRUE(program);
    auto state = ProgramState::create(program);
    // Two nodes share one state and set it as they draw: each keeps what it drew with.
    struct Tinted : LayerColor {
        glm::vec4 tint;
        void draw(Renderer& renderer, const Mat4& transform) override {
            // The right node overwrites the value the left one has just set. If values were looked
            // up only when the commands are carried out, both halves would be blue.
            getProgramState()->setUniform("u_tint", tint);
            LayerColor::draw(renderer, transform);
        }
    };
    auto left = std::make_shared<Tinted>(), right = std::make_shared<Tinted>();
    left->tint = {1, 0, 0, 1};
    right->tint = {0, 0, 1, 1};
    for (auto& layer : {left, right}) {
        layer->setContentSize({50, 50});
        layer->setProgramState(state);
        scene->addChild(layer);
    }
    // The left layer covers 0 to 50 across and this one 50 to 100, so the samples at 25 and 75 are
    // well inside each.
    right->setPosition(50, 0);
    const Image image = frame();
    EXPECT_TRUE(near(at(image, 25, 25), red));
    EXPECT_TRUE(near(at(image, 75, 25), blue));
}
