#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class EventCustom;
class EventListenerCustom;
} // namespace engine

namespace quillon {

class VariableStore;

// The listeners that one owner registered for changes of global variables, so that it takes out exactly
// those again: untagged owners share the tag 0, and another owner bound to the same variables under the
// same tag keeps its own.
class VariableBindings {
public:
    // Registers a listener of the variable's change event under the owner tag. The registry keeps one
    // listener per variable and owner tag and lets go of a second one; true when it kept this one.
    bool bind(VariableStore& store, const std::string& variable, int ownerTag,
              std::function<void(engine::EventCustom*)> onChange);
    // Takes out every listener that bind() registered.
    void release(VariableStore& store);
    bool empty() const { return bound_.empty(); }

private:
    struct Bound {
        std::string variable;
        int ownerTag = 0;
        std::shared_ptr<engine::EventListenerCustom> listener;
    };
    std::vector<Bound> bound_;
};

} // namespace quillon
