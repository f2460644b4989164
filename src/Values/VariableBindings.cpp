/*
 * Registers an owner's listeners through the store and remembers those that were kept, so that
 * release can withdraw exactly these from the store and then from the dispatcher.
 */
#include "Values/VariableBindings.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/EventListener.h"
#include "Values/VariableStore.h"

namespace quillon {

bool VariableBindings::bind(VariableStore& store, const std::string& variable, int ownerTag,
                            std::function<void(engine::EventCustom*)> onChange) {
    auto listener = engine::EventListenerCustom::create(variable, std::move(onChange));
    store.addGlobalVariableListener(listener, variable, ownerTag);
    // The store reports no refusal, so the listener itself is asked; a refused one is not
    // remembered, or release would take out another's registration.
    if (!listener->isRegistered()) return false;
    bound_.push_back({variable, ownerTag, std::move(listener)});
    return true;
}

void VariableBindings::release(VariableStore& store) {
    // Emptied first, so a repeated release finds nothing to do.
    const auto bound = std::move(bound_);
    bound_.clear();
    if (bound.empty()) return;
    for (const auto& entry : bound)
        store.removeGlobalVariableListener(entry.variable, entry.ownerTag);
    // The registry keeps a variable's listeners while the variable has other owners.
    if (!engine::Director::exists()) return;
    auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
    for (const auto& entry : bound)
        dispatcher.removeEventListener(entry.listener.get());
}

} // namespace quillon
