/*
 * Reads the book in two stages around a kept copy of its root map. Parsing takes the book's own
 * keys and leaves the page list empty; readPages() later builds the pages from the kept map.
 * loadStateVariables() draws on the same map and has to come before readPages(), because pages
 * read what it loads.
 */
#include "Model/QLBook.h"

#include "Engine/Core/Log.h"
#include "Model/QLPage.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLBook::QLBook(RunningBook& running) : running_(running) { engine::log("%s: %s", "Model/QLBook", "QLBook"); }

QLBook::QLBook(RunningBook& running, const engine::ValueMap& bookMap) : running_(running) {
    initWithValueMap(bookMap);
}

QLBook::~QLBook() { QLBook::setup(); }

void QLBook::cleanup() {
    QLArchive::cleanup();
    // Walks a copy, so that the list may change while the pages clean up.
    for (const auto& page : Pages(book_.pages)) {
        if (page) page->cleanup();
    }
    setup();
}

void QLBook::setup() {
    QLArchive::setup();
    // bookMap_ lies outside these fields, so readPages() can still rebuild the pages after a
    // reset.
    book_ = {};
}

bool QLBook::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    bookMap_ = map;
    readString(map, "title", book_.title);
    readString(map, "author", book_.author);
    readString(map, "creation_date", book_.creationDate);
    readBool(map, "hide_header", book_.hideHeader);
    book_.pages.clear();
    return true;
}

bool QLBook::readPages() {
    book_.pages.clear();
    const auto pages = bookMap_.find("pages");
    if (pages == bookMap_.end()) return false;
    const engine::ValueVector entries = parseValueVector(pages->second);
    book_.pages.reserve(entries.size());
    // No entry is skipped, so a page's index equals its entry's position in "pages".
    for (const auto& entry : entries)
        book_.pages.push_back(std::make_shared<QLPage>(running_, parseValueMap(entry)));
    return true;
}

void QLBook::loadStateVariables() {
    if (bookMap_.empty()) return;
    running_.variables().loadDefinitions(bookMap_);
}

std::shared_ptr<QLPage> QLBook::getCurrentPage() const {
    // With three pages, numbers 0 to 2 pass and 3 gives none; an empty book gives none even for 0.
    if (book_.currentPageNumber >= book_.pages.size()) return nullptr;
    return book_.pages[book_.currentPageNumber];
}

std::uint32_t QLBook::getPageForSceneName(const std::string& name) const {
    for (std::size_t index = 0; index < book_.pages.size(); ++index) {
        const auto& page = book_.pages[index];
        if (page && page->getName() == name) return static_cast<std::uint32_t>(index);
    }
    return 0;
}

} // namespace quillon
