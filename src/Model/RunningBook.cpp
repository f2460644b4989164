/*
 * Asks the running book for its page; without a book gives null.
 */
#include "Model/RunningBook.h"

#include "Model/QLBook.h"
#include "Model/QLPage.h"

namespace quillon {

std::shared_ptr<QLPage> RunningBook::currentPage() const {
    const auto book = getBook();
    return book ? book->getCurrentPage() : nullptr;
}

} // namespace quillon
