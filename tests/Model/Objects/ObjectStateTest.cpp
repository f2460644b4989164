/*
 * Checks how an object turns the keys of its map into field values when it is evaluated. Most
 * cases go through placed(), which reads the map and then makes the node, and that evaluates the
 * keys; the others call updateObjectState directly, so they can change fields in between. The
 * tests cover defaults, units, which keys win when several are given, and incomplete maps. The
 * later ones follow values written as {name} to the global variables, including how a variable's
 * map replaces the object's own and how the object's tag is registered as a listener.
 */
#include "ObjectStage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using engine::Color4B;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using objecttest::expectNear;
using objecttest::Piece;
using quillon::QLBounds;

namespace {

// The stage of a 1136 x 640 window.
constexpr float W = 1136.0f;
// One point less than the window's 640, which the force_edge case uses instead.
constexpr float H = 639.0f;

class ObjectState : public objecttest::ObjectStage {
protected:
    // An object read from the keys and placed on the page layer, which evaluates its map.
    std::shared_ptr<Piece> placed(ValueMap keys) {
        // emplace adds the type only if the caller gave none; without any type the read would
        // fail.
        keys.emplace("type", "image");
        auto object = piece(keys);
        object->createDisplayingNode(layer.get());
        return object;
    }
};

TEST_F(ObjectState, WithoutKeysTheFieldsGoBackToTheirDefaultsOrKeepTheirValues) {
    // The map holds only a type. Every field below is then set to a value other than its default,
    // so the update shows which fields it resets and which it leaves alone.
    auto object = piece({{"type", "image"}});
    object->setTrack(ValueVector{1});
    object->setDynamic(true);
    object->setPositionBounds({1, 2, 3, 4});
    object->setScaleBounds({1, 2, 3, 4});
    object->setAnchorPoint({0, 0});
    object->setColor({1, 2, 3, 4});
    object->setSolid(true);
    object->setCollisionMargin(9);
    object->setRelativePosition({0.3f, 0.3f});
    object->setVelocity({5, 5});
    object->setSpin(7);
    object->setGrowth({1, 1});
    object->setScale({4, 4});
    object->setTargetTag(3);
    object->setTargetRadius(30);
    object->setZorder(2);
    object->setOpacity(100);
    object->setRotation(45);

    // Called directly, without making a node: evaluating the map doesn't need one.
    object->updateObjectState();

    EXPECT_TRUE(object->getTrack().empty());
    EXPECT_FALSE(object->getDynamic());
    EXPECT_EQ(object->getPositionBounds(), QLBounds{});
    EXPECT_EQ(object->getScaleBounds(), QLBounds{});
    EXPECT_EQ(object->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(object->getColor(), (Color4B{255, 255, 255, 255}));
    EXPECT_FALSE(object->getSolid());
    EXPECT_EQ(object->getCollisionMargin(), 2.0f);
    EXPECT_EQ(object->getRelativePosition(), Vec2());
    EXPECT_EQ(object->getVelocity(), Vec2());
    EXPECT_EQ(object->getSpin(), 0.0f);
    EXPECT_EQ(object->getGrowth(), Vec2());
    EXPECT_EQ(object->getScale(), Vec2(1, 1));
    // These have no default of their own here.
    EXPECT_EQ(object->getTargetTag(), 3);
    EXPECT_EQ(object->getTargetRadius(), 30.0f);
    EXPECT_EQ(object->getZorder(), 2);
    // A new object has opacity 255, but a missing key does not bring that back: the 100 set above
    // stays.
    EXPECT_EQ(object->getOpacity(), 100.0f);
    EXPECT_EQ(object->getRotation(), 45.0f);
    EXPECT_FALSE(object->getHasEventListener());
}

TEST_F(ObjectState, NodeStateInItsUnits) {
    // The values mix numbers, text and flags: "0.5" is read as a number, "true" and 1 as true.
    const auto object = placed({{"position", ValueMap{{"x", 0.25}, {"y", 0.75}}},
                                {"anchor", ValueMap{{"x", 0}, {"y", 1}}},
                                {"scale", ValueMap{{"x", 2}, {"y", "0.5"}}},
                                {"rotation", 30},
                                {"opacity", 0.5},
                                {"color", "255 0 0"},
                                {"zorder", 4},
                                {"spin", -90},
                                {"solid", "true"},
                                {"collision_margin", 0},
                                {"dynamic", 1},
                                {"target_tag", 5},
                                {"target_radius", 12.5}});

    EXPECT_EQ(object->getRelativePosition(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(object->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(object->getScale(), Vec2(2, 0.5f));
    EXPECT_EQ(object->getRotation(), 30.0f);
    // The map gives opacity as a fraction: 0.5 * 255 = 127.5. The object keeps the half.
    EXPECT_EQ(object->getOpacity(), 127.5f);
    // Three numbers leave alpha at 255.
    EXPECT_EQ(object->getColor(), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(object->getZorder(), 4);
    EXPECT_EQ(object->getSpin(), -90.0f);
    EXPECT_TRUE(object->getSolid());
    // Zero counts as a given value and is not replaced by the default margin of 2.
    EXPECT_EQ(object->getCollisionMargin(), 0.0f);
    EXPECT_TRUE(object->getDynamic());
    EXPECT_EQ(object->getTargetTag(), 5);
    EXPECT_EQ(object->getTargetRadius(), 12.5f);

    // The node is built from these: the position in window points.
    const auto node = object->getNode();
    ASSERT_TRUE(node);
    // That is 0.25 * 1136 = 284 and 0.75 * 639 = 479.25.
    expectNear(node->getPosition(), {0.25f * W, 0.75f * H});
}

TEST_F(ObjectState, PointMapsNeedBothCoordinatesOrXy) {
    struct Case {
        const char* key;
        ValueMap point;
        Vec2 expected;
        std::function<Vec2(const quillon::QLObject&)> field;
    };
    // Each case carries the getter of its field, so one loop can check three different properties.
    const auto anchor = [](const quillon::QLObject& o) { return o.getAnchorPoint(); };
    const auto position = [](const quillon::QLObject& o) { return o.getRelativePosition(); };
    const auto scale = [](const quillon::QLObject& o) { return o.getScale(); };
    // A single coordinate is ignored altogether, and the point takes its default: 0.5 for the
    // anchor, 0 for the position, 1 for the scale. When x and y are both there, they win over xy.
    const Case cases[] = {
        {"anchor", {{"x", 0}}, {0.5f, 0.5f}, anchor},
        {"anchor", {{"xy", 0.2}}, {0.2f, 0.2f}, anchor},
        {"anchor", {{"x", 0.1}, {"y", 0.9}, {"xy", 0.5}}, {0.1f, 0.9f}, anchor},
        {"position", {{"y", 0.5}}, {0, 0}, position},
        {"position", {{"xy", 0.5}}, {0.5f, 0.5f}, position},
        {"scale", {{"x", 2}}, {1, 1}, scale},
        {"scale", {{"xy", 3}}, {3, 3}, scale},
    };
    for (const auto& [key, point, expected, field] : cases) {
        const auto object = placed({{key, point}});
        EXPECT_EQ(field(*object), expected) << key << " with " << point.begin()->first;
    }
}

TEST_F(ObjectState, MotionMapsInStageUnitsOrScaleUnits) {
    struct Case {
        const char* key;
        ValueMap motion;
        Vec2 expected;
    };
    // Angles start at straight up and turn clockwise: 0 gives (0, 639), 90 gives (1136, 0) and 180
    // points down. Velocity is multiplied by the stage, so x 0.5 becomes 568, while growth stays
    // in scale units. A full x and y pair wins over xy, and xy wins over radial and angle. A
    // single coordinate gives no motion.
    const Case cases[] = {
        {"velocity", {{"x", 0.5}, {"y", 0}}, {0.5f * W, 0}},
        {"velocity", {{"radial", 1}, {"angle", 90}}, {W, 0.0000011f}},
        {"velocity", {{"radial", 1}, {"angle", 0}}, {0, H}},
        {"velocity", {{"x", 0.1}}, {0, 0}},
        {"velocity", {{"x", 0.1}, {"y", 0.2}, {"xy", 0.5}}, {0.1f * W, 0.2f * H}},
        {"velocity", {{"xy", 0.5}, {"radial", 1}, {"angle", 0}}, {0.5f * W, 0.5f * H}},
        {"growth", {{"radial", 2}, {"angle", 180}}, {0, -2}},
        {"growth", {{"x", 0.1}, {"y", -0.1}}, {0.1f, -0.1f}},
    };
    for (const auto& [key, motion, expected] : cases) {
        const auto object = placed({{key, motion}});
        // The key is a C string, so it is wrapped in std::string to compare the text and not the
        // pointers.
        const Vec2 actual = std::string(key) == "velocity" ? object->getVelocity() : object->getGrowth();
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << key << " " << motion.size() << " keys";
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << key << " " << motion.size() << " keys";
    }
    // The angle is taken to the eighth decimal of pi, so 90 degrees leaves a trace on y.
    const auto sideways = placed({{"velocity", ValueMap{{"radial", 1}, {"angle", 90}}}});
    // Pi cut to 3.14159265 is about 3.6e-9 short, so the cosine of 90 degrees comes out near
    // 1.8e-9, and times 639 that is about 1.1e-6. The table above can't show this, as its
    // tolerance is 1e-3. Pi rounded to a float is slightly too large and would make y negative.
    EXPECT_GT(sideways->getVelocity().y, 0.0f);
    EXPECT_LT(sideways->getVelocity().y, 0.00001f);
}

TEST_F(ObjectState, BoundsCountOnlyWithAllFourLimits) {
    // The max_x of 1 matters here: the other two limits are 0, so only this one would show if an
    // incomplete set were read.
    const ValueMap threeLimits{{"min_x", 0}, {"max_x", 1}, {"min_y", 0}};
    const auto partial = placed({{"bounds", ValueMap{{"position", threeLimits}}}});
    EXPECT_EQ(partial->getPositionBounds(), QLBounds{});

    const ValueMap limits{{"min_x", 0.1}, {"max_x", 0.9}, {"min_y", 0.2}, {"max_y", 0.8}};
    // The same limits serve both kinds, to show that only the position is converted to points.
    const auto onStage = placed({{"bounds", ValueMap{{"position", limits}, {"scale", limits}}}});
    const QLBounds position = onStage->getPositionBounds();
    // The limits become 0.1 * 1136 = 113.6, 0.9 * 1136 = 1022.4, 0.2 * 639 = 127.8 and 0.8 * 639 =
    // 511.2.
    EXPECT_NEAR(position.minX, 113.6f, 1e-3f);
    EXPECT_NEAR(position.maxX, 0.9f * W, 1e-3f);
    EXPECT_NEAR(position.minY, 0.2f * H, 1e-3f);
    EXPECT_NEAR(position.maxY, 0.8f * H, 1e-3f);
    // Scale limits stay as written, in the order min x, max x, min y, max y.
    EXPECT_EQ(onStage->getScaleBounds(), (QLBounds{0.1f, 0.9f, 0.2f, 0.8f}));

    // Against the whole window with force_edge.
    const auto onWindow = placed({{"force_edge", true}, {"bounds", ValueMap{{"position", limits}}}});
    // With 640 in place of 639 the limits are 128 and 512.
    EXPECT_NEAR(onWindow->getPositionBounds().minY, 0.2f * 640.0f, 1e-3f);
    EXPECT_NEAR(onWindow->getPositionBounds().maxY, 0.8f * 640.0f, 1e-3f);
}

TEST_F(ObjectState, ColourTextThatIsNoColourGivesOpaqueWhite) {
    // Neither a word nor too few numbers raises an error; the whole colour falls back, and the 1
    // and 2 of the next case are not used.
    EXPECT_EQ(placed({{"color", "red"}})->getColor(), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(placed({{"color", "1 2"}})->getColor(), (Color4B{255, 255, 255, 255}));
    // Commas separate as well as spaces do, and a fourth number is the alpha.
    EXPECT_EQ(placed({{"color", "10,20,30,40"}})->getColor(), (Color4B{10, 20, 30, 40}));
}

TEST_F(ObjectState, AValueNamingAVariableTakesItsValueAndBindsIt) {
    book().variables().setGlobalVariable("fade", 0.2f);
    const auto object = placed({{"tag", 7}, {"opacity", "{fade}"}});

    // The variable's value goes through the same conversion as a plain one: 0.2 * 255 = 51. The
    // small tolerance allows for 0.2 having no exact float form.
    EXPECT_NEAR(object->getOpacity(), 51.0f, 1e-4f);
    EXPECT_TRUE(object->getHasEventListener());
    EXPECT_TRUE(book().variables().checkGlobalVariableListenerExists("fade", 7));
}

TEST_F(ObjectState, AMapBoundToAVariableIsReplacedByTheVariablesMap) {
    const ValueMap spot{{"x", 0.25}, {"y", 0.75}};
    book().variables().setGlobalVariable("spot", ValueVector{spot});
    // The key inside the position map is arbitrary; the {spot} value is what counts.
    const auto object = placed({{"tag", 2}, {"position", ValueMap{{"whatever", "{spot}"}}}});

    EXPECT_EQ(object->getRelativePosition(), Vec2(0.25f, 0.75f));
    // The kept map is now the variable's, without the {spot} text. Evaluating it again would give
    // the same point and not ask the variable.
    EXPECT_EQ(object->getPositionMap(), spot);
    EXPECT_TRUE(book().variables().checkGlobalVariableListenerExists("spot", 2));
}

TEST_F(ObjectState, AVariableOfSeveralValuesGivesOneOfThemAtEachPlacement) {
    const ValueMap low{{"x", 0.1}, {"y", 0.1}};
    const ValueMap high{{"x", 0.9}, {"y", 0.9}};
    book().variables().setGlobalVariable("spot", ValueVector{low, high});
    // Not placed: the loop below does the evaluating itself.
    const auto object = piece({{"type", "image"}, {"position", ValueMap{{"p", "{spot}"}}}});
    int lows = 0, highs = 0;
    // If both values are equally likely, the chance that one of them never turns up in 40 rounds
    // is about 2 in a million million, so the counts below can be checked without fixing the
    // random choice.
    for (int placement = 0; placement < 40; ++placement) {
        // Each placement evaluates the original map again: the object reads its map anew.
        object->reset();
        object->updateObjectState();
        const Vec2 position = object->getRelativePosition();
        // The map must be one of the two: anything else falls to high and fails the next check.
        // The position must then come from that same map, so one choice has to serve both.
        const ValueMap& kept = object->getPositionMap() == low ? low : high;
        EXPECT_EQ(object->getPositionMap(), kept);
        EXPECT_EQ(position, Vec2(kept.at("x").asFloat(), kept.at("y").asFloat()));
        (position.x < 0.5f ? lows : highs) += 1;
    }
    EXPECT_GT(lows, 0);
    EXPECT_GT(highs, 0);
}

TEST_F(ObjectState, AVariableIsBoundOnceForItsFirstProperty) {
    book().variables().setGlobalVariable("v", 0.5f);
    // Two properties name the same variable, and each converts the value in its own way: opacity
    // to 0.5 * 255 = 127.5, rotation to a plain 0.5.
    const auto object = placed({{"tag", 9}, {"opacity", "{v}"}, {"rotation", "{v}"}});

    EXPECT_EQ(object->getOpacity(), 127.5f);
    EXPECT_EQ(object->getRotation(), 0.5f);
    // The braces make a list with the single tag 9, so a second entry for the rotation would fail
    // the comparison.
    EXPECT_EQ(book().variables().getGlobalVariableListeners().at("v"), std::vector<int>{9});

    // Evaluating again registers nothing new.
    object->updateObjectState();
    EXPECT_EQ(book().variables().getGlobalVariableListeners().at("v"), std::vector<int>{9});
}

TEST_F(ObjectState, ATargetWithoutRadiusKeepsItsRadiusAndTheRestIsRead) {
    auto object = piece({{"type", "image"}, {"target_tag", 4}, {"zorder", 3}, {"spin", 10}});
    // Set after the read and before the update, so that the update finds a radius to keep.
    object->setTargetRadius(8);
    object->updateObjectState();

    EXPECT_EQ(object->getTargetTag(), 4);
    EXPECT_EQ(object->getTargetRadius(), 8.0f);
    // The z-order and spin show that a target without a radius doesn't stop the evaluation of the
    // other keys; the missing key is only logged.
    EXPECT_EQ(object->getZorder(), 3);
    EXPECT_EQ(object->getSpin(), 10.0f);
    EXPECT_TRUE(logged("target_radius"));
}

} // namespace
