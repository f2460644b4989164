// Drawings on a page, played through the player: each shape by its own keys, placed where the object
// stands, blended over what is under it, clipped and carrying children; circles and curves checked point
// by point on the snapshot against their formulas; absurd numbers held or refused with a line.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"

#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using engine::Color4B;
using engine::ValueMap;
using engine::ValueVector;
using player_test::point;

namespace {

constexpr float bookWidth = 1136.0f, bookHeight = 639.0f, originY = 0.5f;

ValueMap drawing(float x, float y, ValueMap draw, ValueMap keys = {}) {
    keys["type"] = "draw";
    keys["position"] = point(x, y);
    keys["draw"] = std::move(draw);
    return keys;
}

ValueVector points(std::initializer_list<std::pair<float, float>> list) {
    ValueVector out;
    for (const auto& [x, y] : list)
        out.push_back(point(x, y));
    return out;
}

const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255},
    black{0, 0, 0, 255}, yellow{255, 255, 0, 255};

class DrawingPlay : public player_test::PlayerRun {
protected:
    // Plays the page's objects and takes one snapshot; the script's end closes the book.
    player_test::Result show(ValueVector objects, const std::string& script = "") {
        const std::string book = writeBook("drawings", player_test::bookOf({ValueMap{{"objects", objects}}}));
        auto run = play(book, "wait-page\nwait 0.2\n" + script + "snapshot " + temp.file("page.png") + "\n");
        loaded = shot.initWithImageFile(temp.file("page.png"));
        return run;
    }
    // The pixel at (dx, dy) points from the place of an object at (x, y) on the stage.
    Color4B at(float x, float y, float dx = 0.0f, float dy = 0.0f) const {
        return player_test::pixelAt(shot, static_cast<int>(std::lround(x * bookWidth + dx)),
                                    static_cast<int>(std::lround(originY + y * bookHeight + dy)));
    }
    bool lit(float x, float y, float dx, float dy, Color4B colour) const {
        return player_test::alike(at(x, y, dx, dy), colour, 30);
    }
    // For thin lines, two points wide: the colour within a point of the place.
    bool litNear(float x, float y, float dx, float dy, Color4B colour) const {
        for (float ox : {-1.0f, 0.0f, 1.0f})
            for (float oy : {-1.0f, 0.0f, 1.0f})
                if (lit(x, y, dx + ox, dy + oy, colour)) return true;
        return false;
    }

    player_test::LeakChecks leaks;
    engine::Image shot;
    bool loaded = false;
};

