/*
 * Drags a body with a mouse joint that is made through the world's edits. The waiting change keeps
 * the body's serial and a weak link to held_, and checks both before it makes the joint.
 */
#include "Physics/DragJoint.h"

#include "Physics/Behaviour.h"

namespace quillon::physics {

void DragJoint::grab(b2World& world, b2Body& ground, b2Body& body, b2Vec2 target) {
    release(world);
    b2MouseJointDef definition;
    definition.bodyA = &ground;
    definition.bodyB = &body;
    definition.target = target;
    definition.maxForce = 1000.0f * body.GetMass();
    b2World* in = &world;
    edit(world, [in, definition, dragged = hold(body), held = std::weak_ptr<HeldJoint>(held_)] {
        const auto to = held.lock();
        b2Body* pulled = find(*in, dragged);
        if (!to || !pulled) return;
        pulled->SetAwake(true);
        if (b2Joint* joint = createMouseJoint(*in, definition)) *to = hold(*joint);
    });
}

b2MouseJoint* DragJoint::get(const b2World& world) const {
    return static_cast<b2MouseJoint*>(find(world, *held_));
}

void DragJoint::release(b2World& world) {
    b2MouseJoint* joint = get(world);
    // Comes after get(), which reads the record that this replaces; a grab still waiting finds its
    // weak link expired.
    forget();
    if (joint) destroyJoint(world, *joint);
}

} // namespace quillon::physics
