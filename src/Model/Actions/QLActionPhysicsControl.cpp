/*
 * Carries out the "control" command in two halves. A run reads its numbers into physics_ and
 * schedules two delayed calls on the running scene, which raise and lower the runAction flag;
 * updateOnLayer then applies the stored numbers to the body at each call while the flag is up.
 * Force, torque and the drag target are applied again at each call, while impulses, transform and
 * velocity are spent after one use. Stage points and velocities are converted to metres when they
 * are read, so the frame work deals in world units.
 */
#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/PointMap.h"
#include "Model/Actions/QLActionPhysics.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Model/RunningBook.h"
#include "Physics/Behaviour.h"
#include "Physics/PhysicsChecks.h"
#include "Values/ValueReaders.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <numbers>

namespace quillon {

namespace {

// Each of these reads a key that may be missing into its field; a value that the world could not take
// is logged and the field keeps what it had.
void readNumber(const engine::ValueMap& map, const char* key, float& field) {
    float value = field;
    if (readFloat(map, key, value) && physics::checkNumber(key, value)) field = value;
}

bool usableVector(const char* what, b2Vec2 vector) {
    return physics::checkNumber(what, vector.x) && physics::checkNumber(what, vector.y);
}

// "x", "y" and "xy" straight into the components they name; the others keep theirs.
void readComponents(const engine::ValueMap& map, const char* key, b2Vec2& field) {
    engine::ValueMap components;
    if (!readValueMap(map, key, components)) return;
    engine::Vec2 value{field.x, field.y};
    // The value starts from the field, so a force of (1, 2) read with only "x" 5 becomes (5, 2).
    // Both components are checked before either is stored.
    readPointMap(components, value, XyReading::Once);
    if (usableVector(key, {value.x, value.y})) field = {value.x, value.y};
}

// A place on the stage, in metres of the world.
bool readPlace(const RunningBook& book, const engine::ValueMap& map, const char* key, b2Vec2& field) {
    // False means that the key is missing or its point was refused, and the field is untouched;
    // startDrag relies on this to give up.
    const auto fractions = physicsunits::pointAt(map, key);
    if (!fractions) return false;
    const b2Vec2 place = physicsunits::stagePosition(book, *fractions);
    if (!physics::checkPoint(key, place)) return false;
    field = place;
    return true;
}

// A velocity in stage fractions a second, in metres a second.
void readVelocity(const RunningBook& book, const engine::ValueMap& map, const char* key, b2Vec2& field) {
    const auto fractions = physicsunits::pointAt(map, key);
    if (!fractions) return;
    const b2Vec2 velocity = physicsunits::stageVector(book, *fractions);
    if (usableVector(key, velocity)) field = velocity;
}

} // namespace

void QLActionPhysics::control(const engine::ValueMap& map, b2World& world) {
    readBool(map, "wake", physics_.wake);
    float duration = physics_.duration;
    if (readFloat(map, "duration", duration) && physics::checkNotNegative("duration", duration))
        physics_.duration = duration;
    // The duration must be read before this, because the closing call's time is fixed here. The
    // other keys can follow, since the delayed calls only switch the flag and end the drag.
    scheduleWindow();
    readControlKeys(map);
    engine::ValueMap velocity;
    if (readValueMap(map, "velocity", velocity)) {
        // Raised even when the map names no speed. With "absolute" true and both speeds still
        // zero, the body is stopped; with it false, zero speeds leave the motion as it is.
        physics_.setVelocity = true;
        readBool(velocity, "absolute", physics_.absoluteVelocity);
        readVelocity(book(), velocity, "linear", physics_.linearVelocity);
        readNumber(velocity, "angular", physics_.angularVelocity);
        return;
    }
    // A drag only without a new velocity.
    if (map.count("position")) startDrag(map, world);
}

// A key that is missing keeps the value of the previous run, so a force given once goes on working
// in later runs until the fields are reset.
void QLActionPhysics::readControlKeys(const engine::ValueMap& map) {
    readBool(map, "absolute", physics_.absolutePoint);
    readBool(map, "center", physics_.center);
    readPlace(book(), map, "point", physics_.point);
    float degrees = 0.0f;
    if (readFloat(map, "max_angular_velocity", degrees)) {
        // The key is in degrees a second and the field in radians: 180 becomes about 3.14.
        const auto cap = static_cast<float>(static_cast<double>(degrees) * std::numbers::pi / 180.0);
        if (physics::checkNumber("max_angular_velocity", cap)) physics_.maxAngularVelocity = cap;
    }
    readVelocity(book(), map, "max_linear_velocity", physics_.maxLinearVelocity);
    readComponents(map, "force", physics_.force);
    readNumber(map, "torque", physics_.torque);
    readComponents(map, "linear_impulse", physics_.linearImpulse);
    readNumber(map, "angular_impulse", physics_.angularImpulse);
    engine::ValueMap transform;
    if (readValueMap(map, "transform", transform)) {
        readBool(transform, "absolute", absoluteTransform_);
        readPlace(book(), transform, "position", physics_.linearTransform);
        readNumber(transform, "angle", physics_.angularTransform);
    }
}

void QLActionPhysics::scheduleWindow() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    // Without a running scene nothing is scheduled, and the window does not open for this run.
    if (!scene) return;
    // A later run of this action replaces its earlier window; no other action's window is touched.
    stopWindowCalls();
    const float delay = std::max(action_.delay, 0.0f);
    // The calls go with the running scene, which may outlive the action.
    const std::weak_ptr<QLActionPhysics* const> self = lifetime_;
    const auto call = [self](void (QLActionPhysics::*half)()) {
        return engine::CallFunc::create([self, half] {
            if (const auto action = self.lock()) ((*action)->*half)();
        });
    };
    std::shared_ptr<engine::Action> opening = engine::Sequence::create(
        engine::DelayTime::create(delay), call(&QLActionPhysics::controlStartCallback));
    // Both delays count from now: a delay of 1 and a duration of 2 open the window at 1 second and
    // close it at 3.
    std::shared_ptr<engine::Action> closing = engine::Sequence::create(
        engine::DelayTime::create(physics_.duration + delay), call(&QLActionPhysics::controlEndCallback));
    // Noted before the two moves below, which empty the local pointers. The references are weak,
    // so the scene alone keeps the calls alive.
    window_ = {scene->shared_from_this(), opening, closing};
    scene->runAction(std::move(opening));
    scene->runAction(std::move(closing));
}

