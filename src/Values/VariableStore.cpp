#include "Values/VariableStore.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Values/ValueReaders.h"

#include <algorithm>

namespace quillon {

namespace {

// Each entry of a store list that has both keys names one entry of the store: its name is the first key
// read as text (it may itself be a reference, resolved now), its content the second key, kept as it is.
template <class Store, class Read>
void loadStore(const engine::ValueMap& bookMap, const char* list, const char* nameKey, const char* contentKey,
               Store& store, Read readContent) {
    const auto entries = bookMap.find(list);
    if (entries == bookMap.end()) return;
    for (const auto& entry : parseValueVector(entries->second)) {
        const engine::ValueMap map = parseValueMap(entry);
        const auto name = map.find(nameKey);
        const auto content = map.find(contentKey);
        if (name == map.end() || content == map.end()) continue;
        // A later entry with the same name wins.
        store[parseString(name->second)] = readContent(content->second);
    }
}

} // namespace

VariableStore::VariableStore(DispatcherSource dispatcher) : dispatcher_(std::move(dispatcher)) {}

VariableStore::NamedMaps VariableStore::getGlobalExpressions() const {
    NamedMaps expressions;
    for (const auto& [name, expression] : expressions_)
        expressions.emplace(name, expression.asValueMap());
    return expressions;
}

void VariableStore::setGlobalExpressions(NamedMaps expressions) {
    expressions_.clear();
    for (auto& [name, expression] : expressions)
        expressions_.emplace(name, engine::Value(std::move(expression)));
}

void VariableStore::loadDefinitions(const engine::ValueMap& bookMap) {
    VariableMap variables = variables_;
    loadStore(bookMap, "variables", "variable", "values", variables, parseValueVector);
    for (const auto& [name, values] : variables)
        setGlobalVariable(name, values);

    NamedMaps expressions = getGlobalExpressions();
    loadStore(bookMap, "expressions", "expression", "operator", expressions, parseValueMap);
    setGlobalExpressions(std::move(expressions));

    NamedMaps properties = properties_;
    loadStore(bookMap, "properties", "property", "value", properties, parseValueMap);
    setGlobalProperties(std::move(properties));
}

void VariableStore::setGlobalVariable(const std::string& name, int value) {
    setGlobalVariable(name, engine::Value(value));
}

void VariableStore::setGlobalVariable(const std::string& name, float value) {
    setGlobalVariable(name, engine::Value(value));
}

void VariableStore::setGlobalVariable(const std::string& name, bool value) {
    setGlobalVariable(name, engine::Value(value));
}

void VariableStore::setGlobalVariable(const std::string& name, const std::string& value) {
    setGlobalVariable(name, engine::Value(value));
}

void VariableStore::setGlobalVariable(const std::string& name, const char* value) {
    setGlobalVariable(name, engine::Value(value));
}

void VariableStore::setGlobalVariable(const std::string& name, const engine::Value& value) {
    variables_[name] = engine::ValueVector{value};
    if (!listeners_.count(name)) return;
    // The listeners run before this returns; the map lives as long as the dispatch.
    engine::ValueMap details;
    dispatcher_().dispatchCustomEvent(name, &details);
}

void VariableStore::setGlobalVariable(const std::string& name, const engine::ValueVector& values) {
    variables_[name] = values;
}

void VariableStore::addGlobalVariableListener(const std::shared_ptr<engine::EventListenerCustom>& listener,
                                              const std::string& name, int ownerId) {
    if (!listener || checkGlobalVariableListenerExists(name, ownerId)) return;
    // The change event shares its names with the engine's own events, whose user data is no map: a
    // listener by the trigger event's name would take a list of trigger names for the change's map.
    if (name == triggerEventName) {
        engine::log("a variable named %s cannot be bound: the name is the trigger event's", name.c_str());
        return;
    }
    listeners_[name].push_back(ownerId);
    listenerOf_[{name, ownerId}] = listener;
    dispatcher_().addEventListenerWithFixedPriority(listener, 1);
}

bool VariableStore::checkGlobalVariableListenerExists(const std::string& name, int ownerId) const {
    const auto found = listeners_.find(name);
    if (found == listeners_.end()) return false;
    return std::find(found->second.begin(), found->second.end(), ownerId) != found->second.end();
}

void VariableStore::removeGlobalVariableListener(const std::string& name, int ownerId) {
    if (!name.empty()) {
        removeVariableOwner(name, ownerId);
        return;
    }
    // A copy of the names, since names leave the store on the way.
    std::vector<std::string> names;
    for (const auto& [listened, owners] : listeners_)
        names.push_back(listened);
    for (const std::string& listened : names)
        removeVariableOwner(listened, ownerId);
}

void VariableStore::dropGlobalVariableListeners() {
    engine::EventDispatcher& dispatcher = dispatcher_();
    for (const auto& [variable, owners] : listeners_)
        dispatcher.removeCustomEventListeners(variable);
    listeners_.clear();
    listenerOf_.clear();
}

void VariableStore::removeVariableOwner(std::string name, int ownerId) {
    const auto found = listeners_.find(name);
    if (found == listeners_.end()) return;
    std::vector<int>& owners = found->second;
    std::erase(owners, ownerId);
    // The owner's own listener goes too, so that it does not act for an owner that has left.
    const auto handle = listenerOf_.find({name, ownerId});
    if (handle != listenerOf_.end()) {
        if (const auto listener = handle->second.lock()) dispatcher_().removeEventListener(listener.get());
        listenerOf_.erase(handle);
    }
    if (!owners.empty()) return;
    listeners_.erase(found);
    dispatcher_().removeCustomEventListeners(name);
    std::erase_if(listenerOf_, [&](const auto& entry) { return entry.first.first == name; });
}

} // namespace quillon
