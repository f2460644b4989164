#pragma once

#include "Model/Actions/QLIntervalAction.h"

#include <vector>

// The timed actions that change how a node looks: blinking, fading to an opacity, tinting to a colour or
// by signed amounts. Fade and tint to have no way back: run with "reverse" they play forwards, and say
// so in the log.
namespace quillon {

struct BlinkFields {
    int numBlinks = 1;
};
// "blink": "num_blinks" (truncated to a whole number), when present, blinks over the duration.
class QLActionBlink : public QLIntervalKind<BlinkFields> {
public:
    QLActionBlink() = default;
    explicit QLActionBlink(const engine::ValueMap& map) { initWithValueMap(map); }

    virtual int getNumBlinks() const { return fields_.numBlinks; }
    virtual void setNumBlinks(int blinks) { fields_.numBlinks = blinks; }

protected:
    void readKeys(const engine::ValueMap& map) override;
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

struct FadeFields {
    float opacity = 255.0f;
};
// "fade_to": "opacity", 0 to 1, required. The field holds it on the node's scale of 0 to 255; a value
// outside 0 to 1 fades to the nearer end.
class QLActionFadeTo : public QLIntervalKind<FadeFields> {
public:
    QLActionFadeTo() = default;
    explicit QLActionFadeTo(const engine::ValueMap& map) { initWithValueMap(map); }

    virtual float getOpacity() const { return fields_.opacity; }
    virtual void setOpacity(float opacity) { fields_.opacity = opacity; }

protected:
    void readKeys(const engine::ValueMap& map) override;
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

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

    virtual std::vector<int> getTintColor() const { return fields_.color; }
    virtual void setTintColor(std::vector<int> color) { fields_.color = std::move(color); }

protected:
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

// "tint_by": "delta_color", signed amounts added to the node's colour over the duration; no change
// unless given. Each amount keeps its low sixteen bits.
class QLActionTintBy : public QLTintAction {
public:
    QLActionTintBy() : QLTintAction("delta_color", 0) {}
    explicit QLActionTintBy(const engine::ValueMap& map) : QLActionTintBy() { initWithValueMap(map); }

    virtual std::vector<int> getDeltaTintColor() const { return fields_.color; }
    virtual void setDeltaTintColor(std::vector<int> color) { fields_.color = std::move(color); }

protected:
    std::shared_ptr<engine::ActionInterval> makeAction(engine::Node& node) override;
};

} // namespace quillon
