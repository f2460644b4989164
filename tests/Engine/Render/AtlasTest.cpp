#include "Engine/Render/RenderFixture.h"

#include "Engine/Nodes/ClippingNode.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/ProgramState.h"
#include "Engine/Render/RenderTexture.h"

#include "support/TestSupport.h"

#include <functional>

using namespace engine;

namespace {

// w x h, every pixel its own: colour ramps both ways and an alpha that falls towards the edges, so that
// filtering at the edges and blending both show.
Image pattern(int index, int w, int h) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
            pixels.insert(pixels.end(),
                          {static_cast<std::uint8_t>(index * 53 + x * 9), static_cast<std::uint8_t>(y * 11),
                           static_cast<std::uint8_t>(index * 29),
                           static_cast<std::uint8_t>(std::min(255, 90 + edge * 40))});
        }
    }
    Image image;
    image.initWithRawData(std::move(pixels), w, h, Image::Format::RGBA8);
    return image;
}

// The differing bytes of two pictures of one size.
std::size_t differences(const Image& a, const Image& b) {
    if (a.getData().size() != b.getData().size()) return ~std::size_t{0};
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.getData().size(); ++i)
        count += a.getData()[i] != b.getData()[i];
    return count;
}

class Atlas : public RenderFixture {
protected:
    TextureCache& cache = TextureCache::getInstance();
    test::TempDir dir;
    int written = 0;

    // A picture file of the cache, or the same picture in a texture of its own.
    std::shared_ptr<Texture2D> texture(const Image& image, bool shared) {
        if (!shared) return Texture2D::create(image);
        const std::string path = dir.file("p" + std::to_string(written++) + ".png");
        EXPECT_TRUE(image.saveToFile(path));
        auto texture = cache.addImage(path);
        EXPECT_TRUE(texture && texture->isInPage());
        return texture;
    }

    std::shared_ptr<Sprite> add(std::shared_ptr<Texture2D> texture, float x, float y,
                                Node* parent = nullptr) {
        auto sprite = Sprite::createWithTexture(std::move(texture));
        sprite->setPosition(x, y);
        (parent ? *parent : *scene).addChild(sprite);
        return sprite;
    }

    // Runs a frame of what the stage puts on the scene, once with pictures of the cache and once with
    // textures of their own, and gives both frames with their draw calls.
    struct Frames {
        Image shared, own;
        unsigned sharedCalls = 0, ownCalls = 0;
    };
    Frames bothWays(const std::function<void(bool shared)>& stage) {
        Frames frames;
        for (const bool shared : {true, false}) {
            scene->removeAllChildren();
            stage(shared);
            (shared ? frames.shared : frames.own) = frame();
            (shared ? frames.sharedCalls : frames.ownCalls) = renderer().getDrawCalls();
        }
        return frames;
    }
};

} // namespace

TEST_F(Atlas, PicturesDrawAsFromTexturesOfTheirOwnByteForByte) {
    auto rendered = RenderTexture::create(60, 40);
    ASSERT_TRUE(rendered);
    const Frames frames = bothWays([&](bool shared) {
        // Overlapping pictures in order, of sizes that do not tile evenly.
        for (int i = 0; i < 12; ++i)
            add(texture(pattern(i, 17 + i * 3, 13 + i * 2), shared), 10.0f + i * 14, 20.0f + (i % 3) * 25);
        // Magnified, so that the edges are filtered, at a position between pixels.
        add(texture(pattern(20, 8, 6), shared), 40.5f, 70.25f)->setScale(3.5f);
        auto flipped = add(texture(pattern(21, 20, 14), shared), 150, 80);
        flipped->setFlippedX(true);
        flipped->setFlippedY(true);
        // A part of a picture, and a rectangle that reaches beyond one: clamped at its edges.
        add(texture(pattern(22, 30, 30), shared), 120, 60)->setTextureRect({5, 7, 12, 9});
        add(texture(pattern(23, 10, 10), shared), 180, 20)->setTextureRect({-4, 0, 18, 14});
        // A clipping node whose stencil is a picture cut at half its alpha, over pictures.
        auto clip = ClippingNode::create(Sprite::createWithTexture(texture(pattern(24, 40, 40), shared)));
        clip->setAlphaThreshold(0.5f);
        clip->setPosition(100, 50);
        scene->addChild(clip);
        add(texture(pattern(25, 50, 50), shared), 5, -5, clip.get());
        // A render texture drawn into with pictures, and pictures drawn after it.
        auto inside = Sprite::createWithTexture(texture(pattern(26, 30, 20), shared));
        inside->setPosition(20, 15);
        rendered->beginWithClear(0, 0, 0.5f, 1);
        rendered->drawNode(*inside);
        rendered->end();
        rendered->setPosition(60, 30);
        scene->addChild(rendered);
        add(texture(pattern(27, 25, 25), shared), 70, 35);
        add(texture(pattern(28, 25, 25), shared), 75, 40);
    });
    EXPECT_EQ(differences(frames.shared, frames.own), 0u);
    EXPECT_LT(frames.sharedCalls, frames.ownCalls);
}

