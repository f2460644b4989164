/*
 * Adds enter, leave and drop reporting to the plain drag. Reading fills a map from tag to an
 * inside flag and takes the tag list from its keys. The progress and end handlers give that list
 * to the owner through visitTargets, which measures the answers against the finger. Progress
 * compares each result with the stored flag and rewrites it, while the end handler uses the result
 * alone. The base drag's handler runs before any target work.
 */
#include "Model/Interactions/QLDragWithTarget.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Model/GuardedRead.h"
#include "Model/Objects/QLObject.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLDragWithTarget::QLDragWithTarget(RunningBook& book, const engine::ValueMap& map) : QLDragWithTarget(book) {
    initWithValueMap(map);
}

QLDragWithTarget::~QLDragWithTarget() { QLDragWithTarget::setup(); }

void QLDragWithTarget::cleanup() {
    QLDragInteraction::cleanup();
    setup();
}

void QLDragWithTarget::setup() {
    QLDragInteraction::setup();
    target_ = {};
}

bool QLDragWithTarget::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLDragInteraction::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        for (const engine::Value& tag : parseValueVector(requireKey(map, "target_tags")))
            target_.targetInfos[parseInt(tag)] = false;
        target_.targetTags.clear();
        // Walking the map gives the tags sorted and without repeats: 7, 3, 7 read into an empty
        // map become 3, 7.
        for (const auto& [tag, inside] : target_.targetInfos)
            target_.targetTags.push_back(tag);
        target_.enterTargetActions = readActions(map, "enter_target_actions");
        target_.leaveTargetActions = readActions(map, "leave_target_actions");
        target_.dropTargetActions = readActions(map, "drop_target_actions");
    });
    // This reaches the base drag as well, so the lists it has just read are emptied together with
    // the target fields.
    if (!read) cleanup();
    return read;
}

template <class Visit> void QLDragWithTarget::visitTargets(engine::Vec2 finger, Visit&& visit) {
    const RequestTargets request = requestTargets;
    if (!request) return;
    for (const auto& target : request(target_.targetTags)) {
        const auto node = target ? target->getNode() : nullptr;
        if (!node) continue;
        // The comparison is strict: with a radius of 50, a finger 49 away is over the target and
        // one exactly 50 away is not.
        visit(*target, target->getTargetRadius() > node->getPosition().distance(finger));
    }
}

void QLDragWithTarget::gestureStartHandler(Gesture* gesture) {
    engine::log("%s", __PRETTY_FUNCTION__);
    QLDragInteraction::gestureStartHandler(gesture);
}

void QLDragWithTarget::gestureProgressHandler(Gesture* gesture) {
    // Held: the lists that this hands over may take the object, and this interaction, off the page.
    const auto self = weak_from_this().lock();
    QLDragInteraction::gestureProgressHandler(gesture);
    if (!gesture || target_.targetInfos.empty()) return;
    visitTargets(gesture->location, [this](const QLObject& target, bool under) {
        bool& inside = target_.targetInfos[target.getTargetTag()];
        if (under != inside) runAlways(under ? target_.enterTargetActions : target_.leaveTargetActions);
        inside = under;
    });
}

void QLDragWithTarget::gestureEndHandler(Gesture* gesture) {
    engine::log("%s", __PRETTY_FUNCTION__);
    const auto self = weak_from_this().lock();
    QLDragInteraction::gestureEndHandler(gesture);
    // The flags stay as progress left them, so a drag that ends over a target does not enter it
    // again if the next one starts there.
    if (!gesture || target_.targetInfos.empty() || target_.dropTargetActions.empty()) return;
    visitTargets(gesture->location, [this](const QLObject&, bool under) {
        if (under) runAlways(target_.dropTargetActions);
    });
}

} // namespace quillon
