#pragma once

#include "Engine/Scene/Event.h"

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace engine {

class Node;

class EventListener {
public:
    explicit EventListener(Event::Type type) : type_(type) {}
    virtual ~EventListener() = default;

    Event::Type getType() const { return type_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    friend class EventDispatcher;
    Event::Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    bool tiedToNode_ = false;
    std::weak_ptr<Node> node_;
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
    static std::shared_ptr<EventListenerKeyboard> create() { return std::make_shared<EventListenerKeyboard>(); }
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
