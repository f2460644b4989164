/*
 * Exercises objects whose properties follow variables of the book. A map value such as "{v}" is
 * evaluated once when the object is placed and also registers a listener; a later change travels
 * as a custom event named after the variable, carrying an optional delay and duration. Position,
 * opacity, rotation, scale and anchor then reach the node through actions that need frames to run,
 * while the other properties change during the dispatch itself. The tests therefore set a
 * variable, step the director where an action is involved, and compare the node with the values
 * the object keeps.
 */
#include "ObjectStage.h"

#include "Engine/Core/Random.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/EventListener.h"
#include "Model/Triggers/QLTriggerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using engine::Color3B;
using engine::Size;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using objecttest::expectNear;
using objecttest::Piece;
using quillon::QLBounds;

namespace {

// Relative coordinates are multiplied by these. The stage is one unit lower than the window, whose
// half height is 320, and that difference lets a test tell which of the two a position was
// measured against.
constexpr float stageWidth = 1136.0f;
constexpr float stageHeight = 639.0f;

class Binding : public objecttest::ObjectStage {
protected:
    void SetUp() override {
        ObjectStage::SetUp();
        // A variable with several values yields a random one, so a fixed seed makes the runs
        // repeatable.
        engine::Random::shared().seed(7);
    }

    // An object built from the map on the page layer.
    std::shared_ptr<Piece> placed(ValueMap map) {
        // The map is a copy, so a test can reuse its own; a type given by the caller would be
        // overwritten.
        map["type"] = "image";
        auto object = piece(map);
        object->createDisplayingNode(layer.get());
        return object;
    }
    // The variable takes the values and the change is announced with the map, as the command that sets
    // a variable announces it.
    void change(const std::string& variable, ValueVector values, const ValueMap& details) {
        // The values must be stored before the event goes out, because the listeners evaluate the
        // variable while the dispatch is running.
        book().variables().setGlobalVariable(variable, values);
        ValueMap data = details;
        // The event carries a pointer to this local map, which is valid only until the function
        // returns.
        engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(variable, &data);
    }
    // Frames of an eighth of a second, which add up exactly.
    static void frames(int count, float delta = 0.125f) {
        for (int i = 0; i < count; ++i)
            engine::Director::getInstance().mainLoop(delta);
    }
};

// What a property's animation does to the node, read as numbers.
struct AnimatedCase {
    const char* property;
    ValueMap objectKeys;
    Value newValue;
    // Brings properties of one and of two components into the same form, so one comparison serves
    // all the cases.
    std::function<std::vector<float>(const engine::Node&)> read;
    std::vector<float> before;
    // The linear middle between before and after, for instance (255 + 55) / 2 = 155 for the
    // opacity.
    std::vector<float> halfway;
    std::vector<float> after;
};

void expectComponents(const std::vector<float>& actual, const std::vector<float>& expected,
                      const char* when) {
    // Stops this helper before the loop could index past the shorter list; the calling test goes
    // on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 0.05f) << when << ", component " << i;
}

TEST_F(Binding, AnimatedPropertiesWaitForTheDelayAndTakeTheDuration) {
    const std::vector<AnimatedCase> cases = {
        {"position",
         {{"position", ValueMap{{"p", "{v}"}}}},
         ValueMap{{"x", 0.25}, {"y", 0.75}},
         [](const engine::Node& n) {
             return std::vector<float>{n.getPositionX(), n.getPositionY()};
         },
         {0.5f * stageWidth, 0.5f * stageHeight},
         {0.375f * stageWidth, 0.625f * stageHeight},
         {0.25f * stageWidth, 0.75f * stageHeight}},
        {"opacity",
         {{"opacity", "{v}"}},
         55,
         [](const engine::Node& n) { return std::vector<float>{static_cast<float>(n.getOpacity())}; },
         {255.0f},
         {155.0f},
         {55.0f}},
        {"rotation",
         {{"rotation", "{v}"}},
         90,
         [](const engine::Node& n) { return std::vector<float>{n.getRotation()}; },
         {10.0f},
         {50.0f},
         {90.0f}},
        {"scale",
         {{"scale", ValueMap{{"s", "{v}"}}}},
         ValueMap{{"x", 3}, {"y", 0.5}},
         [](const engine::Node& n) {
             return std::vector<float>{n.getScaleX(), n.getScaleY()};
         },
         {1.0f, 1.0f},
         {2.0f, 0.75f},
         {3.0f, 0.5f}},
    };
    int tag = 1;
    for (const AnimatedCase& c : cases) {
        SCOPED_TRACE(c.property);
        // The evaluation reads the starting value from the variable.
        const Value start = c.property == std::string("rotation")   ? Value(10)
                            : c.property == std::string("opacity")  ? Value(1)
                            : c.property == std::string("position") ? Value(ValueMap{{"x", 0.5}, {"y", 0.5}})
                                                                    : Value(ValueMap{{"xy", 1}});
        // Placing and changing read an opacity differently: the starting 1 is a fraction and gives
        // 255, while the new value 55 is already a node opacity.
        book().variables().setGlobalVariable("v", ValueVector{start});
        ValueMap keys = c.objectKeys;
        // A tag of its own for each case, since of two objects sharing a tag and a variable only
        // the first bound one hears the changes.
        keys["tag"] = tag++;
        const auto object = placed(keys);
        const auto node = object->getNode();
        ASSERT_TRUE(node);
        expectComponents(c.read(*node), c.before, "placed");

        change("v", {c.newValue}, {{"delay", 1}, {"duration", 2}});
        // Seven frames make 0.875 s, still short of the delay of 1 s.
        frames(7);
        expectComponents(c.read(*node), c.before, "inside the delay");
        // Sixteen frames in all make 2 s: the delay, and then one of the two seconds of the
        // animation.
        frames(9);
        expectComponents(c.read(*node), c.halfway, "halfway");
        // Twenty-five frames make 3.125 s, one frame past the end at 3 s.
        frames(9);
        expectComponents(c.read(*node), c.after, "after the duration");
        // The node changes; the object keeps what its map last evaluated to.
        EXPECT_EQ(object->getRotation(), c.property == std::string("rotation") ? 10.0f : 0.0f);
        // The next case reuses the variable v, so this object is cleaned up first.
        object->cleanup();
    }
}

TEST_F(Binding, AChangeWithoutDelayOrDurationArrivesOnTheFirstStep) {
    book().variables().setGlobalVariable("spot", Value(ValueMap{{"x", 0.5}, {"y", 0.5}}));
    const auto object = placed({{"position", ValueMap{{"p", "{spot}"}}}});
    const auto node = object->getNode();

    // Setting one value announces the change with an empty map.
    book().variables().setGlobalVariable("spot", Value(ValueMap{{"x", 0.1}, {"y", 0.2}}));
    frames(1, 1.0f / 60.0f);

    // 0.1 of 1136 is 113.6 and 0.2 of 639 is 127.8, both reached after a single frame.
    expectNear(node->getPosition(), {0.1f * stageWidth, 0.2f * stageHeight});
    EXPECT_EQ(object->getRelativePosition(), Vec2(0.5f, 0.5f));
}

TEST_F(Binding, ANewerPositionReplacesAMoveOnItsWay) {
    book().variables().setGlobalVariable("spot", Value(ValueMap{{"x", 0.5}, {"y", 0.5}}));
    const auto object = placed({{"position", ValueMap{{"p", "{spot}"}}}});
    const auto node = object->getNode();

    change("spot", {ValueMap{{"x", 1}, {"y", 0.5}}}, {{"duration", 2}});
    // One second of two: the node is halfway to the right edge, at x = 852, when the second move
    // takes over.
    frames(8);
    change("spot", {ValueMap{{"x", 0}, {"y", 0.5}}}, {{"duration", 1}});
    // Holds before any further frame, so the old move is replaced during the dispatch and not
    // queued ahead of the new one.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // 1.125 s, just past the duration of the second move.
    frames(9);

    // Only the second move is left, and it has arrived.
    expectNear(node->getPosition(), {0.0f, 0.5f * stageHeight});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(Binding, APositionOfOneAxisKeepsTheOtherAndIsMeasuredOnTheStage) {
    // A head-up object measures its own position against the whole window; a bound move does not.
    book().variables().setGlobalVariable("spot", Value(ValueMap{{"x", 0.5}, {"y", 0.5}}));
    const auto object = placed({{"force_edge", true}, {"position", ValueMap{{"p", "{spot}"}}}});
    const auto node = object->getNode();
    // Half of the window's 640; measured on the stage it would be 319.5.
    ASSERT_NEAR(node->getPositionY(), 320.0f, 1e-3f);

    book().variables().setGlobalVariable("spot", Value(ValueMap{{"x", 0.25}}));
    frames(1);
    // The map has no y, so the node keeps its 320 and is not moved to the stage's 319.5.
    expectNear(node->getPosition(), {0.25f * stageWidth, 320.0f});

    book().variables().setGlobalVariable("spot", Value(ValueMap{{"y", 1}}));
    frames(1);
    // The upper edge for a bound move is 639, the stage's and not the window's.
    expectNear(node->getPosition(), {0.25f * stageWidth, stageHeight});

    book().variables().setGlobalVariable("spot", Value(ValueMap{{"xy", 0.5}, {"x", 0.9}}));
    frames(1);
    // The key xy sets both axes and wins over x, so 0.9 has no effect.
    expectNear(node->getPosition(), {0.5f * stageWidth, 0.5f * stageHeight});

    // A map without a point goes nowhere.
    book().variables().setGlobalVariable("spot", Value(ValueMap{{"radial", 1}}));
    frames(1);
    expectNear(node->getPosition(), {0.5f * stageWidth, 0.5f * stageHeight});
}

TEST_F(Binding, AnOpacityChangeIsANodeOpacity) {
    // Pairs of variable value and resulting node opacity. Fractions are cut off, so 0.5 gives 0
    // and not half; 300 wraps to 300 - 256 = 44, whereas -5 ends at 0 and does not wrap.
    const std::vector<std::pair<float, int>> cases = {
        {0.5f, 0}, {128, 128}, {300, 44}, {-5, 0}, {255.9f, 255}};
    book().variables().setGlobalVariable("fade", 1);
    const auto object = placed({{"opacity", "{fade}"}});
    const auto node = object->getNode();
    for (const auto& [value, opacity] : cases) {
        book().variables().setGlobalVariable("fade", value);
        frames(1);
        EXPECT_EQ(node->getOpacity(), opacity) << "for " << value;
    }
    // Still the value evaluated at placing, where 1 meant fully opaque.
    EXPECT_EQ(object->getOpacity(), 255.0f);
}

TEST_F(Binding, ScaleAndAnchorOfOneAxisKeepTheOther) {
    const auto object = placed({});
    const auto node = object->getNode();
    // The first argument is the variable and the second the property; nothing in the map was
    // bound, so the listeners are added by hand.
    object->addListener("scale", "scale");
    object->addListener("anchor", "anchor");
    node->setScale(2.0f, 3.0f);
    node->setAnchorPoint({0.2f, 0.3f});

    book().variables().setGlobalVariable("scale", Value(ValueMap{{"x", 4}}));
    book().variables().setGlobalVariable("anchor", Value(ValueMap{{"y", 1}}));
    frames(1);
    // Only x was given: the scale goes from (2, 3) to (4, 3), and in the same way the anchor keeps
    // its x of 0.2.
    EXPECT_EQ(node->getScaleX(), 4.0f);
    EXPECT_EQ(node->getScaleY(), 3.0f);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.2f, 1.0f));

