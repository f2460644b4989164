/*
 * Draws small scenes and compares single pixels of the finished frame with the colours expected
 * there. A test puts nodes on the fixture's scene, calls frame() and samples the image through
 * at(), which takes points of the scene with y upwards. The transform tests use the four-coloured
 * quadrantImage(), red and green above blue and white, so that a shift, turn or flip changes which
 * colour lands on a sample. Draw calls and the snapshot are read after frame(), because they
 * describe what was drawn last.
 */
#include "Engine/Render/RenderFixture.h"

#include "Engine/Nodes/LayerColor.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/ProgramState.h"

#include "support/TestSupport.h"

#include <functional>

using namespace engine;

using Drawing = RenderFixture;

TEST_F(Drawing, SpriteFromFileAndLayerLandWhereTheyArePlaced) {
    test::TempDir dir;
    ASSERT_TRUE(quadrantImage().saveToFile(dir.file("quadrants.png")));
    auto sprite = Sprite::create(dir.file("quadrants.png"));
    ASSERT_TRUE(sprite);
    // A pixel of the file is a point of the scene, so the quarters are 10 x 10 and the first four
    // samples sit in their middles.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 20));
    sprite->setPosition(50, 50); // centred: 40..60 both ways
    scene->addChild(sprite);
    auto layer = LayerColor::create({0, 0, 255, 255}, 50, 40);
    layer->setPosition(100, 0); // its anchor does not shift it: 100..150, 0..40
    scene->addChild(layer);

    const Image image = frame();
    EXPECT_TRUE(near(at(image, 45, 55), red));
    EXPECT_TRUE(near(at(image, 55, 55), green));
    EXPECT_TRUE(near(at(image, 45, 45), blue));
    EXPECT_TRUE(near(at(image, 55, 45), white));
    // Two points beyond the edges at 40 and 60, where the sprite must no longer show.
    EXPECT_TRUE(near(at(image, 38, 50), black));
    EXPECT_TRUE(near(at(image, 62, 50), black));
    EXPECT_TRUE(near(at(image, 125, 20), blue));
    EXPECT_TRUE(near(at(image, 125, 42), black));
    EXPECT_TRUE(near(at(image, 152, 20), black));
}

// One row of the transform table: a change to a sprite at (50, 50), and the colours that then show
// at points of the scene. A black sample checks that the sprite does not reach that point, or that
// its colour was multiplied away.
struct Placement {
    const char* name;
    std::function<void(Sprite&)> apply;
    std::vector<std::pair<Vec2, Color4B>> samples;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Placement. Without it a failure would print the bytes of the struct instead of its name.
void PrintTo(const Placement& item, std::ostream* out) { *out << item.name; }

class SpritePlacement : public RenderFixture, public ::testing::WithParamInterface<Placement> {};

TEST_P(SpritePlacement, PixelsLandWhereTheTransformPutsThem) {
    auto sprite = Sprite::createWithTexture(Texture2D::create(quadrantImage()));
    ASSERT_TRUE(sprite && sprite->getTexture());
    sprite->setPosition(50, 50);
    // Runs before the one frame that is sampled; the position of (50, 50) is already set, and the
    // samples count on it.
    GetParam().apply(*sprite);
    scene->addChild(sprite);
    const Image image = frame();
    for (const auto& [point, color] : GetParam().samples) {
        EXPECT_TRUE(near(at(image, point.x, point.y), color)) << "at " << point.x << ", " << point.y;
    }
}

constexpr Color4B r = red, g = green, b = blue, w = white, k = black;

// The name of each placement becomes part of a test name, so it has to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Transforms, SpritePlacement,
    ::testing::Values(
        // Anchor at the bottom left: the position names that corner, 50..70.
        Placement{"AnchorBottomLeft",
                  [](Sprite& s) {
                      // With a centred anchor (45, 45) would be blue; here the sprite begins at
                      // 50, and the point is black.
                      s.setAnchorPoint({0, 0});
                  },
                  {{{55, 65}, r}, {{65, 65}, g}, {{55, 55}, b}, {{65, 55}, w}, {{45, 45}, k}}},
        // Clockwise: the top left quarter turns to the top right.
        Placement{"Rotation90",
                  [](Sprite& s) { s.setRotation(90); },
                  {{{55, 55}, r}, {{55, 45}, g}, {{45, 55}, b}, {{45, 45}, w}}},
        // Twice the size about the centre: 30..70.
        Placement{"Scale2",
                  [](Sprite& s) { s.setScale(2); },
                  {{{32, 68}, r}, {{68, 68}, g}, {{32, 32}, b}, {{68, 32}, w}, {{28, 50}, k}, {{50, 72}, k}}},
        Placement{"FlippedX",
                  [](Sprite& s) { s.setFlippedX(true); },
                  {{{45, 55}, g}, {{55, 55}, r}, {{45, 45}, w}, {{55, 45}, b}}},
        Placement{"FlippedY",
                  [](Sprite& s) { s.setFlippedY(true); },
                  {{{45, 55}, b}, {{55, 55}, w}, {{45, 45}, r}, {{55, 45}, g}}},
        // The top right quarter alone, 10 x 10 points centred on the position.
        Placement{"TextureRect",
                  [](Sprite& s) {
                      // The rectangle counts from the top left of the picture, so x from 10 and y
                      // from 0 is the green quarter. The sprite shrinks to it and covers 45..55,
                      // which leaves x = 43 black.
                      s.setTextureRect({10, 0, 10, 10});
                  },
                  {{{47, 53}, g}, {{53, 47}, g}, {{43, 50}, k}}},
        Placement{"ColorMultipliesTexture",
                  [](Sprite& s) {
                      // Multiplied channel by channel: red stays, green has no red to keep and
                      // turns black, and white turns red.
                      s.setColor({255, 0, 0});
                  },
                  {{{45, 55}, r}, {{55, 55}, k}, {{55, 45}, r}}}),
    [](const ::testing::TestParamInfo<Placement>& info) { return info.param.name; });

