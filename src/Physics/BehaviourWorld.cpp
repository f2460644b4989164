/*
 * Runs a Box2D world whose changes wait while it steps. edit() queues a change, and applyEdits()
 * works through the queue, at once when the world is unlocked or from step() after Box2D has
 * returned. Box2D reports contacts to relay_, which passes them on to listener_ if there is one;
 * of() also uses the relay to get from a bare b2World back to its owner. Bodies are numbered, so
 * that a new body at an old address can be told from the one before.
 */
#include "Physics/Behaviour.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Physics/BehaviourDetail.h"

namespace quillon::physics {

PhysicsWorld::PhysicsWorld(b2Vec2 gravity) : world_(gravity) {
    world_.SetContactListener(&relay_);
    world_.SetContactFilter(&defaultFilter_);
}

PhysicsWorld::~PhysicsWorld() {
    // Set before anything is destroyed: an edit() that a listener asks for during the teardown is
    // then ignored, not queued.
    closing_ = true;
    edits_.clear();
    while (b2Joint* joint = world_.GetJointList())
        detail::destroyJointNow(world_, *joint);
    // The listener is still set: the contacts that touch end here, and their separations are heard.
    while (b2Body* body = world_.GetBodyList())
        detail::destroyBodyNow(world_, *body);
    world_.SetDestructionListener(nullptr);
    world_.SetContactListener(nullptr);
    world_.SetContactFilter(&defaultFilter_);
}

PhysicsWorld* PhysicsWorld::of(const b2World& world) {
    auto* relay = dynamic_cast<Relay*>(world.GetContactManager().m_contactListener);
    return relay ? &relay->owner() : nullptr;
}

void PhysicsWorld::setCallbacks(std::unique_ptr<b2ContactFilter> filter,
                                std::unique_ptr<b2ContactListener> listener,
                                std::unique_ptr<b2DestructionListener> destruction) {
    filter_ = std::move(filter);
    listener_ = std::move(listener);
    destruction_ = std::move(destruction);
    // The contact listener is not handed to the world: relay_ stays set there and reads listener_
    // at each event.
    world_.SetContactFilter(filter_ ? filter_.get() : &defaultFilter_);
    world_.SetDestructionListener(destruction_.get());
}

void PhysicsWorld::step(float seconds, int velocityIterations, int positionIterations) {
    world_.Step(seconds, velocityIterations, positionIterations);
    applyEdits();
}

void PhysicsWorld::edit(std::function<void()> change) {
    if (closing_) return;
    edits_.push_back(std::move(change));
    if (!world_.IsLocked()) applyEdits();
}

void PhysicsWorld::bodyMade(const b2Body& body) {
    static std::uint64_t lastSerial = 0;
    // One count for all worlds, starting at 1, which leaves 0 for serialOf() to answer for an
    // unknown body.
    bodySerials_[&body] = ++lastSerial;
}

void PhysicsWorld::bodyGone(const b2Body& body) { bodySerials_.erase(&body); }

std::uint64_t PhysicsWorld::serialOf(const b2Body* body) const {
    const auto found = bodySerials_.find(body);
    return found == bodySerials_.end() ? 0 : found->second;
}

void PhysicsWorld::applyEdits() {
    // A change that calls edit() comes back here and returns; the loop already running takes the
    // new change in its turn.
    if (applying_) return;
    applying_ = true;
    const std::weak_ptr<bool> alive = alive_;
    int applied = 0;
    while (!edits_.empty()) {
        // Ends a chain of changes that keep asking for more. Were the limit 100, 100 would run and
        // the 101st be dropped with the rest.
        if (++applied > engine::limits::maxWorkPerEvent) {
            engine::log("physics: more than %d changes of the world asked for at once; the rest are dropped",
                        engine::limits::maxWorkPerEvent);
            edits_.clear();
            break;
        }
        // Moved out before it runs, as the change may add to the queue or destroy the world that
        // owns it.
        const std::function<void()> change = std::move(edits_.front());
        edits_.pop_front();
        change();
        // A change may have ended the page, and its world with it.
        if (alive.expired()) return;
    }
    applying_ = false;
}

void PhysicsWorld::Relay::BeginContact(b2Contact* contact) {
    if (owner_.listener_) owner_.listener_->BeginContact(contact);
}

void PhysicsWorld::Relay::EndContact(b2Contact* contact) {
    if (owner_.listener_) owner_.listener_->EndContact(contact);
}

void PhysicsWorld::Relay::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    if (owner_.listener_) owner_.listener_->PreSolve(contact, oldManifold);
}

void PhysicsWorld::Relay::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    if (owner_.listener_) owner_.listener_->PostSolve(contact, impulse);
}

void edit(b2World& world, std::function<void()> change) {
    if (PhysicsWorld* owner = PhysicsWorld::of(world)) return owner->edit(std::move(change));
    if (world.IsLocked()) {
        engine::log("physics: a change of a world that is stepping and keeps no queue; dropped");
        return;
    }
    change();
}

} // namespace quillon::physics
