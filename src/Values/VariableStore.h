#pragma once

#include "Engine/Core/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class EventDispatcher;
class EventListenerCustom;
} // namespace engine

namespace quillon {

// The custom event by which triggers are fired by name; no variable of this name can be bound.
inline constexpr const char* triggerEventName = "quillon_trigger";

// The book's global variables, named expressions and named properties, and the owners that listen to
// variables. A change of a listened variable is announced on the dispatcher that the store is given.
// Getters hand out copies: a caller that changes a list or map stores it back with the setter.
class VariableStore {
public:
    using VariableMap = std::map<std::string, engine::ValueVector>;
    using NamedMaps = std::map<std::string, engine::ValueMap>;
    using ListenerMap = std::map<std::string, std::vector<int>>;
    // Asked at every use, so that the store follows a dispatcher that is replaced.
    using DispatcherSource = std::function<engine::EventDispatcher&()>;

    explicit VariableStore(DispatcherSource dispatcher);
    VariableStore(const VariableStore&) = delete;
    VariableStore& operator=(const VariableStore&) = delete;

    VariableMap getGlobalVariables() const { return variables_; }
    void setGlobalVariables(VariableMap variables) { variables_ = std::move(variables); }
    NamedMaps getGlobalExpressions() const;
    void setGlobalExpressions(NamedMaps expressions);
    NamedMaps getGlobalProperties() const { return properties_; }
    void setGlobalProperties(NamedMaps properties) { properties_ = std::move(properties); }
    ListenerMap getGlobalVariableListeners() const { return listeners_; }
    void setGlobalVariableListeners(ListenerMap listeners) { listeners_ = std::move(listeners); }

    // The stores as they are, without a copy: the value readers look into them at every reference.
    const VariableMap& globalVariables() const { return variables_; }
    // Each expression as a shared map, so that an evaluation can hold it for the price of a reference.
    const std::map<std::string, engine::Value>& globalExpressions() const { return expressions_; }
    const NamedMaps& globalProperties() const { return properties_; }
    const ListenerMap& globalVariableListeners() const { return listeners_; }

    // Setting one value replaces all the variable's values and, when some owner listens to the name,
    // dispatches at once the custom event named after the variable, its user data an empty ValueMap.
    // Setting a list sends nothing.
    void setGlobalVariable(const std::string& name, int value);
    void setGlobalVariable(const std::string& name, float value);
    void setGlobalVariable(const std::string& name, bool value);
    void setGlobalVariable(const std::string& name, const std::string& value);
    // Without it a string literal would be taken for a boolean.
    void setGlobalVariable(const std::string& name, const char* value);
    void setGlobalVariable(const std::string& name, const engine::Value& value);
    void setGlobalVariable(const std::string& name, const engine::ValueVector& values);

    // One listener per variable and owner id, with fixed priority 1; a second one for the same pair is
    // not added, nor one for a variable named like the trigger event (logged).
    void addGlobalVariableListener(const std::shared_ptr<engine::EventListenerCustom>& listener,
                                   const std::string& name, int ownerId);
    bool checkGlobalVariableListenerExists(const std::string& name, int ownerId) const;
    // The owner stops listening to the name (every name when it is empty); its listener leaves the
    // dispatcher, and with the name's last owner every listener of that event does.
    void removeGlobalVariableListener(const std::string& name, int ownerId);
    void removeGlobalVariableListener(int ownerId) { removeGlobalVariableListener(std::string(), ownerId); }
    // The variables, expressions and properties that a book's description defines: the book's variables
    // get the book's values, every other stored one keeps its own. A name may be a reference, resolved
    // now through the store in scope.
    void loadDefinitions(const engine::ValueMap& bookMap);
    // Every listened name leaves the dispatcher with all its listeners, and no owner is left.
    void dropGlobalVariableListeners();

private:
    // Takes the name by value: it may be a key of the store that this removes.
    void removeVariableOwner(std::string name, int ownerId);

    DispatcherSource dispatcher_;
    VariableMap variables_;
    std::map<std::string, engine::Value> expressions_;
    NamedMaps properties_;
    ListenerMap listeners_;
    // The engine listener that each owner registered, so that an owner who leaves takes its own listener
    // with it even while other owners of the variable stay.
    std::map<std::pair<std::string, int>, std::weak_ptr<engine::EventListenerCustom>> listenerOf_;
};

} // namespace quillon
