#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

// Names that every part of the book model shares.
namespace quillon {

class QLNodeAction;
class QLObject;
class QLTrigger;

// A duration in seconds; the elapsed page time handed to every per-frame update.
using QLSecondDuration = float;

// Every action list of a book, page, object, trigger, interaction, menu item or counter, in book order.
using QLActionPtrVector = std::vector<std::shared_ptr<QLNodeAction>>;
// A list of page objects; also the answer to a target request.
using QLObjectPtrArray = std::vector<std::shared_ptr<QLObject>>;
// The triggers of a page or an object, in book order.
using QLTriggerPtrVector = std::vector<std::shared_ptr<QLTrigger>>;
// Trigger names; the payload of the trigger event.
using QLTriggerNameArray = std::vector<std::string>;

// Whatever owns triggers (a page, an object) and can fire them by name.
class QLTriggerOwnerProtocol {
public:
    // Fires every owned trigger whose non-empty name is in the list.
    virtual void fireTriggersWithName(const QLTriggerNameArray& names) = 0;

protected:
    QLTriggerOwnerProtocol() = default;
    // Owners are never deleted through this interface.
    ~QLTriggerOwnerProtocol() = default;
};

// Engine action flags. Every action carries the node flag; node-transforming actions (move, jump, paths,
// rotate, scale, skew, instant changes, growth, velocity) carry the transform flag. A colliding object
// stops its node's actions by the transform flag, which shares a bit with the node flag and so stops those
// too.
inline constexpr unsigned nodeActionFlag = 10000;
inline constexpr unsigned transformActionFlag = 10001;

// Engine action tags reserved for actions that are stopped by tag.
inline constexpr int cameraFollowActionTag = 999999;
inline constexpr int boundMoveActionTag = 12345;
inline constexpr int holdRepeatActionTag = 12346;
inline constexpr int pinchRepeatActionTag = 12347;
inline constexpr int dragRepeatActionTag = 12348;
inline constexpr int joystickHoldActionTag = 12350;

// Points of the stage in one metre of the physics world.
inline constexpr float pointsPerMetre = 32.0f;
inline constexpr float degreesPerRadian = 57.29578f;
// Marks a physics position, radius or size that the book does not give: the object's own is used.
inline constexpr float unsetPhysicsValue = 1000.0f;

// The page clock's start while the clock has not started.
inline constexpr QLSecondDuration notStartedSentinel = -std::numeric_limits<QLSecondDuration>::max();

} // namespace quillon
