/*
 * Drops balls and pushes boxes onto shapes built from maps and checks where they end up, so that
 * reading, building and simulating are tested together. A case makes its static floor and its
 * moving object, steps the world at 60 frames a second and compares the outcome with a value
 * worked out by hand. The cases of a test share one world, so the bodies of each are destroyed
 * before the next is made.
 */
#include "PhysicsStage.h"

#include <string>
#include <vector>

namespace {

using engine::ValueMap;
using engine::ValueVector;
using physicstest::heights;
using physicstest::shapePoint;
using physicstest::widths;

// Ready-made floors, and a probe for the height of a bounce.
class ShapesOnStage : public physicstest::PhysicsStage {
protected:
    // A static page object at the origin with one fixture of the shape.
    std::shared_ptr<physicstest::Thing> floor(ValueMap shape, ValueMap fixture = {}) {
        // Works on the fixture map's own copy, so friction, restitution or filter given by the
        // caller are kept beside the shape.
        fixture["shape"] = std::move(shape);
        return object(1, {{"type", "static"}}, {fixture});
    }
    static ValueMap line() {
        return {{"type", "edge"}, {"vertex_1", shapePoint(-10, 0)}, {"vertex_2", shapePoint(10, 0)}};
    }
    // The highest point that the body reaches from now on, over `seconds`.
    float highest(b2Body& body, float seconds) {
        // The starting height counts too, so a caller measuring a bounce has to let the ball land
        // first; otherwise the result is the height it was dropped from.
        float top = body.GetPosition().y;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            run(1.0f / 60.0f);
            top = std::max(top, body.GetPosition().y);
        }
        return top;
    }
};

TEST_F(ShapesOnStage, ABallComesToRestOnEveryKindOfShape) {
    struct Case {
        std::string name;
        ValueMap shape;
        float top;
    };
    const ValueVector trapezoid{shapePoint(-10, 0), shapePoint(10, 0), shapePoint(5, 1), shapePoint(-5, 1)};
    const ValueVector open{shapePoint(-10, 0), shapePoint(0, 0), shapePoint(10, 0)};
    const ValueVector square{shapePoint(-10, -1), shapePoint(10, -1), shapePoint(10, 0), shapePoint(-10, 0)};
    // `top` is the height of the surface under x = 0. The smooth edge and the open chain run from
    // left to right, and Box2D's one-sided edges collide only on the right of their direction,
    // here the underside; the ball must nevertheless rest on top. The loop runs counter-clockwise,
    // which puts its colliding side outside.
    const std::vector<Case> cases{
        {"circle", {{"type", "circle"}, {"radius", widths(10)}}, 10.0f},
        {"box",
         {{"type", "polygon"}, {"size", ValueMap{{"width", widths(20)}, {"height", heights(2)}}}},
         1.0f},
        {"polygon", {{"type", "polygon"}, {"vertices", trapezoid}}, 1.0f},
        {"edge", line(), 0.0f},
        {"smooth edge",
         {{"type", "edge"},
          {"vertex_0", shapePoint(-11, 0)},
          {"vertex_1", shapePoint(-10, 0)},
          {"vertex_2", shapePoint(10, 0)}},
         0.0f},
        {"chain", {{"type", "chain"}, {"vertices", open}}, 0.0f},
        {"loop", {{"type", "chain"}, {"vertices", square}, {"is_loop", true}}, 0.0f},
    };
    for (const Case& entry : cases) {
        // Hides the fixture's own `ground` body, which is not touched here.
        auto ground = floor(entry.shape);
        auto dropped = ball(2, {0.0f, entry.top + 3.0f});

        // Long enough to settle: the ball falls 2.5 m in about 0.71 s, and bounces at the default
        // restitution of 0.5 add about 1.4 s.
        run(3.0f);

        EXPECT_NEAR(dropped->getPhysicsBody()->GetPosition().y, entry.top + 0.5f, 0.02f) << entry.name;
        EXPECT_NEAR(dropped->getPhysicsBody()->GetLinearVelocity().Length(), 0.0f, 0.01f) << entry.name;
        for (const auto& made : {ground, dropped})
            quillon::physics::destroyBody(world(), *made->getPhysicsBody());
    }
}