TEST_F(Drawing, OpacityBlendsPremultiplied) {
    // Half a white sprite over a dark blue layer; half a red layer over black.
    auto layer = LayerColor::create({0, 0, 200, 255}, 100, 100);
    scene->addChild(layer);
    auto sprite = Sprite::createWithTexture(Texture2D::create(solidImage(20, 20, white)));
    sprite->setPosition(50, 50);
    sprite->setOpacity(128);
    scene->addChild(sprite);
    auto halfRed = LayerColor::create({255, 0, 0, 128}, 50, 50);
    halfRed->setPosition(120, 0);
    scene->addChild(halfRed);

    const Image image = frame();
    // White at 128/255 adds 128 to each channel and leaves 127/255 of the layer beneath: 200 * 127
    // / 255 is about 100, so blue comes to 228.
    EXPECT_TRUE(near(at(image, 50, 50), {128, 128, 128 + 100, 255}, 3));
    EXPECT_TRUE(near(at(image, 20, 20), {0, 0, 200, 255}));
    EXPECT_TRUE(near(at(image, 140, 20), {128, 0, 0, 255}));
}

TEST_F(Drawing, TexturesWithAlphaArePremultipliedOnUpload) {
    // A half-transparent green picture over red: both show, neither is lit twice.
    auto layer = LayerColor::create(red);
    scene->addChild(layer);
    auto sprite = Sprite::createWithTexture(Texture2D::create(solidImage(20, 20, {0, 255, 0, 128})));
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    // Green is scaled by its alpha once, to 128, and red keeps 255 - 128 = 127. With the colour
    // left unscaled, a premultiplied blend would add the full 255 of green.
    EXPECT_TRUE(near(at(frame(), 50, 50), {127, 128, 0, 255}, 3));
}

TEST_F(Drawing, ZOrderDecidesOverlapThenArrival) {
    auto first = LayerColor::create(red, 60, 60);
    auto second = LayerColor::create(green, 60, 60);
    second->setPosition(30, 30);
    scene->addChild(first, 1);
    scene->addChild(second, 0);
    // (45, 45) lies in both layers, 0..60 and 30..90. The first was added earlier but wins by its
    // higher z-order.
    EXPECT_TRUE(near(at(frame(), 45, 45), red));

    first->setLocalZOrder(0); // arrives anew, after the second
    EXPECT_TRUE(near(at(frame(), 45, 45), red));
    // Its z-order is 0 already, yet setting it again counts as a new arrival and lifts it above
    // the first.
    second->setLocalZOrder(0);
    EXPECT_TRUE(near(at(frame(), 45, 45), green));

    // A child with a negative z-order draws under its parent.
    auto child = LayerColor::create(blue, 10, 10);
    child->setPosition(10, 10); // 40..50 on the scene
    // At -1 the parent's green covers the child, and at 1 the child shows. Either way it draws
    // along with its parent, and so above the first layer.
    second->addChild(child, -1);
    EXPECT_TRUE(near(at(frame(), 45, 45), green));
    child->setLocalZOrder(1);
    EXPECT_TRUE(near(at(frame(), 45, 45), blue));
}

