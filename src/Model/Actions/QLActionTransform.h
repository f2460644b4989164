#pragma once

#include "Engine/Core/Geometry.h"
#include "Model/Actions/QLIntervalAction.h"

// The timed actions that move, jump, turn, scale and slant a node, each towards an absolute value ("to")
// or by a relative change ("by"). Positions and distances are fractions of the stage, angles degrees.
// A "to" kind has no way back: run with "reverse" it plays forwards, and says so in the log.
namespace quillon {

struct MoveByFields {
    engine::Vec2 relativeDelta;
};
// "move_by": "delta" {"x", "y", "xy"}, required; x is a fraction of the stage width, y of the window
// height. Moves by on one node add up.
class QLActionMoveBy : public QLIntervalKind<MoveByFields, transformActionFlag> {
public:
    QLActionMoveBy() = default;
    explicit QLActionMoveBy(const engine::ValueMap& map) { initWithValueMap(map); }

    virtual engine::Vec2 getRelativeDelta() const { return fields_.relativeDelta; }
    virtual void setRelativeDelta(engine::Vec2 delta) { fields_.relativeDelta = delta; }

protected:
    void readKeys(const engine::ValueMap& map) override;
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

struct MoveToFields {
    engine::Vec2 relativeLocation;
};
// "move_to": "position" {"x", "y", "xy"}, required; a point of the stage.
class QLActionMoveTo : public QLIntervalKind<MoveToFields, transformActionFlag> {
public:
    QLActionMoveTo() = default;
    explicit QLActionMoveTo(const engine::ValueMap& map) { initWithValueMap(map); }

    virtual engine::Vec2 getRelativeLocation() const { return fields_.relativeLocation; }
    virtual void setRelativeLocation(engine::Vec2 location) { fields_.relativeLocation = location; }

protected:
    void readKeys(const engine::ValueMap& map) override;
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

struct JumpByFields {
    float deltaJumpX = 0.0f;
    float deltaJumpY = 0.0f;
    float jumpHeight = 0.5f;
    int numJumps = 1;
};
// "jump_by": "delta" as for "move_by" (its "xy" read once), "jump_height" (a fraction of the stage
// height) and "num_jumps", each when present.
class QLActionJumpBy : public QLIntervalKind<JumpByFields, transformActionFlag> {
public:
    QLActionJumpBy() = default;
    explicit QLActionJumpBy(const engine::ValueMap& map) { initWithValueMap(map); }

    virtual float getDeltaJumpX() const { return fields_.deltaJumpX; }
    virtual void setDeltaJumpX(float x) { fields_.deltaJumpX = x; }
    virtual float getDeltaJumpY() const { return fields_.deltaJumpY; }
    virtual void setDeltaJumpY(float y) { fields_.deltaJumpY = y; }
    virtual float getJumpHeight() const { return fields_.jumpHeight; }
    virtual void setJumpHeight(float height) { fields_.jumpHeight = height; }
    virtual int getNumJumps() const { return fields_.numJumps; }
    virtual void setNumJumps(int jumps) { fields_.numJumps = jumps; }

protected:
    void readKeys(const engine::ValueMap& map) override;
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

struct JumpToFields {
    float jumpX = 0.5f;
    float jumpY = 0.5f;
    float jumpHeight = 0.5f;
    int numJumps = 1;
};
// "jump_to": "position" as for "move_to", "jump_height" and "num_jumps", each when present; without a
// position it jumps to the middle of the stage.
class QLActionJumpTo : public QLIntervalKind<JumpToFields, transformActionFlag> {
public:
    QLActionJumpTo() = default;
    explicit QLActionJumpTo(const engine::ValueMap& map) { initWithValueMap(map); }

    virtual float getJumpX() const { return fields_.jumpX; }
    virtual void setJumpX(float x) { fields_.jumpX = x; }
    virtual float getJumpY() const { return fields_.jumpY; }
    virtual void setJumpY(float y) { fields_.jumpY = y; }
    virtual float getJumpHeight() const { return fields_.jumpHeight; }
    virtual void setJumpHeight(float height) { fields_.jumpHeight = height; }
    virtual int getNumJumps() const { return fields_.numJumps; }
    virtual void setNumJumps(int jumps) { fields_.numJumps = jumps; }

protected:
    void readKeys(const engine::ValueMap& map) override;
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

struct AngleFields {
    float angle = 0.0f;
};
// "rotate_by": "angle" in degrees, clockwise, required.
class QLActionRotateBy : public QLIntervalKind<AngleFields, transformActionFlag> {
public:
    QLActionRotateBy() = default;
    explicit QLActionRotateBy(const engine::ValueMap& map) { initWithValueMap(map); }

