#include "LoadingFixture.h"

#include "Engine/Nodes/Sprite.h"

#include <gmock/gmock.h>

using namespace loadingtest;

namespace {

class Road : public LoadingFixture {
protected:
    engine::Image picture() { return engine::readSurfacePixels(*surface); }
    // The pixel under a window point (origin bottom left).
    static engine::Color4B at(const engine::Image& image, float x, float y) {
        return image.getPixel(static_cast<int>(x), image.getHeight() - 1 - static_cast<int>(y));
    }
    // Kept beside the test binary, to be looked at.
    void keep(const std::string& name) {
        engine::saveSurfaceSnapshot(*surface, QUILLON_BINARY_DIR "/tests/road-" + name + ".png");
    }
};

MATCHER_P(IsColour, colour, "") {
    const auto off = [](int a, int b) { return a - b > 3 || b - a > 3; };
    *result_listener << "(" << int(arg.r) << ", " << int(arg.g) << ", " << int(arg.b) << ", " << int(arg.a)
                     << ")";
    return !off(arg.r, colour.r) && !off(arg.g, colour.g) && !off(arg.b, colour.b);
}

constexpr engine::Color4B orange{255, 128, 0, 255};
constexpr engine::Color4B green{0, 255, 0, 255};
constexpr engine::Color4B black{0, 0, 0, 255};

TEST_F(Road, TheSplashShowsWhileTheBookLoadsAndThenTheStartPageWithItsRectangle) {
    drawOffScreen();
    // The start page is the second: a green rectangle a fifth of the stage each way, its centre a
    // quarter of the way across and half way up.
    const std::string pages = rectanglePage("night", "255 0 0", 0.5f, 0.5f, 0.9f, 0.9f) +
                              rectanglePage("day", "0 255 0", 0.25f, 0.5f, 0.2f, 0.2f);
    server.publish("1",
                   {{"bookassets/", ""},
                    {"bookassets/bookmap.plist",
                     bookmap("<key>title</key><string>Moon</string><key>start_page</key><integer>1</integer>"
                             "<key>pages</key><array>" +
                             pages + "</array>")}});
    launch();

    // The 64 x 36 splash fills the window's width once it has faded in; the package is in place by
    // then and the book is read a second after that.
    ASSERT_TRUE(runUntil([this] {
        const auto* layer = loadingLayer();
        return layer && layer->getBackgroundSprite() && layer->getBackgroundSprite()->getOpacity() == 255;
    }));
    frame();
    keep("splash");
    engine::Image loading = picture();
    EXPECT_THAT(at(loading, 568, 320), IsColour(orange));
    EXPECT_THAT(at(loading, 1100, 30), IsColour(orange));

    // The bar over the splash follows the loading percentage: at half, the right half is dimmed.
    state().variables().setGlobalVariable(quillon::LoadingScene::progressVariable, 50);
    frame();
    keep("half");
    loading = picture();
    EXPECT_THAT(at(loading, 300, 320), IsColour(orange));
    EXPECT_THAT(at(loading, 800, 320), testing::Not(IsColour(orange)));

    ASSERT_TRUE(runUntilPage());
    frame();
    keep("start-page");
    const engine::Image page = picture();
    // 227.2 x 127.8 points around (284, 319.5) on the black book layer.
    EXPECT_THAT(at(page, 284, 320), IsColour(green));
    EXPECT_THAT(at(page, 175, 260), IsColour(green));
    EXPECT_THAT(at(page, 392, 380), IsColour(green));
    EXPECT_THAT(at(page, 165, 320), IsColour(black));
    EXPECT_THAT(at(page, 403, 320), IsColour(black));
    EXPECT_THAT(at(page, 284, 250), IsColour(black));
    EXPECT_THAT(at(page, 284, 390), IsColour(black));
    EXPECT_THAT(at(page, 850, 320), IsColour(black)) << "the first page is not shown";
}

} // namespace
