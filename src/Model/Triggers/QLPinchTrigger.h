#pragma once

#include "Model/Triggers/QLTrigger.h"

#include <memory>

namespace quillon {

class PinchGestureRecognizer;

// Fires at most once per pinch on the owner's node: the first move of the two fingers decides, and an
// opening pinch hands "open_actions" to the owner, any other "close_actions". The pinch is over when the
// recognizer reports its beginning or end again. Fired by name, the trigger runs its "actions" as any
// other does. The touches of a pinch pass on to what lies behind. The keys are read each time the
// trigger is placed.
class QLPinchTrigger : public QLTrigger {
public:
    explicit QLPinchTrigger(RunningBook& book) : QLTrigger(book) {}
    QLPinchTrigger(RunningBook& book, const engine::ValueMap& map);
    ~QLPinchTrigger() override;

    void cleanup() override;
    void setup() override;
    // Reads the pinch keys and puts a new recognizer on the node, in place of the trigger's previous one.
    void setOnNode(engine::Node& node) override;
    // A pinch's first move fires; later moves of the same pinch do not.
    void gestureHandler(Gesture* gesture, GestureRecognizer* recognizer) override;
    using QLTrigger::fire;
    // The firing rule, with the open or the close list as the actions handed over.
    virtual void fire(bool open);
    // A pinch begins or ends: the next move may fire again.
    void gestureBegan(Gesture* gesture, GestureRecognizer* recognizer);
    void gestureEnded(Gesture* gesture, GestureRecognizer* recognizer);

    int getPinchType() const { return pinch_.pinchType; }
    void setPinchType(int type) { pinch_.pinchType = type; }
    bool getwaitToFire() const { return pinch_.waitToFire; }
    void setwaitToFire(bool wait) { pinch_.waitToFire = wait; }
    // Points.
    int getThreshold() const { return pinch_.threshold; }
    void setThreshold(int points) { pinch_.threshold = points; }

    const QLActionPtrVector& getOpenActions() const { return openActions_; }
    const QLActionPtrVector& getCloseActions() const { return closeActions_; }
    // The recognizer put on the node by the last placing, while that node holds it.
    std::shared_ptr<PinchGestureRecognizer> getRecognizer() const;

private:
    // Every field that setup() puts back, with its default.
    struct PinchFields {
        int pinchType = 3;
        // From a firing until the pinch begins or ends.
        bool waitToFire = false;
        int threshold = 8;
    };

    PinchFields pinch_;
    QLActionPtrVector openActions_;
    QLActionPtrVector closeActions_;
    std::weak_ptr<GestureRecognizer> recognizer_;
};

} // namespace quillon
