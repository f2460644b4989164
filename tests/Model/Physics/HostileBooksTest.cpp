/*
 * Bodies, fixtures and joints are built from maps with one bad value each, checking that the bad
 * item is missing and that one log line says why. A table pairs each attempt with a part of its
 * expected line, and a loop runs the attempts in order in one shared world. What earlier cases
 * leave behind stays there, so the final joint count depends on the whole table. At the end the
 * world is stepped to show that an untouched ball still falls.
 */
#include "PhysicsStage.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::ValueMap;
using engine::ValueVector;
using physicstest::shapePoint;
using physicstest::widths;

// Books that hand the physics world what it cannot take: each item is left out with one line in the
// log, and the page plays on with the rest.
class HostileBooks : public physicstest::PhysicsStage {
protected:
    // Whether an object of the body and shape maps gets its body and a fixture.
    bool made(const ValueMap& body, const ValueMap& shape, engine::Size size = {64.0f, 64.0f}) {
        // False means that either the body or its fixture is missing, so cases with a bad body and
        // cases with a bad shape share this check.
        auto thing = object(5, body, {ValueMap{{"shape", shape}, {"density", 1}}}, {0.0f, 3.0f}, size);
        return thing->getPhysicsBody() && thing->getPhysicsBody()->GetFixtureList();
    }
    // Wraps the shape in a plain dynamic body, so that the shape or the object's size is the one
    // thing that can be refused.
    bool shape(const ValueMap& shape, engine::Size size = {64.0f, 64.0f}) {
        return made({{"type", "dynamic"}}, shape, size);
    }
    // Puts the points on a unit circle 0.6 radians apart. Nine points span 8 * 0.6 = 4.8 radians,
    // less than a full turn, so none coincide and their number is the only fault.
    static ValueMap polygon(int points) {
        ValueVector vertices;
        for (int i = 0; i < points; ++i)
            vertices.push_back(
                shapePoint(std::cos(0.6f * static_cast<float>(i)), std::sin(0.6f * static_cast<float>(i))));
        return {{"type", "polygon"}, {"vertices", vertices}};
    }
};

