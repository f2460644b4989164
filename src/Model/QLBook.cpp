#include "Model/QLBook.h"

#include "Engine/Core/Log.h"
#include "Model/QLPage.h"

namespace quillon {

QLBook::QLBook() { engine::log("%s: %s", "Model/QLBook", "QLBook"); }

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
    book_ = {};
}

} // namespace quillon
