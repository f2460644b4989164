#pragma once

namespace quillon {

class BookFacts;
class VariableStore;

// Installs, for its lifetime, the store and the facts that the value readers read. Scopes nest: the one
// made last is read until it ends, and then the one before it again. Whoever owns the running book owns
// its scope; outside every scope the readers find no variable, expression or property, and no fact.
class ValueScope {
public:
    ValueScope(const VariableStore& store, const BookFacts& facts);
    ~ValueScope();
    ValueScope(const ValueScope&) = delete;
    ValueScope& operator=(const ValueScope&) = delete;

    // What the innermost scope installed; null outside every scope.
    static const VariableStore* store();
    static const BookFacts* facts();

private:
    const VariableStore* previousStore_;
    const BookFacts* previousFacts_;
};

} // namespace quillon