TEST_F(HostileBooks, WhatTheWorldCannotTakeIsLeftOutWithOneLine) {
    // Balls 1 and 2 serve as bodies for the joint cases. Ball 3 is joined to nothing, so its fall
    // at the end depends on the world alone.
    ball(1, {0.0f, 0.0f});
    ball(2, {3.0f, 0.0f});
    auto free = ball(3, {6.0f, 0.0f});
    const ValueMap circle{{"type", "circle"}};
    // make returns whether the item came into being, so it must give false; logged is only a part
    // of the line.
    struct Case {
        std::string name;
        std::function<bool()> make;
        std::string logged;
    };
    const std::vector<Case> cases{
        {"endless angle",
         [&] {
             // The value is a string that reads as infinity, so it gets as far as the check for
             // finite numbers.
             return made({{"type", "dynamic"}, {"angle", "inf"}}, circle);
         },
         "angle is not a finite number"},
        {"NaN position",
         [&] {
             return made({{"type", "dynamic"}, {"position", ValueMap{{"x", "nan"}}}}, circle);
         },
         "position is not a finite number"},
        {"negative damping",
         [&] {
             return made({{"type", "dynamic"}, {"linear_damping", -1}}, circle);
         },
         "linear_damping -1 is below 0"},
        {"negative radius",
         [&] {
             // The log shows the radius after conversion from the map's units, hence -3.55 and not
             // -0.1.
             return shape({{"type", "circle"}, {"radius", -0.1f}});
         },
         "radius -3.55 is not above 0"},
        {"object without width",
         [&] {
             // The circle names no radius, so it comes from the object's width, which is 0 here.
             return shape(circle, {0.0f, 64.0f});
         },
         "radius 0 is not above 0"},
        {"box without size",
         [&] {
             return shape({{"type", "polygon"}, {"size", ValueMap{}}});
         },
         "size 0 is not above 0"},
        {"two polygon points", [&] { return shape(polygon(2)); }, "a polygon needs 3 to 8 points, not 2"},
        {"nine polygon points", [&] { return shape(polygon(9)); }, "not 9"},
        {"points on one line",
         [&] {
             return shape({{"type", "polygon"},
                           {"vertices", ValueVector{shapePoint(0, 0), shapePoint(1, 0), shapePoint(2, 0)}}});
         },
         "enclose no area"},
        {"chain of one point",
         [&] {
             return shape({{"type", "chain"}, {"vertices", ValueVector{shapePoint(0, 0)}}});
         },
         "a chain needs at least 2 points, not 1"},
        {"chain without points",
         [&] {
             // Missing vertices count as 0 points, and is_loop raises the least number from 2 to
             // 3.
             return shape({{"type", "chain"}, {"is_loop", true}});
         },
         "a loop needs at least 3 points, not 0"},
        {"edge of no length",
         [&] {
             return shape({{"type", "edge"}, {"vertex_1", shapePoint(1, 1)}, {"vertex_2", shapePoint(1, 1)}});
         },
         "the ends of an edge are not farther apart"},
        {"negative friction",
         [&] {
             // Friction belongs to the fixture and not to the shape, so the helpers above don't
             // fit. The body is dereferenced without a check: it must exist even though its
             // fixture is left out.
             return object(6, {{"type", "dynamic"}}, {ValueMap{{"shape", circle}, {"friction", -1}}})
                 ->getPhysicsBody()
                 ->GetFixtureList();
         },
         "friction -1 is below 0"},
        {"shape of no known type",
         [&] {
             return shape({{"type", "square"}});
         },
         "a fixture without a shape of a known type"},
        {"crossed prismatic limits",
         [&] {
             // With no body_a_tag the joint hangs on the ground, so ball 1 is the only body it
             // needs.
             return joint({{"type", "prismatic"},
                           {"body_b_tag", 1},
                           {"enable_limit", true},
                           {"lower_translation", widths(2)},
                           {"upper_translation", widths(1)}}) != nullptr;
         },
         "lower_translation 2 is above upper_translation 1"},
        {"pulley of ratio 0",
         [&] {
             return joint({{"type", "pulley"}, {"body_a_tag", 1}, {"body_b_tag", 2}, {"ratio", 0}}) !=
                    nullptr;
         },
         "ratio is 0"},
        {"mouse of negative force",
         [&] {
             return joint({{"type", "mouse"}, {"body_b_tag", 1}, {"max_force", -5}}) != nullptr;
         },
         "max_force -5 is below 0"},
        {"mouse of negative frequency",
         [&] {
             return joint({{"type", "mouse"}, {"body_b_tag", 1}, {"frequency", -5}}) != nullptr;
         },
         "frequency -5 is below 0"},
        {"mouse of negative damping",
         [&] {
             return joint({{"type", "mouse"}, {"body_b_tag", 1}, {"damping_ratio", -1}}) != nullptr;
         },
         "damping_ratio -1 is below 0"},
        {"gear of a distance joint",
         [&] {
             // These two joints are valid and must be made without a log line, or the case would
             // count more than one. They stay in the world after the gear is refused.
             joint({{"type", "distance"}, {"body_b_tag", 1}, {"user_data", 21}});
             joint({{"type", "revolute"}, {"body_b_tag", 2}, {"user_data", 22}});
             return joint({{"type", "gear"},
                           {"body_a_tag", 1},
                           {"body_b_tag", 2},
                           {"joint_1_user_data", 21},
                           {"joint_2_user_data", 22}}) != nullptr;
         },
         "joint 1 is neither a revolute nor a prismatic joint"},
        {"gear of a joint that moves a static body",
         [&] {
             // Joint 31 moves ball 1, which is dynamic, so the refusal can come only from joint
             // 32, which ties the static object 7 to the ground.
             joint({{"type", "revolute"}, {"body_b_tag", 1}, {"user_data", 31}});
             object(7, {{"type", "static"}}, {});
             joint({{"type", "revolute"}, {"body_b_tag", 7}, {"user_data", 32}});
             return joint({{"type", "gear"},
                           {"body_a_tag", 1},
                           {"body_b_tag", 2},
                           {"joint_1_user_data", 31},
                           {"joint_2_user_data", 32}}) != nullptr;
         },
         "joint 2 does not move a dynamic body"},
    };
    for (const Case& entry : cases) {
        // Lines pile up across cases, so the log is emptied before each attempt to count that
        // attempt alone.
        logLines.clear();
        EXPECT_FALSE(entry.make()) << entry.name;
        // The total must be one and the matching count below must be one too, so a second
        // complaint about the same item fails the case.
        EXPECT_EQ(logLines.size(), 1u) << entry.name;
        EXPECT_EQ(linesWith(entry.logged), 1)
            << entry.name << ": " << (logLines.empty() ? "" : logLines.front());
    }
    // Stepping the world with all that the cases left in it must log nothing further.
    logLines.clear();
    run(1.0f);
    EXPECT_TRUE(logLines.empty());
    // One second of free fall is about 5 m, far past the bound of 1 m.
    EXPECT_LT(free->getPhysicsBody()->GetPosition().y, -1.0f); // the page plays on
    // The four are the helper joints 21, 22, 31 and 32 of the two gear cases; a refused joint that
    // slipped in would raise the count.
    EXPECT_EQ(world().GetJointCount(), 4);
}

} // namespace