    virtual float getAngle() const { return fields_.angle; }
    virtual void setAngle(float degrees) { fields_.angle = degrees; }

protected:
    void readKeys(const engine::ValueMap& map) override;
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

// "rotate_to": "angle" in degrees, required; the node turns the shorter way.
class QLActionRotateTo : public QLIntervalKind<AngleFields, transformActionFlag> {
public:
    QLActionRotateTo() = default;
    explicit QLActionRotateTo(const engine::ValueMap& map) { initWithValueMap(map); }

    virtual float getAngle() const { return fields_.angle; }
    virtual void setAngle(float degrees) { fields_.angle = degrees; }

protected:
    void readKeys(const engine::ValueMap& map) override;
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

struct ScaleFields {
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};
// "scale_by": "delta" {"x", "y", "xy"} of factors, when present.
class QLActionScaleBy : public QLIntervalKind<ScaleFields, transformActionFlag> {
public:
    QLActionScaleBy() = default;
    explicit QLActionScaleBy(const engine::ValueMap& map) { initWithValueMap(map); }

    virtual float getScaleX() const { return fields_.scaleX; }
    virtual void setScaleX(float x) { fields_.scaleX = x; }
    virtual float getScaleY() const { return fields_.scaleY; }
    virtual void setScaleY(float y) { fields_.scaleY = y; }

protected:
    void readKeys(const engine::ValueMap& map) override;
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

// "scale_to": "scale" {"x", "y", "xy"}, when present.
class QLActionScaleTo : public QLIntervalKind<ScaleFields, transformActionFlag> {
public:
    QLActionScaleTo() = default;
    explicit QLActionScaleTo(const engine::ValueMap& map) { initWithValueMap(map); }

    virtual float getScaleX() const { return fields_.scaleX; }
    virtual void setScaleX(float x) { fields_.scaleX = x; }
    virtual float getScaleY() const { return fields_.scaleY; }
    virtual void setScaleY(float y) { fields_.scaleY = y; }

protected:
    void readKeys(const engine::ValueMap& map) override;
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

struct SkewByFields {
    float deltaSkewX = 0.0f;
    float deltaSkewY = 0.0f;
};
// "skew_by": "delta" {"skew_x", "skew_y", "skew_xy"} in degrees, when present.
class QLActionSkewBy : public QLIntervalKind<SkewByFields, transformActionFlag> {
public:
    QLActionSkewBy() = default;
    explicit QLActionSkewBy(const engine::ValueMap& map) { initWithValueMap(map); }

    virtual float getDeltaSkewX() const { return fields_.deltaSkewX; }
    virtual void setDeltaSkewX(float degrees) { fields_.deltaSkewX = degrees; }
    virtual float getDeltaSkewY() const { return fields_.deltaSkewY; }
    virtual void setDeltaSkewY(float degrees) { fields_.deltaSkewY = degrees; }

protected:
    void readKeys(const engine::ValueMap& map) override;
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

// A "skew_to" that never reads "skew" slants the node to 1 degree on both axes, not to 0.
struct SkewToFields {
    float skewX = 1.0f;
    float skewY = 1.0f;
};
// "skew_to": "skew" {"skew_x", "skew_y", "skew_xy"} in degrees, when present.
class QLActionSkewTo : public QLIntervalKind<SkewToFields, transformActionFlag> {
public:
    QLActionSkewTo() = default;
    explicit QLActionSkewTo(const engine::ValueMap& map) { initWithValueMap(map); }

    virtual float getSkewX() const { return fields_.skewX; }
    virtual void setSkewX(float degrees) { fields_.skewX = degrees; }
    virtual float getSkewY() const { return fields_.skewY; }
    virtual void setSkewY(float degrees) { fields_.skewY = degrees; }

protected:
    void readKeys(const engine::ValueMap& map) override;
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

} // namespace quillon