TEST_F(DrawingPlay, EachShapeIsDrawnByItsOwnKeysWhereItsObjectStands) {
    const auto run = show({
        // A dot of radius 28.4 at the object's place; its "origin" moves nothing.
        drawing(0.1f, 0.8f,
                {{"type", "dot"},
                 {"size", ValueMap{{"width", 0.05f}}},
                 {"color", "255 0 0"},
                 {"origin", point(0.5f, 0.5f)}}),
        // Rectangles from "origin" to "destination", filled and outlined.
        drawing(0.25f, 0.8f,
                {{"type", "rectangle"}, {"destination", point(0.05f, 0.08f)}, {"color", "0 255 0"}}),
        drawing(0.4f, 0.8f,
                {{"type", "rectangle"},
                 {"solid", false},
                 {"destination", point(0.05f, 0.08f)},
                 {"color", "0 0 255"}}),
        // A square with a border: its side is the size width, whatever the height says.
        drawing(0.55f, 0.8f,
                {{"type", "square"},
                 {"border", 6.0f},
                 {"color", "255 0 0"},
                 {"border_color", "255 255 255"},
                 {"size", ValueMap{{"width", 0.05f}, {"height", 0.01f}}}}),
        // A thick line 11 points wide, and a triangle.
        drawing(0.7f, 0.8f,
                {{"type", "line"},
                 {"size", ValueMap{{"width", 0.01f}}},
                 {"color", "255 255 0"},
                 {"destination", point(0.1f, 0.0f)}}),
        drawing(0.1f, 0.5f,
                {{"type", "triangle"},
                 {"color", "0 255 0"},
                 {"vertices", points({{0.0f, 0.0f}, {0.1f, 0.0f}, {0.0f, 0.1f}})}}),
        // Square points of 11 points' side, and a polygon with a border 8 points wide.
        drawing(0.25f, 0.5f,
                {{"type", "point"},
                 {"size", ValueMap{{"width", 0.01f}}},
                 {"color", "255 255 255"},
                 {"vertices", points({{0.0f, 0.0f}, {0.05f, 0.05f}})}}),
        drawing(0.4f, 0.5f,
                {{"type", "polygon"},
                 {"color", "0 0 255"},
                 {"border", 8.0f},
                 {"border_color", "255 255 0"},
                 {"vertices", points({{0.0f, 0.0f}, {0.08f, 0.0f}, {0.08f, 0.12f}, {0.0f, 0.12f}})}}),
        // A thin outline of a polygon left open.
        drawing(0.6f, 0.5f,
                {{"type", "poly"},
                 {"solid", false},
                 {"close_polygon", false},
                 {"color", "255 255 255"},
                 {"vertices", points({{0.0f, 0.0f}, {0.08f, 0.0f}, {0.08f, 0.12f}})}}),
        // A line of no width to the default destination, (113.6, 63.9), and a point placed by "xy".
        drawing(0.85f, 0.5f, {{"type", "line"}, {"color", "255 0 255"}}),
        drawing(0.85f, 0.2f,
                {{"type", "point"},
                 {"size", ValueMap{{"width", 0.01f}}},
                 {"color", "255 0 255"},
                 {"vertices", ValueVector{ValueMap{{"xy", 0.05f}, {"x", 0.5f}}}}}),
    });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    ASSERT_TRUE(loaded);

    EXPECT_TRUE(lit(0.1f, 0.8f, 0, 0, red));
    EXPECT_TRUE(lit(0.1f, 0.8f, 26, 0, red)) << "within the radius";
    EXPECT_TRUE(lit(0.1f, 0.8f, 22, 22, black)) << "a disc, not a square";

    EXPECT_TRUE(lit(0.25f, 0.8f, 28, 25, green));
    EXPECT_TRUE(lit(0.25f, 0.8f, 60, 25, black)) << "the rectangle ends at 56.8 points";
    EXPECT_TRUE(litNear(0.4f, 0.8f, 28, 0, blue)) << "the outline's lower edge";
    EXPECT_TRUE(lit(0.4f, 0.8f, 28, 25, black)) << "an outline is empty inside";

    EXPECT_TRUE(lit(0.55f, 0.8f, 28, 28, red)) << "a square 56.8 points high, not 6";
    EXPECT_TRUE(lit(0.55f, 0.8f, 28, 56.8f, white)) << "the border runs along its top";
    EXPECT_TRUE(lit(0.55f, 0.8f, -2, 28, white)) << "and half its width outside";

    EXPECT_TRUE(lit(0.7f, 0.8f, 56, 4, yellow));
    EXPECT_TRUE(lit(0.7f, 0.8f, 56, 8, black)) << "the line is 11 points wide";

    EXPECT_TRUE(lit(0.1f, 0.5f, 20, 20, green));
    EXPECT_TRUE(lit(0.1f, 0.5f, 70, 40, black)) << "beyond the hypotenuse";

    EXPECT_TRUE(lit(0.25f, 0.5f, 4, 4, white));
    EXPECT_TRUE(lit(0.25f, 0.5f, 56.8f, 32, white)) << "the second point";
    EXPECT_TRUE(lit(0.25f, 0.5f, 28, 16, black)) << "nothing between the points";

    EXPECT_TRUE(lit(0.4f, 0.5f, 45, 38, blue));
    EXPECT_TRUE(lit(0.4f, 0.5f, 45, 0, yellow)) << "the border on the lower edge";

    EXPECT_TRUE(litNear(0.6f, 0.5f, 45, 0, white));
    EXPECT_TRUE(litNear(0.6f, 0.5f, 90.9f, 38, white));
    EXPECT_TRUE(lit(0.6f, 0.5f, 45, 38.3f, black)) << "the inside of an outline is empty";
    EXPECT_TRUE(lit(0.6f, 0.5f, 0, 38, black)) << "an open polygon does not go back to its first point";

    const Color4B magenta{255, 0, 255, 255};
    EXPECT_TRUE(litNear(0.85f, 0.5f, 56.8f, 31.95f, magenta)) << "halfway along the thin line";
    EXPECT_TRUE(lit(0.85f, 0.5f, 56.8f, 40.0f, black));
    EXPECT_TRUE(lit(0.85f, 0.2f, 56.8f, 31.95f, magenta)) << "\"xy\" wins over \"x\"";
}

} // namespace

