/*
 * Paints a render texture off screen and checks the result by three routes: a saved file, its own
 * sprite on the stage, and painting in the middle of a frame. paintedTexture() supplies a picture
 * that looks different when mirrored or turned over, so a wrong orientation shows as a wrong
 * colour. Saving is only requested by saveToFile(); the file and the callback come with the next
 * frame(), so the tests must run one before they look.
 */
#include "Engine/Render/RenderFixture.h"

#include "Engine/Nodes/LayerColor.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/RenderTexture.h"

#include "support/TestSupport.h"

using namespace engine;

using RenderTextureTest = RenderFixture;

namespace {
// 40 x 30: blue, with a red left half and a green top right quarter.
std::shared_ptr<RenderTexture> paintedTexture() {
    auto texture = RenderTexture::create(40, 30);
    if (!texture) return nullptr;
    auto left = LayerColor::create({255, 0, 0, 255}, 20, 30);
    auto topRight = LayerColor::create({0, 255, 0, 255}, 20, 15);
    topRight->setPosition(20, 15);
    // The clear makes all of it blue, and the bottom right quarter keeps that colour as neither
    // layer covers it. Drawing has to happen between this call and end().
    texture->beginWithClear(0, 0, 1, 1);
    // The layers are in no scene. They are drawn straight into the texture at their own positions,
    // measured from its bottom left.
    texture->drawNode(*left);
    texture->drawNode(*topRight);
    texture->end();
    return texture;
}
} // namespace

TEST_F(RenderTextureTest, SavedPngDecodesToWhatWasDrawn) {
    auto texture = paintedTexture();
    ASSERT_TRUE(texture);
    test::TempDir dir;
    // The test does not create the saved folder, so saving has to.
    const std::string path = dir.file("saved/drawing.png");
    std::vector<std::pair<std::string, bool>> saves;
    // The callback runs later and holds saves by reference, so the vector must still exist when
    // frame() is called.
    ASSERT_TRUE(texture->saveToFile(path, [&](const std::string& p, bool ok) { saves.emplace_back(p, ok); }));
    EXPECT_TRUE(saves.empty()); // written with the next frame
    frame();
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0], std::make_pair(path, true));

    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(path));
    ASSERT_EQ(saved.getWidth(), 40);
    ASSERT_EQ(saved.getHeight(), 30);
    // Rows top first, as the picture is seen.
    EXPECT_TRUE(near(saved.getPixel(5, 5), red));
    EXPECT_TRUE(near(saved.getPixel(5, 25), red));
    // Green covers 15 to 30 from the bottom, which is rows 0 to 14 of the file. A picture saved
    // upside down would swap this colour with the blue below.
    EXPECT_TRUE(near(saved.getPixel(35, 5), green));
    EXPECT_TRUE(near(saved.getPixel(35, 25), blue));
}

TEST_F(RenderTextureTest, SavedJpegAndRefusedNames) {
    auto texture = paintedTexture();
    ASSERT_TRUE(texture);
    test::TempDir dir;
    bool saved = false;
    ASSERT_TRUE(
        texture->saveToFile(dir.file("drawing.jpg"), [&](const std::string&, bool ok) { saved = ok; }));
    // An extension that is not supported is refused at once, with a log line and no wait for a
    // frame. The JPEG requested before it must still be written.
    EXPECT_FALSE(texture->saveToFile(dir.file("drawing.bmp")));
    EXPECT_TRUE(logged("drawing.bmp"));
    frame();
    ASSERT_TRUE(saved);
    Image jpeg;
    ASSERT_TRUE(jpeg.initWithImageFile(dir.file("drawing.jpg")));
    // JPEG is lossy, so the tolerance is 8 instead of the usual 2, and the samples keep away from
    // the colour edges.
    EXPECT_TRUE(near(jpeg.getPixel(5, 15), red, 8));
    EXPECT_TRUE(near(jpeg.getPixel(35, 25), blue, 8));
}

TEST_F(RenderTextureTest, ItsSpriteShowsItTheRightWayUp) {
    auto texture = paintedTexture();
    ASSERT_TRUE(texture);
    texture->setPosition(100, 50); // centred: 80..120, 35..65
    scene->addChild(texture);
    const Image image = frame();
    // The texture's corner is at (80, 35), so (85, 60) is its point (5, 25) in the top left, and
    // (115, 40) is (35, 5) in the blue quarter.
    EXPECT_TRUE(near(at(image, 85, 60), red));
    EXPECT_TRUE(near(at(image, 85, 40), red));
    EXPECT_TRUE(near(at(image, 115, 60), green));
    EXPECT_TRUE(near(at(image, 115, 40), blue));
    EXPECT_TRUE(near(at(image, 125, 50), black));
    EXPECT_EQ(texture->getSprite()->getContentSize(), Size(40, 30));
}

TEST_F(RenderTextureTest, DrawingIntoItDuringAFrameLeavesTheScreenAlone) {
    // A node that paints a render texture from inside its own draw, then the screen goes on.
    auto texture = RenderTexture::create(10, 10);
    ASSERT_TRUE(texture);
    struct Painter : Node {
        std::shared_ptr<RenderTexture> target;
        std::shared_ptr<LayerColor> paint = LayerColor::create({255, 255, 255, 255}, 10, 10);
        void draw(Renderer&, const Mat4&) override {
            // This switches the drawing target while the screen's frame is under way. end() has to
            // bring the screen back, or the nodes that follow would be painted into the texture.
            target->beginWithClear(0, 0, 0, 1);
            target->drawNode(*paint);
            target->end();
        }
    };
    auto painter = std::make_shared<Painter>();
    painter->target = texture;
    scene->addChild(painter);
    auto after = LayerColor::create(green, 50, 50);
    scene->addChild(after);
    texture->setPosition(150, 50);
    // It comes after the painter in the scene, so the same frame already shows what was painted.
    // Its sprite covers 145..155 across.
    scene->addChild(texture);
    const Image image = frame();
    EXPECT_TRUE(near(at(image, 25, 25), green));
    EXPECT_TRUE(near(at(image, 150, 50), white));
    // No node covers this point, so it shows whether the white paint or a clear has spilled onto
    // the screen.
    EXPECT_TRUE(near(at(image, 100, 75), black));
    // The message is evaluated only on failure, when logs has at least one line, so front() is
    // valid there.
    EXPECT_TRUE(logs.empty()) << logs.front();
}
