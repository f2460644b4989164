/*
 * Keeps the current store and facts as one process-wide pair of unowned pointers; each scope saves
 * the pair, overwrites it and puts it back, so scopes must end in reverse order of their making.
 */
#include "Values/ValueScope.h"

namespace quillon {

namespace {
struct Installed {
    const VariableStore* store = nullptr;
    const BookFacts* facts = nullptr;
};
Installed& installed() {
    static Installed current;
    return current;
}
} // namespace

ValueScope::ValueScope(const VariableStore& store, const BookFacts& facts)
    : previousStore_(installed().store), previousFacts_(installed().facts) {
    installed() = {&store, &facts};
}

ValueScope::~ValueScope() { installed() = {previousStore_, previousFacts_}; }

const VariableStore* ValueScope::store() { return installed().store; }

const BookFacts* ValueScope::facts() { return installed().facts; }

} // namespace quillon
