#pragma once

#include "Input/GestureRecognizer.h"

#include <vector>

namespace quillon {

// Follows two fingers on the watched node. The second finger down begins a pinch; while both move in
// opposite directions on some axis the recognizer reports whether they open or close, with a scale that
// multiplies up from one pinch to the next and stays within its limits. Every claimed finger that lifts
// is reported as ended, a lone finger too. Fingers that spread wider than the stage abandon the pinch.
// Users make one with std::make_shared, call init, set the targets and add it to the node.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    bool init(bool swallowTouches);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    float getScale() const { return scale_; }
    int getTouchCount() const { return static_cast<int>(touches_.size()); }

    // Points: a move is ignored while every step of both fingers, across and up, is below it.
    int threshold = 1;
    float maxScale = 10.0f;
    float minScale = 0.1f;
    // Points. Fingers farther apart than this are no pinch. The window's width at init, which is the
    // stage's; a user that knows the book's stage sets it.
    float stageWidth = 0.0f;

private:
    // What the recognizer keeps of a claimed finger: the engine hands out its touches for one event only.
    struct Finger {
        int id;
        engine::Vec2 location;
        // The finger's step at its latest event; none until it moves.
        engine::Vec2 delta;
    };

    // Drops a finger that the engine no longer tracks, whatever became of its end.
    void forget(int id);
    void abandon();

    float scale_ = 1.0f;
    float lastDistance_ = 50.0f;
    // The claimed fingers that are down, in the order they went down.
    std::vector<Finger> touches_;
};

} // namespace quillon
