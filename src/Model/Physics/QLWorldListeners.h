#pragma once

#include <box2d/box2d.h>

namespace quillon {

namespace physics {
class PhysicsWorld;
} // namespace physics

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

// Gives a page's world the book's contact listener. Which fixtures may touch is the physics room's own
// filter (Box2D's rule, and a contact that may touch wakes its bodies); joints and fixtures that Box2D
// destroys with their body are told to nobody, as the physics room destroys a body's joints and releases
// the numbers itself.
void installWorldListeners(physics::PhysicsWorld& world);

} // namespace quillon
