#pragma once

#include "Model/Actions/QLNodeAction.h"
#include "Physics/DragJoint.h"

#include <box2d/b2_math.h>

#include <memory>
#include <string>

class b2Body;
class b2MouseJoint;
class b2World;

namespace engine {
class Action;
class Node;
} // namespace engine

namespace quillon {

class QLObject;

// Commands the Box2D body of a page object, at the moment it runs: opens a control window in which a
// force, a torque, impulses, a new transform, a new velocity or a drag towards a point act on the body;
// destroys the body with its object; weighs the body again; removes joints of the body or adds one to
// the page by number; or hands a tracked property to the body's object. It builds no engine action, so
// "ease", "repeat" and "reverse" change nothing; "delay" only puts off the window.
//
// The body is found afresh at every use: the first body of the world whose object's node carries the
// target tag, bodies without an object (the ground) or without a node passed over. A command whose body
// is gone changes nothing.
//
// The window is worked frame by frame by updateOnLayer, which only triggers and interactions call. Every
// number is checked as it is read; a refused one is logged once and keeps the value it had.
class QLActionPhysics : public QLNodeAction {
public:
    explicit QLActionPhysics(RunningBook& book);
    QLActionPhysics(RunningBook& book, const engine::ValueMap& map);
    ~QLActionPhysics() override;

    void cleanup() override;
    // The fields back to their defaults, except the absolute-transform flag.
    void setup() override;
    // The base's reading, then every field to its default; the command's keys are read at each run.
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    void runAction(engine::Layer* layer, engine::Node* node) override;
    void runOnPage(QLPage* page) override;
    using QLNodeAction::createFromActionMap;
    // Does the command of "action" on the target's body; returns no engine action.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;
    std::shared_ptr<engine::ActionInterval> createFromActionMap(QLPage* page) override;
    // While the window is open: force and torque within the caps, the one-shot impulses, transform and
    // velocity, and the drag joint's target.
    void updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) override;

    bool getRunAction() const { return physics_.runAction; }
    // Radians per second.
    float getMaxAngularVelocity() const { return physics_.maxAngularVelocity; }
    // Newtons, every frame of the window.
    b2Vec2 getForce() const { return physics_.force; }
    void setForce(b2Vec2 force) { physics_.force = force; }
    float getTorque() const { return physics_.torque; }
    // Applied once, then cleared.
    b2Vec2 getLinearImpulse() const { return physics_.linearImpulse; }
    // The drag joint that this action made, while it is still in the page's world; none otherwise.
    b2MouseJoint* getMouseJoint() const;
    b2Vec2 getPositionTarget() const { return physics_.positionTarget; }
    void setPositionTarget(b2Vec2 target) { physics_.positionTarget = target; }

    // The delayed halves of a control run, and the end of a body's fade.
    void controlStartCallback();
    void controlEndCallback();
    static void fadeOutRemoveCallback(QLObject& owner, engine::Node& node);

    // The body of the world that a command with the tag acts on, or none.
    static b2Body* findBody(b2World& world, int tag);

private:
    struct PhysicsFields {
        bool runAction = false;
        bool wake = false;
        float duration = 0.0f;
        b2Vec2 point{0.0f, 0.0f};
        bool absolutePoint = false;
        bool center = true;
        float maxAngularVelocity = 6.0f * b2_pi;
        b2Vec2 maxLinearVelocity{0.0f, 0.0f};
        b2Vec2 force{0.0f, 0.0f};
        float torque = 0.0f;
        b2Vec2 linearImpulse{0.0f, 0.0f};
        float angularImpulse = 0.0f;
        b2Vec2 linearTransform{0.0f, 0.0f};
        float angularTransform = 0.0f;
        b2Vec2 linearVelocity{0.0f, 0.0f};
        float angularVelocity = 0.0f;
        bool absoluteVelocity = false;
        bool setVelocity = false;
        physics::DragJoint drag;
        b2Vec2 positionTarget{0.0f, 0.0f};
    };

    void resetFields();
    b2World* world() const;
    // The commands, each with the run's action map.
    void control(const engine::ValueMap& map, b2World& world);
    void readControlKeys(const engine::ValueMap& map);
    void scheduleWindow();
    // Stops the delayed calls of this action's earlier run, where they still wait.
    void stopWindowCalls();
    void startDrag(const engine::ValueMap& map, b2World& world);
    void destroyDrag();
    void destroyBody(const engine::ValueMap& map, b2World& world);
    void resetMassData(const engine::ValueMap& map, b2World& world);
    void destroyJoint(const engine::ValueMap& map, b2World& world);
    void addJoint(const engine::ValueMap& map, b2World& world);
    void setProperty(const engine::ValueMap& map, b2World& world);
    // The body of the target tag in the page's world, or none.
    b2Body* target(b2World& world) const;

    PhysicsFields physics_;
    // The delayed calls of this action's last control run, and the scene that runs them.
    struct Window {
        std::weak_ptr<engine::Node> scene;
        std::weak_ptr<engine::Action> opening;
        std::weak_ptr<engine::Action> closing;
    };
    Window window_;
    // Left alone by setup(), as books have always had it.
    bool absoluteTransform_ = false;
    // Lives and dies with the action; the delayed calls hold it weakly.
    std::shared_ptr<QLActionPhysics* const> lifetime_ = std::make_shared<QLActionPhysics* const>(this);
};

} // namespace quillon
