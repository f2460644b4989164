#pragma once

#include "Engine/Scene/EventListener.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// Delivers events to listeners. Listeners tied to nodes hear an event front to back (the reverse of
// drawing order), whatever the node's visibility, and only while the node is on the stage; fixed-priority
// listeners below 0 come before them and those above 0 after them, lowest first. A listener added during
// a dispatch hears the next event; one removed during it hears nothing more.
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

    void dispatchEvent(Event& event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
    void dispatchTouches(EventTouch::Code code, const std::vector<Touch*>& touches);

    // Input (touches, keys, acceleration) is not delivered while disabled, as during a transition.
    // Custom events always are.
    void setInputEnabled(bool enabled) { inputEnabled_ = enabled; }
    bool isInputEnabled() const { return inputEnabled_; }

private:
    using ListenerPtr = std::shared_ptr<EventListener>;
    std::vector<ListenerPtr> orderedListeners(Event::Type type, const std::string* customName) const;
    bool canHear(const EventListener& listener) const;
    void dispatchTouchEvent(EventTouch& event);
    void add(const ListenerPtr& listener);
    void sweep();

    std::vector<ListenerPtr> listeners_;
    std::vector<ListenerPtr> pending_;
    int dispatching_ = 0;
    bool inputEnabled_ = true;
};

} // namespace engine