// Dropped from 2 m, a ball comes back up by its restitution squared.
TEST_F(ShapesOnStage, RestitutionBounces) {
    for (const float restitution : {0.0f, 0.5f, 1.0f}) {
        // Box2D takes the larger restitution of the two fixtures, so the floor's has to be 0. Its
        // default of 0.5 would make the ball of restitution 0 bounce.
        auto ground = floor(line(), {{"restitution", 0}});
        auto dropped = ball(2, {0.0f, 2.5f}, {{"restitution", restitution}});
        run(0.7f); // it has met the ground (after 0.63 s) and left it again
        // Taking off the radius of 0.5 m gives the height of the ball's underside: 0, 0.5 and 2 m
        // for the three values.
        EXPECT_NEAR(highest(*dropped->getPhysicsBody(), 1.5f) - 0.5f, 2.0f * restitution * restitution, 0.1f)
            << restitution;
        for (const auto& made : {ground, dropped})
            quillon::physics::destroyBody(world(), *made->getPhysicsBody());
    }
}

// A box pushed at 5 m/s along a floor of the same friction stops after v² / 2μg.
TEST_F(ShapesOnStage, FrictionBrakes) {
    // Box2D mixes friction as the square root of the product, so equal values on both sides give
    // that same value. The box stops after 25 / 5 = 5 m in 2 s, or after 2.5 m in 1 s, within the
    // 3 s run and before the floor's end at x = 10.
    for (const float friction : {0.25f, 0.5f}) {
        auto ground = floor(line(), {{"friction", friction}});
        auto box = object(
            2, {{"type", "dynamic"}, {"awake", true}, {"linear_damping", 0}},
            {ValueMap{{"friction", friction},
                      {"shape", ValueMap{{"type", "polygon"},
                                         {"size", ValueMap{{"width", widths(1)}, {"height", heights(1)}}}}}}},
            {-8.0f, 0.5f});
        b2Body& body = *box->getPhysicsBody();
        body.SetLinearVelocity({5.0f, 0.0f});
        run(3.0f);
        EXPECT_NEAR(body.GetPosition().x + 8.0f, 25.0f / (2.0f * friction * 10.0f), 0.1f) << friction;
        EXPECT_NEAR(body.GetLinearVelocity().x, 0.0f, 0.01f) << friction;
        for (const auto& made : {ground, box})
            quillon::physics::destroyBody(world(), *made->getPhysicsBody());
    }
}

TEST_F(ShapesOnStage, FiltersDecideWhatTouches) {
    struct Case {
        std::string name;
        ValueMap groundFilter;
        ValueMap ballFilter;
        bool touches;
    };
    // Equal groups other than 0 decide by their sign before any mask is looked at, which is why
    // the positive group touches despite a mask of 0. Otherwise each side's category has to meet
    // the other's mask: category 3 and mask 2 share bit 2.
    const std::vector<Case> cases{
        {"defaults", {}, {}, true},
        {"mask misses the category", {}, {{"mask_bits", 2}}, false},
        {"category misses the mask", {{"mask_bits", 1}}, {{"category_bits", 2}}, false},
        {"category meets the mask", {{"category_bits", 3}}, {{"mask_bits", 2}}, true},
        {"same positive group", {{"group_index", 3}, {"mask_bits", 0}}, {{"group_index", 3}}, true},
        {"same negative group", {{"group_index", -3}}, {{"group_index", -3}}, false},
    };
    for (const Case& entry : cases) {
        auto ground = floor(line(), {{"filter", entry.groundFilter}});
        auto dropped = ball(2, {0.0f, 2.0f}, {{"filter", entry.ballFilter}});
        run(1.5f);
        // In 1.5 s a ball that meets nothing falls from 2 m to about -9 m, while one that touches
        // stays above the floor, so the sign of y tells them apart.
        EXPECT_EQ(dropped->getPhysicsBody()->GetPosition().y > 0.0f, entry.touches) << entry.name;
        for (const auto& made : {ground, dropped})
            quillon::physics::destroyBody(world(), *made->getPhysicsBody());
    }
}

} // namespace