namespace {

// Circles by their rim formula and curves by theirs, sampled where the formulas put them.
TEST_F(DrawingPlay, CirclesAndCurvesFollowTheirFormulas) {
    const auto run = show({
        // A disc of radius 34.08 stretched twice along x.
        drawing(0.1f, 0.8f,
                {{"type", "circle"},
                 {"size", ValueMap{{"radius", 0.03f}}},
                 {"color", "255 0 0"},
                 {"scale", ValueMap{{"x", 2.0f}}}}),
        // A half disc, counter-clockwise from the positive x axis.
        drawing(0.3f, 0.8f,
                {{"type", "circle"},
                 {"size", ValueMap{{"radius", 0.02f}}},
                 {"angle", 180.0f},
                 {"color", "0 255 0"}}),
        // The outline of a quarter sector, a point wide, and of a whole circle that runs to its centre.
        drawing(0.5f, 0.8f,
                {{"type", "circle"},
                 {"size", ValueMap{{"radius", 0.025f}}},
                 {"angle", 90.0f},
                 {"solid", false},
                 {"color", "255 255 255"}}),
        drawing(0.7f, 0.8f,
                {{"type", "circle"},
                 {"size", ValueMap{{"radius", 0.02f}}},
                 {"solid", false},
                 {"draw_to_center", true},
                 {"color", "255 255 0"}}),
        // A thick quadratic curve (6 points) and a thin cubic one.
        drawing(0.05f, 0.3f,
                {{"type", "quad_bezier"},
                 {"size", ValueMap{{"width", 0.006f}}},
                 {"color", "255 0 0"},
                 {"control", point(0.1f, 0.3f)},
                 {"destination", point(0.2f, 0.0f)}}),
        drawing(0.3f, 0.3f,
                {{"type", "cubic_bezier"},
                 {"color", "0 255 0"},
                 {"control", point(0.0f, 0.3f)},
                 {"control2", point(0.2f, 0.3f)},
                 {"destination", point(0.2f, 0.0f)}}),
        // A thick Catmull-Rom spline (11 points) through three points, and a cardinal spline of tension 1,
        // which runs straight from point to point.
        drawing(0.55f, 0.3f,
                {{"type", "catmullrom"},
                 {"size", ValueMap{{"width", 0.01f}}},
                 {"segments", 99},
                 {"color", "255 255 255"},
                 {"vertices", points({{0.0f, 0.0f}, {0.1f, 0.2f}, {0.2f, 0.0f}})}}),
        drawing(0.8f, 0.3f,
                {{"type", "cardinal_spline"},
                 {"tension", 1.0f},
                 {"color", "0 0 255"},
                 {"vertices", points({{0.0f, 0.0f}, {0.1f, 0.2f}, {0.15f, 0.0f}})}}),
    });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    ASSERT_TRUE(loaded);

    EXPECT_TRUE(lit(0.1f, 0.8f, 64, 0, red)) << "68 points along x";
    EXPECT_TRUE(lit(0.1f, 0.8f, 72, 0, black));
    EXPECT_TRUE(lit(0.1f, 0.8f, 0, 31, red)) << "34 points along y";
    EXPECT_TRUE(lit(0.1f, 0.8f, 0, 38, black));

    EXPECT_TRUE(lit(0.3f, 0.8f, 0, 20, green));
    EXPECT_TRUE(lit(0.3f, 0.8f, 0, -20, black)) << "the lower half is not drawn";

    // Rim, both radii and the arc of the quarter sector; nothing inside it or beyond its angle.
    const float r = 0.025f * bookWidth * 2.0f / 2.0f, d = r * std::numbers::sqrt2_v<float> / 2.0f;
    EXPECT_TRUE(litNear(0.5f, 0.8f, d, d, white)) << "the arc at 45 degrees";
    EXPECT_TRUE(litNear(0.5f, 0.8f, r / 2, 0, white)) << "the radius along x";
    EXPECT_TRUE(litNear(0.5f, 0.8f, 0, r / 2, white)) << "the radius along y";
    EXPECT_TRUE(lit(0.5f, 0.8f, d / 2 + 4, d / 2 - 4, black)) << "a clear inside";
    EXPECT_TRUE(lit(0.5f, 0.8f, -d, -d, black)) << "no arc beyond 90 degrees";

    const float rr = 0.02f * bookWidth;
    EXPECT_TRUE(litNear(0.7f, 0.8f, 0, rr, yellow)) << "the rim";
    EXPECT_TRUE(litNear(0.7f, 0.8f, -rr * 0.5f, -rr * 0.866f, yellow)) << "the rim at 240 degrees";
    EXPECT_TRUE(litNear(0.7f, 0.8f, rr / 2, 0, yellow)) << "the line to the centre";
    EXPECT_TRUE(lit(0.7f, 0.8f, 0, rr / 2, black));

    // B(t) = (1 - t)^2 P0 + 2 (1 - t) t P1 + t^2 P2 with P1 = (113.6, 191.7) and P2 = (227.2, 0).
    const auto quad = [](float t, float p1, float p2) { return 2 * (1 - t) * t * p1 + t * t * p2; };
    for (float t : {0.25f, 0.5f, 0.8f}) {
        EXPECT_TRUE(lit(0.05f, 0.3f, quad(t, 113.6f, 227.2f), quad(t, 191.7f, 0.0f), red)) << "t = " << t;
    }
    EXPECT_TRUE(lit(0.05f, 0.3f, 113.6f, 110.0f, black)) << "the curve does not reach its control point";

    // B(t) = 3 (1 - t)^2 t P1 + 3 (1 - t) t^2 P2 + t^3 P3 with P1 = (0, 191.7), P2 = (227.2, 191.7).
    const auto cubic = [](float t, float p1, float p2, float p3) {
        return 3 * (1 - t) * (1 - t) * t * p1 + 3 * (1 - t) * t * t * p2 + t * t * t * p3;
    };
    for (float t : {0.2f, 0.5f, 0.9f}) {
        EXPECT_TRUE(litNear(0.3f, 0.3f, cubic(t, 0, 227.2f, 227.2f), cubic(t, 191.7f, 191.7f, 0), green))
            << "t = " << t;
    }
    EXPECT_TRUE(lit(0.3f, 0.3f, 113.6f, 120.0f, black)) << "a thin line";

    // Through its middle point, and halfway along its first piece by the cardinal weights at 0.5 with
    // tension 0.5: (0.53125 P1 - 0.03125 P2) = (53.25, 67.89).
    EXPECT_TRUE(lit(0.55f, 0.3f, 113.6f, 127.8f, white));
    EXPECT_TRUE(lit(0.55f, 0.3f, 53.25f, 67.89f, white));
    EXPECT_TRUE(lit(0.55f, 0.3f, 113.6f, 100.0f, black));
    EXPECT_TRUE(litNear(0.8f, 0.3f, 56.8f, 63.9f, blue)) << "straight to the middle point";
    EXPECT_TRUE(litNear(0.8f, 0.3f, 142.0f, 63.9f, blue)) << "straight on to the last";
}

} // namespace

