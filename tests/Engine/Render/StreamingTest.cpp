#include "Engine/Render/RenderFixture.h"

#include "Engine/Nodes/ClippingNode.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Nodes/Sprite.h"

using namespace engine;

namespace {

class Streaming : public RenderFixture {
protected:
    // A square of one point a side in the colour, with no texture.
    std::shared_ptr<Sprite> dot(float x, float y, Color3B color) {
        auto sprite = Sprite::create();
        sprite->setTextureRect({0, 0, 1, 1});
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(x, y);
        sprite->setColor(color);
        scene->addChild(sprite);
        return sprite;
    }
};

} // namespace

TEST_F(Streaming, AFrameOfMoreVerticesThanSixteenBitIndicesReachDrawsThemAll) {
    // One dot a pixel: 20000 quads, 80000 vertices, in two runs of indices.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            dot(static_cast<float>(x), static_cast<float>(y), {255, 255, 255});
    }
    const Image image = frame();
    EXPECT_EQ(renderer().getDrawCalls(), 2u);
    int black = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            black += image.getPixel(x, y).r != 255;
    }
    EXPECT_EQ(black, 0);
}

TEST_F(Streaming, FramesThatGrowShrinkAndWrapTheBuffersShowTheirOwnVertices) {
    // The marker moves every frame; the crowd around it comes and goes, so that the buffers grow, and
    // then start again from their beginning many times over.
    auto marker = dot(0, 0, {0, 255, 0});
    std::vector<std::shared_ptr<Sprite>> crowd;
    for (int frameIndex = 0; frameIndex < 40; ++frameIndex) {
        const int wanted = frameIndex % 7 == 3 ? 4000 : 50;
        while (static_cast<int>(crowd.size()) < wanted)
            crowd.push_back(dot(static_cast<float>(crowd.size() % 100), 90, {0, 0, 255}));
        while (static_cast<int>(crowd.size()) > wanted) {
            crowd.back()->removeFromParent();
            crowd.pop_back();
        }
        marker->setPosition(static_cast<float>(frameIndex * 4 + 2), 40);
        marker->setLocalZOrder(1);
        const Image image = frame();
        ASSERT_TRUE(near(at(image, frameIndex * 4 + 2.5f, 40.5f), green, 0)) << "frame " << frameIndex;
        // Where it stood a frame ago.
        if (frameIndex > 0) {
            ASSERT_TRUE(near(at(image, frameIndex * 4 - 1.5f, 40.5f), black, 0)) << "frame " << frameIndex;
        }
    }
}

TEST_F(Streaming, EachFrameClipsByItsOwnStencilsAlone) {
    // An inverted level leaves its bit set all round its shape; the next frame's level, with a shape of
    // its own elsewhere, must not see that.
    auto stencil = LayerColor::create(white, 40, 40);
    stencil->setPosition(20, 30);
    auto clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->addChild(LayerColor::create(red, width, height));
    scene->addChild(clip);
    Image image = frame();
    EXPECT_TRUE(near(at(image, 10, 10), red));
    EXPECT_TRUE(near(at(image, 40, 50), black));

    stencil->setPosition(120, 30);
    clip->setInverted(false);
    image = frame();
    EXPECT_TRUE(near(at(image, 140, 50), red));
    EXPECT_TRUE(near(at(image, 10, 10), black));
    EXPECT_TRUE(near(at(image, 40, 50), black));
}
