#pragma once

#include "Physics/Held.h"

#include <box2d/box2d.h>

#include <memory>

namespace quillon::physics {

// The joint by which a finger or a book's action drags a body: a mouse joint from the ground to the
// body, pulling it towards a target with up to 1000 × the body's mass in newtons, on 2.3's spring.
// Box2D destroys the joint with its body, and gives its memory to the next joint made, so it is
// recognised by its serial: once gone it is never reached again.
class DragJoint {
public:
    // Lets go of any joint held, wakes the body and makes the joint aimed at the target. While the world
    // steps both wait for the step's end; no joint is made when the body is gone by then (a new body in
    // its memory is not it), or when the joint was released or grabbed again in between.
    void grab(b2World& world, b2Body& ground, b2Body& body, b2Vec2 target);
    // The joint while it is still in the world; none otherwise.
    b2MouseJoint* get(const b2World& world) const;
    // Destroys the joint while it is in the world, and forgets it.
    void release(b2World& world);
    // Forgets the joint, which stays in its world.
    void forget() { held_ = std::make_shared<HeldJoint>(); }

private:
    // A new one for every grab and release: a joint made after a step goes only to the grab that asked.
    std::shared_ptr<HeldJoint> held_ = std::make_shared<HeldJoint>();
};

} // namespace quillon::physics