TEST_F(Drawing, EveryFrameStartsBlack) {
    auto layer = LayerColor::create(red);
    scene->addChild(layer);
    EXPECT_TRUE(near(at(frame(), 100, 50), red));
    // The second frame has nothing to draw here, so the red of the first would still show if the
    // frame were not cleared.
    layer->setVisible(false);
    EXPECT_TRUE(near(at(frame(), 100, 50), black));
}

TEST_F(Drawing, NodesSharingAProgramKeepTheirOwnUniforms) {
    auto program = Program::create(R"(
attribute vec4 a_position;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * a_position; }
)",
                                   R"(
uniform vec4 u_tint;
void main() { gl_FragColor = u_tint; }
)");
    ASSERT_TRUE(program);
    auto left = LayerColor::create(white, 50, 50);
    auto right = LayerColor::create(white, 50, 50);
    right->setPosition(50, 0);
    // Both states come from one program, but each holds its own u_tint. The shader ignores the
    // white of the layers, so red and green can only come from the uniforms.
    auto leftState = ProgramState::create(program), rightState = ProgramState::create(program);
    ASSERT_TRUE(leftState->setUniform("u_tint", glm::vec4(1, 0, 0, 1)));
    ASSERT_TRUE(rightState->setUniform("u_tint", glm::vec4(0, 1, 0, 1)));
    left->setProgramState(leftState);
    right->setProgramState(rightState);
    scene->addChild(left);
    scene->addChild(right);

    const Image image = frame();
    EXPECT_TRUE(near(at(image, 25, 25), red));
    EXPECT_TRUE(near(at(image, 75, 25), green));
    // One call for each layer: with different uniforms the two cannot share a draw call.
    EXPECT_EQ(renderer().getDrawCalls(), 2u);
}

TEST_F(Drawing, ShadersReadTheRunningTime) {
    auto program = Program::create(R"(
attribute vec4 a_position;
uniform mat4 u_projection;
void main() { gl_Position = u_projection * a_position; }
)",
                                   R"(
uniform float u_time;
void main() { gl_FragColor = vec4(u_time / 2.0, 0.0, 0.0, 1.0); }
)");
    ASSERT_TRUE(program);
    auto layer = LayerColor::create(white);
    layer->setProgramState(ProgramState::create(program));
    scene->addChild(layer);
    // Drawn only to move the clock on by half a second; its picture is not looked at.
    frame(0.5f);
    // One second in all: half of full red.
    EXPECT_TRUE(near(at(frame(0.5f), 100, 50), {128, 0, 0, 255}, 3));
    // While paused, frames are still drawn but the time stands still. If it ran on, 1.5 seconds
    // would give 0.75 of full red, about 191.
    Director::getInstance().pause();
    EXPECT_TRUE(near(at(frame(0.5f), 100, 50), {128, 0, 0, 255}, 3));
}

TEST_F(Drawing, SnapshotLooksLikeTheScreen) {
    auto layer = LayerColor::create(red, 100, 50); // the bottom left quarter
    scene->addChild(layer);
    auto sprite = Sprite::createWithTexture(Texture2D::create(quadrantImage()));
    sprite->setPosition(150, 75);
    sprite->setScale(2);
    scene->addChild(sprite);
    frame();
    test::TempDir dir;
    ASSERT_TRUE(saveSurfaceSnapshot(*surface, dir.file("snapshot.png")));
    Image snapshot;
    ASSERT_TRUE(snapshot.initWithImageFile(dir.file("snapshot.png")));
    ASSERT_EQ(snapshot.getWidth(), width);
    ASSERT_EQ(snapshot.getHeight(), height);
    // The top row of the file is the top of the screen.
    EXPECT_TRUE(near(snapshot.getPixel(10, 90), red));
    EXPECT_TRUE(near(snapshot.getPixel(10, 10), black));
    // The sprite covers 130..170 across and 55..95 upwards; in a file 100 rows high, counted from
    // the top, that is rows 5..45.
    EXPECT_TRUE(near(snapshot.getPixel(135, 10), red));   // the sprite's top left
    EXPECT_TRUE(near(snapshot.getPixel(165, 40), white)); // its bottom right
}
