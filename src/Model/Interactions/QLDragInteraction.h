#pragma once

#include "Model/Interactions/QLInteraction.h"
#include "Physics/DragJoint.h"

#include <optional>

class b2Body;
class b2World;

namespace quillon {

// "drag": the reader moves the object with a finger. Every step of the finger moves the node by the same
// step in stage fractions (projected on "direction_angle" when the book gives one), through a move-by
// action that the page runs on the node. On a page with physics the touch also grabs the body under the
// finger, the first one that is not static, has mass and whose first part holds the point, and pulls it
// towards the finger with a drag joint until the finger lifts. "start_drag_actions" run as the finger
// lands, "while_drag_actions" every "rate" seconds while it stays down and "end_drag_actions" as it
// lifts.
class QLDragInteraction : public QLInteraction {
public:
    explicit QLDragInteraction(RunningBook& book) : QLInteraction(book) {}
    QLDragInteraction(RunningBook& book, const engine::ValueMap& map);
    ~QLDragInteraction() override;

    void cleanup() override;
    // The lists emptied, no direction, and the joint forgotten (it stays in its world).
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    // Puts a pan recognizer on the node that swallows the touches it claims.
    void setOnNode(engine::Node& node) override;

    // Radians, counter-clockwise from +x.
    std::optional<float> getDirectionAngle() const { return drag_.directionAngle; }

    virtual void gestureStartHandler(Gesture* gesture);
    virtual void gestureProgressHandler(Gesture* gesture);
    virtual void gestureEndHandler(Gesture* gesture);
    // The repeating call while the finger is down.
    void whileDragging();

private:
    // The page's world while the page has physics and the interaction a node; none otherwise.
    b2World* physicsWorld() const;
    // The body under the point, in metres, that a drag takes; none when no body passes.
    static b2Body* bodyUnder(b2World& world, b2Vec2 point);

    // Every field that setup() puts back, with its default.
    struct DragFields {
        std::optional<float> directionAngle;
        QLActionPtrVector startDragActions;
        QLActionPtrVector whileDragActions;
        QLActionPtrVector endDragActions;
        physics::DragJoint joint;
    };
    DragFields drag_;
};

} // namespace quillon
