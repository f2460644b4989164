#pragma once

#include "Engine/Core/Geometry.h"
#include "Model/Actions/QLIntervalAction.h"

// The timed actions that move, jump, turn, scale and slant a node, each towards an absolute value ("to")
// or by a relative change ("by"). Positions and distances are fractions of the stage, angles degrees.
// A "to" kind has no way back: run with "reverse" it plays forwards, and says so in the log.
namespace quillon {

// "move_by": "delta" {"x", "y", "xy"}, required; x is a fraction of the stage width, y of the window
// height. Moves by on one node add up.
struct MoveBy {
    static constexpr unsigned flag = transformActionFlag;
    engine::Vec2 getRelativeDelta() const { return relativeDelta; }
    void setRelativeDelta(engine::Vec2 delta) { relativeDelta = delta; }
    static void read(MoveBy& fields, const engine::ValueMap& map);
    static std::shared_ptr<engine::ActionInterval> make(const MoveBy& fields, const TimedBuild& build);

protected:
    engine::Vec2 relativeDelta;
};
using QLActionMoveBy = TimedKind<MoveBy>;

// "move_to": "position" {"x", "y", "xy"}, required; a point of the stage.
struct MoveTo {
    static constexpr unsigned flag = transformActionFlag;
    engine::Vec2 getRelativeLocation() const { return relativeLocation; }
    void setRelativeLocation(engine::Vec2 location) { relativeLocation = location; }
    static void read(MoveTo& fields, const engine::ValueMap& map);
    static std::shared_ptr<engine::ActionInterval> make(const MoveTo& fields, const TimedBuild& build);

protected:
    engine::Vec2 relativeLocation;
};
using QLActionMoveTo = TimedKind<MoveTo>;

// The height (a fraction of the stage height) and the count of the two jumps.
struct JumpFields {
    static constexpr unsigned flag = transformActionFlag;
    float getJumpHeight() const { return jumpHeight; }
    void setJumpHeight(float height) { jumpHeight = height; }
    int getNumJumps() const { return numJumps; }
    void setNumJumps(int jumps) { numJumps = jumps; }

protected:
    // "jump_height" and "num_jumps", each when present.
    static void readJump(JumpFields& fields, const engine::ValueMap& map);

    float jumpHeight = 0.5f;
    int numJumps = 1;
};

// "jump_by": "delta" as for "move_by" (its "xy" read once), "jump_height" (a fraction of the stage
// height) and "num_jumps", each when present.
struct JumpBy : JumpFields {
    float getDeltaJumpX() const { return deltaJumpX; }
    void setDeltaJumpX(float x) { deltaJumpX = x; }
    float getDeltaJumpY() const { return deltaJumpY; }
    void setDeltaJumpY(float y) { deltaJumpY = y; }
    static void read(JumpBy& fields, const engine::ValueMap& map);
    static std::shared_ptr<engine::ActionInterval> make(const JumpBy& fields, const TimedBuild& build);

protected:
    float deltaJumpX = 0.0f;
    float deltaJumpY = 0.0f;
};
using QLActionJumpBy = TimedKind<JumpBy>;

// "jump_to": "position" as for "move_to", "jump_height" and "num_jumps", each when present; without a
// position it jumps to the middle of the stage.
struct JumpTo : JumpFields {
    float getJumpX() const { return jumpX; }
    void setJumpX(float x) { jumpX = x; }
    float getJumpY() const { return jumpY; }
    void setJumpY(float y) { jumpY = y; }
    static void read(JumpTo& fields, const engine::ValueMap& map);
    static std::shared_ptr<engine::ActionInterval> make(const JumpTo& fields, const TimedBuild& build);

protected:
    float jumpX = 0.5f;
    float jumpY = 0.5f;
};
using QLActionJumpTo = TimedKind<JumpTo>;

// "angle" in degrees, required.
struct AngleFields {
    static constexpr unsigned flag = transformActionFlag;
    float getAngle() const { return angle; }
    void setAngle(float degrees) { angle = degrees; }
    static void read(AngleFields& fields, const engine::ValueMap& map);

protected:
    float angle = 0.0f;
};

// "rotate_by": clockwise.
struct RotateBy : AngleFields {
    static std::shared_ptr<engine::ActionInterval> make(const RotateBy& fields, const TimedBuild& build);
};
using QLActionRotateBy = TimedKind<RotateBy>;

// "rotate_to": the node turns the shorter way.
struct RotateTo : AngleFields {
    static std::shared_ptr<engine::ActionInterval> make(const RotateTo& fields, const TimedBuild& build);
};
using QLActionRotateTo = TimedKind<RotateTo>;

struct ScaleFields {
    static constexpr unsigned flag = transformActionFlag;
    float getScaleX() const { return scaleX; }
    void setScaleX(float x) { scaleX = x; }
    float getScaleY() const { return scaleY; }
    void setScaleY(float y) { scaleY = y; }

protected:
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

// "scale_by": "delta" {"x", "y", "xy"} of factors, when present.
struct ScaleBy : ScaleFields {
    static void read(ScaleBy& fields, const engine::ValueMap& map);
    static std::shared_ptr<engine::ActionInterval> make(const ScaleBy& fields, const TimedBuild& build);
};
using QLActionScaleBy = TimedKind<ScaleBy>;

// "scale_to": "scale" {"x", "y", "xy"}, when present.
struct ScaleTo : ScaleFields {
    static void read(ScaleTo& fields, const engine::ValueMap& map);
    static std::shared_ptr<engine::ActionInterval> make(const ScaleTo& fields, const TimedBuild& build);
};
using QLActionScaleTo = TimedKind<ScaleTo>;

// "skew_by": "delta" {"skew_x", "skew_y", "skew_xy"} in degrees, when present.
struct SkewBy {
    static constexpr unsigned flag = transformActionFlag;
    float getDeltaSkewX() const { return deltaSkewX; }
    void setDeltaSkewX(float degrees) { deltaSkewX = degrees; }
    float getDeltaSkewY() const { return deltaSkewY; }
    void setDeltaSkewY(float degrees) { deltaSkewY = degrees; }
    static void read(SkewBy& fields, const engine::ValueMap& map);
    static std::shared_ptr<engine::ActionInterval> make(const SkewBy& fields, const TimedBuild& build);

protected:
    float deltaSkewX = 0.0f;
    float deltaSkewY = 0.0f;
};
using QLActionSkewBy = TimedKind<SkewBy>;

// "skew_to": "skew" {"skew_x", "skew_y", "skew_xy"} in degrees, when present. A "skew_to" that never
// reads "skew" slants the node to 1 degree on both axes, not to 0.
struct SkewTo {
    static constexpr unsigned flag = transformActionFlag;
    float getSkewX() const { return skewX; }
    void setSkewX(float degrees) { skewX = degrees; }
    float getSkewY() const { return skewY; }
    void setSkewY(float degrees) { skewY = degrees; }
    static void read(SkewTo& fields, const engine::ValueMap& map);
    static std::shared_ptr<engine::ActionInterval> make(const SkewTo& fields, const TimedBuild& build);

protected:
    float skewX = 1.0f;
    float skewY = 1.0f;
};
using QLActionSkewTo = TimedKind<SkewTo>;

} // namespace quillon
