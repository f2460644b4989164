/*
 * Checks how value maps turn into Box2D definitions, shapes and joint settings, without a world or
 * a simulated step. Maps go through the factories, or through a page object that reads a whole
 * "physics" map, and the results are compared with metres and radians worked out from the stage.
 * At 32 points to the metre the stage is 35.5 by 19.96875 m, the window is 24 m high and the
 * stage's origin stands 2 m up, so an expected number shows which height scaled a value and
 * whether the origin was added. What a getter returns can depend on an earlier build.
 */
#include "PhysicsStage.h"

#include "Model/Physics/QLDistanceJoint.h"
#include "Model/Physics/QLMouseJoint.h"
#include "Model/Physics/QLPrismaticJoint.h"
#include "Model/Physics/QLPulleyJoint.h"
#include "Model/Physics/QLRevoluteJoint.h"
#include "Model/Physics/QLShape.h"

#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::ValueMap;
using engine::ValueVector;
using physicstest::PhysicsBook;
// A body map without "position" leaves both coordinates at this marker. It is compared with
// EXPECT_FLOAT_EQ below, so it has to be a number that equals itself; a NaN would fail every such
// check.
constexpr float unset = quillon::unsetPhysicsValue;
constexpr float pi = std::numbers::pi_v<float>;

// Compares each coordinate within gtest's float tolerance of 4 units in the last place, and goes
// on after a mismatch, so one wrong point can report both axes.
void expectPoint(b2Vec2 actual, b2Vec2 expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

class Reading : public ::testing::Test {
protected:
    // Converts implicitly to the BookManager that the factories take, so the tests pass it as it
    // is. Its window is declared before its state, so the design resolution is set by the time the
    // state is made.
    PhysicsBook book;
};

// The stage is 1136 by 639 points, its origin 64 points up a window 768 points high.
TEST_F(Reading, BodiesInMetresAndRadians) {
    struct Case {
        ValueMap body;
        b2BodyType type;
        b2Vec2 position;
        float angle;
        float angularVelocity;
        b2Vec2 velocity;
    };
    // Positions are fractions of the stage plus its origin: x 0.5 gives 0.5 * 35.5 = 17.75, and a
    // y left out gives 0 + 2 = 2. Where "xy" is present it wins over "x" and "y", so y is 0.5 *
    // 19.96875 + 2 = 11.984375. A velocity scales the same way but takes no origin, hence
    // 9.984375. An empty "position" map still counts as a position. An angle of 90 degrees changes
    // its sign and becomes -pi / 2, while an angular velocity of 90 keeps it. Type names are
    // case-sensitive, and an unknown one falls back to static.
    const std::vector<Case> cases{
        {{{"type", "dynamic"}}, b2_dynamicBody, {unset, unset}, 0.0f, 0.0f, {0, 0}},
        {{{"type", "Dynamic"}}, b2_staticBody, {unset, unset}, 0.0f, 0.0f, {0, 0}},
        {{{"type", "kinematic"}, {"angle", 90}, {"angular_velocity", 90}},
         b2_kinematicBody,
         {unset, unset},
         -pi / 2,
         pi / 2,
         {0, 0}},
        {{{"type", "dynamic"}, {"linear_velocity", ValueMap{{"xy", 0.5f}}}},
         b2_dynamicBody,
         {unset, unset},
         0.0f,
         0.0f,
         {17.75f, 9.984375f}},
        {{{"type", "static"}, {"position", ValueMap{{"x", 0.5f}}}},
         b2_staticBody,
         {17.75f, 2.0f},
         0,
         0,
         {0, 0}},
        {{{"type", "static"}, {"position", ValueMap{}}}, b2_staticBody, {0.0f, 2.0f}, 0, 0, {0, 0}},
        {{{"type", "static"}, {"position", ValueMap{{"x", 0.25f}, {"y", 1}, {"xy", 0.5f}}}},
         b2_staticBody,
         {17.75f, 11.984375f},
         0,
         0,
         {0, 0}},
    };
    for (const Case& entry : cases) {
        const auto body = quillon::QLBodyFactory::createWithValueMap(book, entry.body);
        ASSERT_TRUE(body);
        // This call builds the definition from what the map gave; the const overload of getBody,
        // used in the next test, returns the stored one without building.
        const b2BodyDef definition = body->getBody();
        const std::string name = body->getType();
        EXPECT_EQ(definition.type, entry.type) << name;
        expectPoint(definition.position, entry.position, name + " position");
        EXPECT_FLOAT_EQ(definition.angle, entry.angle) << name;
        EXPECT_FLOAT_EQ(definition.angularVelocity, entry.angularVelocity) << name;
        expectPoint(definition.linearVelocity, entry.velocity, name + " velocity");
        // The books' own defaults: asleep, damped by half.
        EXPECT_FALSE(definition.awake) << name;
        EXPECT_FLOAT_EQ(definition.linearDamping, 0.5f) << name;
        EXPECT_FLOAT_EQ(definition.angularDamping, 0.5f) << name;
        EXPECT_TRUE(definition.enabled && definition.allowSleep && !definition.bullet) << name;
    }
}

TEST_F(Reading, ABodyMapWithoutTypeMakesNoBody) {
    EXPECT_FALSE(quillon::QLBodyFactory::createWithValueMap(book, {{"awake", true}}));
    // as_const picks the overload that only reads. Through the plain pointer the call would build
    // first, and the checks would see a dynamic body that is asleep.
    const auto body = quillon::QLBodyFactory::createWithValueMap(book, {{"type", "dynamic"}});
    // Before the first build the stored definition is Box2D's own.
    EXPECT_TRUE(std::as_const(*body).getBody().awake);
    EXPECT_EQ(std::as_const(*body).getBody().type, b2_staticBody);
}

TEST_F(Reading, FixturesKeepTheLowSixteenBitsOfTheirFilter) {
    struct Case {
        ValueMap filter;
        std::uint16_t category;
        std::uint16_t mask;
        std::int16_t group;
    };
    // Numbers are cut to 16 bits: 65537 is 0x10001 and leaves category 1, and 40000 does not fit a
    // signed 16-bit group, so it wraps to 40000 - 65536 = -25536. The word "all" sets every bit,
    // which reads as 0xffff in the unsigned mask and as -1 in the signed group. An empty filter
    // gives category 1, a full mask and group 0.
    const std::vector<Case> cases{
        {{}, 1, 0xffff, 0},
        {{{"mask_bits", 2}}, 1, 2, 0},
        {{{"category_bits", 65537}, {"group_index", 40000}}, 1, 0xffff, -25536},
        {{{"mask_bits", "all"}, {"group_index", "all"}}, 1, 0xffff, -1},
    };
    for (const Case& entry : cases) {
        const auto fixture = quillon::QLFixtureFactory::createWithValueMap(book, {{"filter", entry.filter}});
        const b2FixtureDef definition = fixture->getFixture();
        EXPECT_EQ(definition.filter.categoryBits, entry.category);
        EXPECT_EQ(definition.filter.maskBits, entry.mask);
        EXPECT_EQ(definition.filter.groupIndex, entry.group);
        // The books' own material: friction and restitution 0.5, no density.
        EXPECT_FLOAT_EQ(definition.friction, 0.5f);
        EXPECT_FLOAT_EQ(definition.restitution, 0.5f);
        EXPECT_FLOAT_EQ(definition.density, 0.0f);
    }
}

TEST_F(Reading, AFixtureMakesANewShapeAtEveryBuild) {
    // An empty map still makes a fixture. Building it is allowed and leaves it without a shape, so
    // callers of getShape have to expect null.
    const auto bare = quillon::QLFixtureFactory::createWithValueMap(book, {});
    bare->getFixture();
    EXPECT_FALSE(bare->getShape());

    const auto fixture = quillon::QLFixtureFactory::createWithValueMap(
        book, {{"shape", ValueMap{{"type", "circle"}}}, {"user_data", 4}, {"is_sensor", true}});
    // The shape comes into being in getFixture, so this call has to come before the first
    // getShape.
    EXPECT_TRUE(fixture->getFixture().isSensor);
    const auto first = fixture->getShape();
    // Called only for its effect: the second build replaces the shape that `first` was taken from.
    fixture->getFixture();
    ASSERT_TRUE(first && fixture->getShape());
    EXPECT_NE(first, fixture->getShape());
    EXPECT_EQ(fixture->getShape()->getType(), "circle");
}

// Shapes of an object whose node is 128 by 64 points.
TEST_F(Reading, ShapesInMetresOfTheObjectOrTheStage) {
    struct Case {
        ValueMap shape;
        // The shape's bounds, centred on `centre`, of these half sides.
        b2Vec2 centre;
        // Without Box2D's skin, which the checks below add where the shape has one.
        b2Vec2 half;
    };
    // With no size given, the 4 by 2 m object decides: a circle takes half its width, a box both
    // half sides. A circle's "radius" is a fraction of the stage's width, 0.1 * 35.5 = 3.55. A box
    // with only "width" or only "height" is square: 0.25 * 35.5 / 2 = 4.4375 both ways. A box's
    // "radius" gives half sides from the stage's width and height, 3.55 and 1.996875. Points
    // inside a shape take y from the 24 m window and no origin, so 0.5 gives 12 and 0.125 gives 3.
    // "vertices" win over "size".
    const std::vector<Case> cases{
        {{{"type", "circle"}}, {0, 0}, {2, 2}},
        {{{"type", "circle"}, {"radius", 0.1f}}, {0, 0}, {3.55f, 3.55f}},
        {{{"type", "circle"}, {"radius", 0.1f}, {"position", ValueMap{{"xy", 0.5f}}}},
         {17.75f, 12.0f},
         {3.55f, 3.55f}},
        {{{"type", "polygon"}}, {0, 0}, {2, 1}},
        {{{"type", "polygon"}, {"size", ValueMap{{"width", 0.25f}}}}, {0, 0}, {4.4375f, 4.4375f}},
        {{{"type", "polygon"}, {"size", ValueMap{{"radius", 0.1f}}}}, {0, 0}, {3.55f, 1.996875f}},
        {{{"type", "polygon"}, {"size", ValueMap{{"height", 0.5f}}}}, {0, 0}, {4.9921875f, 4.9921875f}},
        {{{"type", "polygon"}, {"center", ValueMap{{"x", 0.25f}}}}, {8.875f, 0}, {2, 1}},
        {{{"type", "polygon"},
          {"size", ValueMap{{"width", 0.5f}}},
          {"vertices",
           ValueVector{ValueMap{{"x", 0}, {"y", 0}}, ValueMap{{"x", 0.125f}}, ValueMap{{"y", 0.125f}}}}},
         {2.21875f, 1.5f},
         {2.21875f, 1.5f}},
        {{{"type", "edge"},
          {"vertex_1", ValueMap{{"x", 0.25f}}},
          {"vertex_2", ValueMap{{"x", 0.25f}, {"y", 0.25f}}}},
         {8.875f, 3.0f},
         {0, 3.0f}},
        {{{"type", "chain"},
          {"vertices",
           ValueVector{ValueMap{{"x", 0}}, ValueMap{{"x", 0.25f}}, ValueMap{{"x", 0.25f}, {"y", 0.25f}}}}},
         {4.4375f, 3.0f},
         {4.4375f, 3.0f}},
    };
    for (const Case& entry : cases) {
        const auto shape = quillon::QLShapeFactory::createWithValueMap(book, entry.shape);
        ASSERT_TRUE(shape);
        // The node's size is passed in points. The test only borrows the result and never deletes
        // it, and `shape` stays in scope while it is read.
        const b2Shape* built = shape->getShape(128.0f, 64.0f);
        ASSERT_TRUE(built) << shape->getType();
        // An inside-out box, so that the first Combine takes over the first child's bounds whole.
        // Starting from a zero box would pull the origin into shapes that do not touch it, such as
        // the edge at x = 8.875.
        b2AABB bounds{{b2_maxFloat, b2_maxFloat}, {-b2_maxFloat, -b2_maxFloat}};
        // A chain has one child for each of its segments and ComputeAABB covers a single child, so
        // the bounds have to be joined; the other kinds have one child.
        for (int child = 0; child < built->GetChildCount(); ++child) {
            b2AABB part;
            built->ComputeAABB(&part, b2Transform(b2Vec2_zero, b2Rot(0.0f)), child);
            bounds.Combine(part);
        }
        // Box2D gives every shape but the circle a skin.
        const float skin = built->GetType() == b2Shape::e_circle ? 0.0f : b2_polygonRadius;
        // The skin widens a shape equally on both sides and so leaves the centre where it is.
        expectPoint(bounds.GetCenter(), entry.centre, shape->getType() + " centre");
        EXPECT_NEAR(bounds.GetExtents().x, entry.half.x + skin, 1e-4f) << shape->getType();
        EXPECT_NEAR(bounds.GetExtents().y, entry.half.y + skin, 1e-4f) << shape->getType();
    }
    // Unlike a body's type, an unknown shape type has no fallback: "Circle" gives null.
    EXPECT_FALSE(quillon::QLShapeFactory::createWithValueMap(book, {{"type", "Circle"}}));
}

TEST_F(Reading, ACircleFollowsTheObjectAndABoxKeepsItsFirstSize) {
    const auto circle = quillon::QLShapeFactory::createWithValueMap(book, {{"type", "circle"}});
    const auto box = quillon::QLShapeFactory::createWithValueMap(book, {{"type", "polygon"}});
    // Half of 64 points is 32 points, or 1 m. The same circle asked again for a width of 128 gives
    // 2 m, so its radius is worked out at every call.
    EXPECT_FLOAT_EQ(circle->getShape(64.0f, 64.0f)->m_radius, 1.0f);
    EXPECT_FLOAT_EQ(circle->getShape(128.0f, 64.0f)->m_radius, 2.0f);
    // This first call fixes the box at half sides of 2 and 1 m; the 256 by 256 asked for next
    // would give 4 and 4.
    box->getShape(128.0f, 64.0f);
    const auto* grown = static_cast<const b2PolygonShape*>(box->getShape(256.0f, 256.0f));
    // Box2D's SetAsBox puts the upper right corner, (half width, half height), at index 2.
    expectPoint(grown->m_vertices[2], {2.0f, 1.0f}, "corner");
}

TEST_F(Reading, EdgesWithGhostsAndChainsThatClose) {
    const ValueMap start{{"x", 0}}, end{{"x", 0.25f}}, before{{"x", -0.25f}};
    const auto plain = quillon::QLShapeFactory::createWithValueMap(
        book, {{"type", "edge"}, {"vertex_1", start}, {"vertex_2", end}});
    EXPECT_FALSE(static_cast<const b2EdgeShape*>(plain->getShape(64, 64))->m_oneSided);
    // One ghost vertex is enough to make the edge one-sided. Its x of -0.25 is scaled like any
    // shape point, to -0.25 * 35.5 = -8.875.
    const auto smooth = quillon::QLShapeFactory::createWithValueMap(
        book, {{"type", "edge"}, {"vertex_0", before}, {"vertex_1", start}, {"vertex_2", end}});
    const auto* edge = static_cast<const b2EdgeShape*>(smooth->getShape(64, 64));
    EXPECT_TRUE(edge->m_oneSided);
    expectPoint(edge->m_vertex0, {-8.875f, 0}, "ghost before");
    expectPoint(edge->m_vertex3, {0, 0}, "ghost after: the end's own neighbour");

    const ValueVector square{ValueMap{{"x", 0}}, ValueMap{{"x", 0.25f}}, ValueMap{{"xy", 0.25f}},
                             ValueMap{{"y", 0.25f}}};
    // Four points make three segments when open and four when looped, the last one leading back to
    // the first point.
    for (const bool loop : {true, false}) {
        const auto chain = quillon::QLShapeFactory::createWithValueMap(
            book, {{"type", "chain"}, {"vertices", square}, {"is_loop", loop}});
        EXPECT_EQ(chain->getShape(64, 64)->GetChildCount(), loop ? 4 : 3);
    }
    // A loop written back to its first point is closed once.
    ValueVector closed = square;
    // Five points whose last repeats the first. Were the repeated point kept, the loop would have
    // a fifth segment of no length.
    closed.push_back(square.front());
    const auto loop = quillon::QLShapeFactory::createWithValueMap(
        book, {{"type", "chain"}, {"vertices", closed}, {"is_loop", true}});
    EXPECT_EQ(loop->getShape(64, 64)->GetChildCount(), 4);
}

// Fixtures come only with a "body" map, though a body map without "type" makes no body; without
// physics the map is not looked at.
TEST_F(Reading, AnObjectReadsItsPhysicsWhilePhysicsIsOn) {
    struct Case {
        ValueMap physics;
        bool body;
        std::size_t fixtures;
    };
    const ValueVector two{ValueMap{{"density", 2}}, ValueMap{}};
    // A null definition does not mean that there are no fixtures: the last case has no body and
    // yet two of them. Code that uses the fixtures has to check the body separately.
    const std::vector<Case> cases{
        {{{"body", ValueMap{{"type", "dynamic"}}}, {"fixtures", two}}, true, 2},
        {{{"fixtures", two}}, false, 0},
        {{{"body", ValueMap{{"awake", true}}}, {"fixtures", two}}, false, 2},
    };
    for (const Case& entry : cases) {
        physicstest::Thing thing(book);
        thing.initWithValueMap({{"type", "image"}, {"physics", entry.physics}});
        EXPECT_EQ(thing.getPhysicsBodyDef() != nullptr, entry.body);
        EXPECT_EQ(thing.getPhysicsFixtures().size(), entry.fixtures);
    }

    physicstest::Thing thing(book);
    thing.initWithValueMap({{"type", "image"}, {"physics", cases.front().physics}});
    // Switched off only after the object has read its map. The update that follows brings no
    // "physics" entry, and the body and the density of 2 from the first reading must still be
    // there.
    book.state.setPhysicsEnabled(false);
    thing.parseAndUpdateFromValueMap({{"type", "image"}});
    EXPECT_TRUE(thing.getPhysicsBodyDef());
    EXPECT_FLOAT_EQ(thing.getPhysicsFixtures().front()->getDensity(), 2.0f);
}

TEST_F(Reading, JointsConvertAsTheyRead) {
    // A joint type that is misspelt, in letter case too, and one that is missing both give null.
    EXPECT_FALSE(quillon::QLJointFactory::createWithValueMap(book, {{"type", "Revolute"}}));
    EXPECT_FALSE(quillon::QLJointFactory::createWithValueMap(book, {{"body_b_tag", 2}}));

    // Anchors are stage fractions without the origin: "xy" 0.5 gives y 9.984375, not 11.984375.
    // Angles and motor speed go from degrees to radians and keep their sign, unlike a body's
    // angle, so -45 stays negative.
    const auto revolute = std::dynamic_pointer_cast<quillon::QLRevoluteJoint>(
        quillon::QLJointFactory::createWithValueMap(book, {{"type", "revolute"},
                                                           {"anchor_a", ValueMap{{"xy", 0.5f}}},
                                                           {"anchor_b", ValueMap{}},
                                                           {"lower_angle", -45},
                                                           {"upper_angle", 45},
                                                           {"motor_speed", 90}}));
    ASSERT_TRUE(revolute);
    expectPoint(revolute->getAnchorA(), {17.75f, 9.984375f}, "anchor a");
    expectPoint(revolute->getAnchorB(), {0, 0}, "anchor b");
    EXPECT_FLOAT_EQ(revolute->getLowerAngle(), -0.78539818f);
    EXPECT_FLOAT_EQ(revolute->getUpperAngle(), 0.78539818f);
    EXPECT_FLOAT_EQ(revolute->getMotorSpeed(), 1.5707964f);
    // Puts the joint back to its defaults and drops what the map gave, so it must not be called
    // after a reading whose values are still wanted.
    revolute->setup();
    EXPECT_EQ(revolute->getLowerAngle(), 0.0f);
    expectPoint(revolute->getAnchorA(), {0, 0}, "anchor a after setup");

    const auto prismatic =
        std::dynamic_pointer_cast<quillon::QLPrismaticJoint>(quillon::QLJointFactory::createWithValueMap(
            book,
            {{"type", "prismatic"}, {"motor_speed", 180}, {"local_axis_a", ValueMap{{"x", 1}, {"y", 1}}}}));
    EXPECT_FLOAT_EQ(prismatic->getMotorSpeed(), 3.1415927f);
    // The axis is scaled like a point, 1 * 35.5 and 1 * 19.96875. It is not of unit length, and
    // equal fractions do not give a 45 degree direction.
    expectPoint(prismatic->getLocalAxisA(), {35.5f, 19.96875f}, "axis");

    // The joints from here on leave settings out of their maps, so the values checked are
    // defaults, apart from the mouse joint's target, which is a stage fraction without the origin.
    const auto distance = std::dynamic_pointer_cast<quillon::QLDistanceJoint>(
        quillon::QLJointFactory::createWithValueMap(book, {{"type", "distance"}}));
    EXPECT_FLOAT_EQ(distance->getLength(), 1.0f);
    const auto pulley = std::dynamic_pointer_cast<quillon::QLPulleyJoint>(
        quillon::QLJointFactory::createWithValueMap(book, {{"type", "pulley"}}));
    expectPoint(pulley->getGroundAnchorA(), {-1, 1}, "ground anchor a");
    EXPECT_FLOAT_EQ(pulley->getRatio(), 1.0f);
    const auto mouse =
        std::dynamic_pointer_cast<quillon::QLMouseJoint>(quillon::QLJointFactory::createWithValueMap(
            book, {{"type", "mouse"}, {"target", ValueMap{{"xy", 0.5f}}}}));
    expectPoint(mouse->getTarget(), {17.75f, 9.984375f}, "target");
    EXPECT_FLOAT_EQ(mouse->getFrequency(), 5.0f);
    EXPECT_FLOAT_EQ(mouse->getDampingRatio(), 0.7f);
}

} // namespace
