/*
 * Keeps the action map at reading time and edits a page from it at run time. A run that has both a
 * layer and a node goes through createFromActionMap, which refreshes the common keys, finds the
 * page with pageToEdit and hands it the parsed additions. pageToEdit uses nothing but its two
 * arguments, so it depends on no state of the action.
 */
#include "Model/Actions/QLAddAction.h"

#include "Model/GuardedRead.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

#include <cstdint>

namespace quillon {

std::shared_ptr<QLPage> pageToEdit(const RunningBook& running, const engine::ValueMap& actionMap) {
    const auto book = running.getBook();
    if (!book) return nullptr;
    std::uint32_t index = book->getCurrentPageNumber();
    // "page" wins whenever it is there: an index outside the book gives no page and does not fall
    // back to "scene".
    if (const auto page = actionMap.find("page"); page != actionMap.end()) {
        // A negative index counts as one past every page.
        index = static_cast<std::uint32_t>(parseInt(page->second));
    } else if (const auto scene = actionMap.find("scene"); scene != actionMap.end()) {
        index = book->getPageForSceneName(parseString(scene->second));
    }
    const QLBook::Pages pages = book->getPages();
    // With 3 pages, index 2 gives the last one and index 3 gives none.
    return index < pages.size() ? pages[index] : nullptr;
}

// The delegated constructor finishes first, so virtual calls made while reading reach this class's
// overrides.
QLAddAction::QLAddAction(RunningBook& book, const engine::ValueMap& map) : QLAddAction(book) {
    initWithValueMap(map);
}

QLAddAction::~QLAddAction() { QLAddAction::setup(); }

void QLAddAction::cleanup() {
    QLAnimatedAction::cleanup();
    setup();
}

void QLAddAction::setup() {
    QLAnimatedAction::setup();
    add_ = {};
}

bool QLAddAction::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLAnimatedAction::parseAndUpdateFromValueMap(map)) return false;
    if (map.count("additions")) add_.addMap = map;
    return true;
}

void QLAddAction::runAction(engine::Layer* layer, engine::Node* node) {
    if (layer && node) createFromActionMap(layer, node);
}

std::shared_ptr<engine::ActionInterval> QLAddAction::createFromActionMap(engine::Layer* layer,
                                                                         engine::Node* node) {
    QLAnimatedAction::createFromActionMap(layer, node);
    const engine::ValueMap& map = add_.addMap;
    // An empty add map ends the run before any page is looked up.
    if (map.empty()) return nullptr;
    // The page raises for a follower without a tag; what it did before that stays done.
    guardedRead(__PRETTY_FUNCTION__, [&] {
        if (const auto page = pageToEdit(book(), map))
            page->addPageObjectsFromValueMap(parseValueMap(map.at("additions")), true);
    });
    return nullptr;
}

} // namespace quillon
