/*
 * Answers read-only queries about the open book, its current page and the bodies on that page,
 * with an empty optional wherever the book, page or body asked about is absent.
 */
#include "Model/Objects/QLObject.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Physics/BodyProperties.h"
#include "Runtime/BookManager.h"

namespace quillon {

std::optional<BookFacts::Names> BookManager::bookNames() const {
    if (!book_.book) return std::nullopt;
    return Names{book_.book->getTitle(), book_.book->getAuthor(), book_.book->getCreationDate()};
}

std::optional<float> BookManager::pageTimeLimit() const {
    // A closed book and a book without a current page both end as a null page here, so one check
    // covers them.
    const std::shared_ptr<QLPage> page = book_.book ? book_.book->getCurrentPage() : nullptr;
    if (!page) return std::nullopt;
    return page->getPageMaxTime();
}

float BookManager::stageBottom() const { return getAbsolutePosition({0.0f, 0.0f}, false).y; }

std::optional<std::string> BookManager::physicsBodyProperty(const std::string& name, int tag) const {
    // The enabled setting alone is not enough: pageWorld() is null while there is no book layer or
    // the layer has no world.
    if (!getPhysicsEnabled() || !pageWorld()) return std::nullopt;
    const std::shared_ptr<QLPage> page = book_.book ? book_.book->getCurrentPage() : nullptr;
    if (!page) return std::nullopt;
    // The first object with the tag answers, with a body or without.
    for (const auto& object : page->objects) {
        if (!object || object->getTag() != tag) continue;
        b2Body* body = object->getPhysicsBody();
        return body ? physics::bodyProperty(*body, name) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace quillon
