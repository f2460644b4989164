#include "Engine/Scene/EventDispatcher.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Scheduler.h"

#include <algorithm>
#include <unordered_map>

namespace engine {

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::add(const ListenerPtr& listener) {
    listener->registered_ = true;
    (dispatching_ ? pending_ : listeners_).push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener,
                                                             Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->tiedToNode_ = true;
    listener->node_ = node->weak_from_this();
    listener->nodeKey_ = node;
    listener->fixedPriority_ = 0;
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener,
                                                        int priority) {
    if (!listener || priority == 0 || listener->registered_) return;
    listener->tiedToNode_ = false;
    listener->fixedPriority_ = priority;
    add(listener);
}

std::shared_ptr<EventListenerCustom> EventDispatcher::addCustomEventListener(const std::string& name,
                                                                             EventListenerCustom::Callback callback) {
    auto listener = EventListenerCustom::create(name, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    listener->registered_ = false;
    if (!dispatching_) sweep();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    for (auto* list : {&listeners_, &pending_}) {
        for (auto& listener : *list) {
            if (listener->tiedToNode_ && listener->nodeKey_ == node) listener->registered_ = false;
        }
    }
    if (recursive) {
        for (auto& child : node->getChildren()) removeEventListenersForTarget(child.get(), true);
    }
    if (!dispatching_) sweep();
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    for (auto* list : {&listeners_, &pending_}) {
        for (auto& listener : *list) {
            if (listener->getType() == Event::Type::Custom &&
                static_cast<EventListenerCustom&>(*listener).getEventName() == name) {
                listener->registered_ = false;
            }
        }
    }
    if (!dispatching_) sweep();
}

void EventDispatcher::removeEventListenersForType(Event::Type type) {
    for (auto* list : {&listeners_, &pending_}) {
        for (auto& listener : *list) {
            if (listener->getType() == type) listener->registered_ = false;
        }
    }
    if (!dispatching_) sweep();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto* list : {&listeners_, &pending_}) {
        for (auto& listener : *list) listener->registered_ = false;
    }
    if (!dispatching_) sweep();
}

bool EventDispatcher::hasCustomEventListener(const std::string& name) const {
    for (auto* list : {&listeners_, &pending_}) {
        for (auto& listener : *list) {
            if (listener->registered_ && listener->getType() == Event::Type::Custom &&
                static_cast<EventListenerCustom&>(*listener).getEventName() == name) {
                return true;
            }
        }
    }
    return false;
}

void EventDispatcher::sweep() {
    std::erase_if(listeners_, [](const ListenerPtr& l) { return !l->registered_ || (l->tiedToNode_ && l->node_.expired()); });
    std::erase_if(pending_, [](const ListenerPtr& l) { return !l->registered_; });
    listeners_.insert(listeners_.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

bool EventDispatcher::canHear(const EventListener& listener) const {
    if (!listener.registered_ || !listener.enabled_) return false;
    if (!listener.tiedToNode_) return true;
    auto node = listener.node_.lock();
    return node && node->isRunning() && !Director::getInstance().getScheduler().isTargetPaused(node.get());
}

namespace {
// Numbers the nodes in drawing order, so that node-tied listeners can be sorted front to back.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    node->sortAllChildren();
    const auto& children = node->getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i].get(), order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i].get(), order, next);
}
} // namespace

