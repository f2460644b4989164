/*
 * Keeps the trigger names apart from the action map, so a run sends the list as it was read or set
 * and does not look at "trigger_names" again.
 */
#include "Model/Actions/QLEventAction.h"

#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Values/ValueReaders.h"

namespace quillon {

void QLEventAction::setup() {
    QLNodeAction::setup();
    triggerNames_.clear();
}

bool QLEventAction::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLNodeAction::parseAndUpdateFromValueMap(map)) return false;
    // The names are appended below, so without this a second reading would add to the first.
    triggerNames_.clear();
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        for (const engine::Value& name : parseValueVector(requireKey(map, "trigger_names")))
            triggerNames_.push_back(parseString(name));
    });
    // A failure part way through would leave some names in the list; cleanup empties it through
    // setup.
    if (!read) cleanup();
    return read;
}

std::shared_ptr<engine::ActionInterval> QLEventAction::createFromActionMap(engine::Layer* layer,
                                                                           engine::Node* node) {
    QLNodeAction::createFromActionMap(layer, node);
    book().triggers().sendEventWithTriggerNames(triggerNames_);
    return nullptr;
}

} // namespace quillon
