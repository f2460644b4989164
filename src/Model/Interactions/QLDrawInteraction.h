#pragma once

#include "Engine/Core/Color.h"
#include "Model/Interactions/QLInteraction.h"
#include "Values/VariableBindings.h"

#include <string>

namespace engine {
class EventCustom;
} // namespace engine

namespace quillon {

// "draw": the reader paints on the object with a finger. Every step of the finger adds a straight
// segment from where the painting last reached to the finger, and a touch that lifts where the last
// segment ended leaves a dot; both are "stroke" points wide, in "color". Each segment and dot is a draw
// node of its own on the object's node, so the painting moves, scales and hides with the object and
// stays until the page is left or a "clear" command takes it off. Points are taken in the node's own
// space, held within its box. "stroke", "color" and "rate" are read as the object is placed and may be
// bound to variables, whose changes apply to what is drawn from then on.
class QLDrawInteraction : public QLInteraction {
public:
    explicit QLDrawInteraction(RunningBook& book) : QLInteraction(book) {}
    QLDrawInteraction(RunningBook& book, const engine::ValueMap& map);
    ~QLDrawInteraction() override;

    // The variable bindings dropped (the painting stays), then the base's clean-up and setup().
    void cleanup() override;
    // The points, stroke, rate and colour back to their defaults; the lists stay.
    void setup() override;
    // The base's reading, then the three lists.
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    // The interaction's own rate, which nothing in the drawing uses.
    float getRate() const override { return draw_.rate; }
    void setRate(float seconds) override { draw_.rate = seconds; }
    // Reads "stroke", "color" and "rate" (binding each to the variable it names) and puts a pan
    // recognizer on the node that swallows the touches it claims.
    void setOnNode(engine::Node& node) override;
    // Drops the variable bindings and wipes the painting.
    void setOnLeave(engine::Layer& layer) override;

    engine::Vec2 getEndPoint() const { return draw_.endPoint; }
    // Points across.
    int getStroke() const { return draw_.stroke; }
    void setStroke(int stroke) { draw_.stroke = stroke; }
    engine::Color4F getColor() const { return draw_.color; }
    void setColor(engine::Color4F color) { draw_.color = color; }

    virtual void gestureStartHandler(Gesture* gesture);
    virtual void gestureProgressHandler(Gesture* gesture);
    virtual void gestureEndHandler(Gesture* gesture);

    // One draw node on the interaction's node: a segment, or a dot, `width` points across.
    void drawSegment(engine::Vec2 from, engine::Vec2 to, float width, engine::Color4F color) const;
    void drawDot(engine::Vec2 at, float width, engine::Color4F color) const;

private:
    // The property follows the variable from now on; an empty name binds nothing.
    void addListener(const std::string& variable, const std::string& property);
    void onBoundVariableChanged(const std::string& variable, const std::string& property);
    void removeListeners();

    // Every field that setup() puts back, with its default.
    struct DrawFields {
        engine::Vec2 startPoint;
        engine::Vec2 endPoint{0.1f, 0.1f};
        int stroke = 4;
        float rate = 0.1f;
        engine::Color4F color{0.0f, 0.0f, 0.0f, 1.0f};
    };
    DrawFields draw_;
    QLActionPtrVector startDrawActions_;
    QLActionPtrVector whileDrawActions_;
    QLActionPtrVector endDrawActions_;
    VariableBindings bindings_;
};

} // namespace quillon
