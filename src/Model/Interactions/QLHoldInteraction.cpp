/*
 * Runs action lists over the life of a touch and samples a picture's colour under it. The start
 * handler launches a repeating call on the node, progress does no more than record the finger's
 * place, and the repeating call samples at that recorded place, so a finger at rest is still
 * sampled. The end handler takes a last sample and stops the repeat.
 */
#include "Model/Interactions/QLHoldInteraction.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Model/GuardedRead.h"
#include "Model/Objects/QLImage.h"
#include "Model/QLPage.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLHoldInteraction::QLHoldInteraction(RunningBook& book, const engine::ValueMap& map)
    : QLHoldInteraction(book) {
    initWithValueMap(map);
}

QLHoldInteraction::~QLHoldInteraction() { QLHoldInteraction::setup(); }

void QLHoldInteraction::cleanup() {
    QLInteraction::cleanup();
    setup();
}

void QLHoldInteraction::setup() {
    QLInteraction::setup();
    hold_ = {};
}

bool QLHoldInteraction::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLInteraction::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        hold_.startHoldActions = readActions(map, "start_hold_actions");
        hold_.whileHoldActions = readActions(map, "while_hold_actions");
        hold_.endHoldActions = readActions(map, "end_hold_actions");
        // Cleared first, so that reading a new map without the key does not keep the earlier
        // variable name.
        hold_.detectColor.clear();
        readString(map, "detect_color", hold_.detectColor);
    });
    if (!read) cleanup();
    return read;
}

void QLHoldInteraction::setOnNode(engine::Node& node) {
    QLInteraction::setOnNode(node);
    followFingerOn(*this, node);
}

void QLHoldInteraction::gestureStartHandler(Gesture* gesture) {
    engine::log("%s", __PRETTY_FUNCTION__);
    run(hold_.startHoldActions);
    if (gesture) lastTouch_ = gesture->location;
    // The touch is recorded before this, ready for the first sample. The wait comes before the
    // call: at a rate of 0.5 the while list first runs about half a second after the finger lands,
    // not at once.
    startRepeating(*this, &QLHoldInteraction::whileHolding, holdRepeatActionTag);
}

void QLHoldInteraction::gestureProgressHandler(Gesture* gesture) {
    if (gesture) lastTouch_ = gesture->location;
}

void QLHoldInteraction::whileHolding() {
    engine::log("%s", __PRETTY_FUNCTION__);
    // Held: the list may take the object, and this interaction, off the page.
    const auto self = weak_from_this().lock();
    // The list is handed over before the new colour is stored, so at that moment the variable
    // still holds the colour of the previous sample.
    run(hold_.whileHoldActions);
    getPixelColor();
}

void QLHoldInteraction::gestureEndHandler(Gesture* gesture) {
    engine::log("%s", __PRETTY_FUNCTION__);
    const auto self = weak_from_this().lock();
    run(hold_.endHoldActions);
    // Where the finger was last reported before it lifted.
    getPixelColor();
    if (gesture) lastTouch_ = gesture->location;
    stopRepeating(holdRepeatActionTag);
}

void QLHoldInteraction::getPixelColor() {
    const auto node = getNode();
    const int tag = getReferenceObjectTag();
    // A tag of 0 counts as no tag, and an empty variable name turns sampling off.
    if (!node || tag == 0 || hold_.detectColor.empty()) return;
    const engine::Vec2 point = pointInNode(*node, lastTouch_);
    const auto page = book().currentPage();
    if (!page) return;
    // The first object of the page with the owner's tag, which need not be the owner itself.
    for (const auto& object : QLObjectPtrArray(page->objects)) {
        if (!object || object->getTag() != tag) continue;
        if (const auto* picture = dynamic_cast<const QLImage*>(object.get()))
            book().variables().setGlobalVariable(hold_.detectColor, picture->getPixelColorAtPoint(point));
        // The search ends at the first match even if it is no picture, and then nothing is stored.
        // With objects tagged 3, 5, 5 and an owner tagged 5, the second object decides.
        return;
    }
}

} // namespace quillon
