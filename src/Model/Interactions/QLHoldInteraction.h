#pragma once

#include "Model/Interactions/QLInteraction.h"

#include <string>

namespace quillon {

// "hold": lists run as a finger lands on the object ("start_hold_actions"), every "rate" seconds while
// it stays down ("while_hold_actions") and as it lifts ("end_hold_actions"); moving the finger does not
// end the hold. With "detect_color" naming a global variable, the colour of the object's picture file
// under the finger is stored in that variable at every repeat and once more as the finger lifts, as
// "red,green,blue[,alpha]". The point is taken in the node's own space, held within its box.
class QLHoldInteraction : public QLInteraction {
public:
    explicit QLHoldInteraction(RunningBook& book) : QLInteraction(book) {}
    QLHoldInteraction(RunningBook& book, const engine::ValueMap& map);
    ~QLHoldInteraction() override;

    void cleanup() override;
    // The lists and the variable's name emptied; the last touch stays.
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    // Puts a pan recognizer on the node that swallows the touches it claims.
    void setOnNode(engine::Node& node) override;

    virtual void gestureStartHandler(Gesture* gesture);
    virtual void gestureProgressHandler(Gesture* gesture);
    virtual void gestureEndHandler(Gesture* gesture);
    // Stores the colour under the last touch in the variable, when the owner is a tagged picture.
    void getPixelColor();
    // The repeating call while the finger is down.
    void whileHolding();

private:
    // Every field that setup() puts back, with its default.
    struct HoldFields {
        std::string detectColor;
        QLActionPtrVector startHoldActions;
        QLActionPtrVector whileHoldActions;
        QLActionPtrVector endHoldActions;
    };
    HoldFields hold_;
    // Where the finger was last reported, in world points; kept by setup().
    engine::Vec2 lastTouch_;
};

} // namespace quillon
