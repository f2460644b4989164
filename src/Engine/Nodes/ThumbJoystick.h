#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"

#include <functional>
#include <memory>

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

// An on-screen thumb stick: it listens to single touches by itself, claims (and swallows) those that
// begin on its area, and turns the touch point into a stick position, a velocity and a direction.
// Lengths are points in the stick's own space, whose origin is its centre; the direction is degrees
// counter-clockwise from +x.
class ThumbJoystick : public Node {
public:
    using Hook = std::function<void()>;

    // Listens from here on; the rectangle's origin is the stick's position, half its width the radius.
    bool initWithRect(Rect rect);
    // Stick position, velocity and degrees from a point in the stick's space.
    void updateVelocity(Vec2 point);

    Vec2 getStickPosition() const { return stickPosition_; }
    // In [0, 360); exactly 360 in d-pad mode when the direction snaps to the full turn.
    float getDegrees() const { return degrees_; }
    // The stick position over the radius: each axis in [-1, 1].
    Vec2 getVelocity() const { return velocity_; }
    bool getAutoCenter() const { return autoCenter_; }
    void setAutoCenter(bool autoCenter) { autoCenter_ = autoCenter; }
    bool getIsSquare() const { return square_; }
    void setIsSquare(bool square) { square_ = square; }
    bool getIsDPad() const { return dPad_; }
    // D-pad mode also turns the dead zone on, with a dead radius of 10 points.
    void setIsDPad(bool dPad);
    // Kept and reported; the dead zone itself is the dead radius.
    bool getHasDeadzone() const { return hasDeadzone_; }
    void setHasDeadzone(bool hasDeadzone) { hasDeadzone_ = hasDeadzone; }
    int getNumberOfDirections() const { return directions_; }
    void setNumberOfDirections(int directions) { directions_ = directions; }
    // Radius, or half side in square mode, of the area that takes touches.
    float getJoystickRadius() const { return joystickRadius_; }
    void setJoystickRadius(float radius);
    // Reported only.
    float getThumbRadius() const { return thumbRadius_; }
    void setThumbRadius(float radius) { thumbRadius_ = radius; }
    // Touches this close to the centre give no velocity.
    float getDeadRadius() const { return deadRadius_; }
    void setDeadRadius(float radius);

    // Called after each move of a claimed touch, when a touch is claimed, and when it ends or is cancelled.
    void setTarget(const Hook& hook) { moved_ = hook; }
    void setTargetForBegan(const Hook& hook) { began_ = hook; }
    void setTargetForEnded(const Hook& hook) { ended_ = hook; }

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    // Back to the centre with auto centre, else the stick stays where the touch left it.
    void onTouchEnded(Touch* touch);

private:
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    Vec2 stickPosition_;
    Vec2 velocity_;
    float degrees_ = 0.0f;
    bool autoCenter_ = true;
    bool square_ = false;
    bool dPad_ = false;
    bool hasDeadzone_ = false;
    int directions_ = 4;
    float joystickRadius_ = 0.0f;
    float joystickRadiusSquared_ = 0.0f;
    float thumbRadius_ = 0.0f;
    float deadRadius_ = 0.0f;
    float deadRadiusSquared_ = 0.0f;
    Hook moved_, began_, ended_;
};

// What shows a stick: a background picture (z-order 0), a thumb picture (1) and the stick itself (2),
// each optional. The thumb is moved by whoever owns the skin.
class ThumbJoystickSkinnedBase : public Layer {
public:
    std::shared_ptr<Node> getBackgroundSprite() const { return background_; }
    // The skin takes the picture's content size; a stick set later takes half its width as its radius.
    void setBackgroundSprite(std::shared_ptr<Node> sprite);
    std::shared_ptr<Node> getThumbSprite() const { return thumb_; }
    void setThumbSprite(std::shared_ptr<Node> sprite);
    std::shared_ptr<ThumbJoystick> getJoystick() const { return joystick_; }
    // The stick's thumb radius becomes half the thumb picture's width (0 without one) and, with a
    // background picture, its radius half the background's width; scales included.
    void setJoystick(std::shared_ptr<ThumbJoystick> joystick);
    // The skin's size and the background picture's.
    void setContentSize(Size size) override;

private:
    // The old part leaves the skin; a new one joins it at the z-order.
    void replace(std::shared_ptr<Node>& part, std::shared_ptr<Node> with, int zOrder);

    std::shared_ptr<Node> background_;
    std::shared_ptr<Node> thumb_;
    std::shared_ptr<ThumbJoystick> joystick_;
};

} // namespace engine
