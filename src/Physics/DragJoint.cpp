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
    body.SetAwake(true);
    b2World* in = &world;
    edit(world, [in, definition, held = std::weak_ptr<Held>(held_)] {
        const auto to = held.lock();
        if (!to || !hasBody(*in, definition.bodyB)) return;
        if (b2Joint* joint = createMouseJoint(*in, definition)) {
            to->joint = static_cast<b2MouseJoint*>(joint);
            to->serial = jointSerial(*joint);
        }
    });
}

b2MouseJoint* DragJoint::get(const b2World& world) const {
    if (!held_->joint || !hasJoint(world, held_->joint, held_->serial)) return nullptr;
    return held_->joint;
}

void DragJoint::release(b2World& world) {
    b2MouseJoint* joint = get(world);
    forget();
    if (joint) destroyJoint(world, *joint);
}

} // namespace quillon::physics
