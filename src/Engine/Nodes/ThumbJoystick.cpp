/*
 * Turns a touch into a stick position, an angle and a velocity, and holds the sprites shown around
 * such a stick. The three touch handlers feed a point in node space to updateVelocity, which sets
 * all three values together, and then call their hook, so a hook reads the new state. The skinned
 * layer owns a background, a thumb and a joystick as children and sizes the joystick from the
 * other two.
 */
#include "Engine/Nodes/ThumbJoystick.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/EventListener.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float pi = 3.1415927f;
constexpr float fullTurn = 6.2831855f;
constexpr float dPadDeadRadius = 10.0f;

// Half-way values go away from zero.
float roundAway(float x) {
    const double value = x;
    return static_cast<float>(value > 0.0 ? std::floor(value + 0.5) : std::ceil(value - 0.5));
}

// A hook may take the stick off the stage, and the stick with it: the call runs on a copy.
void call(const ThumbJoystick::Hook& hook) {
    if (const ThumbJoystick::Hook copy = hook) copy();
}

} // namespace

bool ThumbJoystick::initWithRect(Rect rect) {
    auto& dispatcher = Director::getInstance().getEventDispatcher();
    // A second init would otherwise leave the old listener calling the same handlers.
    if (listener_) dispatcher.removeEventListener(listener_.get());
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The listener lives as long as the stick: the dispatcher forgets it when the stick goes.
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    // A cancelled touch lets go of the stick as a lifted one does.
    listener_->onTouchCancelled = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    dispatcher.addEventListenerWithSceneGraphPriority(listener_, this);

    stickPosition_ = {};
    degrees_ = 0.0f;
    velocity_ = {};
    autoCenter_ = true;
    dPad_ = false;
    hasDeadzone_ = false;
    directions_ = 4;
    square_ = false;
    // The radius comes from the width alone; the height is not used.
    setJoystickRadius(rect.size.width / 2.0f);
    setThumbRadius(32.0f);
    setDeadRadius(0.0f);
    setPosition(rect.origin);
    return true;
}

void ThumbJoystick::setIsDPad(bool dPad) {
    dPad_ = dPad;
    if (!dPad) return;
    // Turning this on replaces any dead radius set before, so a different one has to be set
    // afterwards.
    hasDeadzone_ = true;
    setDeadRadius(dPadDeadRadius);
}

void ThumbJoystick::setJoystickRadius(float radius) {
    joystickRadius_ = radius;
    // The square is kept in step so that distances can be compared without a root.
    joystickRadiusSquared_ = radius * radius;
}

void ThumbJoystick::setDeadRadius(float radius) {
    deadRadius_ = radius;
    deadRadiusSquared_ = radius * radius;
}

void ThumbJoystick::updateVelocity(Vec2 point) {
    const float radius = joystickRadius_;
    const float distanceSquared = point.x * point.x + point.y * point.y;
    // A stick without an area has no velocity to give: its touches would divide by nothing.
    if (deadRadiusSquared_ >= distanceSquared || !(radius > 0.0f)) {
        // The position still follows the touch here, although velocity and angle are zero. A dead
        // radius of 0 still catches the exact centre.
        velocity_ = {};
        degrees_ = 0.0f;
        stickPosition_ = point;
        return;
    }
    float angle = std::atan2(point.y, point.x);
    // atan2 gives -pi to pi; this moves the lower half up, so angles run from 0 to a full turn.
    if (angle < 0.0f) angle += fullTurn;
    if (dPad_ && directions_ > 0) {
        // With 4 directions a sector is 90 degrees: a touch at 50 snaps to 90, and one at 350 to
        // 360 rather than 0.
        const float sector = 360.0f / static_cast<float>(directions_) * pi / 180.0f;
        angle = roundAway(angle / sector) * sector;
    }
    const float cosine = std::cos(angle), sine = std::sin(angle);
    float x = point.x, y = point.y;
    if (square_) {
        // Each axis is limited by itself, so a corner gives a velocity of (1, 1), longer than 1.
        x = std::max(-radius, std::min(x, radius));
        y = std::max(-radius, std::min(y, radius));
    } else if (distanceSquared > joystickRadiusSquared_ || dPad_) {
        // Pulls the point to the rim: with radius 50, (60, 80) becomes (30, 40) and the velocity
        // (0.6, 0.8). A D-pad goes to the rim from nearer points too, so its velocity has length
        // 1.
        x = radius * cosine;
        y = radius * sine;
    }
    velocity_ = {x / radius, y / radius};
    degrees_ = angle * 180.0f / pi;
    stickPosition_ = {x, y};
}

bool ThumbJoystick::onTouchBegan(Touch* touch) {
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    const float radius = joystickRadius_;
    if (point.x < -radius || point.x > radius || point.y < -radius || point.y > radius) return false;
    // The box lets in corners that the circle refuses: with radius 50, (40, 40) gives 3200 against
    // 2500.
    if (!square_ && !(point.x * point.x + point.y * point.y < joystickRadiusSquared_)) return false;
    updateVelocity(point);
    // Comes last because the hook may destroy the stick; no member may be used after it.
    call(began_);
    return true;
}

void ThumbJoystick::onTouchMoved(Touch* touch) {
    // The area is not tested again, so a touch that began inside keeps steering after it leaves.
    updateVelocity(convertToNodeSpace(touch->getLocation()));
    call(moved_);
}

void ThumbJoystick::onTouchEnded(Touch* touch) {
    // The zero point always falls in the dead zone, which clears velocity and angle. Without
    // centring, the stick stays where the touch ended.
    updateVelocity(autoCenter_ ? Vec2{} : convertToNodeSpace(touch->getLocation()));
    call(ended_);
}

void ThumbJoystickSkinnedBase::replace(std::shared_ptr<Node>& part, std::shared_ptr<Node> with, int zOrder) {
    // The old part leaves the tree before its pointer is overwritten. An empty replacement just
    // removes it.
    if (part && part->getParent()) part->removeFromParentAndCleanup(true);
    part = std::move(with);
    if (part) addChild(part, zOrder);
}

void ThumbJoystickSkinnedBase::setBackgroundSprite(std::shared_ptr<Node> sprite) {
    replace(background_, std::move(sprite), 0);
    if (background_) setContentSize(background_->getContentSize());
}

void ThumbJoystickSkinnedBase::setThumbSprite(std::shared_ptr<Node> sprite) {
    replace(thumb_, std::move(sprite), 1);
}

void ThumbJoystickSkinnedBase::setJoystick(std::shared_ptr<ThumbJoystick> joystick) {
    if (joystick_ && joystick_->getParent()) joystick_->removeFromParentAndCleanup(true);
    joystick_ = std::move(joystick);
    if (!joystick_) return;
    addChild(joystick_, 2);
    // The radii are read from the sprites once, here, so sprites set later do not change them.
    // Without a background the joystick keeps its own radius.
    joystick_->setThumbRadius(thumb_ ? thumb_->getBoundingBox().size.width / 2.0f : 0.0f);
    if (background_) joystick_->setJoystickRadius(background_->getBoundingBox().size.width / 2.0f);
}

void ThumbJoystickSkinnedBase::setContentSize(Size size) {
    Layer::setContentSize(size);
    // Stretches the background with the layer; the joystick's radius stays as it was.
    if (background_) background_->setContentSize(size);
}

} // namespace engine
