#include "Model/Objects/QLObject.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scheduler.h"
#include "Model/Interactions/QLInteraction.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Model/RunningBook.h"
#include "Model/Triggers/QLTrigger.h"

namespace quillon {

namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

// The clock of the dynamic rebuild.
float engineTime() { return static_cast<float>(engine::Director::getInstance().getEngineTime()); }

// The last frame's duration as the global time scale makes it: what motion is multiplied by.
float frameStep() {
    engine::Director& director = engine::Director::getInstance();
    return static_cast<float>(director.getDeltaTime()) * director.getScheduler().getTimeScale();
}

Rect grown(const Rect& box, float margin) {
    return {box.origin.x - margin, box.origin.y - margin, box.size.width + 2.0f * margin,
            box.size.height + 2.0f * margin};
}

// Bounds apply only when none of the four is zero; both ends are allowed.
bool within(const QLBounds& bounds, Vec2 point) {
    if (bounds.minX == 0.0f || bounds.maxX == 0.0f || bounds.minY == 0.0f || bounds.maxY == 0.0f) return true;
    return bounds.minX <= point.x && point.x <= bounds.maxX && bounds.minY <= point.y &&
           point.y <= bounds.maxY;
}

// A dynamic object builds its node anew once more than its update rate has passed, in the old one's
// place.
void rebuildWhenDue(QLObject& object) {
    if (!object.getDynamic()) return;
    const float now = engineTime();
    if (!(now - object.getLastUpdate() > object.getUpdateRate())) return;
    object.setLastUpdate(now);
    const auto old = object.getNode();
    object.rebuildNode(old ? old->getParent() : nullptr);
}

bool transformChanged(const QLObject& object, const Node& node) {
    const Vec2 position = object.getPreviousPosition();
    const Vec2 scale = object.getPreviousScale();
    return node.getPositionX() != position.x || node.getPositionY() != position.y ||
           node.getScaleX() != scale.x || node.getScaleY() != scale.y ||
           node.getRotation() != object.getPreviousRotation();
}

void record(QLObject& object, const Node& node) {
    object.setPreviousBoundingBox(node.getBoundingBox());
    object.setPreviousPosition(node.getPosition());
    object.setPreviousScale({node.getScaleX(), node.getScaleY()});
    object.setPreviousRotation(node.getRotation());
}

// The mover stops where it was last recorded, with its motion and its transforming actions gone.
void undoLastChange(QLObject& object, Node& node) {
    node.stopActionsByFlags(transformActionFlag);
    object.setVelocity({});
    object.setGrowth({});
    object.setSpin(0.0f);
    node.setPosition(object.getPreviousPosition());
    node.setScale(object.getPreviousScale().x, object.getPreviousScale().y);
    node.setRotation(object.getPreviousRotation());
    object.setPreviousBoundingBox(node.getBoundingBox());
}

// A step that would leave the bounds is not taken; the motion stays as it is.
void move(const QLObject& object, Node& node) {
    const float step = frameStep();
    const Vec2 velocity = object.getVelocity();
    if (velocity.x != 0.0f || velocity.y != 0.0f) {
        const Vec2 position = node.getPosition() + velocity * step;
        if (within(object.getPositionBounds(), position)) node.setPosition(position);
    }
    if (const float spin = object.getSpin(); spin != 0.0f) node.setRotation(node.getRotation() + spin * step);
    const Vec2 growth = object.getGrowth();
    if (growth.x != 0.0f || growth.y != 0.0f) {
        const Vec2 scale = Vec2(node.getScaleX(), node.getScaleY()) + growth * step;
        if (within(object.getScaleBounds(), scale)) node.setScale(scale.x, scale.y);
    }
}

} // namespace

void QLObject::updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) {
    // What the triggers and the collision trigger fire may take the object off its page; it stays alive
    // until its update is over.
    const auto self = weak_from_this().lock();
    // A copy: a trigger's actions may change the object's list.
    for (const auto& trigger : QLTriggerPtrVector(object_.triggers))
        trigger->updateOnLayer(layer, elapsed);
    for (const auto& interaction : std::vector<std::shared_ptr<QLInteraction>>(interactions))
        interaction->updateOnLayer(layer, elapsed);

    if (!getNode()) return;
    rebuildWhenDue(*this);
    trackProperties();
    const auto node = getNode();
    if (!node) return;

    if (transformChanged(*this, *node) && checkCollision()) {
        undoLastChange(*this, *node);
        if (const auto trigger = getCollisionTrigger()) trigger->fire();
        return;
    }
    record(*this, *node);
    move(*this, *node);
}

bool QLObject::checkCollision() {
    if (!getSolid()) return false;
    const auto node = getNode();
    if (!node) return false;
    const auto page = book().currentPage();
    if (!page) return false;

    const Rect own = grown(node->getBoundingBox(), getCollisionMargin());
    const int tag = getTag();
    // Nothing in the walk runs book code, so the page's list is read where it is, by index, rather than
    // copied in every frame of every mover. Objects that share a tag (the untagged ones too) never meet.
    const QLObjectPtrArray& objects = page->objects;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        const QLObject* other = objects[index].get();
        if (!other || !other->getSolid() || other->getTag() == tag) continue;
        const auto otherNode = other->getNode();
        if (!otherNode) continue;
        if (own.intersectsRect(grown(otherNode->getBoundingBox(), other->getCollisionMargin()))) return true;
    }
    return false;
}

} // namespace quillon