// A call that has gone, or whose scene has gone, fails to lock and is skipped.
void QLActionPhysics::stopWindowCalls() {
    const auto scene = window_.scene.lock();
    for (const auto& call : {window_.opening.lock(), window_.closing.lock()}) {
        if (scene && call) scene->stopAction(call.get());
    }
    window_ = {};
}

void QLActionPhysics::controlStartCallback() { physics_.runAction = true; }

void QLActionPhysics::controlEndCallback() {
    physics_.runAction = false;
    destroyDrag();
}

void QLActionPhysics::startDrag(const engine::ValueMap& map, b2World& world) {
    b2Vec2 place{0.0f, 0.0f};
    if (!readPlace(book(), map, "position", place)) return;
    b2Body* body = target(world);
    b2Body* ground = book().pageGroundBody();
    if (!body || !ground) return;
    physics_.positionTarget = place;
    // The joint takes hold at the body's own position, so nothing is pulled yet; updateOnLayer
    // moves its target to the place once the window is open.
    physics_.drag.grab(world, *ground, *body, body->GetPosition());
}

void QLActionPhysics::destroyDrag() {
    if (b2World* pageWorld = book().pageWorld()) {
        physics_.drag.release(*pageWorld);
    } else {
        // A world takes its joints with it, so only the handle is left to drop.
        physics_.drag.forget();
    }
}

