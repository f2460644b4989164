#include "Engine/Render/RenderFixture.h"

#include "Engine/Actions/Transform.h"
#include "Engine/Nodes/ClippingNode.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/ProgramState.h"

#include <vector>

using namespace engine;

namespace {

class Clipping : public RenderFixture {
protected:
    // A clipping node over the whole window whose children are a red layer as large as the window.
    std::shared_ptr<ClippingNode> clipRed(std::shared_ptr<Node> stencil) {
        auto clip = ClippingNode::create(std::move(stencil));
        clip->addChild(LayerColor::create(red, width, height));
        scene->addChild(clip);
        return clip;
    }

    // A 100 x 20 sprite whose alpha rises from 0 at its left edge to 255 at its right one (white).
    static std::shared_ptr<Sprite> softStencil() {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 100; ++x) {
                const auto alpha = static_cast<std::uint8_t>(x * 255 / 99);
                pixels.insert(pixels.end(), {255, 255, 255, alpha});
            }
        }
        Image image;
        image.initWithRawData(std::move(pixels), 100, 20, Image::Format::RGBA8);
        auto sprite = Sprite::createWithTexture(Texture2D::create(image));
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(50, 40); // 50..150 across, 40..60 up
        return sprite;
    }
};

} // namespace

TEST_F(Clipping, ChildrenShowOnlyInsideTheStencilAndTheStencilShowsNothing) {
    auto stencil = LayerColor::create(green, 60, 40);
    stencil->setPosition(20, 30); // 20..80 across, 30..70 up
    auto clip = ClippingNode::create(stencil);
    clip->addChild(LayerColor::create(red, 50, height)); // the left quarter, 0..50
    scene->addChild(clip);
    // What comes after the clipping node is not clipped.
    auto after = LayerColor::create(blue, 40, 40);
    after->setPosition(150, 0);
    scene->addChild(after);

    const Image image = frame();
    EXPECT_TRUE(near(at(image, 30, 50), red));
    EXPECT_TRUE(near(at(image, 10, 50), black)); // left of the stencil
    EXPECT_TRUE(near(at(image, 30, 80), black)); // above it
    EXPECT_TRUE(near(at(image, 30, 20), black)); // below it
    EXPECT_TRUE(near(at(image, 65, 50), black)); // the stencil where no child draws: no green
    EXPECT_TRUE(near(at(image, 170, 20), blue));
}

TEST_F(Clipping, InvertedShowsOnlyOutsideTheStencil) {
    auto stencil = LayerColor::create(green, 60, 40);
    stencil->setPosition(20, 30);
    auto clip = clipRed(stencil);
    clip->setInverted(true);

    const Image image = frame();
    EXPECT_TRUE(near(at(image, 50, 50), black));
    EXPECT_TRUE(near(at(image, 10, 50), red));
    EXPECT_TRUE(near(at(image, 50, 80), red));
    EXPECT_TRUE(near(at(image, 150, 50), red));
}

