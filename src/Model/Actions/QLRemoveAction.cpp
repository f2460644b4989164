/*
 * Hands the "removals" of an action map to the page that pageToEdit picks, all within the build
 * call. Parsing keeps the map, runAction starts the build only with both a layer and a node, and
 * the build returns no engine action in any case.
 */
#include "Model/Actions/QLRemoveAction.h"

#include "Model/Actions/QLAddAction.h"
#include "Model/GuardedRead.h"
#include "Model/QLPage.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLRemoveAction::QLRemoveAction(RunningBook& book, const engine::ValueMap& map) : QLRemoveAction(book) {
    initWithValueMap(map);
}

QLRemoveAction::~QLRemoveAction() { QLRemoveAction::setup(); }

void QLRemoveAction::cleanup() {
    QLAnimatedAction::cleanup();
    setup();
}

void QLRemoveAction::setup() {
    QLAnimatedAction::setup();
    remove_ = {};
}

bool QLRemoveAction::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLAnimatedAction::parseAndUpdateFromValueMap(map)) return false;
    if (map.count("removals")) remove_.removeMap = map;
    return true;
}

void QLRemoveAction::runAction(engine::Layer* layer, engine::Node* node) {
    if (layer && node) createFromActionMap(layer, node);
}

std::shared_ptr<engine::ActionInterval> QLRemoveAction::createFromActionMap(engine::Layer* layer,
                                                                            engine::Node* node) {
    QLAnimatedAction::createFromActionMap(layer, node);
    const engine::ValueMap& map = remove_.removeMap;
    // Nothing kept means nothing to remove, and no page is looked up.
    if (map.empty()) return nullptr;
    // The page raises for a follower without a tag; what it did before that stays done.
    guardedRead(__PRETTY_FUNCTION__, [&] {
        // With no page to edit the run ends quietly. A map given through setRemoveMap may lack
        // "removals"; at() then raises and the guard logs it.
        if (const auto page = pageToEdit(book(), map)) page->removeObjects(parseValueMap(map.at("removals")));
    });
    return nullptr;
}

} // namespace quillon
