/*
 * Reads a pinch's action lists, zoom limits and starting scale from a book map into pinch_, then
 * turns gesture events into scaling of the node. Reading has to come before setOnNode(), which
 * copies the limits and the threshold into a new recognizer and may settle the starting scale.
 * From then on the handlers work from pinch_, with a repeating call running between the start and
 * the end of the gesture.
 */
#include "Model/Interactions/QLPinchInteraction.h"

#include "Engine/Scene/Node.h"
#include "Input/PinchGestureRecognizer.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLPinchInteraction::QLPinchInteraction(RunningBook& book, const engine::ValueMap& map)
    : QLPinchInteraction(book) {
    // The delegated constructor has finished, so virtual calls made from here already reach this
    // class's overrides, but weak_from_this() is still empty because no shared_ptr owns the object
    // yet.
    initWithValueMap(map);
}

QLPinchInteraction::~QLPinchInteraction() { QLPinchInteraction::setup(); }

void QLPinchInteraction::cleanup() {
    QLInteraction::cleanup();
    setup();
}

void QLPinchInteraction::setup() {
    QLInteraction::setup();
    pinch_ = {};
}

bool QLPinchInteraction::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLInteraction::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        pinch_.startPinchActions = readActions(map, "start_pinch_actions");
        pinch_.whilePinchActions = readActions(map, "while_pinch_actions");
        pinch_.endPinchActions = readActions(map, "end_pinch_actions");
        pinch_.initialScale = {1.0f, 1.0f};
        engine::ValueMap initial;
        if (readValueMap(map, "initial_scale", initial)) {
            readFloat(initial, "x", pinch_.initialScale.x);
            readFloat(initial, "y", pinch_.initialScale.y);
            // Read last so that it wins over single axes: x 2 with xy 3 gives (3, 3).
            if (float both = 0.0f; readFloat(initial, "xy", both)) pinch_.initialScale = {both, both};
        }
        pinch_.minZoom = 0.5f;
        readFloat(map, "min_zoom", pinch_.minZoom);
        pinch_.maxZoom = 2.0f;
        readFloat(map, "max_zoom", pinch_.maxZoom);
        pinch_.threshold = 1;
        readInt(map, "threshold", pinch_.threshold);
    });
    // A read that failed halfway leaves some fields new and others old; cleanup() puts them all
    // back to their defaults, the base's part included.
    if (!read) cleanup();
    return read;
}

void QLPinchInteraction::setOnNode(engine::Node& node) {
    QLInteraction::setOnNode(node);
    auto recognizer = std::make_shared<PinchGestureRecognizer>();
    recognizer->init(false);
    recognizer->threshold = pinch_.threshold;
    recognizer->setCancelsTouchesInView(true);
    recognizer->minScale = pinch_.minZoom;
    recognizer->maxScale = pinch_.maxZoom;
    // The fingers may spread as wide as the book's stage.
    recognizer->stageWidth = book().getBookSize().width;
    bindHandlers(*this, *recognizer);
    node.addChild(recognizer);
    // Stored in pinch_ because every later pinch step multiplies this value, not the node's
    // current scale.
    if (pinch_.initialScale == engine::Vec2{1.0f, 1.0f})
        pinch_.initialScale = {node.getScaleX(), node.getScaleY()};
}

void QLPinchInteraction::gestureStartHandler(Gesture*) {
    run(pinch_.startPinchActions);
    startRepeating(*this, &QLPinchInteraction::whilePinching, pinchRepeatActionTag);
}

void QLPinchInteraction::gestureProgressHandler(Gesture* gesture) {
    const auto* pinch = dynamic_cast<const PinchGesture*>(gesture);
    const auto node = getNode();
    if (!pinch || !node) return;
    // The scale is set afresh from the starting one, so repeated events do not compound: a start
    // of (0.5, 0.8) and a factor of 1.5 give (0.75, 1.2) however often they arrive.
    node->setScale(pinch_.initialScale.x * pinch->scale, pinch_.initialScale.y * pinch->scale);
}

void QLPinchInteraction::gestureEndHandler(Gesture*) {
    // The end actions may drop the last outside reference to this interaction; the local one keeps
    // it alive until stopRepeating() has run.
    const auto self = weak_from_this().lock();
    run(pinch_.endPinchActions);
    stopRepeating(pinchRepeatActionTag);
}

void QLPinchInteraction::whilePinching() { run(pinch_.whilePinchActions); }

} // namespace quillon
