#include "Runtime/BookScene.h"

#include "Engine/Scene/Node.h"
#include "Model/Objects/QLObject.h"
#include "Model/Physics/QLWorldListeners.h"
#include "Model/Types.h"
#include "Runtime/BookManager.h"

#include <algorithm>
#include <vector>

namespace quillon {

namespace {

// The node goes where its body is; a node inside another object's node is placed in its parent's space.
// The head-up layer stands still while the camera moves the page: its nodes take the body's place as it is.
void follow(b2Body& body, engine::Node& layer, const engine::Node* hud) {
    QLObject* owner = QLObject::ownerOf(body);
    const auto node = owner ? owner->getNode() : nullptr;
    if (!node) return;
    const b2Vec2 at = body.GetPosition();
    engine::Vec2 position{at.x * pointsPerMetre, at.y * pointsPerMetre};
    engine::Node* parent = node->getParent();
    if (parent && parent != &layer && parent != hud)
        position = parent->convertToNodeSpace(layer.convertToWorldSpace(position));
    // A body at rest leaves its node as it is, so that a still pile marks no transform to compute again.
    if (node->getPosition() != position) node->setPosition(position);
    if (const float rotation = -body.GetAngle() * degreesPerRadian; node->getRotation() != rotation)
        node->setRotation(rotation);
}

} // namespace

BookScene::~BookScene() {
    // The page's objects may be gone by now: the world ends without telling them.
    if (world_) world_->setCallbacks(nullptr, nullptr, nullptr);
    if (leftWorld_) leftWorld_->setCallbacks(nullptr, nullptr, nullptr);
}

void BookScene::createPhysics() {
    world_.reset();
    groundBody_ = nullptr;
    if (!state_.getPhysicsEnabled()) return;
    const engine::Vec2 gravity = state_.getPhysicsGravity();
    world_ = std::make_unique<physics::PhysicsWorld>(b2Vec2{gravity.x, gravity.y});
    b2World& world = world_->world();
    world.SetAllowSleeping(state_.getPhysicsAllowSleeping());
    world.SetContinuousPhysics(state_.getPhysicsContinuous());
    world.SetAutoClearForces(state_.getPhysicsAutoClearForces());
    world.SetSubStepping(state_.getPhysicsSubStepping());
    world.SetWarmStarting(state_.getPhysicsWarmStarting());
    installWorldListeners(*world_);
    groundBody_ = physics::createBody(world, b2BodyDef{});
}

void BookScene::destroyPhysics() {
    state_.setPhysicsBodiesToRemove({});
    state_.setPhysicsJointsToRemove({});
    haltPhysics_ = true;
    if (!world_) return;
    std::vector<QLObject*> owners;
    for (b2Body* body = world_->world().GetBodyList(); body; body = body->GetNext()) {
        if (QLObject* owner = QLObject::ownerOf(*body)) owners.push_back(owner);
    }
    // Held aside while it is torn down, so that what its separations ask of the page finds no world.
    auto ending = std::move(world_);
    groundBody_ = nullptr;
    ending->world().ClearForces();
    for (QLObject* owner : owners)
        owner->setPhysicsBody(nullptr);
    // The objects are held while their world ends: a separation may close the book, which lets them go.
    std::vector<std::shared_ptr<QLObject>> held;
    for (QLObject* owner : owners) {
        if (auto object = owner->weak_from_this().lock()) held.push_back(std::move(object));
    }
    // A contact can turn the page inside the world's step, a separation while a body is destroyed: the
    // world cannot end under either, and ends once it is over.
    if (ending->busy()) {
        leftOwners_.insert(leftOwners_.end(), held.begin(), held.end());
        leftWorld_ = std::move(ending);
        return;
    }
    ending.reset();
}

void BookScene::endLeftWorld() {
    if (!leftWorld_ || leftWorld_->busy()) return;
    leftWorld_.reset();
    leftOwners_.clear();
}

void BookScene::stepPhysics(float delta) {
    if (!state_.getPhysicsEnabled() || !world_ || haltPhysics_) return;
    b2World& world = world_->world();
    world_->step(state_.getPhysicsTimeStepFactor() * delta, state_.getPhysicsVelocityIterations(),
                 state_.getPhysicsPositionIterations());
    // A contact may have turned the page and ended this world; it goes now that its step is over.
    if (!world_) endLeftWorld();
    if (closeAfterStep_) {
        closeAfterStep_ = false;
        closeBook();
        return;
    }
    if (!world_) return;
    // Joints first: destroying a body takes its joints with it.
    if (const auto joints = state_.getPhysicsJointsToRemove(); !joints.empty()) {
        state_.setPhysicsJointsToRemove({});
        for (const physics::HeldJoint& held : joints) {
            if (b2Joint* joint = physics::find(world, held)) physics::destroyJoint(world, *joint);
        }
    }
    if (const auto bodies = state_.getPhysicsBodiesToRemove(); !bodies.empty()) {
        state_.setPhysicsBodiesToRemove({});
        for (const physics::HeldBody& held : bodies) {
            b2Body* body = physics::find(world, held);
            if (!body) continue;
            if (QLObject* owner = QLObject::ownerOf(*body); owner && owner->getPhysicsBody() == body)
                owner->setPhysicsBody(nullptr);
            physics::destroyBody(world, *body);
        }
        // A separation of a destroyed body may have turned the page.
        if (!world_) {
            endLeftWorld();
            return;
        }
    }
    const auto hud = state_.pageHudLayer().lock();
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        follow(*body, *this, hud.get());
    world.ClearForces();
}

} // namespace quillon
