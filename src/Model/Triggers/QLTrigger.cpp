/*
 * Carries the shared path from an event to the owner's handler. fire() leads through masterFire()
 * to fireWith(), which asks canBeFired(), counts the firing in the book's trigger manager and
 * hands the actions over. Reading has to come before placing, because setOnNode() attaches the
 * actions present at that moment.
 */
#include "Model/Triggers/QLTrigger.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Model/TrackList.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Values/ValueReaders.h"

namespace quillon {

namespace {
// The words that let a trigger with "fire_only_if" fire.
bool allowsFiring(const std::string& word) {
    // The match is exact and case-sensitive: "TRUE" or "Yes" does not allow firing.
    return word == "true" || word == "1" || word == "YES" || word == "yes";
}
} // namespace

QLTrigger::QLTrigger(RunningBook& book, const engine::ValueMap& map) : QLTrigger(book) {
    initWithValueMap(map);
}

QLTrigger::~QLTrigger() { QLTrigger::setup(); }

void QLTrigger::cleanup() {
    QLArchive::cleanup();
    // The call is virtual, so a derived class's setup() resets its own fields too when the base's
    // cleanup() runs.
    setup();
}

void QLTrigger::setup() {
    QLArchive::setup();
    trigger_ = {};
}

bool QLTrigger::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        trigger_.triggerMap = map;
        // Defaults go in before the optional keys, so a second reading without a key does not
        // inherit the first one's value.
        trigger_.triggerValue = 1;
        trigger_.cancelled = false;
        actions_.clear();
        if (const auto actions = map.find("actions"); actions != map.end())
            actions_ = QLActionFactory::createListWithValue(book(), actions->second);
        trigger_.track.clear();
        readValueVector(map, "track", trigger_.track);
        readString(map, "trigger_name", triggerName_);
        readInt(map, "trigger_value", trigger_.triggerValue);
        trigger_.fireOnlyAfter.clear();
        if (const auto after = map.find("allowed_only_after"); after != map.end()) {
            for (const engine::Value& name : parseValueVector(after->second))
                trigger_.fireOnlyAfter.push_back(parseString(name));
        }
        trigger_.maxFireNumber = -1;
        readInt(map, "max_fire_number", trigger_.maxFireNumber);
    });
    if (!read) cleanup();
    return read;
}

void QLTrigger::setOnNode(engine::Node& node) {
    node_ = node.weak_from_this();
    for (const auto& action : actions_)
        action->setOnNode(node);
}

void QLTrigger::fire() { masterFire(); }

bool QLTrigger::canBeFired() {
    if (trigger_.cancelled) return false;
    const engine::ValueMap& map = trigger_.triggerMap;
    // Looked up at each attempt, so a map given through setTriggerMap() takes effect at once. A
    // missing key sets no condition.
    if (const auto condition = map.find("fire_only_if"); condition != map.end()) {
        if (!allowsFiring(parseString(condition->second))) return false;
    }
    const QLTriggerManager& manager = book().triggers();
    if (!manager.wasFiredAllOf(trigger_.fireOnlyAfter)) return false;
    // The count belongs to the name, so triggers sharing a name share it. With a limit of 2,
    // counts of 0 and 1 allow a firing and 2 refuses; a trigger without a name has no limit.
    if (trigger_.maxFireNumber >= 0 && !triggerName_.empty())
        return manager.wasFiredTimesTriggerWithName(triggerName_) < trigger_.maxFireNumber;
    return true;
}

void QLTrigger::masterFire() { fireWith(__PRETTY_FUNCTION__, actions_); }

void QLTrigger::fireWith(const char* signature, const QLActionPtrVector& list) {
    if (!canBeFired()) {
        engine::log("%s, trigger name: %s, can not be fired", signature, triggerName_.c_str());
        return;
    }
    engine::log("%s, trigger name: %s, can be fired", signature, triggerName_.c_str());
    // The actions may remove the owner and with it this trigger; both stay until the hand-over returns.
    const auto self = weak_from_this().lock();
    // A copy: the hand-over may read the trigger again and replace its lists.
    const QLActionPtrVector actions = list;
    // Counted before the hand-over, so an action that fires this trigger again already meets the
    // raised count.
    if (!triggerName_.empty()) book().triggers().incrementFiredTriggerWithName(triggerName_);
    // The local copy stays valid if the owner replaces actionsHandler while it is running.
    const ActionsHandler handler = actionsHandler;
    if (handler) handler(actions);
}

void QLTrigger::updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) {
    // Iterates over a copy, because an action's update may lead to a new reading that replaces
    // actions_.
    const QLActionPtrVector actions = actions_;
    for (const auto& action : actions)
        action->updateOnLayer(layer, elapsed);
    trackProperties();
}

void QLTrigger::trackProperties(std::string name, std::string value) {
    // Goes straight to masterFire(), so whatever an override of fire() adds is skipped. Nothing
    // here remembers the last value: each true reading makes another attempt.
    if (name == "fire_when" && parseBool(engine::Value(value))) masterFire();
}

void QLTrigger::trackProperties() {
    if (trigger_.track.empty() || node_.expired()) return;
    // Keeps the trigger alive during the evaluation, since the callback below uses a plain this.
    const auto self = weak_from_this().lock();
    // A copy: firing may replace the list, and the entries are read as they were when the frame began.
    const engine::ValueVector track = trigger_.track;
    evaluateTrack(
        track, [] { return true; }, trackedValue,
        [this](std::string name, std::string value) { trackProperties(std::move(name), std::move(value)); });
}

void QLTrigger::gestureHandler(Gesture*, GestureRecognizer* recognizer) {
    engine::log("%s", __PRETTY_FUNCTION__);
    // Runs before the firing rule is asked, so a recognized gesture affects the other recognizers
    // even when this trigger may not fire.
    book().triggers().fireGesture(recognizer);
    fire();
}

} // namespace quillon
