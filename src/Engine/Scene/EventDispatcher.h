#pragma once

#include "Engine/Scene/EventListener.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Delivers events to listeners. Listeners tied to nodes hear an event front to back (the reverse of
// drawing order; among listeners of one node, the one added last first), whatever the node's
// visibility, and only while the node is on the stage and not paused; fixed-priority listeners below 0
// come before them and those above 0 after them, lowest first. A listener added during a dispatch
// hears the next event, nested ones included; one removed during it hears nothing more.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener, Node* node);
    // priority must not be 0 (that is the scene graph's).
    void addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener, int priority);
    // A custom listener with fixed priority 1.
    std::shared_ptr<EventListenerCustom> addCustomEventListener(const std::string& name,
                                                                EventListenerCustom::Callback callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& name);
    void removeEventListenersForType(Event::Type type);
    void removeAllEventListeners();
    bool hasCustomEventListener(const std::string& name) const;

    // An event dispatched from inside more than limits::maxEventDepth dispatches is dropped (logged).
    void dispatchEvent(Event& event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
    void dispatchTouches(EventTouch::Code code, const std::vector<Touch*>& touches);

    // Input (touches, keys, acceleration) is not delivered while disabled, as during a transition.
    // Custom events always are.
    void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    bool isInputEnabled() const { return inputEnabled_; }

private:
    using ListenerPtr = std::shared_ptr<EventListener>;
    // A listener as it was registered when a dispatch began.
    struct Hearing {
        ListenerPtr listener;
        std::uint64_t registration;
    };
    std::vector<Hearing> orderedListeners(Event::Type type, const std::string* customName) const;
    static bool canHear(const Hearing& hearing, std::shared_ptr<Node>& node);
    void dispatchTouchEvent(EventTouch& event);
    void add(const ListenerPtr& listener);
    void unregister(EventListener& listener);
    template <typename Predicate> void removeWhere(Predicate predicate);

    // Dispatches iterate over copies, so this may change at any time.
    std::vector<ListenerPtr> listeners_;
    std::uint64_t nextRegistration_ = 1;
    int depth_ = 0;
    bool inputEnabled_ = true;
};

} // namespace engine
