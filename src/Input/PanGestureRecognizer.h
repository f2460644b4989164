#pragma once

#include "Input/GestureRecognizer.h"

namespace quillon {

// Follows one finger from the moment it goes down inside the watched node until it lifts: a began
// report with no movement, a recognized report for every move with the step since the finger's previous
// event, and an ended report. A second finger while one is followed is not claimed. Users make one with
// std::make_shared, call init with the swallowing they want, set the targets and add it to the node.
class PanGestureRecognizer : public GestureRecognizer {
public:
    bool init(bool swallowTouches) { return GestureRecognizer::init(swallowTouches); }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
};

} // namespace quillon
