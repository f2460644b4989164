// A phone can take the drawing context away and give a new one: what the engine drew with is made again
// in it, in place, and the nodes that hold it draw on.

#include "Engine/Render/RenderFixture.h"

#include "Engine/Core/PropertyList.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Nodes/ParticleFile.h"
#include "Engine/Nodes/ParticleSystem.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/RenderTexture.h"
#include "Engine/Services/FileUtils.h"

#include "support/TestSupport.h"

using namespace engine;

namespace {

class LostContext : public RenderFixture {};

// A small picture shares a page of the cache's atlas, a large one has a texture of its own: both are read
// again from their files.
TEST_F(LostContext, PicturesOfTheCacheAreDrawnAgain) {
    test::TempDir dir;
    ASSERT_TRUE(quadrantImage().saveToFile(dir.file("small.png")));
    ASSERT_TRUE(pictures::quadrantImage(300).saveToFile(dir.file("large.png")));
    auto small = Sprite::create(dir.file("small.png"));
    auto large = Sprite::create(dir.file("large.png"));
    ASSERT_TRUE(small && large);
    ASSERT_TRUE(small->getTexture()->isInPage());
    ASSERT_FALSE(large->getTexture()->isInPage());
    small->setPosition(40, 50);
    small->setScale(2.0f);
    large->setPosition(130, 50);
    large->setScale(0.2f);
    scene->addChild(small);
    scene->addChild(large);
    const auto expectQuadrants = [&](const Image& image) {
        EXPECT_TRUE(near(at(image, 30, 60), red));
        EXPECT_TRUE(near(at(image, 50, 40), white));
        EXPECT_TRUE(near(at(image, 115, 65), red));
        EXPECT_TRUE(near(at(image, 145, 35), white));
        EXPECT_TRUE(near(at(image, 90, 50), black));
    };
    expectQuadrants(frame());

    loseContext();
    expectQuadrants(frame());
    EXPECT_TRUE(small->getTexture()->isValid());
    EXPECT_TRUE(large->getTexture()->isValid());
}

// A render texture comes back clear, and is drawn into again through a framebuffer of the new context.
TEST_F(LostContext, ARenderTextureIsDrawnIntoAgain) {
    auto texture = RenderTexture::create(40, 40);
    ASSERT_TRUE(texture);
    texture->setPosition(100, 50);
    scene->addChild(texture);
    texture->clear(1, 0, 0, 1);
    EXPECT_TRUE(near(at(frame(), 100, 50), red));

    loseContext();
    EXPECT_TRUE(near(at(frame(), 100, 50), black));
    texture->clear(0, 0, 1, 1);
    EXPECT_TRUE(near(at(frame(), 100, 50), blue));
}

// A particle file that carries its picture: the picture is decoded again from what the file carried.
TEST_F(LostContext, AParticleFilesCarriedPictureIsMadeAgain) {
    test::TempDir dir;
    PathGate::setBookRoot(dir.path());
    ASSERT_TRUE(pictures::solidImage(8, 8, green).saveToFile(dir.file("dot.png")));
    const ValueMap description{{"textureImageData", test::base64(test::readFile(dir.file("dot.png")))},
                               {"maxParticles", 100},
                               {"particleLifespan", 2.0f},
                               {"emitterType", 0},
                               {"speed", 0.0f},
                               {"startParticleSize", 20.0f},
                               {"finishParticleSize", 20.0f},
                               {"startColorRed", 1.0f},
                               {"startColorGreen", 1.0f},
                               {"startColorBlue", 1.0f},
                               {"startColorAlpha", 1.0f},
                               {"finishColorRed", 1.0f},
                               {"finishColorGreen", 1.0f},
                               {"finishColorBlue", 1.0f},
                               {"finishColorAlpha", 1.0f}};
    ASSERT_TRUE(PropertyList::writeFile(dir.file("fx.plist"), description));
    auto emitter = loadParticleFile(dir.file("fx.plist"));
    ASSERT_TRUE(emitter && emitter->getTexture());
    emitter->setPosition(100, 50);
    scene->addChild(emitter);
    for (int k = 0; k < 30; ++k)
        frame();
    EXPECT_TRUE(near(at(frame(), 100, 50), green));

    loseContext();
    EXPECT_TRUE(emitter->getTexture()->isValid());
    EXPECT_TRUE(near(at(frame(), 100, 50), green));
    PathGate::setBookRoot("");
}

} // namespace
