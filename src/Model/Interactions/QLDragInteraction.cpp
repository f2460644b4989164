/*
 * Drags an object in two ways at once: a Box2D mouse joint pulls the body under the finger, and a
 * zero-length move shifts the node by each pan step. The start handler grabs a body, runs the
 * start actions and begins repeating the while-drag actions; the progress handler moves the
 * joint's target and runs the move; the end handler releases the joint, runs the end actions and
 * stops the repeating. The joint kept in the drag fields links the three handlers.
 */
#include "Model/Interactions/QLDragInteraction.h"

#include "Engine/Scene/Node.h"
#include "Model/Actions/QLActionTransform.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

namespace quillon {

namespace {

// Collects the body of every part whose box overlaps the query's, in the order Box2D reports them; a
// body with several such parts is listed for each.
class QLPhysicsDragQuery : public b2QueryCallback {
public:
    // Returning true tells Box2D to go on, so the query gathers every overlapping part instead of
    // stopping at the first.
    bool ReportFixture(b2Fixture* fixture) override {
        bodies.push_back(fixture->GetBody());
        return true;
    }
    std::vector<b2Body*> bodies;
};

} // namespace

QLDragInteraction::QLDragInteraction(RunningBook& book, const engine::ValueMap& map)
    : QLDragInteraction(book) {
    initWithValueMap(map);
}

QLDragInteraction::~QLDragInteraction() { QLDragInteraction::setup(); }

void QLDragInteraction::cleanup() {
    QLInteraction::cleanup();
    setup();
}

void QLDragInteraction::setup() {
    QLInteraction::setup();
    drag_ = {};
}

bool QLDragInteraction::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLInteraction::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        drag_.startDragActions = readActions(map, "start_drag_actions");
        drag_.whileDragActions = readActions(map, "while_drag_actions");
        drag_.endDragActions = readActions(map, "end_drag_actions");
        // An angle from an earlier parse must not outlast a new map that has none.
        drag_.directionAngle.reset();
        if (const auto angle = map.find("direction_angle"); angle != map.end())
            drag_.directionAngle = parseFloat(angle->second);
    });
    if (!read) cleanup();
    return read;
}

void QLDragInteraction::setOnNode(engine::Node& node) {
    QLInteraction::setOnNode(node);
    drag_.joint.forget();
    followFingerOn(*this, node);
}

b2World* QLDragInteraction::physicsWorld() const {
    // Without physics or a node no joint is made or steered, and the drag works by moves alone.
    if (!book().getPhysicsEnabled() || !getNode()) return nullptr;
    return book().pageWorld();
}

b2Body* QLDragInteraction::bodyUnder(b2World& world, b2Vec2 point) {
    QLPhysicsDragQuery query;
    b2AABB box;
    // The box is 0.002 m a side and only narrows the candidates; TestPoint below decides whether
    // the point really lies in the part.
    box.lowerBound = point - b2Vec2(0.001f, 0.001f);
    box.upperBound = point + b2Vec2(0.001f, 0.001f);
    world.QueryAABB(&query, box);
    for (b2Body* body : query.bodies) {
        // Static bodies cannot be pulled, and Box2D gives kinematic ones no mass, so both are
        // passed over for the next candidate.
        if (body->GetType() == b2_staticBody || !(body->GetMass() > 0.0f)) continue;
        // The body's first part as the book counts them; its other parts are not tried.
        const std::vector<b2Fixture*> parts = physics::fixturesOf(*body);
        if (!parts.empty() && parts.front()->TestPoint(point)) return body;
    }
    return nullptr;
}

void QLDragInteraction::gestureStartHandler(Gesture* gesture) {
    // A joint still held is kept, so a second start does not grab another body.
    if (b2World* world = physicsWorld(); world && gesture && !drag_.joint.get(*world)) {
        const b2Vec2 point{gesture->location.x / pointsPerMetre, gesture->location.y / pointsPerMetre};
        b2Body* ground = book().pageGroundBody();
        if (b2Body* body = bodyUnder(*world, point); body && ground)
            drag_.joint.grab(*world, *ground, *body, point);
    }
    run(drag_.startDragActions);
    startRepeating(*this, &QLDragInteraction::whileDragging, dragRepeatActionTag);
}

void QLDragInteraction::gestureProgressHandler(Gesture* gesture) {
    if (!gesture) return;
    if (b2World* world = physicsWorld()) {
        if (b2MouseJoint* joint = drag_.joint.get(*world))
            joint->SetTarget({gesture->location.x / pointsPerMetre, gesture->location.y / pointsPerMetre});
    }
    const auto* pan = dynamic_cast<const PanGesture*>(gesture);
    const engine::Size stage = book().getBookSize();
    engine::Vec2 delta;
    // The move is given in fractions of the stage: a pan of 50 on a stage 1000 wide gives 0.05. A
    // gesture that is not a pan, or a stage without size, leaves the delta at zero.
    if (pan && stage.width > 0.0f && stage.height > 0.0f)
        delta = {pan->delta.x / stage.width, pan->delta.y / stage.height};
    // Keeps only the part of the movement along the direction, an angle in radians: at angle 0, a
    // delta of (0.1, 0.2) becomes (0.1, 0).
    if (drag_.directionAngle) {
        const engine::Vec2 along{std::cos(*drag_.directionAngle), std::sin(*drag_.directionAngle)};
        delta = along * (delta.x * along.x + delta.y * along.y);
    }
    auto move = std::make_shared<QLActionMoveBy>(book());
    move->setDelay(0.0f);
    move->setDuration(0.0f);
    move->setTargetTag(0);
    move->setRelativeDelta(delta);
    runAlways({move});
}

void QLDragInteraction::gestureEndHandler(Gesture*) {
    // Also when the object has lost its node: the body it pulled may still be in the world.
    if (b2World* world = book().pageWorld()) drag_.joint.release(*world);
    run(drag_.endDragActions);
    stopRepeating(dragRepeatActionTag);
}

void QLDragInteraction::whileDragging() { run(drag_.whileDragActions); }

} // namespace quillon
