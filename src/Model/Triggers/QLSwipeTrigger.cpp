/*
 * Turns the swipe keys of a trigger map into a configured recognizer on the node. Reading fills
 * swipe_, and setOnNode() copies those values into a new recognizer, so a setter called after
 * placing takes effect at the next placing. A recognized swipe comes back through the base's
 * gestureHandler(), which ends in fire().
 */
#include "Model/Triggers/QLSwipeTrigger.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Input/SwipeGestureRecognizer.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Model/Triggers/TriggerListening.h"
#include "Values/ValueReaders.h"

#include <string>

namespace quillon {

namespace {

// The direction words of a book, in the order they are compared.
struct DirectionWord {
    const char* word;
    int direction;
    // Distances along it are fractions of the stage's height, else of its width.
    bool vertical;
};
constexpr DirectionWord directionWords[] = {
    {"left", SwipeDirectionLeft, false},
    {"up", SwipeDirectionUp, true},
    {"right", SwipeDirectionRight, false},
    {"down", SwipeDirectionDown, true},
};

} // namespace

QLSwipeTrigger::QLSwipeTrigger(RunningBook& book, const engine::ValueMap& map) : QLSwipeTrigger(book) {
    initWithValueMap(map);
}

QLSwipeTrigger::~QLSwipeTrigger() { QLSwipeTrigger::setup(); }

void QLSwipeTrigger::cleanup() {
    QLTrigger::cleanup();
    setup();
}

void QLSwipeTrigger::setup() {
    QLTrigger::setup();
    swipe_ = {};
}

bool QLSwipeTrigger::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLTrigger::parseAndUpdateFromValueMap(map)) return false;
    swipe_ = {};
    const char* const signature = __PRETTY_FUNCTION__;
    // Tells an unknown word from a failed read. Both make the method return false, but an unknown
    // word skips cleanup(): the base's fields stay as read and swipe_ stays at its defaults.
    bool known = true;
    const bool read = guardedRead(signature, [&] {
        const std::string word = parseString(requireKey(map, "direction"));
        const DirectionWord* found = nullptr;
        for (const DirectionWord& entry : directionWords) {
            if (word == entry.word) found = &entry;
        }
        if (!found) {
            engine::log("%s, incorrect direction value: %s", signature, word.c_str());
            known = false;
            return;
        }
        swipe_.direction = found->direction;
        float fraction = 0.0f;
        // Without "min_distance" the default of 20 points stays, whatever the size of the stage.
        if (readFloat(map, "min_distance", fraction)) {
            const engine::Size stage = book().getBookSize();
            // On a stage of 1024 by 768, a fraction of 0.25 gives 256 points for "left" and 192
            // for "up".
            swipe_.minDistance = fraction * (found->vertical ? stage.height : stage.width);
        }
        readFloat(map, "max_duration", swipe_.maxDuration);
    });
    // Also resets what the base has just read, so a failure halfway leaves no mix of read and
    // default values.
    if (!read) cleanup();
    return read && known;
}

void QLSwipeTrigger::setOnNode(engine::Node& node) {
    QLTrigger::setOnNode(node);
    auto recognizer = SwipeGestureRecognizer::create();
    if (!recognizer) return;
    recognizer->setCancelsTouchesInView(true);
    recognizer->setDirection(swipe_.direction);
    recognizer->minDistance = swipe_.minDistance;
    recognizer->maxDuration = swipe_.maxDuration;
    recognizer->setTarget(callTrigger<QLTrigger>(*this, &QLTrigger::gestureHandler));
    placeRecognizer(book(), recognizer_, recognizer, node);
}

std::shared_ptr<SwipeGestureRecognizer> QLSwipeTrigger::getRecognizer() const {
    // The cast is unchecked: it relies on setOnNode() passing a SwipeGestureRecognizer whenever it
    // hands recognizer_ over. An expired pointer gives null.
    return std::static_pointer_cast<SwipeGestureRecognizer>(recognizer_.lock());
}

} // namespace quillon
