#include "Runtime/BookManager.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Model/Triggers/QLTriggerManager.h"

#include <algorithm>

namespace quillon {

namespace {
engine::EventDispatcher& dispatcher() { return engine::Director::getInstance().getEventDispatcher(); }
} // namespace

void BookManager::setGlobalVariable(const std::string& name, int value) {
    setGlobalVariable(name, engine::Value(value));
}

void BookManager::setGlobalVariable(const std::string& name, float value) {
    setGlobalVariable(name, engine::Value(value));
}

void BookManager::setGlobalVariable(const std::string& name, bool value) {
    setGlobalVariable(name, engine::Value(value));
}

void BookManager::setGlobalVariable(const std::string& name, const std::string& value) {
    setGlobalVariable(name, engine::Value(value));
}

void BookManager::setGlobalVariable(const std::string& name, const char* value) {
    setGlobalVariable(name, engine::Value(value));
}

void BookManager::setGlobalVariable(const std::string& name, const engine::Value& value) {
    play_.variables[name] = engine::ValueVector{value};
    if (!play_.variableListeners.count(name)) return;
    // The listeners run before this returns; the map lives as long as the dispatch.
    engine::ValueMap details;
    dispatcher().dispatchCustomEvent(name, &details);
}

void BookManager::setGlobalVariable(const std::string& name, const engine::ValueVector& values) {
    play_.variables[name] = values;
}

void BookManager::addGlobalVariableListener(const std::shared_ptr<engine::EventListenerCustom>& listener,
                                            const std::string& name, int ownerId) {
    if (!listener || checkGlobalVariableListenerExists(name, ownerId)) return;
    // The change event shares its names with the engine's own events, whose user data is no map: a
    // listener by the trigger event's name would take a list of trigger names for the change's map.
    if (name == triggerEventName) {
        engine::log("a variable named %s cannot be bound: the name is the trigger event's", name.c_str());
        return;
    }
    play_.variableListeners[name].push_back(ownerId);
    variableListenerOf_[{name, ownerId}] = listener;
    dispatcher().addEventListenerWithFixedPriority(listener, 1);
}

bool BookManager::checkGlobalVariableListenerExists(const std::string& name, int ownerId) const {
    const auto found = play_.variableListeners.find(name);
    if (found == play_.variableListeners.end()) return false;
    return std::find(found->second.begin(), found->second.end(), ownerId) != found->second.end();
}

void BookManager::removeGlobalVariableListener(const std::string& name, int ownerId) {
    if (!name.empty()) {
        removeVariableOwner(name, ownerId);
        return;
    }
    // A copy of the names, since names leave the store on the way.
    std::vector<std::string> names;
    for (const auto& [listened, owners] : play_.variableListeners)
        names.push_back(listened);
    for (const std::string& listened : names)
        removeVariableOwner(listened, ownerId);
}

void BookManager::removeVariableOwner(std::string name, int ownerId) {
    const auto found = play_.variableListeners.find(name);
    if (found == play_.variableListeners.end()) return;
    std::vector<int>& owners = found->second;
    std::erase(owners, ownerId);
    // The owner's own listener goes too, so that it does not act for an owner that has left.
    const auto handle = variableListenerOf_.find({name, ownerId});
    if (handle != variableListenerOf_.end()) {
        if (const auto listener = handle->second.lock()) dispatcher().removeEventListener(listener.get());
        variableListenerOf_.erase(handle);
    }
    if (!owners.empty()) return;
    play_.variableListeners.erase(found);
    dispatcher().removeCustomEventListeners(name);
    std::erase_if(variableListenerOf_, [&](const auto& entry) { return entry.first.first == name; });
}

} // namespace quillon
