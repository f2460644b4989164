#include "Model/Physics/QLWorldListeners.h"

#include "Model/Objects/QLObject.h"
#include "Model/Triggers/QLTrigger.h"
#include "Physics/Behaviour.h"

#include <memory>

namespace quillon {

namespace {

using TriggerOf = std::shared_ptr<QLTrigger> (QLObject::*)() const;
using MaskOf = int (QLObject::*)() const;

QLObject* ownerOf(b2Fixture& fixture) { return QLObject::ownerOf(*fixture.GetBody()); }

// One side of the contact: the owner of `own` is judged by the other fixture's category.
void fireSide(b2Fixture& own, const b2Fixture& other, TriggerOf trigger, MaskOf mask) {
    QLObject* owner = ownerOf(own);
    if (!owner) return;
    // Held while it fires: its actions may let the object drop it.
    const std::shared_ptr<QLTrigger> fired = (owner->*trigger)();
    if (fired && (other.GetFilterData().categoryBits & (owner->*mask)()) != 0) fired->fire();
}

void fireBothSides(b2Contact& contact, TriggerOf trigger, MaskOf mask) {
    b2Fixture& a = *contact.GetFixtureA();
    b2Fixture& b = *contact.GetFixtureB();
    fireSide(a, b, trigger, mask);
    fireSide(b, a, trigger, mask);
}

} // namespace

void QLContactListener::BeginContact(b2Contact* contact) {
    fireBothSides(*contact, &QLObject::getCollisionTrigger, &QLObject::getCollisionMask);
}

void QLContactListener::EndContact(b2Contact* contact) {
    fireBothSides(*contact, &QLObject::getSeparateTrigger, &QLObject::getSeparationMask);
}

void installWorldListeners(physics::PhysicsWorld& world) {
    world.setCallbacks(nullptr, std::make_unique<QLContactListener>(), nullptr);
}

} // namespace quillon