std::vector<EventDispatcher::ListenerPtr> EventDispatcher::orderedListeners(Event::Type type,
                                                                            const std::string* customName) const {
    std::vector<ListenerPtr> before, nodes, after;
    for (const auto& listener : listeners_) {
        if (listener->getType() != type || !listener->registered_) continue;
        if (customName && static_cast<EventListenerCustom&>(*listener).getEventName() != *customName) continue;
        if (listener->tiedToNode_) {
            nodes.push_back(listener);
        } else {
            (listener->fixedPriority_ < 0 ? before : after).push_back(listener);
        }
    }
    auto byPriority = [](const ListenerPtr& a, const ListenerPtr& b) { return a->fixedPriority_ < b->fixedPriority_; };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    if (nodes.size() > 1) {
        std::unordered_map<const Node*, int> order;
        int next = 0;
        if (Scene* scene = Director::getInstance().getRunningScene()) numberInDrawOrder(scene, order, next);
        auto rank = [&](const ListenerPtr& l) {
            auto it = order.find(l->nodeKey_);
            return it == order.end() ? -1 : it->second;
        };
        // Front to back; among listeners of one node, the one added last hears first.
        std::vector<std::pair<int, ListenerPtr>> ranked;
        ranked.reserve(nodes.size());
        for (auto& l : nodes) ranked.emplace_back(rank(l), l);
        std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i] = ranked[i].second;
    }
    before.insert(before.end(), nodes.begin(), nodes.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchEvent(Event& event) {
    if (event.getType() != Event::Type::Custom && !inputEnabled_) return;
    if (event.getType() == Event::Type::Touch) {
        dispatchTouchEvent(static_cast<EventTouch&>(event));
        return;
    }
    const std::string* name =
        event.getType() == Event::Type::Custom ? &static_cast<EventCustom&>(event).getEventName() : nullptr;
    const auto listeners = orderedListeners(event.getType(), name);
    ++dispatching_;
    for (const auto& listener : listeners) {
        if (event.isStopped()) break;
        if (!canHear(*listener)) continue;
        event.setCurrentTarget(listener->tiedToNode_ ? listener->nodeKey_ : nullptr);
        auto keepNode = listener->node_.lock();
        switch (event.getType()) {
        case Event::Type::Custom: {
            auto& custom = static_cast<EventListenerCustom&>(*listener);
            if (custom.onEvent) custom.onEvent(&static_cast<EventCustom&>(event));
            break;
        }
        case Event::Type::Keyboard: {
            auto& keys = static_cast<EventListenerKeyboard&>(*listener);
            auto& key = static_cast<EventKeyboard&>(event);
            auto& callback = key.isPressed() ? keys.onKeyPressed : keys.onKeyReleased;
            if (callback) callback(key.getKeyCode(), &event);
            break;
        }
        case Event::Type::Acceleration: {
            auto& accel = static_cast<EventListenerAcceleration&>(*listener);
            if (accel.onAcceleration) accel.onAcceleration(static_cast<EventAcceleration&>(event).getAcceleration(), &event);
            break;
        }
        case Event::Type::Touch:
            break;
        }
    }
    if (--dispatching_ == 0) sweep();
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    EventCustom event(name, userData);
    dispatchEvent(event);
}

void EventDispatcher::dispatchTouches(EventTouch::Code code, const std::vector<Touch*>& touches) {
    EventTouch event(code, touches);
    dispatchEvent(event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    const auto listeners = orderedListeners(Event::Type::Touch, nullptr);
    ++dispatching_;
    for (Touch* touch : event.getTouches()) {
        for (const auto& base : listeners) {
            auto& listener = static_cast<EventListenerTouchOneByOne&>(*base);
            const bool hears = canHear(listener);
            event.setCurrentTarget(listener.tiedToNode_ ? listener.nodeKey_ : nullptr);
            auto keepNode = listener.node_.lock();
            bool swallowed = false;
            if (event.getCode() == EventTouch::Code::Began) {
                if (!hears || !listener.onTouchBegan) continue;
                if (listener.onTouchBegan(touch, &event) && listener.registered_) {
                    listener.claimed_.insert(touch->getId());
                    swallowed = listener.swallow_;
                }
            } else if (listener.claimed_.count(touch->getId())) {
                swallowed = listener.swallow_;
                if (event.getCode() == EventTouch::Code::Moved) {
                    if (hears && listener.onTouchMoved) listener.onTouchMoved(touch, &event);
                } else {
                    listener.claimed_.erase(touch->getId());
                    auto& callback =
                        event.getCode() == EventTouch::Code::Ended ? listener.onTouchEnded : listener.onTouchCancelled;
                    if (hears && callback) callback(touch, &event);
                }
            }
            if (swallowed || event.isStopped()) break;
        }
    }
    if (--dispatching_ == 0) sweep();
}

} // namespace engine
