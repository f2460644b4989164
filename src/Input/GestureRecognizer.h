#pragma once

#include "Engine/Core/Clock.h"
#include "Engine/Core/Geometry.h"
#include "Engine/Scene/Event.h"
#include "Engine/Scene/EventListener.h"
#include "Engine/Scene/Scene.h"

#include <functional>
#include <memory>

namespace engine {
class EventDispatcher;
} // namespace engine

namespace quillon {

// What a recognizer hands to its call-backs. A recognizer makes a new record for every report.
struct Gesture {
    static std::shared_ptr<Gesture> create() { return std::make_shared<Gesture>(); }
    virtual ~Gesture() = default;

    // In world coordinates, in points.
    engine::Vec2 location;
    // A copy of the recognizer's flag. When a report that ends a touch still carries it after the
    // call-back, the recognizer stops the touch event there; a call-back may clear it to let it pass.
    bool cancelsTouchesInView = false;
};

struct PanGesture : Gesture {
    static std::shared_ptr<PanGesture> create() { return std::make_shared<PanGesture>(); }
    // The touch's movement since the previous touch event; (0, 0) when the pan begins.
    engine::Vec2 delta;
};

// Kinds of pinch movement.
enum PinchType : int { PinchClosing = 1, PinchOpening = 2, PinchNeither = 4 };

struct PinchGesture : Gesture {
    static std::shared_ptr<PinchGesture> create() { return std::make_shared<PinchGesture>(); }
    // A PinchType.
    int type = 0;
    // The recognizer's clamped cumulative scale.
    float scale = 0.0f;
};

// Swipe directions as bits, in world coordinates (up is increasing y).
enum SwipeDirection : int {
    SwipeDirectionRight = 1,
    SwipeDirectionLeft = 2,
    SwipeDirectionUp = 4,
    SwipeDirectionDown = 8,
};

struct SwipeGesture : Gesture {
    static std::shared_ptr<SwipeGesture> create() { return std::make_shared<SwipeGesture>(); }
    // One SwipeDirection bit.
    int direction = 0;
};

class GestureRecognizer;
using GestureCallback = std::function<void(Gesture* gesture, GestureRecognizer* recognizer)>;

// The base of the touch gesture recognizers: an invisible layer added as a child of the node whose
// touches it watches. It hears single touches through a one-by-one touch listener tied to itself, so a
// recognizer hears a touch before its parent and before the nodes beneath, and it accepts a touch only
// when the touch begins inside its parent's bounding box. What it recognizes goes to its call-backs.
class GestureRecognizer : public engine::Layer {
public:
    // Seconds on the host's monotonic clock.
    using TimePoint = double;

    // The base initialisation, run by every recognizer's own: not recognizing; the touch listener
    // (swallowing as asked) registered on this node with the director's event dispatcher; the
    // cancels-touches flag off. Call it once the recognizer is held by a shared pointer.
    bool init(bool swallowTouches);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event) = 0;
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event) = 0;
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event) = 0;

    bool getCancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // Abandons the sequence being recognized.
    virtual void stopGestureRecognition() { isRecognizing_ = false; }

    // The recognized, began and ended call-backs.
    void setTarget(GestureCallback callback) { recognized_ = std::move(callback); }
    void setTargetForBegan(GestureCallback callback) { began_ = std::move(callback); }
    void setTargetForEnded(GestureCallback callback) { ended_ = std::move(callback); }

    // Takes the parent's bounding box on the layer that it stands on as the frame (for a node inside
    // another one, where it is drawn), and the parent's content size and position as its own; does
    // nothing without a parent. The engine has no
    // hook for a new parent, so the frame is taken as the recognizer enters the stage and again
    // whenever a touch begins, which is where a moving or scaling parent is tested.
    void updateFrame();
    void onEnter() override;

    const engine::Rect& getFrame() const { return frame_; }
    bool getIsRecognizing() const { return isRecognizing_; }

protected:
    void gestureRecognized(Gesture* gesture) { deliver(recognized_, gesture); }
    void gestureBegan(Gesture* gesture) { deliver(began_, gesture); }
    void gestureEnded(Gesture* gesture) { deliver(ended_, gesture); }

    // The frame contains the point, edges included.
    bool isPositionBetweenBounds(engine::Vec2 point) const { return frame_.containsPoint(point); }
    static float distanceBetweenPoints(engine::Vec2 a, engine::Vec2 b) { return a.distance(b); }
    // Listeners behind this one do not hear the event.
    static void stopTouchesPropagation(engine::Event* event) { event->stopPropagation(); }
    static TimePoint getCurrentTime() { return engine::Clock::now(); }
    // Seconds from earlier to later.
    static double getTimeDifference(TimePoint later, TimePoint earlier) { return later - earlier; }

    engine::Rect frame_;
    bool isRecognizing_ = false;
    bool cancelsTouchesInView_ = false;
    engine::EventDispatcher* eventDispatcher_ = nullptr;
    std::shared_ptr<engine::EventListenerTouchOneByOne> touchListener_;

private:
    // A call-back may replace the target it was called through, so the call runs on a copy.
    void deliver(const GestureCallback& target, Gesture* gesture) {
        if (const GestureCallback call = target) call(gesture, this);
    }

    GestureCallback recognized_;
    GestureCallback began_;
    GestureCallback ended_;
};

} // namespace quillon
