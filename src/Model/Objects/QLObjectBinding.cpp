#include "Model/Objects/QLObject.h"

#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Fade.h"
#include "Engine/Actions/Transform.h"
#include "Engine/Scene/Event.h"
#include "Engine/Scene/Node.h"
#include "Model/Objects/ObjectMaps.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

namespace quillon {

namespace {

using engine::ValueMap;
using engine::Vec2;

// One change of a bound variable as a property sees it: the variable's values, the stage, and the delay
// and duration of the animated properties.
struct BoundChange {
    QLObject& object;
    engine::Node& node;
    const engine::ValueVector& values;
    engine::Size stage;
    float delay = 0.0f;
    float duration = 0.0f;

    ValueMap map() const { return getValueMapValueFromVector(values); }
    // The delay, then the animation. None of these carries an action flag: a collision, which stops the
    // node's transforming actions, leaves them running.
    void animate(std::shared_ptr<engine::FiniteTimeAction> animation,
                 int tag = engine::Action::invalidTag) const {
        auto timeline = engine::Sequence::create(engine::DelayTime::create(delay), std::move(animation));
        timeline->setTag(tag);
        node.runAction(std::move(timeline));
    }
};

// A value as a node opacity: negative is 0, otherwise its whole part kept to the low eight bits (300 is
// 44). The book key "opacity" is 0 to 1, but a change gives the node's own 0 to 255.
std::uint8_t nodeOpacity(float value) {
    if (!(value > 0.0f) || !std::isfinite(value)) return 0;
    return static_cast<std::uint8_t>(std::fmod(std::trunc(static_cast<double>(value)), 256.0));
}

void movePosition(const BoundChange& change) {
    const objectmaps::PointAxes axes = objectmaps::readAxes(change.map());
    // No point to go to.
    if (!axes.any()) return;
    // On the stage, whether or not the object measures itself against the whole window.
    const Vec2 converted =
        change.object.book().getAbsolutePosition({axes.x.value_or(0.0f), axes.y.value_or(0.0f)}, false);
    const Vec2 current = change.node.getPosition();
    const Vec2 target{axes.x ? converted.x : current.x, axes.y ? converted.y : current.y};
    // A newer change of the position replaces a move that is still on its way.
    change.node.stopAllActionsByTag(boundMoveActionTag);
    change.animate(engine::MoveTo::create(change.duration, target), boundMoveActionTag);
}

void setAnchor(const BoundChange& change) {
    const objectmaps::PointAxes axes = objectmaps::readAxes(change.map());
    if (axes.any()) change.node.setAnchorPoint(axes.over(change.node.getAnchorPoint()));
}

void scaleNode(const BoundChange& change) {
    const objectmaps::PointAxes axes = objectmaps::readAxes(change.map());
    if (!axes.any()) return;
    const Vec2 scale = axes.over({change.node.getScaleX(), change.node.getScaleY()});
    change.animate(engine::ScaleTo::create(change.duration, scale.x, scale.y));
}

void setPositionBounds(const BoundChange& change) {
    QLBounds fractions;
    if (!objectmaps::readBounds(change.map(), fractions)) return;
    const bool forceEdge = change.object.getForceEdge();
    const Vec2 low = change.object.book().getAbsolutePosition({fractions.minX, fractions.minY}, forceEdge);
    const Vec2 high = change.object.book().getAbsolutePosition({fractions.maxX, fractions.maxY}, forceEdge);
    change.object.setPositionBounds({low.x, high.x, low.y, high.y});
}

void setColor(const BoundChange& change) {
    engine::Color4B color;
    if (!parseRGBAstring(getRandomStringValueFromVector(change.values), color)) color = {255, 255, 255, 255};
    // The node's alpha is its opacity, which the colour leaves alone.
    change.node.setColor({color.r, color.g, color.b});
}

using Apply = void (*)(const BoundChange& change);

// What a change does to each property that an object binds. Position, opacity, rotation and scale are
// animated on the node; the others change at once. Position, anchor, z-order, colour, opacity, rotation
// and scale change the node only: the object's fields keep what its map last evaluated to.
const std::pair<std::string_view, Apply> boundProperties[] = {
    {"position", movePosition},
    {"size", [](const BoundChange& c) { c.object.setSize(objectmaps::readSize(c.map(), c.stage)); }},
    {"velocity",
     [](const BoundChange& c) {
         Vec2 velocity = c.object.getVelocity();
         objectmaps::readMotion(c.map(), {c.stage.width, c.stage.height}, velocity);
         c.object.setVelocity(velocity);
     }},
    {"spin", [](const BoundChange& c) { c.object.setSpin(getRandomFloatValueFromVector(c.values)); }},
    {"growth",
     [](const BoundChange& c) {
         Vec2 growth = c.object.getGrowth();
         objectmaps::readMotion(c.map(), {1.0f, 1.0f}, growth);
         c.object.setGrowth(growth);
     }},
    {"anchor", setAnchor},
    {"position_bounds", setPositionBounds},
    {"scale_bounds",
     [](const BoundChange& c) {
         QLBounds bounds;
         if (objectmaps::readBounds(c.map(), bounds)) c.object.setScaleBounds(bounds);
     }},
    {"zorder", [](const BoundChange& c) { c.node.setLocalZOrder(getRandomIntValueFromVector(c.values)); }},
    {"target_tag",
     [](const BoundChange& c) { c.object.setTargetTag(getRandomIntValueFromVector(c.values)); }},
    {"dynamic", [](const BoundChange& c) { c.object.setDynamic(getRandomBoolValueFromVector(c.values)); }},
    {"track", [](const BoundChange& c) { c.object.setTrack(getValueVectorValueFromVector(c.values)); }},
    {"target_radius",
     [](const BoundChange& c) { c.object.setTargetRadius(getRandomFloatValueFromVector(c.values)); }},
    {"opacity",
     [](const BoundChange& c) {
         c.animate(engine::FadeTo::create(c.duration, nodeOpacity(getRandomFloatValueFromVector(c.values))));
     }},
    {"color", setColor},
    {"rotation",
     [](const BoundChange& c) {
         c.animate(engine::RotateTo::create(c.duration, getRandomFloatValueFromVector(c.values)));
     }},
    {"solid", [](const BoundChange& c) { c.object.setSolid(getRandomBoolValueFromVector(c.values)); }},
    {"collision_margin",
     [](const BoundChange& c) { c.object.setCollisionMargin(getRandomFloatValueFromVector(c.values)); }},
    {"scale", scaleNode},
};

} // namespace

void QLObject::addListener(std::string variable, std::string property) {
    if (variable.empty()) return;
    setHasEventListener(true);
    bindings_.bind(
        book().variables(), variable, getTag(),
        [object = std::weak_ptr<QLObject* const>(lifetime_), variable, property](engine::EventCustom* event) {
            if (const auto self = object.lock()) (*self)->onBoundVariableChanged(event, variable, property);
        });
}

void QLObject::removeListeners() {
    setHasEventListener(false);
    bindings_.release(book().variables());
}

void QLObject::onBoundVariableChanged(engine::EventCustom* event, const std::string& variable,
                                      const std::string& property) {
    float delay = 0.0f;
    float duration = 0.0f;
    if (const auto* details = event ? static_cast<const ValueMap*>(event->getUserData()) : nullptr) {
        if (const auto found = details->find("delay"); found != details->end())
            delay = parseFloat(found->second);
        if (const auto found = details->find("duration"); found != details->end())
            duration = parseFloat(found->second);
    }
    // Held for the change: a property's effect must not lose the node half-way.
    const auto node = getNode();
    if (!node) return;

    const auto& variables = book().variables().globalVariables();
    const auto found = variables.find(variable);
    // A copy: reading a value may evaluate book values, which must not see the list change under them.
    const engine::ValueVector values = found == variables.end() ? engine::ValueVector() : found->second;
    const BoundChange change{*this, *node, values, book().getBookSize(), delay, duration};
    for (const auto& [name, apply] : boundProperties) {
        if (name == property) {
            apply(change);
            return;
        }
    }
}

} // namespace quillon