TEST_F(Clipping, StencilMovesWithTheClippingNodeAndLivesOnTheStage) {
    auto stencil = LayerColor::create(green, 20, 20);
    auto clip = clipRed(stencil);
    clip->setPosition(100, 50); // the stencil stands in the clipping node's space: 100..120, 50..70
    EXPECT_TRUE(stencil->isRunning());
    stencil->runAction(MoveBy::create(1.0f, {40, 0}));
    frame(0.6f);
    frame(0.6f);
    const Image image = frame(0.6f); // moved 40 points by now: 140..160
    EXPECT_TRUE(near(at(image, 150, 60), red));
    EXPECT_TRUE(near(at(image, 110, 60), black));

    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

struct Threshold {
    const char* name;
    float threshold;
    float firstLitX; // the first column of the stencil, 50..150, where red shows
};
void PrintTo(const Threshold& item, std::ostream* out) { *out << item.name; }

class ClippingThreshold : public Clipping, public ::testing::WithParamInterface<Threshold> {};

TEST_P(ClippingThreshold, SoftStencilCountsWhereItsAlphaIsAboveTheThreshold) {
    auto clip = clipRed(softStencil());
    clip->setAlphaThreshold(GetParam().threshold);
    const Image image = frame();
    const float edge = GetParam().firstLitX;
    EXPECT_TRUE(near(at(image, edge + 3, 50), red)) << "just right of " << edge;
    if (edge > 52) {
        EXPECT_TRUE(near(at(image, edge - 3, 50), black)) << "just left of " << edge;
    }
    EXPECT_TRUE(near(at(image, 148, 50), red));
    EXPECT_TRUE(near(at(image, 152, 50), black)); // right of the stencil
    EXPECT_TRUE(near(at(image, 100, 65), black)); // above it
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ClippingThreshold,
                         ::testing::Values(Threshold{"WholeShapeAtOne", 1.0f, 50.0f},
                                           Threshold{"HalfCutsTheFaintHalf", 0.5f, 100.0f},
                                           Threshold{"QuarterCutsTheFaintestQuarter", 0.25f, 75.0f}),
                         [](const ::testing::TestParamInfo<Threshold>& info) { return info.param.name; });

TEST_F(Clipping, StencilWithoutTextureCountsWholeAtAnyThreshold) {
    auto stencil = LayerColor::create({0, 255, 0, 60}, 60, 40); // faint, but a shape
    stencil->setPosition(20, 30);
    clipRed(stencil)->setAlphaThreshold(0.5f);
    const Image image = frame();
    EXPECT_TRUE(near(at(image, 50, 50), red));
    EXPECT_TRUE(near(at(image, 100, 50), black));
}

TEST_F(Clipping, StencilKeepsItsOwnProgramState) {
    auto sprite = softStencil();
    auto own = ProgramState::create(ProgramCache::getInstance().get(BuiltinProgram::PositionTextureColor));
    sprite->setProgramState(own);
    clipRed(sprite)->setAlphaThreshold(0.5f);
    frame();
    EXPECT_EQ(sprite->getProgramStateShared(), own);
}

TEST_F(Clipping, NestedClippingShowsOnlyWhatEveryLevelLetsThrough) {
    // Outer: the left half. Inner: the top half, and beside it an inverted sibling that takes the top half
    // away. Nested under both, content shows in the top left quarter and the bottom left quarter.
    auto outer = ClippingNode::create(LayerColor::create(white, 100, 100));
    scene->addChild(outer);

    auto topHalf = LayerColor::create(white, 200, 50);
    topHalf->setPosition(0, 50);
    auto inner = ClippingNode::create(topHalf);
    inner->addChild(LayerColor::create(red, width, height));
    outer->addChild(inner);

    auto topAgain = LayerColor::create(white, 200, 50);
    topAgain->setPosition(0, 50);
    auto innerInverted = ClippingNode::create(topAgain);
    innerInverted->setInverted(true);
    innerInverted->addChild(LayerColor::create(green, width, height));
    outer->addChild(innerInverted);

    // Drawn by the outer level after both inner ones closed: clipped to the left half again.
    auto strip = LayerColor::create(blue, 200, 10);
    strip->setPosition(0, 45);
    outer->addChild(strip);

    const Image image = frame();
    EXPECT_TRUE(near(at(image, 50, 75), red));
    EXPECT_TRUE(near(at(image, 50, 25), green));
    EXPECT_TRUE(near(at(image, 150, 75), black));
    EXPECT_TRUE(near(at(image, 150, 25), black));
    EXPECT_TRUE(near(at(image, 50, 49), blue));
    EXPECT_TRUE(near(at(image, 150, 49), black));
}

TEST_F(Clipping, DeeperThanTheStencilBitsClipsByTheOuterLevelsAlone) {
    // Nine levels: the first keeps the left half; the ninth, past the eight bits, clips nothing itself.
    auto outermost = ClippingNode::create(LayerColor::create(white, 100, 100));
    scene->addChild(outermost);
    Node* parent = outermost.get();
    for (int level = 2; level <= 9; ++level) {
        auto clip = ClippingNode::create(LayerColor::create(white, level < 9 ? 200 : 10, 100));
        parent->addChild(clip);
        parent = clip.get();
    }
    parent->addChild(LayerColor::create(red, width, height));

    const Image image = frame();
    EXPECT_TRUE(near(at(image, 50, 50), red)); // outside the ninth stencil, which cannot clip
    EXPECT_TRUE(near(at(image, 150, 50), black));
    EXPECT_TRUE(logged("stencil bits"));
}

TEST_F(Clipping, WithoutStencilNothingShowsUnlessInverted) {
    auto clip = clipRed(nullptr);
    EXPECT_TRUE(near(at(frame(), 100, 50), black));
    clip->setInverted(true);
    EXPECT_TRUE(near(at(frame(), 100, 50), red));
}