void QLActionPhysics::updateOnLayer(engine::Layer&, const QLSecondDuration&) {
    b2World* pageWorld = world();
    if (!physics_.runAction || action_.targetTag == 0 || !pageWorld) return;
    b2Body* body = target(*pageWorld);
    if (!body) return;
    // The state is read once, before anything is applied, so the relative values below all start
    // from the same moment.
    const b2Vec2 position = body->GetPosition();
    const float angle = body->GetAngle();
    const b2Vec2 velocity = body->GetLinearVelocity();
    const float spin = body->GetAngularVelocity();
    // A relative point is an offset from the body along the world's axes: (0.5, 0) on a body at
    // (3, 2) gives (3.5, 2), whatever its angle.
    const b2Vec2 point = physics_.absolutePoint ? physics_.point : physics_.point + position;
    const b2Vec2 place = absoluteTransform_ ? physics_.linearTransform : physics_.linearTransform + position;
    const float turn = absoluteTransform_ ? physics_.angularTransform : physics_.angularTransform + angle;
    const b2Vec2 newVelocity =
        physics_.absoluteVelocity ? physics_.linearVelocity : physics_.linearVelocity + velocity;
    const float newSpin =
        physics_.absoluteVelocity ? physics_.angularVelocity : physics_.angularVelocity + spin;

    if (physics_.force.x != 0.0f || physics_.force.y != 0.0f) {
        b2Vec2 force = physics_.force;
        // At a cap the push stops; upwards it becomes what holds the body against gravity.
        if (velocity.x >= physics_.maxLinearVelocity.x) force.x = 0.0f;
        // With a mass of 2 and gravity of -10 the force becomes +20, which cancels the body's
        // weight, so the climb neither speeds up nor slows down.
        if (velocity.y >= physics_.maxLinearVelocity.y)
            force.y = -(body->GetMass() * pageWorld->GetGravity().y);
        if (physics_.center) {
            body->ApplyForceToCenter(force, physics_.wake);
        } else {
            body->ApplyForce(force, point, physics_.wake);
        }
    }
    // At the cap a zero torque is still applied, which can wake the body when "wake" is set.
    if (physics_.torque != 0.0f)
        body->ApplyTorque(spin >= physics_.maxAngularVelocity ? 0.0f : physics_.torque, physics_.wake);
    if (physics_.linearImpulse.x != 0.0f || physics_.linearImpulse.y != 0.0f) {
        // An impulse acts at the point even when "center" is set; that flag concerns the force
        // only.
        body->ApplyLinearImpulse(physics_.linearImpulse, point, physics_.wake);
        physics_.linearImpulse = {0.0f, 0.0f};
    }
    if (physics_.angularImpulse != 0.0f) {
        body->ApplyAngularImpulse(physics_.angularImpulse, physics_.wake);
        physics_.angularImpulse = 0.0f;
    }
    // A relative transform of zero gives the body's own place and angle, so this is passed over
    // when no move was asked for.
    if (place.x != position.x || place.y != position.y || turn != angle) {
        physics::setTransform(*body, place, turn);
        physics_.linearTransform = {0.0f, 0.0f};
        physics_.angularTransform = 0.0f;
        // With the offsets cleared, a flag left true would read them as the place (0, 0) and send
        // the body there at the next frame.
        absoluteTransform_ = false;
    }
    if (physics_.setVelocity) {
        // This replaces the velocity, so a linear impulse applied above in the same call does not
        // show in the result.
        body->SetLinearVelocity(newVelocity);
        body->SetAngularVelocity(newSpin);
        physics_.setVelocity = false;
    }
    // Set at every frame, so a target changed through setPositionTarget during the window is
    // followed. A sleeping body's joint is left alone.
    if (b2MouseJoint* joint = getMouseJoint(); joint && body->IsAwake())
        joint->SetTarget(physics_.positionTarget);
}

} // namespace quillon