namespace {

// A drawing is an object like any other: blended over what is under it, faded by its opacity, clipped by
// a stencil, carrying children, answering the property queries, and deaf to a shader.
TEST_F(DrawingPlay, DrawingsBlendClipAndCarryChildren) {
    ValueMap clipped =
        drawing(0.5f, 0.5f, {{"type", "dot"}, {"size", ValueMap{{"width", 0.1f}}}, {"color", "255 0 0"}},
                {{"tag", 7}});
    // The stencil stands in the clipping node's space, whose origin is where the dot stood.
    clipped["clipping_node"] =
        ValueMap{{"stencil", player_test::rectangle(0, "255 255 255", 0.0f, 0.0f, 0.04f)}};
    ValueMap carrying =
        drawing(0.7f, 0.5f, {{"type", "dot"}, {"size", ValueMap{{"width", 0.04f}}}, {"color", "0 255 0"}});
    // Placed in the drawing's own space: 113.6 points to the right of the dot.
    carrying["children"] = ValueVector{player_test::rectangle(0, "0 0 255", 0.1f, 0.0f, 0.02f)};
    carrying["shader"] = ValueMap{{"vertex", "missing.vsh"}, {"fragment", "missing.fsh"}};

    const auto run =
        show({player_test::rectangle(0, "255 255 255", 0.1f, 0.5f, 0.1f),
              drawing(0.1f, 0.5f,
                      {{"type", "dot"}, {"size", ValueMap{{"width", 0.05f}}}, {"color", "255 0 0 128"}},
                      {{"zorder", 1}}),
              drawing(0.3f, 0.5f,
                      {{"type", "rectangle"}, {"destination", point(0.05f, 0.05f)}, {"color", "0 255 0"}},
                      {{"opacity", 0.5f}}),
              clipped, carrying},
             "get 7 position_x\nget 7 children\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    ASSERT_TRUE(loaded);

    EXPECT_TRUE(player_test::alike(at(0.1f, 0.5f), {255, 127, 127, 255}, 8)) << "half red over white";
    EXPECT_TRUE(player_test::alike(at(0.3f, 0.5f, 28, 28), {0, 127, 0, 255}, 8))
        << "half the object's opacity";

    EXPECT_TRUE(lit(0.5f, 0.5f, 0, 0, red));
    EXPECT_TRUE(lit(0.5f, 0.5f, 20, 9, red)) << "inside the stencil, 45 x 26 points";
    EXPECT_TRUE(lit(0.5f, 0.5f, 30, 0, black)) << "inside the dot but outside the stencil";
    EXPECT_TRUE(lit(0.5f, 0.5f, 0, 18, black));

    EXPECT_TRUE(lit(0.7f, 0.5f, 0, 0, green)) << "no shader on a drawing";
    EXPECT_TRUE(lit(0.7f, 0.5f, 113.6f, 0, blue)) << "the child where the drawing carries it";
    EXPECT_FALSE(run.logged("missing.vsh")) << run.err;

    EXPECT_NE(run.out.find("= 0.500000"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("= 1\n"), std::string::npos) << "the clipping node holds the drawing\n" << run.out;
}

// Numbers no drawing needs are held or refused with a line each; the shapes that can be drawn still are,
// the page goes on and the run ends clean.
TEST_F(DrawingPlay, AbsurdNumbersAreHeldOrRefusedAndThePageGoesOn) {
    ValueVector many;
    for (int k = 0; k < 10005; ++k)
        many.push_back(point(0.0f, static_cast<float>(k % 2) * 0.05f));
    const auto run = show({
        drawing(0.1f, 0.5f,
                {{"type", "circle"},
                 {"size", ValueMap{{"radius", 0.02f}}},
                 {"segments", 1000000000},
                 {"color", "255 0 0"}},
                // Built again every frame or two, and said once.
                {{"dynamic", true}, {"update_rate", 0.05f}}),
        drawing(0.3f, 0.5f,
                {{"type", "circle"},
                 {"size", ValueMap{{"radius", 0.02f}}},
                 {"segments", -5},
                 {"color", "255 0 0"}}),
        drawing(0.5f, 0.5f,
                {{"type", "point"},
                 {"size", ValueMap{{"width", 0.01f}}},
                 {"color", "255 0 0"},
                 {"vertices", many}}),
        // Not a shape, no draw map, a colour of two numbers (black), a triangle of two points.
        drawing(0.6f, 0.5f, {{"type", "hexagon"}}),
        ValueMap{{"type", "draw"}, {"position", point(0.6f, 0.5f)}},
        drawing(0.7f, 0.5f, {{"type", "dot"}, {"size", ValueMap{{"width", 0.05f}}}, {"color", "255 0"}}),
        drawing(0.8f, 0.5f, {{"type", "triangle"}, {"vertices", points({{0, 0}, {0.1f, 0.1f}})}}),
        player_test::rectangle(0, "0 0 255", 0.9f, 0.5f, 0.05f),
    });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    ASSERT_TRUE(loaded);

    const auto said = [&](const std::string& line) {
        std::size_t count = 0;
        for (auto at = run.err.find(line); at != std::string::npos; at = run.err.find(line, at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(said("segments: 1000000000, drawn with: 10000"), 1u) << run.err;
    EXPECT_TRUE(run.logged("segments: -5, drawn with: 0")) << run.err;
    EXPECT_TRUE(run.logged("vertices: 10005, drawn with: 10000")) << run.err;

    EXPECT_TRUE(lit(0.1f, 0.5f, 0, 20, red)) << "the circle of 10,000 pieces";
    EXPECT_TRUE(lit(0.3f, 0.5f, 0, 0, black)) << "a circle of no pieces";
    EXPECT_TRUE(lit(0.5f, 0.5f, 0, 31.95f, red)) << "the points that are kept";
    EXPECT_TRUE(lit(0.7f, 0.5f, 0, 0, black)) << "a colour of two numbers is black";
    EXPECT_TRUE(lit(0.9f, 0.5f, 0, 0, blue)) << "the page goes on";
}

} // namespace

namespace {

// The draw map's values are read at every build: a dynamic drawing shows a variable's new radius and
// colour once it is built again, and the drawing of the build before is gone.
TEST_F(DrawingPlay, ADynamicDrawingTakesItsVariablesAtEveryBuild) {
    const ValueMap grow =
        player_test::global("variable", {{"variable", "r"}, {"values", ValueVector{0.04f}}, {"delay", 0.5f}});
    const ValueMap paint = player_test::global(
        "variable", {{"variable", "c"}, {"values", ValueVector{"0 0 255"}}, {"delay", 0.5f}});
    const ValueMap disc =
        drawing(0.5f, 0.5f, {{"type", "circle"}, {"size", ValueMap{{"radius", "{r}"}}}, {"color", "{c}"}},
                {{"dynamic", true}, {"update_rate", 0.1f}});
    const ValueVector variables{ValueMap{{"variable", "r"}, {"values", ValueVector{0.02f}}},
                                ValueMap{{"variable", "c"}, {"values", ValueVector{"255 0 0"}}}};
    const std::string book = writeBook(
        "dynamic",
        player_test::bookOf({ValueMap{{"objects", ValueVector{disc}}}},
                            {{"variables", variables}, {"book_actions", ValueVector{grow, paint}}}));
    const auto run = play(book, "wait-page\nwait 0.2\nsnapshot " + temp.file("before.png") +
                                    "\nwait 1.5\nsnapshot " + temp.file("page.png") + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;

    ASSERT_TRUE(shot.initWithImageFile(temp.file("before.png")));
    EXPECT_TRUE(lit(0.5f, 0.5f, 0, 20, red)) << "radius 22.7";
    EXPECT_TRUE(lit(0.5f, 0.5f, 0, 35, black));
    ASSERT_TRUE(shot.initWithImageFile(temp.file("page.png")));
    EXPECT_TRUE(lit(0.5f, 0.5f, 0, 0, blue)) << "the old red disc is gone";
    EXPECT_TRUE(lit(0.5f, 0.5f, 0, 42, blue)) << "radius 45.4";
}

} // namespace
