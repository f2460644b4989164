/*
 * Builds image objects from value maps as a book would give them, draws a frame off screen and
 * compares its pixels with the expected colours. The maps go through place(), which creates the
 * object and its node; frame() then draws the layer, and at() and boxOf() read the result with the
 * origin at the bottom left. Files a test needs are written to the temporary book folder before
 * place() is called, because the node is built there. Where pixels cannot tell enough, the tests
 * look at the node, the layer's children, the log or the variable listeners.
 */
#include "Engine/Nodes/ClippingNode.h"
#include "Engine/Nodes/Sprite.h"
#include "Model/Objects/ImageStage.h"
#include "Model/Objects/QLImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using namespace displaytest;

namespace {

using Pictures = ImageStage;

// Position and size are fractions of the 1136 x 639 stage: a width of 0.25 gives 284 points and a
// height of 0.25 gives 159.75. No anchor is set, so the rectangle is centred on its position.
ValueMap rectangle(const char* color, float x, float y, float width, float height) {
    return {{"type", "image"},
            {"color", color},
            {"position", point(x, y)},
            {"size", ValueMap{{"width", width}, {"height", height}}}};
}

TEST_F(Pictures, RectanglesStandAtTheirStageFractionsInTheirColourAlone) {
    // A quarter of the stage each way, centred: 284 x 159.75 points around (568, 319.5). The colour's
    // alpha is not used: only "opacity" makes a rectangle transparent.
    place(rectangle("255 0 0 128", 0.5f, 0.5f, 0.25f, 0.25f));
    // Only a width: square on screen, 0.05 of the stage width (56.8 points) each way.
    place({{"type", "image"},
           {"color", "0 0 255"},
           {"position", point(0.1f, 0.2f)},
           {"anchor", point(0.0f, 0.0f)},
           {"size", ValueMap{{"width", 0.05f}}}});
    const engine::Image image = frame();
    snapshot("rectangles");

    // The tolerance of 2 matters: red drawn at alpha 128 over black would be about (128, 0, 0) and
    // leave the box empty. The left edge is 568 - 142 = 426 and the last pixel 426 + 284 - 1 =
    // 709.
    const Box redBox = boxOf(image, red, 2);
    EXPECT_NEAR(redBox.minX, 426, 1);
    EXPECT_NEAR(redBox.maxX, 709, 1);
    EXPECT_NEAR(redBox.minY, 240, 1);
    EXPECT_NEAR(redBox.maxY, 399, 1);
    EXPECT_TRUE(near(at(image, 568, 320), red, 0));

    // Anchored at its lower left corner on (113.6, 127.8).
    const Box blueBox = boxOf(image, blue, 2);
    EXPECT_NEAR(blueBox.minX, 114, 1);
    EXPECT_NEAR(blueBox.minY, 128, 1);
    EXPECT_NEAR(blueBox.width(), 57, 1);
    // A missing height follows the width in points, 0.05 * 1136 = 56.8. As a fraction of the stage
    // height it would be only about 32.
    EXPECT_NEAR(blueBox.height(), 57, 1);
}

TEST_F(Pictures, PictureFileStandsOnItsAnchorTurnedAndScaled) {
    savePicture("quadrants.png", quadrantImage());
    // Lower left corner on the centre of the stage, drawn as it is.
    place({{"type", "image"},
           {"image_path", "quadrants.png"},
           {"position", point(0.25f, 0.5f)},
           {"anchor", point(0.0f, 0.0f)}});
    // Doubled to 80 x 80 and turned a quarter clockwise about its centre.
    place({{"type", "image"},
           {"image_path", "quadrants.png"},
           {"position", point(0.75f, 0.5f)},
           {"rotation", 90.0f},
           {"scale", ValueMap{{"xy", 2.0f}}}});
    const engine::Image image = frame();
    snapshot("pictures");

    const float left = 284.0f, bottom = 319.5f;
    // Each quarter of the 40 x 40 picture is 20 points wide, so offsets 10 and 30 hit the middles
    // of the quarters, away from blended edges.
    EXPECT_TRUE(near(at(image, left + 10, bottom + 30), red));
    EXPECT_TRUE(near(at(image, left + 30, bottom + 30), green));
    EXPECT_TRUE(near(at(image, left + 10, bottom + 10), blue));
    EXPECT_TRUE(near(at(image, left + 30, bottom + 10), white));
    // Two points left of the anchor is already background, which a centred picture would have
    // covered.
    EXPECT_TRUE(near(at(image, left - 2, bottom + 10), black));

    // Clockwise: the top left quarter goes to the top right, the top right to the bottom right.
    const float cx = 852.0f, cy = 319.5f;
    EXPECT_TRUE(near(at(image, cx + 20, cy + 20), red));
    EXPECT_TRUE(near(at(image, cx + 20, cy - 20), green));
    EXPECT_TRUE(near(at(image, cx - 20, cy - 20), white));
    EXPECT_TRUE(near(at(image, cx - 20, cy + 20), blue));
    // Doubled, the picture reaches 40 points from its centre: 39 is still inside and 41 outside,
    // on both axes.
    EXPECT_TRUE(near(at(image, cx - 39, cy - 39), white));
    EXPECT_TRUE(near(at(image, cx - 41, cy - 39), black));
    EXPECT_TRUE(near(at(image, cx - 39, cy - 41), black));
}

TEST_F(Pictures, OpacityIsAByteOfTheBookFractionAndZOrderStacks) {
    ValueMap half = rectangle("255 255 255", 0.2f, 0.5f, 0.1f, 0.1f);
    half["opacity"] = 0.5f;
    auto halfObject = place(half);
    // Later in the page but lower in z-order: red stays on top where they overlap.
    ValueMap top = rectangle("255 0 0", 0.7f, 0.5f, 0.1f, 0.1f);
    top["zorder"] = 2;
    ValueMap below = rectangle("0 0 255", 0.72f, 0.5f, 0.1f, 0.1f);
    below["zorder"] = 1;
    place(top);
    place(below);

    ASSERT_TRUE(halfObject->getNode());
    // 0.5 * 255 = 127.5 is cut to 127, not rounded to 128. White at that opacity over black then
    // reads as 127 in each channel.
    EXPECT_EQ(halfObject->getNode()->getOpacity(), 127);
    const engine::Image image = frame();
    snapshot("opacity-zorder");
    EXPECT_TRUE(near(at(image, 227, 320), {127, 127, 127, 255}));
    // Red covers x 738 to 852 and blue 761 to 875. So 800 lies in the overlap, where the z-order
    // decides, and 870 lies on blue alone.
    EXPECT_TRUE(near(at(image, 800, 320), red, 0));
    EXPECT_TRUE(near(at(image, 870, 320), blue, 0));
}

TEST_F(Pictures, NameOutsideTheAssetsFolderIsLoggedAndShowsNothing) {
    test::TempDir elsewhere;
    // The picture really exists and is red, so a loader that followed either name would leave red
    // pixels for the last check to find.
    ASSERT_TRUE(solidImage(8, 8, red).saveToFile(elsewhere.file("outside.png")));
    // Takes the last part of the other folder's path and climbs one level to it, which reaches the
    // file when both temporary folders have the same parent.
    const std::string climbing =
        "../" + elsewhere.path().substr(elsewhere.path().rfind('/') + 1) + "/outside.png";
    for (const std::string& name : {climbing, elsewhere.file("outside.png")}) {
        // Emptied for each name, so that a message about the first cannot satisfy the check for
        // the second.
        logLines.clear();
        auto object = place({{"type", "image"}, {"image_path", name}, {"position", point(0.5f, 0.5f)}});
        ASSERT_TRUE(object) << name;
        // The object itself is still created; only its node is missing, and so nothing is added to
        // the layer.
        EXPECT_FALSE(object->getNode()) << name;
        EXPECT_THAT(logLines, testing::Contains(testing::HasSubstr(name))) << name;
    }
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // With no matching pixel boxOf leaves maxX at -1, below minX, and that is what empty() tests.
    EXPECT_TRUE(boxOf(frame(), red, 2).empty());
}

TEST_F(Pictures, MissingOrBrokenPictureGivesNoNode) {
    // The file is there but cannot be decoded, which has to end the same way as a file that is
    // absent.
    test::writeFile(folder.file("broken.png"), "not a picture");
    for (const char* name : {"missing.png", "broken.png"}) {
        auto object = place({{"type", "image"}, {"image_path", name}});
        EXPECT_FALSE(object->getNode()) << name;
    }
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

// A sheet of the quadrant picture cut into its left and right halves.
constexpr const char* sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>left</key><dict><key>frame</key><string>{{0,0},{20,40}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{20,40}</string></dict>
<key>right</key><dict><key>frame</key><string>{{20,0},{20,40}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{20,40}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer>
<key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>
)";

TEST_F(Pictures, SheetFramesComeByNameFromTheSheetInTheBookFolder) {
    // The sheet names its texture as plain "sheet.png", so the picture has to lie beside the plist
    // in "sheets", not at the top of the book folder.
    savePicture("sheets/sheet.png", quadrantImage());
    test::writeFile(folder.file("sheets/hero.plist"), sheet);
    const auto frameOf = [](const char* name, float x) {
        return ValueMap{{"type", "image"},
                        {"sprite_sheet_plist", "sheets/hero.plist"},
                        {"image_path", name},
                        {"position", point(x, 0.5f)}};
    };
    place(frameOf("left", 0.25f));
    auto& frames = engine::SpriteFrameCache::getInstance();
    // The cache knows the sheet by its full path, although the map names it relative to the book
    // folder.
    ASSERT_TRUE(frames.isSpriteFramesWithFileLoaded(folder.file("sheets/hero.plist")));
    place(frameOf("right", 0.75f));
    // The sheet is loaded by now, so what fails here is the frame name alone.
    auto missing = place(frameOf("middle", 0.5f));
    EXPECT_FALSE(missing->getNode());
    EXPECT_TRUE(logged("has no frame middle"));

    const engine::Image image = frame();
    snapshot("sheet-frames");
    // The left frame is 20 x 40 and centred on (284, 319.5): 330 falls in its upper half, red, and
    // 310 in its lower half, blue.
    EXPECT_TRUE(near(at(image, 284, 330), red));
    EXPECT_TRUE(near(at(image, 284, 310), blue));
    EXPECT_TRUE(near(at(image, 852, 330), green));
    EXPECT_TRUE(near(at(image, 852, 310), white));
    // Twelve points off the centre is beyond the frame's half width of 10. Had the whole sheet
    // been drawn, this pixel would be green.
    EXPECT_TRUE(near(at(image, 284 + 12, 330), black));
}

TEST_F(Pictures, ScreenshotShowsOnceSavedAndAlwaysFromTheBookFolder) {
    savePicture("picture.png", solidImage(16, 16, red));
    auto object = place({{"type", "image"},
                         {"screenshot_path", "shot.png"},
                         {"image_path", "picture.png"},
                         {"position", point(0.5f, 0.5f)}});
    // shot.png does not exist yet, so the object falls back to its image path.
    EXPECT_TRUE(near(at(frame(), 568, 320), red, 0));

    savePicture("shot.png", solidImage(16, 16, blue));
    // A file saved later is not picked up by a node that already stands; reset() builds the node
    // again and then finds the screenshot.
    object->reset();
    EXPECT_TRUE(near(at(frame(), 568, 320), blue, 0));
    // The rebuilt node takes the place of the old one instead of being added to it.
    EXPECT_EQ(layer->getChildrenCount(), 1u);

    // A local object takes its pictures from the app's assets, but its screenshots from the book.
    auto local = place({{"type", "image"},
                        {"local_path", true},
                        {"screenshot_path", "shot.png"},
                        {"position", point(0.2f, 0.5f)}});
    ASSERT_TRUE(local->getNode());
    EXPECT_TRUE(near(at(frame(), 227, 320), blue, 0));
}

TEST_F(Pictures, LocalPictureComesFromTheAppAssets) {
    test::TempDir appAssets;
    ASSERT_TRUE(solidImage(16, 16, green).saveToFile(appAssets.file("local.png")));
    engine::FileUtils::getInstance().setAppAssetsPath(appAssets.path());
    place({{"type", "image"},
           {"local_path", true},
           {"image_path", "local.png"},
           {"position", point(0.5f, 0.5f)}});
    // The same name without local_path is looked up in the book folder, where it was never saved,
    // so this object adds no node.
    place({{"type", "image"}, {"image_path", "local.png"}});
    ASSERT_EQ(layer->getChildrenCount(), 1u) << "the book itself has no such picture";
    EXPECT_TRUE(near(at(frame(), 568, 320), green, 0));
}

TEST_F(Pictures, SourcesComeInTheirOrder) {
    // Neither hero.atlas nor hero.json is ever written, so the green square also shows that the
    // picture does not depend on them.
    savePicture("picture.png", solidImage(16, 16, green));
    // A picture file wins over a skeleton, which is not loaded.
    place({{"type", "image"},
           {"image_path", "picture.png"},
           {"skeleton", ValueMap{{"atlas_path", "hero.atlas"}, {"json_path", "hero.json"}}},
           {"position", point(0.25f, 0.5f)}});
    // A skeleton without its data file is no skeleton: the object is a rectangle.
    place({{"type", "image"},
           {"color", "255 0 0"},
           {"skeleton", ValueMap{{"atlas_path", "hero.atlas"}}},
           {"size", ValueMap{{"width", 0.05f}}},
           {"position", point(0.75f, 0.5f)}});
    // No source and no size: a rectangle of no size, which is a node that shows nothing.
    auto empty = place({{"type", "image"}, {"position", point(0.5f, 0.5f)}});

    const engine::Image image = frame();
    EXPECT_TRUE(near(at(image, 284, 320), green, 0));
    EXPECT_TRUE(near(at(image, 852, 320), red, 0));
    // Unlike a picture that cannot be loaded, an object with no source does get a node; its size
    // is just zero.
    ASSERT_TRUE(empty->getNode());
    EXPECT_EQ(empty->getNode()->getContentSize(), engine::Size(0.0f, 0.0f));
    EXPECT_TRUE(near(at(image, 568, 320), black, 0));
}

TEST_F(Pictures, TrackingChangesTheSourceForTheNextBuildOnly) {
    savePicture("a.png", solidImage(16, 16, red));
    savePicture("b.png", solidImage(16, 16, blue));
    auto object = place({{"type", "image"}, {"image_path", "a.png"}, {"position", point(0.5f, 0.5f)}});
    auto& picture = dynamic_cast<quillon::QLImage&>(*object);
    // Changes the stored property and leaves the standing node alone: the frame below is still red
    // although the path already reads "b.png".
    picture.trackProperties("image_path", "b.png");
    // The value arrives as text, and "yes" turns the flag on.
    picture.trackProperties("color_picker", "yes");
    EXPECT_EQ(picture.getImagePath(), "b.png");
    EXPECT_TRUE(picture.getColorPicker());
    EXPECT_TRUE(near(at(frame(), 568, 320), red, 0));

    // Fetched before the new build, so that the node removed below is surely the one standing on
    // the layer.
    const auto oldNode = object->getNode();
    // Here the test itself swaps the nodes on the layer, whereas reset() does the exchange on its
    // own.
    const auto rebuilt = picture.getDisplayingNode();
    ASSERT_TRUE(rebuilt);
    layer->removeChild(oldNode.get());
    layer->addChild(rebuilt);
    EXPECT_TRUE(near(at(frame(), 568, 320), blue, 0));
}

TEST_F(Pictures, ChildrenStandInTheirParentsCornerSpace) {
    // The parent: 227.2 x 127.8 points centred on the stage, its lower left corner on (454.4, 255.6).
    ValueMap parent = rectangle("255 0 0", 0.5f, 0.5f, 0.2f, 0.2f);
    parent["anchor"] = point(0.5f, 0.5f);
    parent["children"] =
        ValueVector{ValueMap{{"type", "image"},
                             {"color", "0 0 255"},
                             {"anchor", point(0.0f, 0.0f)},
                             {"size", ValueMap{{"width", 0.02f}}}},
                    ValueMap{{"type", "nothing"}},
                    // A fraction of the window in its parent's space: (113.6, 64) from the corner.
                    ValueMap{{"type", "image"},
                             {"color", "0 255 0"},
                             {"position", point(0.1f, 0.1f)},
                             {"anchor", point(0.0f, 0.0f)},
                             {"size", ValueMap{{"width", 0.02f}}},
                             {"children", ValueVector{ValueMap{{"type", "image"},
                                                               {"color", "255 255 255"},
                                                               {"anchor", point(0.0f, 0.0f)},
                                                               {"size", ValueMap{{"width", 0.01f}}}}}}}};
    auto object = place(parent);
    ASSERT_TRUE(object->getNode());
    // Two of three: the child of unknown type is logged and skipped, and the one after it is still
    // built.
    EXPECT_EQ(object->getNode()->getChildrenCount(), 2u);
    // logged() looks for this text letter by letter, so the spelling has to match the message.
    EXPECT_TRUE(logged("unknoun type: nothing"));

    const engine::Image image = frame();
    snapshot("children");
    const Box blueBox = boxOf(image, blue, 2);
    EXPECT_NEAR(blueBox.minX, 455, 1);
    EXPECT_NEAR(blueBox.minY, 256, 1);
    // The grandchild covers the lower left of its green parent.
    const Box whiteBox = boxOf(image, white, 2);
    // The green child's corner is at 454.4 + 113.6 = 568 and 255.6 + 64 = 319.6. The grandchild
    // has no position, so it starts at that same corner.
    EXPECT_NEAR(whiteBox.minX, 568, 1);
    EXPECT_NEAR(whiteBox.minY, 320, 1);
    // Twenty points in from the corner is past the white square of 11.4 points but still inside
    // the green one of 22.7.
    EXPECT_TRUE(near(at(image, 568 + 20, 320 + 20), green, 0));
}

TEST_F(Pictures, ObjectsOfChildrenAndStencilLiveAsLongAsTheirParentsNode) {
    book().variables().setGlobalVariable("fade", 0.5f);
    // The opacity is bound to the variable "fade", which makes the object a listener of it for as
    // long as the object lives. That makes the lifetime of objects the test has no pointer to
    // visible.
    const ValueMap bound{{"type", "image"}, {"tag", 3}, {"opacity", "{fade}"}};
    ValueMap parent = rectangle("255 0 0", 0.5f, 0.5f, 0.2f, 0.2f);
    parent["children"] = engine::ValueVector{bound};
    // The stencil is an object of its own, with tag 4, and is held to the same lifetime as the
    // child with tag 3.
    parent["clipping_node"] =
        ValueMap{{"stencil", ValueMap{{"type", "image"}, {"tag", 4}, {"opacity", "{fade}"}}}};
    // Copies the list at each call, so every check sees the listeners of that moment.
    const auto owners = [this] { return book().variables().getGlobalVariableListeners()["fade"]; };

    auto object = place(parent);
    EXPECT_THAT(owners(), testing::UnorderedElementsAre(3, 4));
    // A new build lets the objects of the old one go.
    object->reset();
    // Exactly one entry for each tag: the old child and stencil are gone and the new ones have
    // signed on.
    EXPECT_THAT(owners(), testing::UnorderedElementsAre(3, 4));
    object->setOnLeave(*layer);
    EXPECT_TRUE(owners().empty());

    // Builds child and stencil again, because cleanup() can only be shown to release them if they
    // are listening beforehand.
    object->reset();
    EXPECT_EQ(owners().size(), 2u);
    object->cleanup();
    EXPECT_TRUE(owners().empty());
}

TEST_F(Pictures, ClippedPictureShowsOnlyInsideItsStencil) {
    savePicture("big.png", solidImage(200, 200, red));
    // The stencil, a square of 56.8 points, is centred on the point where the picture's anchor stood.
    const auto clipped = [](int tag, float x, bool inverted) {
        // Only a width is given, so the stencil is a square of 0.05 * 1136 = 56.8 points, 28.4 to
        // each side of its centre.
        ValueMap clipping{{"stencil", ValueMap{{"type", "image"}, {"size", ValueMap{{"width", 0.05f}}}}}};
        // The key is left out rather than set to false, so the first object also covers the
        // default.
        if (inverted) clipping["inverted"] = true;
        return ValueMap{{"type", "image"},
                        {"tag", tag},
                        {"image_path", "big.png"},
                        {"position", point(x, 0.5f)},
                        {"clipping_node", clipping}};
    };
    auto inside = place(clipped(7, 0.25f, false));
    place(clipped(8, 0.75f, true));
    // Without a stencil there is nothing to clip with.
    auto plain = place(
        {{"type", "image"}, {"image_path", "big.png"}, {"clipping_node", ValueMap{{"inverted", true}}}});

    // The clipping node takes over the object's tag, position and size, and the picture moves
    // inside it to (0, 0). Code that finds the object by tag therefore gets the clipper, not the
    // sprite.
    auto* clipper = dynamic_cast<engine::ClippingNode*>(layer->getChildByTag(7));
    ASSERT_TRUE(clipper);
    EXPECT_EQ(inside->getNode().get(), clipper);
    EXPECT_FLOAT_EQ(clipper->getAlphaThreshold(), 1.0f);
    EXPECT_FALSE(clipper->isInverted());
    EXPECT_EQ(clipper->getPosition(), engine::Vec2(284.0f, 319.5f));
    EXPECT_EQ(clipper->getContentSize(), engine::Size(200.0f, 200.0f));
    ASSERT_EQ(clipper->getChildrenCount(), 1u);
    EXPECT_EQ(clipper->getChildren()[0]->getPosition(), engine::Vec2(0.0f, 0.0f));
    // With no stencil the sprite stands on the layer directly, without a clipping node around it,
    // even though "inverted" was given.
    EXPECT_TRUE(dynamic_cast<engine::Sprite*>(plain->getNode().get()));

    // Taken off so that the frame shows the two clipped pictures alone.
    layer->removeChild(plain->getNode().get());
    const engine::Image image = frame();
    snapshot("clipping");
    EXPECT_TRUE(near(at(image, 284, 320), red, 0));
    // Twenty-five points is within the stencil's 28.4 and 32 is beyond it. Ninety is still within
    // the picture's half width of 100, so black there comes from clipping and not from the
    // picture's end.
    EXPECT_TRUE(near(at(image, 284 + 25, 320 + 25), red, 0));
    EXPECT_TRUE(near(at(image, 284 + 32, 320), black, 0));
    EXPECT_TRUE(near(at(image, 284, 320 - 90), black, 0));
    // Inverted, the same stencil cuts a hole: black in the middle, red outside it up to the
    // picture's edge.
    EXPECT_TRUE(near(at(image, 852, 320), black, 0));
    EXPECT_TRUE(near(at(image, 852 + 32, 320), red, 0));
    EXPECT_TRUE(near(at(image, 852 - 90, 320 + 90), red, 0));
}

TEST_F(Pictures, ShaderMapGoesOntoThePicture) {
    // The picture only lands at its place if the engine fills a_position and u_mvp under these
    // names.
    test::writeFile(folder.file("plain.vsh"), R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec2 v_texCoord;
void main() { gl_Position = u_mvp * a_position; v_texCoord = a_texCoord; }
)");
    // Ignores the texture and always gives green, so a green pixel on a red picture proves that
    // this program drew it.
    test::writeFile(folder.file("green.fsh"), "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n");
    savePicture("picture.png", solidImage(16, 16, red));
    place({{"type", "image"},
           {"image_path", "picture.png"},
           {"position", point(0.25f, 0.5f)},
           {"shader", ValueMap{{"vertex", "plain.vsh"}, {"fragment", "green.fsh"}}}});
    // An empty shader map counts as no shader. Both objects use the same file, so red here also
    // shows that the first one's program stays with its own node.
    auto plain = place({{"type", "image"},
                        {"image_path", "picture.png"},
                        {"position", point(0.75f, 0.5f)},
                        {"shader", ValueMap{}}});
    const engine::Image image = frame();
    EXPECT_TRUE(near(at(image, 284, 320), green, 0));
    EXPECT_TRUE(near(at(image, 852, 320), red, 0));
    EXPECT_FALSE(plain->getNode()->getProgramState());
}

} // namespace
