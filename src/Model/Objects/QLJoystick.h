#pragma once

#include "Engine/Core/Value.h"
#include "Model/Objects/DisplayNode.h"
#include "Model/Objects/QLObject.h"

#include <memory>
#include <string>

namespace engine {
class ThumbJoystick;
class ThumbJoystickSkinnedBase;
} // namespace engine

namespace quillon {

class RunningBook;

// The page object of type "joystick": an on-screen thumb stick that a finger drags. Its node is a skin
// with a background and a thumb picture, either nodes of objects described in the map ("background",
// "thumb") or translucent black circles (a square background with a white border in square mode). While
// a finger holds the stick the object runs its start list, its while list every "rate" seconds and its
// end list, on its own node; every frame it moves the thumb to the stick and drives the page objects of
// its "control" list from the stick's velocity and direction.
//
// The joystick's own keys are read at each node build, not when the map is read: each build makes a new
// stick from the map as it is then.
class QLJoystick : public QLObject {
public:
    explicit QLJoystick(RunningBook& book) : QLObject(book) {}
    ~QLJoystick() override;

    void cleanup() override;
    // The hide flags and the hold lists stay: only a node build fills them.
    void setup() override;
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    // The thumb follows the stick, then the controls act (every frame, touched or not).
    void updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) override;
    // The stick's settings by name ("auto_center", "dead_radius", "dpad", "square", "directions",
    // "thumb_radius", "background_radius") and the fields "hide_thumb", "hide_background", "lock_x",
    // "lock_y".
    void trackProperties(std::string name, std::string value) override;
    void setOnLeave(engine::Layer& layer) override;

    // The stick of the current node; none before the first build or once the node has gone.
    std::shared_ptr<engine::ThumbJoystick> getJoystick() const { return joystick_.kit.lock(); }
    std::shared_ptr<engine::Node> getThumbImage() const { return joystick_.thumbImage.lock(); }
    std::shared_ptr<engine::Node> getBackgroundImage() const { return joystick_.backgroundImage.lock(); }
    engine::ValueVector getControl() const { return joystick_.control; }
    bool getHideThumb() const { return hideThumb_; }
    void setHideThumb(bool hide) { hideThumb_ = hide; }
    bool getHideBackground() const { return hideBackground_; }
    void setHideBackground(bool hide) { hideBackground_ = hide; }
    // Horizontal (vertical) stick motion does not reach the controls, nor the thumb.
    bool getLockX() const { return joystick_.lockX; }
    void setLockX(bool lock) { joystick_.lockX = lock; }
    bool getLockY() const { return joystick_.lockY; }
    void setLockY(bool lock) { joystick_.lockY = lock; }
    // Seconds between two runs of the while list.
    float getRate() const { return joystick_.rate; }

    // The stick's hooks: a touch claimed, moved, ended or cancelled.
    void joystickStartHandler();
    void joystickProgressHandler() {}
    void joystickEndHandler();
    // Runs the while list; the repeating hold action calls it.
    void whileHolding();

private:
    // Reads the joystick's keys of the map and makes the skin with its stick; none when the reading fails.
    std::shared_ptr<engine::ThumbJoystickSkinnedBase> makeSkin();
    void readHoldLists(const engine::ValueMap& map);
    void hookUp(engine::ThumbJoystick& kit);
    // The controls of the list on the page's objects.
    void control(engine::Layer& layer, engine::ThumbJoystick& kit);

    struct JoystickFields {
        std::weak_ptr<engine::ThumbJoystick> kit;
        std::weak_ptr<engine::Node> backgroundImage;
        std::weak_ptr<engine::Node> thumbImage;
        engine::ValueVector control;
        bool lockX = false;
        bool lockY = false;
        float rate = 1.0f;
    };
    JoystickFields joystick_;
    bool hideThumb_ = false;
    bool hideBackground_ = false;
    QLActionPtrVector startHoldActions_;
    QLActionPtrVector whileHoldActions_;
    QLActionPtrVector endHoldActions_;
    DisplayNode finishing_;
};

} // namespace quillon
