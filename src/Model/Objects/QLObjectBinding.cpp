#include "Model/Objects/QLObject.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/EventListener.h"
#include "Runtime/BookManager.h"

namespace quillon {

void QLObject::addListener(std::string variable, std::string property) {
    if (variable.empty()) return;
    auto listener =
        engine::EventListenerCustom::create(variable, [object = std::weak_ptr<QLObject* const>(lifetime_),
                                                       variable, property](engine::EventCustom* event) {
            if (const auto self = object.lock()) (*self)->onBoundVariableChanged(event, variable, property);
        });
    setHasEventListener(true);
    const int ownerTag = getTag();
    BookManager::getInstance().addGlobalVariableListener(listener, variable, ownerTag);
    // The registry keeps one listener per variable and owner tag and lets go of a second one; only a
    // listener that it kept is this object's to take out again.
    if (listener->isRegistered()) boundListeners_.push_back({variable, ownerTag, std::move(listener)});
}

void QLObject::removeListeners() {
    const auto listeners = std::move(boundListeners_);
    boundListeners_.clear();
    setHasEventListener(false);
    if (listeners.empty()) return;
    // By variable and tag, not by tag alone: untagged objects share the tag 0, and the listeners of
    // another object bound to the same variables stay.
    auto& book = BookManager::getInstance();
    for (const auto& bound : listeners)
        book.removeGlobalVariableListener(bound.variable, bound.ownerTag);
    // The registry keeps a variable's listeners while the variable has other owners.
    if (!engine::Director::exists()) return;
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    for (const auto& bound : listeners)
        dispatcher.removeEventListener(bound.listener.get());
}

void QLObject::onBoundVariableChanged(engine::EventCustom*, const std::string&, const std::string&) {
    // Applying the change to the bound property is not built yet: the change is ignored.
}

} // namespace quillon
