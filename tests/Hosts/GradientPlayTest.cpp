// Gradients on a page, played through the player: colours along their vector, following variables and
// tracked values at once, also inside a clipping node; absurd sizes are held with a line.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"

#include <gtest/gtest.h>

#include <string>

using engine::Color4B;
using engine::ValueMap;
using engine::ValueVector;
using player_test::pixelAt;
using player_test::point;
using player_test::stageHeight;
using player_test::stageWidth;

namespace {

// A layer stands on its lower left corner: its anchor point only turns and scales it.
ValueMap gradient(int tag, float x, float y, float width, float height, ValueMap keys = {}) {
    keys["type"] = "gradient";
    keys["tag"] = tag;
    keys["position"] = point(x, y);
    keys["size"] = ValueMap{{"width", width}, {"height", height}};
    return keys;
}

ValueMap setVariable(const std::string& name, engine::Value value) {
    return player_test::global("variable", {{"variable", name}, {"values", ValueVector{std::move(value)}}});
}

// The pixel at a point of the stage, given as fractions.
Color4B at(const engine::Image& shot, float x, float y) {
    return pixelAt(shot, static_cast<int>(x * stageWidth), static_cast<int>(y * stageHeight));
}

bool dark(Color4B pixel) { return pixel.r < 8 && pixel.g < 8 && pixel.b < 8; }

class GradientPlay : public player_test::PlayerRun {
protected:
    const player_test::LeakChecks leaks;
};

// Left to right from opaque red to opaque blue by default; a vector of (0, 1) runs bottom to top; a
// start opacity of 128 over black gives half the red.
TEST_F(GradientPlay, ColoursRunAlongTheVector) {
    const ValueVector objects{
        gradient(1, 0.05f, 0.3f, 0.4f, 0.4f, {{"start_color", "255 0 0"}, {"end_color", "0 0 255 255"}}),
        gradient(2, 0.55f, 0.3f, 0.4f, 0.4f,
                 {{"start_color", "0 255 0"}, {"end_color", "0,0,0,0"}, {"vector", point(0, 1)}}),
        gradient(3, 0.45f, 0.05f, 0.1f, 0.1f, {{"start_color", "255 0 0 128"}, {"end_color", "255 0 0 128"}}),
    };
    const std::string shot = temp.file("along.png");
    const auto run = play(writePage("along", objects), "wait-page\nframes 2\nsnapshot " + shot + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    const auto image = player_test::snapshotAt(shot);

    // The first spans x 0.05 to 0.45 of the stage.
    const Color4B left = at(image, 0.06f, 0.5f), middle = at(image, 0.25f, 0.5f),
                  right = at(image, 0.44f, 0.5f);
    EXPECT_GT(left.r, 240);
    EXPECT_LT(left.b, 15);
    EXPECT_NEAR(middle.r, 128, 6);
    EXPECT_NEAR(middle.b, 128, 6);
    EXPECT_GT(right.b, 240);
    EXPECT_LT(right.r, 15);
    EXPECT_TRUE(dark(at(image, 0.25f, 0.8f))) << "nothing drawn outside the rectangle";

    // The second fades out upwards, alike along x.
    const Color4B bottom = at(image, 0.75f, 0.31f), top = at(image, 0.75f, 0.69f);
    EXPECT_GT(bottom.g, 235);
    EXPECT_LT(top.g, 20);
    EXPECT_NEAR(at(image, 0.6f, 0.5f).g, at(image, 0.9f, 0.5f).g, 2);
    // Colour and opacity blend together, premultiplied: over black the middle shows half the green.
    EXPECT_NEAR(at(image, 0.75f, 0.5f).g, 128, 3);

    EXPECT_NEAR(at(image, 0.5f, 0.1f).r, 128, 2);
}

// Bound colours and vector change the layer in the frame after the variable changes, inside a clipping
// node that keeps the right half out; tracked values set single components; both read in stage units
// and points as the book reference says.
TEST_F(GradientPlay, VariablesAndTrackingReachTheLayerAlsoWhenClipped) {
    ValueMap clipped = gradient(
        1, 0.3f, 0.3f, 0.4f, 0.4f,
        {{"start_color", "{from}"}, {"end_color", "0 0 0 0"}, {"vector", ValueMap{{"to", "{direction}"}}}});
    // The stencil covers the left half of the gradient, in the clipping node's own space, whose origin is
    // the gradient's lower left corner.
    ValueMap stencil = player_test::rectangle(0, "255 255 255", 0.0f, 0.0f, 0.0f);
    stencil["size"] = ValueMap{{"width", 0.2f}, {"height", 0.4f}};
    stencil["anchor"] = point(0, 0);
    stencil["position"] = point(0, 0);
    clipped["clipping_node"] = ValueMap{{"stencil", stencil}};

    ValueMap tracked =
        gradient(2, 0.05f, 0.85f, 0.1f, 0.1f, {{"start_color", "0 0 255"}, {"end_color", "0 0 255"}});
    tracked["track"] =
        ValueVector{ValueMap{{"property", "start_color_a"}, {"track", ValueMap{{"variable", "alpha"}}}},
                    ValueMap{{"property", "end_color_a"}, {"track", ValueMap{{"variable", "alpha"}}}}};

    const ValueVector objects{
        clipped, tracked,
        player_test::rectangle(9, "90 90 90", 0.95f, 0.05f, 0.04f,
                               {setVariable("from", "255 255 0"), setVariable("direction", point(0, 1)),
                                setVariable("alpha", -5)})};
    const ValueVector variables{
        ValueMap{{"variable", "from"}, {"values", ValueVector{"255 0 0"}}},
        ValueMap{{"variable", "direction"}, {"values", ValueVector{point(1, 0)}}},
        ValueMap{{"variable", "alpha"}, {"values", ValueVector{300}}},
    };
    const auto book =
        writeBook("bound", player_test::bookOf({ValueMap{{"objects", objects}}}, {{"variables", variables}}));
    const std::string before = temp.file("before.png"), after = temp.file("after.png");
    const auto run = play(book, "wait-page\nframes 2\nsnapshot " + before +
                                    "\ntap 0.95 0.05\nframes 1\nsnapshot " + after + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;

    const auto first = player_test::snapshotAt(before);
    // The book's own vector, (1, 0) in points, runs left to right; the clip keeps x from 0.5 on dark.
    EXPECT_GT(at(first, 0.31f, 0.5f).r, 240);
    EXPECT_LT(at(first, 0.31f, 0.5f).g, 15);
    // 47.5% of the way from opaque red to transparent black.
    EXPECT_NEAR(at(first, 0.49f, 0.5f).r, 134, 3);
    EXPECT_TRUE(dark(at(first, 0.6f, 0.5f))) << "the stencil keeps the right half out";
    // 300 keeps its low eight bits: 44.
    EXPECT_NEAR(at(first, 0.1f, 0.9f).b, 44, 1);

    const auto second = player_test::snapshotAt(after);
    // Yellow now, fading upwards: the bound vector (0, 1) is (0, stage height).
    const Color4B low = at(second, 0.4f, 0.31f), high = at(second, 0.4f, 0.69f);
    EXPECT_GT(low.r, 235);
    EXPECT_GT(low.g, 235);
    EXPECT_LT(high.r, 20);
    EXPECT_NEAR(at(second, 0.31f, 0.5f).g, at(second, 0.49f, 0.5f).g, 2) << "alike along x";
    EXPECT_TRUE(dark(at(second, 0.6f, 0.5f)));
    // A negative component is 0.
    EXPECT_EQ(at(second, 0.1f, 0.9f).b, 0);
}

// Sizes that are not numbers or pass every screen are held with a line; a vector of no length shows the
// start colour; the page goes on and ends clean.
TEST_F(GradientPlay, AbsurdSizesAreHeldAndThePageGoesOn) {
    const ValueVector objects{
        gradient(1, 0.2f, 0.5f, 1e30f, -4.0f),
        gradient(2, 0.45f, 0.45f, 0.1f, 0.1f, {{"start_color", "0 255 0"}, {"vector", point(0, 0)}}),
        gradient(3, 0.75f, 0.45f, 0.1f, 0.1f, {{"start_color", "1 2"}, {"end_color", "0 0 255 255"}}),
    };
    const std::string shot = temp.file("absurd.png");
    const auto run = play(writePage("absurd", objects), "wait-page\nframes 2\nsnapshot " + shot + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    EXPECT_TRUE(run.logged("gradient size")) << run.err;
    const auto image = player_test::snapshotAt(shot);
    EXPECT_GT(at(image, 0.46f, 0.5f).g, 240);
    EXPECT_GT(at(image, 0.54f, 0.5f).g, 240);
    // Unreadable start colour text is opaque black; the end stays blue.
    EXPECT_LT(at(image, 0.76f, 0.5f).b, 30);
    EXPECT_GT(at(image, 0.84f, 0.5f).b, 220);
}

} // namespace