TEST_F(Atlas, TurnedPicturesStayWithinARoundingOfTheirOwn) {
    const Frames frames = bothWays([&](bool shared) {
        for (int i = 0; i < 6; ++i)
            add(texture(pattern(i, 24, 18), shared), 20.0f + i * 30, 50)->setRotation(17.0f + i * 29);
    });
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            ASSERT_TRUE(near(frames.shared.getPixel(x, y), frames.own.getPixel(x, y), 1)) << x << ", " << y;
        }
    }
}

TEST_F(Atlas, PicturesOfDifferentFilesDrawInOneCallAPage) {
    struct Case {
        const char* what;
        int pictures;
        int side;
        unsigned calls;
    };
    // A page of 2048 pixels holds 24 x 24 pictures of 80 (each framed by a pixel on every side).
    for (const Case& c : {Case{"one page", 300, 40, 1}, Case{"two pages", 600, 80, 2}}) {
        scene->removeAllChildren();
        cache.removeAllTextures();
        for (int i = 0; i < c.pictures; ++i)
            add(texture(pattern(i, c.side, c.side), true), static_cast<float>(i % width),
                static_cast<float>(i % height));
        frame();
        EXPECT_EQ(renderer().getDrawCalls(), c.calls) << c.what;
    }
    EXPECT_EQ(cache.getAtlasPageCount(), 2u);
}

TEST_F(Atlas, APictureTooLargeToShareHasItsOwnTextureAndSplitsTheRun) {
    const std::string large = dir.file("large.png");
    ASSERT_TRUE(pattern(1, TextureAtlas::largestPicture + 1, 10).saveToFile(large));
    auto own = cache.addImage(large);
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->isInPage());
    add(texture(pattern(2, 10, 10), true), 10, 10);
    add(own, 100, 50);
    add(texture(pattern(3, 10, 10), true), 30, 10);
    frame();
    EXPECT_EQ(renderer().getDrawCalls(), 3u);
}

TEST_F(Atlas, ABookShaderSeesThePictureWholeAsInATextureOfItsOwn) {
    auto program = Program::create(R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec2 v_texCoord;
void main() { gl_Position = u_mvp * a_position; v_texCoord = a_texCoord; }
)",
                                   R"(
varying vec2 v_texCoord;
uniform sampler2D u_other;
void main() { gl_FragColor = vec4(v_texCoord, 0.0, 1.0) * 0.5 + texture2D(u_other, v_texCoord) * 0.5; }
)");
    ASSERT_TRUE(program);
    const Frames frames = bothWays([&](bool shared) {
        auto sprite = add(texture(pattern(1, 40, 30), shared), 60, 50);
        auto state = ProgramState::create(program);
        // The picture that a uniform names is sampled whole too.
        ASSERT_TRUE(state->setTexture("u_other", 1, texture(pattern(2, 16, 16), shared)));
        EXPECT_FALSE(state->getUniforms()->front().texture->isInPage());
        sprite->setProgramState(state);
    });
    EXPECT_EQ(differences(frames.shared, frames.own), 0u);
}

TEST_F(Atlas, APageGoesWithTheLastOfItsPictures) {
    auto first = texture(pattern(1, 10, 10), true);
    auto second = texture(pattern(2, 10, 10), true);
    EXPECT_EQ(&first->getSampled(), &second->getSampled());
    EXPECT_EQ(cache.getAtlasPageCount(), 1u);
    cache.removeAllTextures();
    first.reset();
    EXPECT_EQ(cache.getAtlasPageCount(), 1u);
    second.reset();
    EXPECT_EQ(cache.getAtlasPageCount(), 0u);
    // A picture copied out of its page keeps the copy when the page has gone.
    auto third = texture(pattern(3, 10, 10), true);
    auto copy = third->standalone();
    ASSERT_TRUE(copy);
    cache.removeAllTextures();
    third.reset();
    EXPECT_EQ(cache.getAtlasPageCount(), 0u);
    EXPECT_TRUE(copy->isValid());
}
