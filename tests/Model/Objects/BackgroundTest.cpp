/*
 * Checks that a background ignores the placement keys of its map and stands centred in the window,
 * and that without a readable picture file it gets no node. The tests save small one-colour
 * pictures, place an object from a map, and then inspect its node or search the rendered frame for
 * the box of that colour.
 */
#include "Model/Objects/ImageStage.h"

#include <gtest/gtest.h>

using engine::ValueMap;
using namespace displaytest;

namespace {

using Backgrounds = ImageStage;

TEST_F(Backgrounds, StandUnscaledAtTheWindowCentreWhateverTheMapSays) {
    savePicture("sky.png", solidImage(200, 100, blue));
    auto background = place({{"type", "background"},
                             {"image_path", "sky.png"},
                             {"position", point(0.1f, 0.1f)},
                             {"scale", ValueMap{{"xy", 2.0f}}},
                             {"anchor", point(0.0f, 0.0f)},
                             {"rotation", 45.0f},
                             {"zorder", 5},
                             {"velocity", ValueMap{{"xy", 1.0f}}}});
    ASSERT_TRUE(background->getNode());
    EXPECT_EQ(background->getNode()->getLocalZOrder(), 0);
    EXPECT_EQ(background->getNode()->getOpacity(), 255);
    EXPECT_EQ(background->getVelocity(), engine::Vec2(0.0f, 0.0f));
    // The window centre is (568, 320), so the picture of 200 by 100 covers columns 468 to 667 and
    // rows 270 to 369, both ends included. The scale of 2 or the turn of 45 degrees would change
    // these edges.
    const Box box = boxOf(frame(), blue, 2);
    snapshot("background");
    EXPECT_EQ(box.minX, 468);
    EXPECT_EQ(box.maxX, 667);
    EXPECT_EQ(box.minY, 270);
    EXPECT_EQ(box.maxY, 369);
}

TEST_F(Backgrounds, OpacityIsReadOnceAndBindsNothing) {
    savePicture("sky.png", solidImage(20, 20, white));
    book().variables().setGlobalVariable("fade", 0.2f);
    auto bound = place({{"type", "background"}, {"image_path", "sky.png"}, {"opacity", "{fade}"}});
    auto half = place({{"type", "background"}, {"image_path", "sky.png"}, {"opacity", 0.5f}});
    // Half of 255 is 127.5, and the fraction is dropped; 0.2 gives 51. The variable is evaluated
    // for the bound object although no listener is registered.
    EXPECT_EQ(half->getNode()->getOpacity(), 127);
    EXPECT_EQ(bound->getNode()->getOpacity(), 51);
    EXPECT_FALSE(bound->getHasEventListener());
}

TEST_F(Backgrounds, ClippedBackgroundStaysCentred) {
    savePicture("sky.png", solidImage(200, 100, blue));
    auto background =
        place({{"type", "background"},
               {"image_path", "sky.png"},
               {"clipping_node",
                ValueMap{{"stencil", ValueMap{{"type", "image"}, {"size", ValueMap{{"width", 0.05f}}}}}}}});
    ASSERT_TRUE(background->getNode());
    EXPECT_EQ(background->getNode()->getPosition(), engine::Vec2(568.0f, 320.0f));
    const Box box = boxOf(frame(), blue, 2);
    EXPECT_NEAR((box.minX + box.maxX) / 2.0f, 568.0f, 1.0f);
    EXPECT_NEAR((box.minY + box.maxY) / 2.0f, 320.0f, 1.0f);
    // The stencil's width is a share of the window: 0.05 * 1136 = 56.8, so about 57 columns of the
    // 200 stay visible.
    EXPECT_NEAR(box.width(), 57, 1);
}

TEST_F(Backgrounds, OnlyAPictureFileMakesANode) {
    savePicture("shot.png", solidImage(20, 20, white));
    for (const ValueMap& map : {
             ValueMap{{"type", "background"}, {"screenshot_path", "shot.png"}},
             ValueMap{{"type", "background"}, {"color", "255 0 0"}, {"size", ValueMap{{"width", 0.5f}}}},
             ValueMap{{"type", "background"}, {"image_path", "missing.png"}},
         }) {
        // The object itself is still made; only its node is missing, and the layer stays empty.
        EXPECT_FALSE(place(map)->getNode());
    }
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

} // namespace
