#pragma once

#include "Model/Actions/QLIntervalAction.h"

#include <vector>

// The timed actions that change how a node looks: blinking, fading to an opacity, tinting to a colour or
// by signed amounts. Fade and tint to have no way back: run with "reverse" they play forwards, and say
// so in the log.
namespace quillon {

// "blink": "num_blinks" (truncated to a whole number), when present, blinks over the duration.
struct Blink {
    static constexpr unsigned flag = nodeActionFlag;
    int getNumBlinks() const { return numBlinks; }
    void setNumBlinks(int blinks) { numBlinks = blinks; }
    static void read(Blink& fields, const engine::ValueMap& map);
    static std::shared_ptr<engine::ActionInterval> make(const Blink& fields, const TimedBuild& build);

protected:
    int numBlinks = 1;
};
using QLActionBlink = TimedKind<Blink>;

// "fade_to": "opacity", 0 to 1, required. The field holds it on the node's scale of 0 to 255; a value
// outside 0 to 1 fades to the nearer end.
struct FadeTo {
    static constexpr unsigned flag = nodeActionFlag;
    float getOpacity() const { return opacity; }
    void setOpacity(float value) { opacity = value; }
    static void read(FadeTo& fields, const engine::ValueMap& map);
    static std::shared_ptr<engine::ActionInterval> make(const FadeTo& fields, const TimedBuild& build);

protected:
    float opacity = 255.0f;
};
using QLActionFadeTo = TimedKind<FadeTo>;

// The two tints: a colour text of three or four numbers (red, green, blue and an alpha that is never
// used) separated by blanks, tabs or commas. The colour starts afresh, at four times the kind's start
// value, at every build; a text that does not split into three or four parts gives 0, 0, 0, 0.
template <int Start> struct TintColor {
    static constexpr unsigned flag = nodeActionFlag;
    static constexpr bool freshEachBuild = true;

protected:
    // The colour under the key, when the map has it.
    static void readColor(std::vector<int>& color, const engine::ValueMap& map, const char* key);

    std::vector<int> color = std::vector<int>(4, Start);
};

// "tint_to": "tint_color", white unless given; each component keeps its low eight bits.
struct TintTo : TintColor<255> {
    std::vector<int> getTintColor() const { return color; }
    void setTintColor(std::vector<int> value) { color = std::move(value); }
    static void read(TintTo& fields, const engine::ValueMap& map) {
        readColor(fields.color, map, "tint_color");
    }
    static std::shared_ptr<engine::ActionInterval> make(const TintTo& fields, const TimedBuild& build);
};
using QLActionTintTo = TimedKind<TintTo>;

// "tint_by": "delta_color", signed amounts added to the node's colour over the duration; no change
// unless given. Each amount keeps its low sixteen bits.
struct TintBy : TintColor<0> {
    std::vector<int> getDeltaTintColor() const { return color; }
    void setDeltaTintColor(std::vector<int> value) { color = std::move(value); }
    static void read(TintBy& fields, const engine::ValueMap& map) {
        readColor(fields.color, map, "delta_color");
    }
    static std::shared_ptr<engine::ActionInterval> make(const TintBy& fields, const TimedBuild& build);
};
using QLActionTintBy = TimedKind<TintBy>;

} // namespace quillon
