#include "Runtime/BookManager.h"

#include "Model/Actions/QLNodeAction.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"

namespace quillon {

void BookManager::runDueBookActions() {
    const float bookTime = getBookTime();
    // The walk holds its own list: a running action may read or replace the book's.
    const ActionList pending = book_.bookActions;
    ActionList stayed;
    for (const auto& action : pending) {
        if (!action) continue;
        if (bookTime >= action->getDelay()) {
            runTimedBookAction(action);
        } else {
            stayed.push_back(action);
        }
    }
    // A list that an action replaced (the book set up again) is newer than what is left of this one.
    if (book_.bookActions == pending) book_.bookActions = std::move(stayed);
}

void BookManager::runTimedBookAction(const std::shared_ptr<QLNodeAction>& action) {
    // Asked afresh for every action, since the one before may have changed the page.
    const std::shared_ptr<QLBook> book = book_.book;
    const std::shared_ptr<QLPage> page = book ? book->getCurrentPage() : nullptr;
    if (page) {
        page->handlePageTriggerActions({action});
        return;
    }
    // Without a page only an action that needs no node can run.
    if (!action->shouldBeRunOnPage() && action->getTargetTag() == 0) action->runAction(nullptr, nullptr);
}

} // namespace quillon
