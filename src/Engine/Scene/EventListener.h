#pragma once

#include "Engine/Scene/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace engine {

class Node;

// What hears events of one type. A listener is registered with one dispatcher at a time, either tied
// to a node (it hears while the node is on the stage and not paused) or with a fixed priority.
class EventListener {
public:
    explicit EventListener(Event::Type type) : type_(type) {}
    virtual ~EventListener() = default;
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    Event::Type getType() const { return type_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isRegistered() const { return registration_ != 0; }
    // The node it is tied to, or null.
    Node* getNode() const { return nodeKey_; }
    int getFixedPriority() const { return fixedPriority_; }

private:
    friend class EventDispatcher;
    Event::Type type_;
    bool enabled_ = true;
    // 0 while not registered; otherwise the number of the registration, so that a listener removed
    // and added again during one dispatch does not hear that dispatch's event a second time.
    std::uint64_t registration_ = 0;
    // nodeKey_ stays valid while the listener is registered: a node unregisters its listeners as it
    // goes. node_ is filled on first use when the node was not yet shared at registration (in its
    // constructor).
    std::weak_ptr<Node> node_;
    bool nodeShared_ = false;
    Node* nodeKey_ = nullptr;
    int fixedPriority_ = 0;
};

// Single touches: the listener whose began call-back answers true claims the touch, hears its moves
// and its end (or a cancel), and when it swallows, no later listener hears that touch.
class EventListenerTouchOneByOne : public EventListener {
public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::make_shared<EventListenerTouchOneByOne>();
    }
    EventListenerTouchOneByOne() : EventListener(Event::Type::Touch) {}

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    bool hasClaimed(int touchId) const { return claimed_.count(touchId) != 0; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::set<int> claimed_;
};

class EventListenerKeyboard : public EventListener {
public:
    static std::shared_ptr<EventListenerKeyboard> create() {
        return std::make_shared<EventListenerKeyboard>();
    }
    EventListenerKeyboard() : EventListener(Event::Type::Keyboard) {}

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventListenerAcceleration : public EventListener {
public:
    using Callback = std::function<void(const Acceleration&, Event*)>;
    static std::shared_ptr<EventListenerAcceleration> create(Callback callback) {
        auto listener = std::make_shared<EventListenerAcceleration>();
        listener->onAcceleration = std::move(callback);
        return listener;
    }
    EventListenerAcceleration() : EventListener(Event::Type::Acceleration) {}

    Callback onAcceleration;
};

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;
    static std::shared_ptr<EventListenerCustom> create(std::string name, Callback callback) {
        auto listener = std::make_shared<EventListenerCustom>();
        listener->name_ = std::move(name);
        listener->onEvent = std::move(callback);
        return listener;
    }
    EventListenerCustom() : EventListener(Event::Type::Custom) {}

    const std::string& getEventName() const { return name_; }
    Callback onEvent;

private:
    std::string name_;
};

} // namespace engine
