/*
 * Checks how an object reads its map of keys, before and during the making of its node. Plain keys
 * are read at once, while bindable ones are kept as maps until createDisplayingNode evaluates
 * them. Size has a call of its own, parseAndUpdateSize, and survives both a failed read and
 * setup(). Values written as {name} come from the global variables of the fresh book state, and
 * some tests also check that the object's tag is registered as a listener of the variable.
 */
#include "ObjectStage.h"

#include "Engine/Scene/EventDispatcher.h"

#include <gtest/gtest.h>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using objecttest::expectNear;
using objecttest::Piece;

namespace {

class ObjectReading : public objecttest::ObjectStage {};

// Compares an object with the state of a new one, and serves three cases: after construction,
// after a failed read and after setup(). Size is not compared here, because the last two keep it;
// the callers check it themselves.
void expectDefaults(const quillon::QLObject& object) {
    EXPECT_EQ(object.getOpacity(), 255.0f);
    EXPECT_EQ(object.getScale(), engine::Vec2(1, 1));
    EXPECT_EQ(object.getPreviousScale(), engine::Vec2(1, 1));
    EXPECT_EQ(object.getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    // The outer parentheses are needed: without them the macro would take the commas inside the
    // braces as separators between its arguments.
    EXPECT_EQ(object.getColor(), (engine::Color4B{255, 255, 255, 255}));
    EXPECT_EQ(object.getUpdateRate(), 1.0f);
    EXPECT_EQ(object.getCollisionMargin(), 2.0f);
    EXPECT_EQ(object.getCollisionMask(), 0xffff);
    EXPECT_EQ(object.getSeparationMask(), 0xffff);

    // From here on the fields must be null, empty, zero or false. A field added to the object is
    // covered by the three callers only once it has a line in this function.
    EXPECT_EQ(object.getNode(), nullptr);
    EXPECT_TRUE(object.getType().empty());
    EXPECT_EQ(object.getTag(), 0);
    EXPECT_EQ(object.getZorder(), 0);
    EXPECT_TRUE(object.getobjectMap().empty());
    EXPECT_TRUE(object.getPositionMap().empty());
    EXPECT_TRUE(object.getVelocityMap().empty());
    EXPECT_TRUE(object.getShader().empty());
    EXPECT_TRUE(object.getFollowers().empty());
    EXPECT_TRUE(object.getTrack().empty());
    EXPECT_TRUE(object.getTriggers().empty());
    EXPECT_EQ(object.getCollisionTrigger(), nullptr);
    EXPECT_EQ(object.getRelativePosition(), engine::Vec2());
    EXPECT_EQ(object.getVelocity(), engine::Vec2());
    EXPECT_EQ(object.getSpin(), 0.0f);
    EXPECT_EQ(object.getRotation(), 0.0f);
    EXPECT_EQ(object.getPositionBounds(), quillon::QLBounds{});
    EXPECT_FALSE(object.getHud());
    EXPECT_FALSE(object.getForceEdge());
    EXPECT_FALSE(object.getFollow());
    EXPECT_FALSE(object.getLocalPath());
    EXPECT_FALSE(object.getDynamic());
    EXPECT_FALSE(object.getSolid());
    EXPECT_FALSE(object.getHasEventListener());
    EXPECT_EQ(object.getLastUpdate(), 0.0f);
    EXPECT_EQ(object.getTargetTag(), 0);
    EXPECT_EQ(object.getPhysicsBody(), nullptr);
    EXPECT_FALSE(object.actionsHandler);
    EXPECT_FALSE(object.targetRequestHandler);
}

// Builds a new map at each call, so a test can change its copy or compare against an untouched
// one. The values come in several forms: "yes" for a flag, a number for a mask, and {mask} and
// {row} for variables that the test has to set itself. There is no size key.
ValueMap everyCommonKey() {
    return ValueMap{{"type", "image"},
                    {"tag", 12},
                    {"local_path", true},
                    {"update_rate", 0.25},
                    {"shader", ValueMap{{"vertex", "a.vsh"}, {"fragment", "a.fsh"}}},
                    {"hud", true},
                    {"follow", "yes"},
                    {"position", ValueMap{{"x", 0.5}, {"y", "{row}"}}},
                    {"velocity", ValueMap{{"xy", 0.1}}},
                    {"growth", ValueMap{{"x", 1}, {"y", 2}}},
                    {"scale", ValueMap{{"xy", 3}}},
                    {"collision_mask", 3},
                    {"separation_mask", "{mask}"},
                    {"followers", ValueVector{ValueMap{{"tag", 4}, {"delay", 0.5}}}},
                    {"opacity", 0.5},
                    {"zorder", 6}};
}

TEST_F(ObjectReading, ANewObjectHoldsItsDefaults) {
    Piece object(book());
    expectDefaults(object);
    EXPECT_EQ(object.getSize(), engine::Size());
}

TEST_F(ObjectReading, CommonKeysAreReadThroughTheValueLanguage) {
    // Both variables are set before the read, because separation_mask is evaluated during it. As
    // row has a value too, the position left unread below is not due to a missing variable.
    book().variables().setGlobalVariable("mask", 5);
    book().variables().setGlobalVariable("row", 0.25f);
    const auto object = piece(everyCommonKey());

    EXPECT_EQ(object->getType(), "image");
    EXPECT_EQ(object->getTag(), 12);
    EXPECT_TRUE(object->getLocalPath());
    EXPECT_EQ(object->getUpdateRate(), 0.25f);
    EXPECT_EQ(object->getShader().at("fragment").asString(), "a.fsh");
    EXPECT_TRUE(object->getHud());
    EXPECT_TRUE(object->getFollow());
    EXPECT_EQ(object->getCollisionMask(), 3);
    EXPECT_EQ(object->getSeparationMask(), 5);
    ASSERT_EQ(object->getFollowers().size(), 1u);
    EXPECT_EQ(object->getFollowers()[0].asValueMap().at("tag").asInt(), 4);
    // The whole map is kept as it was given, with {mask} still in it although the mask field
    // already holds 5.
    EXPECT_EQ(object->getobjectMap(), everyCommonKey());

    // The bindable keys wait for the node: the maps are kept unevaluated and the fields untouched.
    EXPECT_EQ(object->getPositionMap().at("y").asString(), "{row}");
    EXPECT_EQ(object->getScaleMap().at("xy").asInt(), 3);
    EXPECT_EQ(object->getRelativePosition(), engine::Vec2());
    EXPECT_EQ(object->getScale(), engine::Vec2(1, 1));
    EXPECT_EQ(object->getVelocity(), engine::Vec2());
    EXPECT_EQ(object->getOpacity(), 255.0f);
    EXPECT_EQ(object->getZorder(), 0);
}

TEST_F(ObjectReading, ForceEdgeFollowsHudUnlessGiven) {
    struct Case {
        ValueMap keys;
        bool forceEdge;
    };
    // Hud only supplies the default: an explicit false wins over hud true, and an explicit true
    // works without hud.
    const Case cases[] = {
        {{}, false},
        {{{"hud", true}}, true},
        {{{"hud", true}, {"force_edge", false}}, false},
        {{{"force_edge", true}}, true},
    };
    for (const auto& [keys, forceEdge] : cases) {
        ValueMap map = keys;
        // A map without a type fails to read and leaves the defaults, so the type is added to
        // every case.
        map["type"] = "image";
        EXPECT_EQ(piece(map)->getForceEdge(), forceEdge) << keys.size() << " keys";
    }
}

TEST_F(ObjectReading, AMapWithoutTypeFailsAndLeavesOnlyDefaults) {
    ValueMap map = everyCommonKey();
    map.erase("type");
    // Made directly rather than with piece(), which drops the result of initWithValueMap that is
    // checked below.
    auto object = std::make_shared<Piece>(book());
    // Set beforehand to show that the failed read leaves the size alone.
    object->setSize({0.3f, 0.4f});

    EXPECT_FALSE(object->initWithValueMap(map));

    // The failed read cleans up once and logs a single line, which names the method and the
    // missing key.
    EXPECT_EQ(object->cleanups, 1);
    expectDefaults(*object);
    EXPECT_EQ(object->getSize(), engine::Size(0.3f, 0.4f));
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("QLObject::parseAndUpdateFromValueMap"), std::string::npos) << logLines[0];
    EXPECT_NE(logLines[0].find(", "), std::string::npos);
    EXPECT_NE(logLines[0].find("type"), std::string::npos) << logLines[0];
}

TEST_F(ObjectReading, SetupKeepsTheSizeAndPutsBackEverythingElse) {
    const auto object = piece(everyCommonKey());
    // The common keys hold no size, so it is read from a map of its own.
    object->parseAndUpdateSize(ValueMap{{"size", ValueMap{{"width", 0.3}, {"height", 0.4}}}});
    object->actionsHandler = [](quillon::QLObject&, const quillon::QLActionPtrVector&) {};
    // With a node and a handler in place, expectDefaults also shows that setup() drops both.
    object->createDisplayingNode(layer.get());

    object->setup();

    expectDefaults(*object);
    EXPECT_EQ(object->getSize(), engine::Size(0.3f, 0.4f));
}

TEST_F(ObjectReading, SizeFromItsKeys) {
    struct Case {
        ValueMap size;
        engine::Size expected;
    };
    // One side alone gives a square in points: width 0.2 is 227.2 points, and 227.2 / 639 gives a
    // height of about 0.3556. A radius is doubled into both sides and wins over a width. A map
    // with no known key gives zero.
    const Case cases[] = {
        {{{"width", 0.2}}, {0.2f, 0.2f * 1136.0f / 639.0f}},
        {{{"height", 0.5}}, {0.5f * 639.0f / 1136.0f, 0.5f}},
        {{{"width", 0.3}, {"radius", 0.1}}, {0.2f, 0.2f}},
        {{{"width", 0.3}, {"height", 0.4}}, {0.3f, 0.4f}},
        {{{"depth", 0.3}}, {0.0f, 0.0f}},
    };
    for (const auto& [size, expected] : cases) {
        Piece object(book());
        // A size that no case expects, so a call that left the old value in place would fail.
        object.setSize({9, 9});
        object.parseAndUpdateSize(ValueMap{{"size", size}});
        EXPECT_NEAR(object.getSize().width, expected.width, 1e-5f) << size.begin()->first;
        EXPECT_NEAR(object.getSize().height, expected.height, 1e-5f) << size.begin()->first;
    }
    // A map without a size key also sets the size to zero instead of keeping the old one, and
    // binds nothing.
    Piece sizeless(book());
    sizeless.setSize({9, 9});
    sizeless.parseAndUpdateSize(ValueMap{{"type", "image"}});
    EXPECT_EQ(sizeless.getSize(), engine::Size());
    EXPECT_FALSE(sizeless.getHasEventListener());
}

TEST_F(ObjectReading, ASizeNamingAVariableTakesItsValueAndBindsIt) {
    // The variable holds a list with one map, so there is only one value to take.
    book().variables().setGlobalVariable("box", ValueVector{ValueMap{{"width", 0.1}, {"height", 0.2}}});
    const auto object = piece({{"type", "image"}, {"tag", 3}});

    // The key "any" has no meaning of its own; the {box} value alone leads to the variable, whose
    // map stands in for the whole size.
    object->parseAndUpdateSize(ValueMap{{"size", ValueMap{{"any", "{box}"}}}});

    EXPECT_EQ(object->getSize(), engine::Size(0.1f, 0.2f));
    EXPECT_TRUE(object->getHasEventListener());
    EXPECT_TRUE(book().variables().checkGlobalVariableListenerExists("box", 3));
}

TEST_F(ObjectReading, SizeAndPositionInWindowPoints) {
    // A 1136 x 640 window shows a stage of 1136 x 639 from y = 0.
    Piece object(book());
    object.setSize({0.5f, 0.5f});
    // Each axis has its own factor: 0.5 * 1136 = 568 and 0.5 * 639 = 319.5.
    EXPECT_NEAR(object.getAbsoluteSize().width, 568.0f, 1e-3f);
    EXPECT_NEAR(object.getAbsoluteSize().height, 319.5f, 1e-3f);

    object.setRelativePosition({0.25f, 0.5f});
    expectNear(object.getAbsolutePosition(), {284.0f, 319.5f});
    // The position is now measured against the whole window, so y becomes 0.5 * 640 = 320. Here x
    // stays 0.25 * 1136 = 284, since stage and window are equally wide.
    object.setForceEdge(true);
    expectNear(object.getAbsolutePosition(), {284.0f, 320.0f});
}

TEST_F(ObjectReading, DestroyingABoundObjectTakesItsListenerAway) {
    book().variables().setGlobalVariable("fade", 0.2f);
    {
        const auto object = piece({{"type", "image"}, {"tag", 8}, {"opacity", "{fade}"}});
        // Making the node evaluates the opacity and so binds the variable. The ASSERT below makes
        // sure there is a listener to lose before its removal is checked.
        object->createDisplayingNode(layer.get());
        ASSERT_TRUE(book().variables().checkGlobalVariableListenerExists("fade", 8));
    }
    // The object ends with the block. Its tag must be gone from the variable's listeners, and the
    // dispatcher must have no listener left under the variable's name.
    EXPECT_FALSE(book().variables().checkGlobalVariableListenerExists("fade", 8));
    EXPECT_FALSE(engine::Director::getInstance().getEventDispatcher().hasCustomEventListener("fade"));
    // Nothing is asserted after this: the change itself has to run without reaching the destroyed
    // object.
    book().variables().setGlobalVariable("fade", 0.9f);
}

} // namespace
