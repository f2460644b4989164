/*
 * Checks how objects take property values from other objects, the book, expressions and variables,
 * and what each property name changes. Entries built by the small helper functions go through
 * tracker() into an object, and frame() makes it read its sources and apply them. Other tests call
 * trackProperties() directly with a name and a text, which leaves the sources out. The names fall
 * into groups that act on the node, on the object's own fields, or on a Box2D body and its
 * fixtures.
 */
#include "UpdateStage.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using engine::Node;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using objecttest::Piece;
using quillon::QLBounds;
using quillon::QLObject;

namespace {

// One entry pairs the property to set with the source to read. The source is a map of its own, and
// the keys in it decide where the value comes from.
ValueMap entry(const std::string& property, ValueMap source) {
    return {{"property", Value(property)}, {"track", Value(std::move(source))}};
}
ValueMap ofObject(const std::string& accessor, int tag) {
    return {{"accessor", Value(accessor)}, {"tag", Value(tag)}};
}
// Without a tag the accessor is looked up in the book, not in the object that does the tracking.
ValueMap ofBook(const std::string& accessor) { return {{"accessor", Value(accessor)}}; }
ValueMap ofExpression(const std::string& name) { return {{"expression", Value(name)}}; }
ValueMap ofVariable(const std::string& name) { return {{"variable", Value(name)}}; }

class Tracking : public objecttest::UpdateStage {
protected:
    // A piece that tracks what the entries say.
    std::shared_ptr<Piece> tracker(ValueVector entries, int tag = 1) {
        auto object = add({{"type", "image"}, {"tag", tag}});
        object->setTrack(std::move(entries));
        return object;
    }
    static float rotationOf(const std::shared_ptr<Piece>& object) { return object->getNode()->getRotation(); }
    void define(const std::string& name, ValueMap expression) {
        // The setter takes the whole table, so this copies the current one, adds the new name and
        // hands it back. Passing just the new entry would lose the definitions made before.
        auto expressions = book().variables().getGlobalExpressions();
        expressions[name] = std::move(expression);
        book().variables().setGlobalExpressions(std::move(expressions));
    }
};

TEST_F(Tracking, AnObjectFollowsAnotherObjectsPropertyEveryFrame) {
    // The leader is added before the follower, so it has already turned when the follower reads it
    // in the same frame. At 90 degrees a second, half a second gives 45, then 90.
    auto leader = add({{"type", "image"}, {"tag", 12}});
    leader->setSpin(90.0f);
    auto follower = tracker({entry("rotation", ofObject("rotation", 12))});

    frame(0.5f);
    EXPECT_FLOAT_EQ(rotationOf(follower), 45.0f);
    frame(0.5f);
    EXPECT_FLOAT_EQ(rotationOf(follower), 90.0f);
    // The node follows; the object's own field stays.
    EXPECT_EQ(follower->getRotation(), 0.0f);
}

TEST_F(Tracking, WithoutATagTheAccessorNamesAGlobalProperty) {
    auto object = tracker({entry("rotation", ofBook("time_book")), entry("scale_x", ofBook("rotation"))});
    book().setBookTime(12.5f);
    frame(0.1f);
    EXPECT_FLOAT_EQ(rotationOf(object), 12.5f);
    // The object has a rotation of its own, 12.5 after this frame, yet the scale stays 1: the name
    // is not tried on the object itself.
    EXPECT_EQ(object->getNode()->getScaleX(), 1.0f); // no book property is called "rotation"
}

TEST_F(Tracking, ExpressionsAndVariablesAreReadAgainEveryFrame) {
    book().variables().setGlobalVariable("n", 3);
    book().variables().setGlobalVariable("alpha", 128);
    // The operand "{n}" is resolved at each reading, so 3 * 2 = 6 in the first frame and 4 * 2 = 8
    // after n has changed.
    define("double", {{"type", Value("multiply")}, {"a", Value("{n}")}, {"b", Value(2)}});
    auto object = tracker({entry("scale_x", ofExpression("double")), entry("opacity", ofVariable("alpha"))});

    frame(0.1f);
    EXPECT_FLOAT_EQ(object->getNode()->getScaleX(), 6.0f);
    EXPECT_EQ(object->getNode()->getOpacity(), 128);

    book().variables().setGlobalVariable("n", 4);
    book().variables().setGlobalVariable("alpha", 64);
    frame(0.1f);
    EXPECT_FLOAT_EQ(object->getNode()->getScaleX(), 8.0f);
    EXPECT_EQ(object->getNode()->getOpacity(), 64);
}

TEST_F(Tracking, AnAccessorComesBeforeAnExpressionAndAnExpressionBeforeAVariable) {
    add({{"type", "image"}, {"tag", 12}})->getNode()->setRotation(10.0f);
    book().variables().setGlobalVariable("twenty", 20);
    define("thirty", {{"type", Value("add")}, {"a", Value(15)}, {"b", Value(15)}});
    // The three sources give 10, 30 and 20, so the resulting rotation tells which one was used.
    ValueMap all = ofObject("rotation", 12);
    all["expression"] = Value("thirty");
    all["variable"] = Value("twenty");
    // With the accessor gone, the expression's 30 must win over the variable's 20.
    ValueMap laterTwo = ofExpression("thirty");
    laterTwo["variable"] = Value("twenty");
    auto first = tracker({entry("rotation", all)}, 1);
    auto second = tracker({entry("rotation", laterTwo)}, 2);

    frame(0.1f);
    EXPECT_FLOAT_EQ(rotationOf(first), 10.0f);
    EXPECT_FLOAT_EQ(rotationOf(second), 30.0f);
}

TEST_F(Tracking, NodeNamesReadTheirTextWithoutTheValueLanguage) {
    using Check = std::function<bool(const Node&)>;
    // The rows fix how the text is read. A number at the start counts and the rest is dropped, so
    // "12.5 points" is 12.5 and "-12.5e" is -12.5. Opacity, tag and zorder take whole numbers, so
    // "0.5" is 0 and "12.7" is 12. An opacity of 300 wraps to 300 - 256 = 44, while -5 becomes 0.
    // The size rows start from a picture of 40 by 20.
    const std::vector<std::tuple<std::string, std::string, Check>> cases{
        {"position_x", "12.5 points", [](const Node& n) { return n.getPositionX() == 12.5f; }},
        {"position_y", "-3e1", [](const Node& n) { return n.getPositionY() == -30.0f; }},
        {"size_w", "64", [](const Node& n) { return n.getContentSize() == engine::Size(64, 20); }},
        {"size_h", "8", [](const Node& n) { return n.getContentSize() == engine::Size(40, 8); }},
        {"scale_x", "2", [](const Node& n) { return n.getScaleX() == 2.0f && n.getScaleY() == 1.0f; }},
        {"scale_y", "0.5", [](const Node& n) { return n.getScaleY() == 0.5f; }},
        {"rotation", "{n}", [](const Node& n) { return n.getRotation() == 0.0f; }},
        {"rotation", "-12.5e", [](const Node& n) { return n.getRotation() == -12.5f; }},
        {"opacity", "128", [](const Node& n) { return n.getOpacity() == 128; }},
        {"opacity", "0.5", [](const Node& n) { return n.getOpacity() == 0; }},
        {"opacity", "300", [](const Node& n) { return n.getOpacity() == 44; }},
        {"opacity", "-5", [](const Node& n) { return n.getOpacity() == 0; }},
        {"anchor_x", "0", [](const Node& n) { return n.getAnchorPoint() == Vec2(0.0f, 0.5f); }},
        {"anchor_y", "1", [](const Node& n) { return n.getAnchorPoint() == Vec2(0.5f, 1.0f); }},
        {"tag", "7", [](const Node& n) { return n.getTag() == 7; }},
        {"zorder", "12.7", [](const Node& n) { return n.getLocalZOrder() == 12; }},
        {"color_r", "257",
         [](const Node& n) {
             // Colour parts keep their low eight bits: 257 - 256 = 1. The other two parts stay at
             // 255.
             return n.getColor() == engine::Color3B{1, 255, 255};
         }},
        {"color_g", "3",
         [](const Node& n) {
             return n.getColor() == engine::Color3B{255, 3, 255};
         }},
        {"color_b", "300",
         [](const Node& n) {
             // The same wrap as above: 300 - 256 = 44.
             return n.getColor() == engine::Color3B{255, 255, 44};
         }},
        {"skew_x", "15", [](const Node& n) { return n.getSkewX() == 15.0f; }},
        {"skew_y", "-15", [](const Node& n) { return n.getSkewY() == -15.0f; }},
        {"visible", "no", [](const Node& n) { return !n.isVisible(); }},
        {"Rotation", "90", [](const Node& n) { return n.getRotation() == 33.0f; }},
    };
    // Makes the "{n}" row meaningful: if braces were resolved, the rotation would be 45, not 0.
    book().variables().setGlobalVariable("n", 45);
    for (const auto& [name, value, check] : cases) {
        // A new object for each row keeps the changes of one row out of the next. The starting
        // rotation of 33 serves the "Rotation" row, where the capital letter must match no
        // property, and differs from the 0 expected for "{n}".
        auto object = add({{"type", "image"}, {"tag", 5}, {"rotation", 33}});
        object->trackProperties(name, value);
        EXPECT_TRUE(check(*object->getNode())) << name << " " << value;
        // The object's own fields of those names stay as they were.
        EXPECT_EQ(object->getTag(), 5);
        EXPECT_EQ(object->getOpacity(), 255.0f);
    }
}

TEST_F(Tracking, FieldNamesSetTheObject) {
    using Check = std::function<bool(const QLObject&)>;
    // These names write to the object's fields. Booleans accept "true", "1" and "yes". Most
    // numbers keep their fraction, such as 7.5 for the margin, but the target radius is cut from
    // 12.7 to 12.
    const std::vector<std::tuple<std::string, std::string, Check>> cases{
        {"type", "menu", [](const QLObject& o) { return o.getType() == "menu"; }},
        {"dynamic", "true", [](const QLObject& o) { return o.getDynamic(); }},
        {"local_path", "1", [](const QLObject& o) { return o.getLocalPath(); }},
        {"force_edge", "yes", [](const QLObject& o) { return o.getForceEdge(); }},
        {"solid", "true", [](const QLObject& o) { return o.getSolid(); }},
        {"collision_margin", "7.5", [](const QLObject& o) { return o.getCollisionMargin() == 7.5f; }},
        {"target_tag", "40", [](const QLObject& o) { return o.getTargetTag() == 40; }},
        {"target_radius", "12.7", [](const QLObject& o) { return o.getTargetRadius() == 12.0f; }},
        {"update_rate", "0.25", [](const QLObject& o) { return o.getUpdateRate() == 0.25f; }},
        {"last_update", "99.5", [](const QLObject& o) { return o.getLastUpdate() == 99.5f; }},
        {"velocity_x", "30", [](const QLObject& o) { return o.getVelocity() == Vec2(30.0f, 2.0f); }},
        {"velocity_y", "-4", [](const QLObject& o) { return o.getVelocity() == Vec2(1.0f, -4.0f); }},
        {"spin", "15", [](const QLObject& o) { return o.getSpin() == 15.0f; }},
        {"growth_x", "0.5", [](const QLObject& o) { return o.getGrowth() == Vec2(0.5f, 0.0f); }},
        {"growth_y", "0.25", [](const QLObject& o) { return o.getGrowth() == Vec2(0.0f, 0.25f); }},
        {"position_bounds_min_x", "5",
         [](const QLObject& o) {
             // Bounds are listed as min x, max x, min y, max y, and a tracked name replaces one of
             // the four.
             return o.getPositionBounds() == QLBounds{5, 200, 10, 300};
         }},
        {"position_bounds_max_x", "6",
         [](const QLObject& o) {
             return o.getPositionBounds() == QLBounds{1, 6, 10, 300};
         }},
        {"position_bounds_min_y", "7",
         [](const QLObject& o) {
             return o.getPositionBounds() == QLBounds{1, 200, 7, 300};
         }},
        {"position_bounds_max_y", "8",
         [](const QLObject& o) {
             return o.getPositionBounds() == QLBounds{1, 200, 10, 8};
         }},
        {"scale_bounds_min_x", "0.1",
         [](const QLObject& o) {
             return o.getScaleBounds() == QLBounds{0.1f, 2, 0.5f, 3};
         }},
        {"scale_bounds_max_x", "4",
         [](const QLObject& o) {
             return o.getScaleBounds() == QLBounds{0.25f, 4, 0.5f, 3};
         }},
        {"scale_bounds_min_y", "0.2",
         [](const QLObject& o) {
             return o.getScaleBounds() == QLBounds{0.25f, 2, 0.2f, 3};
         }},
        {"scale_bounds_max_y", "5",
         [](const QLObject& o) {
             return o.getScaleBounds() == QLBounds{0.25f, 2, 0.5f, 5};
         }},
    };
    for (const auto& [name, value, check] : cases) {
        auto object = add({{"type", "image"}});
        // The starting values differ from each other and from the tracked ones, so a row also
        // fails when it writes to the wrong component or resets its neighbours.
        object->setVelocity({1.0f, 2.0f});
        object->setPositionBounds({1, 200, 10, 300});
        object->setScaleBounds({0.25f, 2, 0.5f, 3});
        object->trackProperties(name, value);
        EXPECT_TRUE(check(*object)) << name << " " << value;
    }
}

TEST_F(Tracking, SourcesThatGiveNothingLeaveThePropertyAlone) {
    // Object 12 stands at 10 and the tracking object will stand at 5, so an entry that wrongly
    // took effect through object 12 would show.
    add({{"type", "image"}, {"tag", 12}})->getNode()->setRotation(10.0f);
    // This variable exists but holds an empty list, which has to count as no value, just like the
    // undefined name.
    book().variables().setGlobalVariable("empty", ValueVector{});
    auto object = tracker({
        entry("rotation", ofObject("rotation", 99)), // a tag that names nobody
        entry("rotation", ofObject("string", 12)),   // a name of another kind of object
        entry("rotation", ofObject("no_such_name", 12)),
        entry("rotation", ofBook("no_such_name")),
        entry("rotation", ofExpression("undefined")),
        entry("rotation", ofVariable("undefined")),
        entry("rotation", ofVariable("empty")),
        entry("rotation", ValueMap{}),
        entry("", ofObject("rotation", 12)), // no property
        entry("no_such_property", ofObject("rotation", 12)),
        ValueMap{{"property", Value("rotation")}}, // no source
        ValueMap{{"property", Value("rotation")}, {"track", Value("rotation")}},
        Value("rotation"),
    });
    // Set after the entries are in place and before the first frame, so 5 is the value that the
    // whole list must leave alone.
    object->getNode()->setRotation(5.0f);

    frame(0.1f);

    EXPECT_FLOAT_EQ(rotationOf(object), 5.0f);
    // The message is built just when the check fails, and then the log has a front line to read.
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

TEST_F(Tracking, TwoObjectsThatTrackEachOtherSettleOnOneValue) {
    // The objects are updated in the order in which they were added, which decides whose value
    // wins: the first copies 60 before the second gets to read the old 30.
    auto first = tracker({entry("rotation", ofObject("rotation", 2))}, 1);
    auto second = tracker({entry("rotation", ofObject("rotation", 1))}, 2);
    first->getNode()->setRotation(30.0f);
    second->getNode()->setRotation(60.0f);

    frame(0.1f); // the first takes 60, then the second takes it back
    EXPECT_FLOAT_EQ(rotationOf(first), 60.0f);
    EXPECT_FLOAT_EQ(rotationOf(second), 60.0f);
    first->setSpin(100.0f);
    for (int frames = 0; frames < 5; ++frames)
        frame(0.1f);
    // The second object is updated last and copies what the first has by then, so the two are
    // equal at the end of a frame even while the first spins.
    EXPECT_FLOAT_EQ(rotationOf(second), rotationOf(first));
    EXPECT_TRUE(logLines.empty());
}

TEST_F(Tracking, TheHeadUpSwitchBuildsTheNodeAnewOnTheOtherLayer) {
    auto object = add({{"type", "image"}, {"tag", 3}});
    // Keeping a share of the old node lets the test ask for its parent after the object has
    // replaced it.
    const auto onPage = object->getNode();

    object->trackProperties("hud", "true");
    const auto onTop = object->getNode();
    ASSERT_TRUE(onTop);
    EXPECT_NE(onTop, onPage);
    EXPECT_EQ(onTop->getParent(), hudLayer.get());
    EXPECT_EQ(onPage->getParent(), nullptr);
    EXPECT_TRUE(object->getHud());
    // One build came from adding the object, the second from the switch.
    EXPECT_EQ(object->builds, 2);

    object->trackProperties("hud", "1"); // already there
    // Tracking delivers the value frame after frame, so a switch to the current layer must not
    // build again. "1" and "true" count as the same state.
    EXPECT_EQ(object->builds, 2);
    object->trackProperties("hud", "false");
    EXPECT_EQ(object->getNode()->getParent(), layer.get());
    EXPECT_EQ(object->builds, 3);
}

TEST_F(Tracking, EntriesAfterASwitchThatLeftNoNodeAreSkipped) {
    book().variables().setGlobalVariable("up", true);
    book().variables().setGlobalVariable("speed", 5);
    auto object = tracker({entry("hud", ofVariable("up")), entry("spin", ofVariable("speed"))});
    // Set after the object was added, so the node of the first build exists and it is the rebuild
    // caused by the "hud" entry that yields none.
    object->buildsNode = false;

    frame(0.1f);

    EXPECT_FALSE(object->getNode());
    EXPECT_TRUE(object->getHud());
    // The switch itself is kept, but the second entry would have set 5. With no node left, the
    // rest of the list is dropped.
    EXPECT_EQ(object->getSpin(), 0.0f);
}

TEST_F(Tracking, ATrackedZeroBoundSwitchesTheBoundsOff) {
    // The zero reaches the object as its smallest x and puts the bounds out of force as a whole,
    // the largest x of 100 included.
    book().variables().setGlobalVariable("none", 0);
    auto object = tracker({entry("position_bounds_min_x", ofVariable("none"))});
    object->getNode()->setPosition(95.0f, 50.0f);
    object->setPositionBounds({10.0f, 100.0f, 10.0f, 100.0f});
    object->setVelocity({50.0f, 0.0f});

    frame(0.2f);

    // 95 + 50 * 0.2 = 105, which is past the limit of 100. It also shows that the entry is applied
    // before the bounds are looked at in the same frame.
    EXPECT_FLOAT_EQ(at(object).x, 105.0f);
}

// A Box2D body of the test's own world, given to the object as the page's world would.
class BodyTracking : public Tracking {
protected:
    void SetUp() override {
        // The base class comes first, because add() below needs its stage.
        Tracking::SetUp();
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        body = world.CreateBody(&definition);
        object = add({{"type", "image"}});
        object->setPhysicsBody(body);
    }
    void TearDown() override {
        // Drops the fixture's share of the object before the stage is taken down. The world is a
        // member and lives until the fixture itself is destroyed, so the body pointer stays valid
        // through the whole teardown.
        object.reset();
        Tracking::TearDown();
    }
    b2Fixture* addBox(float density) {
        b2PolygonShape box;
        // SetAsBox takes half sizes, so the box is 2 by 2 and weighs 4 times its density.
        // CreateFixture copies the shape, which is why a local one is enough.
        box.SetAsBox(1.0f, 1.0f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = density;
        return body->CreateFixture(&fixture);
    }

    // The world owns the body; the pointer below and the one in the object just refer to it.
    // Gravity is zero, so nothing but the tests sets it in motion.
    b2World world{b2Vec2(0.0f, 0.0f)};
    b2Body* body = nullptr;
    std::shared_ptr<Piece> object;
};

TEST_F(BodyTracking, BodyNamesDoNothingWhilePhysicsIsOff) {
    body->SetAwake(true);
    object->trackProperties("physics_body_set_awake", "false");
    // The second name is not a body name and still works, so switching physics off silences the
    // body names alone.
    object->trackProperties("rotation", "30");
    EXPECT_TRUE(body->IsAwake());
    EXPECT_FLOAT_EQ(object->getNode()->getRotation(), 30.0f);
}

TEST_F(BodyTracking, BodyNamesSetTheBodyInItsOwnUnits) {
    book().setPhysicsEnabled(true);
    // Starting values other than zero show that setting x keeps y and the reverse.
    body->SetTransform({1.0f, 2.0f}, 0.5f);
    body->SetLinearVelocity({3.0f, 4.0f});
    // The rows share one body and build on each other, so their order matters: the second velocity
    // row expects the -6 set by the first. Fixing the rotation and putting the body to sleep clear
    // velocities in Box2D, so they come after the velocity checks. Values go in unconverted, the
    // angle in radians. An unknown type such as "round" leaves the body kinematic.
    const std::vector<std::tuple<std::string, std::string, std::function<bool()>>> cases{
        {"physics_body_set_linear_velocity_x", "-6",
         [&] { return body->GetLinearVelocity() == b2Vec2(-6, 4); }},
        {"physics_body_set_linear_velocity_y", "7",
         [&] { return body->GetLinearVelocity() == b2Vec2(-6, 7); }},
        {"physics_body_set_transform_x", "10", [&] { return body->GetPosition() == b2Vec2(10, 2); }},
        {"physics_body_set_transform_y", "-1", [&] { return body->GetPosition() == b2Vec2(10, -1); }},
        {"physics_body_set_transform_angle", "1.5", [&] { return body->GetAngle() == 1.5f; }},
        {"physics_body_set_angular_velocity", "2", [&] { return body->GetAngularVelocity() == 2.0f; }},
        {"physics_body_set_angular_damping", "0.5", [&] { return body->GetAngularDamping() == 0.5f; }},
        {"physics_body_set_linear_damping", "0.25", [&] { return body->GetLinearDamping() == 0.25f; }},
        {"physics_body_set_gravity_scale", "-1", [&] { return body->GetGravityScale() == -1.0f; }},
        {"physics_body_set_bullet", "true", [&] { return body->IsBullet(); }},
        {"physics_body_set_fixed_rotation", "1", [&] { return body->IsFixedRotation(); }},
        {"physics_body_set_sleeping_allowed", "false", [&] { return !body->IsSleepingAllowed(); }},
        {"physics_body_set_awake", "false", [&] { return !body->IsAwake(); }},
        {"physics_body_set_active", "false", [&] { return !body->IsEnabled(); }},
        {"physics_body_type", "kinematic", [&] { return body->GetType() == b2_kinematicBody; }},
        {"physics_body_type", "round", [&] { return body->GetType() == b2_kinematicBody; }},
        {"physics_body_type", "static", [&] { return body->GetType() == b2_staticBody; }},
    };
    for (const auto& [name, value, check] : cases) {
        object->trackProperties(name, value);
        // The checks hold references to the body, so they read its state now, after the name was
        // applied.
        EXPECT_TRUE(check()) << name << " " << value;
    }
}

TEST_F(BodyTracking, FixturesAreNumberedNewestFirst) {
    book().setPhysicsEnabled(true);
    // Box2D puts a new fixture at the head of the body's list, so the one made last has number 0
    // and the first one number 1.
    b2Fixture* older = addBox(1.0f);
    b2Fixture* newer = addBox(1.0f);

    // The first two names hit a fixture. The next three must do nothing: there is no fixture 2,
    // "00" is not taken for 0, and the last has no number at all. The sensor name carries its
    // number without an underscore before it.
    object->trackProperties("fixture_set_density_0", "5");
    object->trackProperties("fixture_set_friction_1", "0.75");
    object->trackProperties("fixture_set_density_2", "9");
    object->trackProperties("fixture_set_density_00", "9");
    object->trackProperties("fixture_set_restitution_", "9");
    object->trackProperties("fixture_set_filter_set_sensor1", "true");

    EXPECT_EQ(newer->GetDensity(), 5.0f);
    EXPECT_EQ(older->GetDensity(), 1.0f);
    EXPECT_EQ(older->GetFriction(), 0.75f);
    EXPECT_EQ(newer->GetRestitution(), 0.0f);
    EXPECT_TRUE(older->IsSensor());
    EXPECT_FALSE(newer->IsSensor());
    // The mass follows the density only when asked to.
    const float mass = body->GetMass();
    // The value is ignored, the name alone triggers the reset. The mass then becomes 4 * 5 + 4 * 1
    // = 24.
    object->trackProperties("physics_body_reset_mass_data", "x");
    EXPECT_GT(body->GetMass(), mass);
}

TEST_F(BodyTracking, FilterNamesChangeOneMemberInItsSixteenBits) {
    book().setPhysicsEnabled(true);
    b2Fixture* fixture = addBox(1.0f);
    // The three members get different values, so a tracked name that rebuilt the filter from
    // defaults would be noticed.
    b2Filter filter;
    filter.categoryBits = 0x0004;
    filter.maskBits = 0x00ff;
    filter.groupIndex = 3;
    fixture->SetFilterData(filter);

    // 65537 is 0x10001, and its low sixteen bits are 1. A limit at the largest value would give
    // 65535 instead.
    object->trackProperties("fixture_set_filter_data_mask_bits0", "65537");
    EXPECT_EQ(fixture->GetFilterData().maskBits, 1);
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0004);
    EXPECT_EQ(fixture->GetFilterData().groupIndex, 3);

    // The group index is signed, so -2 must arrive as -2; the two masks are unsigned.
    object->trackProperties("fixture_set_filter_data_group_index0", "-2");
    object->trackProperties("fixture_set_filter_data_category_bits0", "8");
    EXPECT_EQ(fixture->GetFilterData().groupIndex, -2);
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 8);
    // The mask still holds the 1 from above, so later changes to the other members start from the
    // current filter.
    EXPECT_EQ(fixture->GetFilterData().maskBits, 1);
}

} // namespace
