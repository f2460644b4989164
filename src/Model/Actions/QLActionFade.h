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
    static std::shared_ptr<engine::ActionInterval> make(const Blink& fields, float duration);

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
    static std::shared_ptr<engine::ActionInterval> make(const FadeTo& fields, float duration);

protected:
    float opacity = 255.0f;
};
using QLActionFadeTo = TimedKind<FadeTo>;

struct TintFields {
    std::vector<int> color;
};
// The two tints: a colour text of three or four numbers (red, green, blue and an alpha that is never
// used) separated by blanks, tabs or commas. The colour starts afresh at every build; a text that does
// not split into three or four parts gives 0, 0, 0, 0.
class QLTintAction : public QLIntervalKind<TintFields> {
public:
    void setup() override;
    // The colour list back to four times the kind's start value.
    void initTint();

protected:
    QLTintAction(const char* key, int startValue) : key_(key), startValue_(startValue) { initTint(); }
    void beginBuild() override { initTint(); }
    void readKeys(const engine::ValueMap& map) override;

private:
    const char* key_;
    int startValue_;
};

// "tint_to": "tint_color", white unless given; each component keeps its low eight bits.
class QLActionTintTo : public QLTintAction {
public:
    QLActionTintTo() : QLTintAction("tint_color", 255) {}
    explicit QLActionTintTo(const engine::ValueMap& map) : QLActionTintTo() { initWithValueMap(map); }

    std::vector<int> getTintColor() const { return fields_.color; }
    void setTintColor(std::vector<int> color) { fields_.color = std::move(color); }

protected:
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

// "tint_by": "delta_color", signed amounts added to the node's colour over the duration; no change
// unless given. Each amount keeps its low sixteen bits.
class QLActionTintBy : public QLTintAction {
public:
    QLActionTintBy() : QLTintAction("delta_color", 0) {}
    explicit QLActionTintBy(const engine::ValueMap& map) : QLActionTintBy() { initWithValueMap(map); }

    std::vector<int> getDeltaTintColor() const { return fields_.color; }
    void setDeltaTintColor(std::vector<int> color) { fields_.color = std::move(color); }

protected:
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

} // namespace quillon
