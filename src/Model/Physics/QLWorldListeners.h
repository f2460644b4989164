#pragma once

#include <box2d/box2d.h>

namespace quillon {

namespace physics {
class PhysicsWorld;
} // namespace physics

// Which fixtures of a page's world may touch: Box2D's rule on their filters. A contact that may touch
// wakes its bodies, as the books expect.
class QLContactFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

// How physics contacts reach the book: when one of a page object's fixtures begins (or ends) touching a
// fixture whose category bits share a bit with the object's collision mask (separation mask), the
// object's collision (separate) trigger fires. Side A is handled before side B; a body that no object
// made (the ground) is passed over.
//
// Box2D calls it inside the world's step, and whenever a touching fixture or body is destroyed: a trigger
// without a delay fires there, while the world may not be changed (see PhysicsWorld).
class QLContactListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
};

// Joints and fixtures that Box2D destroys with their body are told to nobody: the physics room destroys
// a body's joints and releases the numbers itself.
class QLDestructionListener : public b2DestructionListener {
public:
    void SayGoodbye(b2Joint*) override {}
    void SayGoodbye(b2Fixture*) override {}
};

// Gives a page's world the book's filter and listeners.
void installWorldListeners(physics::PhysicsWorld& world);

} // namespace quillon