    book().variables().setGlobalVariable("scale", Value(ValueMap{{"y", 5}, {"xy", 0.5}}));
    book().variables().setGlobalVariable("anchor", Value(ValueMap{}));
    frames(1);
    // Again xy wins, here over the y of 5, while the empty anchor map changes nothing.
    EXPECT_EQ(node->getScaleX(), 0.5f);
    EXPECT_EQ(node->getScaleY(), 0.5f);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.2f, 1.0f));
    EXPECT_EQ(object->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

// A property that changes at once, whatever delay the change carries.
struct ImmediateCase {
    const char* property;
    Value value;
    // Gets both the object and the node, because some properties are kept by the object and others
    // show only on the node.
    std::function<void(const Piece&, const engine::Node&)> expect;
};

TEST_F(Binding, TheOtherPropertiesChangeAtOnce) {
    const std::vector<ImmediateCase> cases = {
        {"size", ValueMap{{"width", 0.2}},
         [](const Piece& o, const engine::Node&) {
             EXPECT_NEAR(o.getSize().width, 0.2f, 1e-6f);
             // A width alone also fixes the height, at the same number of pixels: 0.2 * 1136 =
             // 227.2, and 227.2 / 639 is about 0.356.
             EXPECT_NEAR(o.getSize().height, 0.2f * stageWidth / stageHeight, 1e-5f);
         }},
        {"velocity", ValueMap{{"xy", 0.1}},
         [](const Piece& o, const engine::Node&) {
             expectNear(o.getVelocity(), {0.1f * stageWidth, 0.1f * stageHeight});
         }},
        {"spin", 45, [](const Piece& o, const engine::Node&) { EXPECT_EQ(o.getSpin(), 45.0f); }},
        {"growth", ValueMap{{"radial", 2}, {"angle", 180}},
         [](const Piece& o, const engine::Node&) {
             // The angle counts from straight up, so 180 degrees point down; counted from the x
             // axis the result would be (-2, 0).
             expectNear(o.getGrowth(), {0.0f, -2.0f});
         }},
        {"position_bounds", ValueMap{{"min_x", 0.1}, {"max_x", 0.9}, {"min_y", 0.2}, {"max_y", 0.8}},
         [](const Piece& o, const engine::Node&) {
             const QLBounds b = o.getPositionBounds();
             EXPECT_NEAR(b.minX, 113.6f, 1e-3f);
             EXPECT_NEAR(b.maxX, 0.9f * stageWidth, 1e-3f);
             EXPECT_NEAR(b.minY, 0.2f * stageHeight, 1e-3f);
             EXPECT_NEAR(b.maxY, 0.8f * stageHeight, 1e-3f);
         }},
        {"scale_bounds", ValueMap{{"min_x", 0.5}, {"max_x", 2}, {"min_y", 0.25}, {"max_y", 4}},
         [](const Piece& o, const engine::Node&) {
             // Scale bounds are plain factors and, unlike the position bounds above, are not
             // multiplied by the stage.
             EXPECT_EQ(o.getScaleBounds(), (QLBounds{0.5f, 2.0f, 0.25f, 4.0f}));
         }},
        {"zorder", 7,
         [](const Piece& o, const engine::Node& n) {
             EXPECT_EQ(n.getLocalZOrder(), 7);
             // The object keeps the zorder its map gave it; the change goes to the node alone.
             EXPECT_EQ(o.getZorder(), 0);
         }},
        {"target_tag", 12, [](const Piece& o, const engine::Node&) { EXPECT_EQ(o.getTargetTag(), 12); }},
        {"dynamic", "true", [](const Piece& o, const engine::Node&) { EXPECT_TRUE(o.getDynamic()); }},
        {"track", ValueVector{ValueMap{{"variable", "w"}}},
         [](const Piece& o, const engine::Node&) {
             EXPECT_EQ(o.getTrack(), (ValueVector{ValueMap{{"variable", "w"}}}));
         }},
        {"target_radius", 30,
         [](const Piece& o, const engine::Node&) { EXPECT_EQ(o.getTargetRadius(), 30.0f); }},
        {"color", "10 20 30 40",
         [](const Piece& o, const engine::Node& n) {
             EXPECT_EQ(n.getColor(), (Color3B{10, 20, 30}));
             // The fourth number, 40, does not reach the node's opacity.
             EXPECT_EQ(n.getOpacity(), 255);
             EXPECT_EQ(o.getColor(), (engine::Color4B{255, 255, 255, 255}));
         }},
        {"solid", true, [](const Piece& o, const engine::Node&) { EXPECT_TRUE(o.getSolid()); }},
        {"collision_margin", 9,
         [](const Piece& o, const engine::Node&) { EXPECT_EQ(o.getCollisionMargin(), 9.0f); }},
    };
    // One object serves all the cases and gathers a listener for each, which works because every
    // variable here is named after its own property.
    const auto object = placed({});
    const auto node = object->getNode();
    for (const ImmediateCase& c : cases) {
        SCOPED_TRACE(c.property);
        object->addListener(c.property, c.property);
        change(c.property, {c.value}, {{"delay", 5}, {"duration", 5}});
        // No frame has run since the change, so the value must have arrived within the dispatch,
        // despite the delay of 5.
        c.expect(*object, *node);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(Binding, MapsWithoutTheirKeysLeaveThePropertyExceptTheSize) {
    const auto object = placed({});
    object->setVelocity({3, 4});
    object->setPositionBounds({1, 2, 3, 4});
    object->setSize({0.3f, 0.3f});
    for (const char* property : {"velocity", "position_bounds", "size"}) {
        object->addListener(property, property);
        // None of the three finds what it needs: velocity has x without y, the bounds have one
        // limit of four, and the size has no width or height. The first two stay as they were, but
        // the size drops to zero.
        book().variables().setGlobalVariable(property, Value(ValueMap{{"min_x", 0.1}, {"x", 0.5}}));
    }
    EXPECT_EQ(object->getVelocity(), Vec2(3, 4));
    EXPECT_EQ(object->getPositionBounds(), (QLBounds{1, 2, 3, 4}));
    EXPECT_EQ(object->getSize(), Size(0, 0));
}

TEST_F(Binding, AColourThatIsNoColourMakesTheNodeWhite) {
    const auto object = placed({});
    const auto node = object->getNode();
    // Starts from another colour than white, so that the fallback shows.
    node->setColor({1, 2, 3});
    object->addListener("tint", "color");
    book().variables().setGlobalVariable("tint", "red");
    EXPECT_EQ(node->getColor(), (Color3B{255, 255, 255}));
}

TEST_F(Binding, AVariableOfSeveralValuesGivesOneOfThemAtEachChange) {
    book().variables().setGlobalVariable("turn", 10);
    const auto object = placed({{"rotation", "{turn}"}});
    const auto node = object->getNode();
    std::set<float> seen;
    // Thirty draws from three values, enough for each to turn up.
    for (int i = 0; i < 30; ++i) {
        change("turn", {10, 20, 30}, {});
        frames(1);
        seen.insert(node->getRotation());
    }
    // Comparing whole sets also rules out values in between, so every change had fully arrived
    // after its one frame.
    EXPECT_EQ(seen, (std::set<float>{10, 20, 30}));
}

TEST_F(Binding, AVariableBindsTheFirstPropertyOfAnObjectOnly) {
    book().variables().setGlobalVariable("v", 1);
    const auto object = placed({{"tag", 4}, {"opacity", "{v}"}, {"rotation", "{v}"}});
    const auto node = object->getNode();
    // The rotation is evaluated from the variable at placing even though only the opacity gets
    // bound to it.
    ASSERT_EQ(node->getRotation(), 1.0f);

    book().variables().setGlobalVariable("v", 100);
    frames(1);

    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_EQ(node->getRotation(), 1.0f);
}

TEST_F(Binding, OfTwoObjectsWithOneTagTheFirstBoundHearsTheChanges) {
    book().variables().setGlobalVariable("v", 1);
    const auto first = placed({{"tag", 4}, {"opacity", "{v}"}});
    const auto second = piece({{"type", "image"}, {"tag", 4}, {"opacity", "{v}"}});
    second->createDisplayingNode(hudLayer.get());
    // The flag is set although the first object receives the changes, so it does not prove that
    // this one hears them.
    ASSERT_TRUE(second->getHasEventListener());

    book().variables().setGlobalVariable("v", 100);
    frames(1);

    EXPECT_EQ(first->getNode()->getOpacity(), 100);
    EXPECT_EQ(second->getNode()->getOpacity(), 255);
}

TEST_F(Binding, AnObjectWithoutANodeIgnoresTheChange) {
    book().variables().setGlobalVariable("v", 1);
    const auto object = placed({{"spin", "{v}"}});
    // The object does not keep its node alive: once the node leaves its parent, getNode gives
    // null.
    object->getNode()->removeFromParentAndCleanup(true);
    ASSERT_FALSE(object->getNode());

    book().variables().setGlobalVariable("v", 50);

    // The spin belongs to the object and not to the node, yet without a node it keeps the 1 read
    // at placing.
    EXPECT_EQ(object->getSpin(), 1.0f);
}

TEST_F(Binding, AnObjectDestroyedDuringTheChangeIsNotReached) {
    book().variables().setGlobalVariable("v", 1);
    // Heard before the objects, which registered later with the same priority.
    std::shared_ptr<Piece> doomed;
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    dispatcher.addEventListenerWithFixedPriority(
        engine::EventListenerCustom::create("v", [&](engine::EventCustom*) { doomed.reset(); }), 1);
    const auto survivor = placed({{"tag", 1}, {"rotation", "{v}"}});
    doomed = placed({{"tag", 2}, {"rotation", "{v}"}});
    // Holding the node keeps it alive after its object is gone, so the checks below can look at
    // it.
    const auto doomedNode = doomed->getNode();

    book().variables().setGlobalVariable("v", 90);
    frames(1);

    EXPECT_FALSE(doomed);
    // The object died in the middle of the dispatch, before its turn, so no action was started on
    // its node.
    EXPECT_EQ(doomedNode->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(doomedNode->getRotation(), 1.0f);
    EXPECT_EQ(survivor->getNode()->getRotation(), 90.0f);
    // Tag 2 is gone from the list, so destroying the object also withdrew its registration.
    EXPECT_EQ(book().variables().getGlobalVariableListeners().at("v"), std::vector<int>{1});
}

TEST_F(Binding, AVariableNamedLikeTheTriggerEventIsNotBound) {
    book().variables().setGlobalVariable(quillon::triggerEventName, 10);
    const auto object = placed({{"rotation", std::string("{") + quillon::triggerEventName + "}"}});
    // The value is still read once at placing; only the listening is refused.
    ASSERT_EQ(object->getNode()->getRotation(), 10.0f);
    EXPECT_FALSE(book().variables().checkGlobalVariableListenerExists(quillon::triggerEventName, 0));
    EXPECT_TRUE(logged("cannot be bound"));

    // A named firing carries a list of names, which the object never takes for a change.
    quillon::QLTriggerNameArray names{"door"};
    // The payload is a list of names and not a ValueMap, so reading it as the details of a change
    // would misinterpret the memory behind the pointer.
    engine::Director::getInstance().getEventDispatcher().dispatchCustomEvent(quillon::triggerEventName,
                                                                             &names);
    frames(1);
    EXPECT_EQ(object->getNode()->getRotation(), 10.0f);
}

} // namespace
