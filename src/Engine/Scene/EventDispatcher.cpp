/*
 * Delivers touch, keyboard, acceleration and custom events to listeners, before the dispatch call
 * returns. dispatchEvent takes a sorted snapshot from orderedListeners, then asks canHear just
 * before each call, so call-backs may add, remove or disable listeners while an event is under
 * way. A registration number ties the two together: a listener removed since the snapshot no
 * longer matches its entry. Touches take their own path, where a listener that claims a finger at
 * Began gets that finger's later events.
 */
#include "Engine/Scene/EventDispatcher.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Scheduler.h"
#include "Engine/Scene/TransitionScene.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

namespace engine {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    for (auto& listener : listeners_)
        unregister(*listener);
}

// Listeners are kept in the order added, and each registration gets a fresh number. A listener
// removed and added again therefore counts as another one: a snapshot that holds 5 does not match
// the new 9.
void EventDispatcher::add(const ListenerPtr& listener) {
    listener->registration_ = nextRegistration_++;
    listeners_.push_back(listener);
}

// Takes back what a registration set, so that a listener someone still holds can be added again
// elsewhere. Touch claims go too; otherwise it could get Moved for a finger it claimed under its
// old registration.
void EventDispatcher::unregister(EventListener& listener) {
    listener.registration_ = 0;
    listener.node_.reset();
    listener.nodeShared_ = false;
    listener.nodeKey_ = nullptr;
    listener.fixedPriority_ = 0;
    if (listener.getType() == Event::Type::Touch)
        static_cast<EventListenerTouchOneByOne&>(listener).claimed_.clear();
}

template <typename Predicate> void EventDispatcher::removeWhere(Predicate predicate) {
    std::erase_if(listeners_, [&](const ListenerPtr& listener) {
        if (!predicate(*listener)) return false;
        unregister(*listener);
        return true;
    });
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener,
                                                             Node* node) {
    if (!listener || !node) return;
    if (listener->isRegistered()) {
        log("an event listener cannot be added twice");
        return;
    }
    listener->nodeKey_ = node;
    listener->node_ = node->weak_from_this();
    // An expired pointer here means that no shared_ptr owns the node yet, as in its constructor.
    // nodeShared_ keeps that case apart from a node that was shared and has since gone; canHear
    // looks again only in the first case.
    listener->nodeShared_ = !listener->node_.expired();
    listener->fixedPriority_ = 0;
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener,
                                                        int priority) {
    if (!listener) return;
    if (priority == 0) {
        log("fixed priority 0 belongs to the scene graph; the event listener is not added");
        return;
    }
    if (listener->isRegistered()) {
        log("an event listener cannot be added twice");
        return;
    }
    listener->fixedPriority_ = priority;
    add(listener);
}

std::shared_ptr<EventListenerCustom>
EventDispatcher::addCustomEventListener(const std::string& name, EventListenerCustom::Callback callback) {
    auto listener = EventListenerCustom::create(name, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    removeWhere([&](const EventListener& l) { return &l == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Compared by address, not through node_, which may be empty or expired.
    removeWhere([&](const EventListener& l) { return l.nodeKey_ == node; });
    if (recursive) {
        for (auto& child : node->getChildren())
            removeEventListenersForTarget(child.get(), true);
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    removeWhere([&](const EventListener& l) {
        return l.getType() == Event::Type::Custom &&
               static_cast<const EventListenerCustom&>(l).getEventName() == name;
    });
}

void EventDispatcher::removeEventListenersForType(Event::Type type) {
    removeWhere([&](const EventListener& l) { return l.getType() == type; });
}

void EventDispatcher::removeAllEventListeners() {
    removeWhere([](const EventListener&) { return true; });
}

bool EventDispatcher::hasCustomEventListener(const std::string& name) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const ListenerPtr& l) {
        return l->getType() == Event::Type::Custom &&
               static_cast<EventListenerCustom&>(*l).getEventName() == name;
    });
}

// Asked again before each call, because an earlier call-back for the same event may have removed
// or disabled the listener or paused its node. For a node-tied listener, node receives a strong
// reference to hold during the call; for a fixed priority it stays empty.
bool EventDispatcher::canHear(const Hearing& hearing, std::shared_ptr<Node>& node) {
    EventListener& listener = *hearing.listener;
    if (listener.registration_ != hearing.registration || !listener.enabled_) return false;
    if (!listener.nodeKey_) return true;
    if (!listener.nodeShared_) {
        // Registered from the node's constructor, before the node was shared.
        listener.node_ = listener.nodeKey_->weak_from_this();
        listener.nodeShared_ = !listener.node_.expired();
    }
    node = listener.node_.lock();
    return node && node->isRunning() && !Director::getInstance().getScheduler().isTargetPaused(node.get());
}

namespace {
// Numbers the nodes in drawing order, so that node-tied listeners can be sorted front to back.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    if (!node) return;
    const auto& children = node->getChildren();
    // Children with negative z are numbered before their parent, and the loop stops at the first
    // that is not negative, so the children must be sorted by z. For leaf children at z -1, 0 and
    // 2 with next at 0, the first gets 0, the parent 1, the others 2 and 3.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        numberInDrawOrder(children[i].get(), order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i)
        numberInDrawOrder(children[i].get(), order, next);
}

void numberStage(Scene* scene, std::unordered_map<const Node*, int>& order, int& next) {
    numberInDrawOrder(scene, order, next);
    // A transition draws its two scenes itself; they are not its children.
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) {
        Scene* first = transition->isInSceneOnTop() ? transition->getOutScene() : transition->getInScene();
        Scene* second = transition->isInSceneOnTop() ? transition->getInScene() : transition->getOutScene();
        numberInDrawOrder(first, order, next);
        numberInDrawOrder(second, order, next);
    }
}
} // namespace

// A custom name may be given only with Type::Custom, because the cast below relies on it. Disabled
// and paused listeners are listed too; canHear decides about them at call time.
std::vector<EventDispatcher::Hearing> EventDispatcher::orderedListeners(Event::Type type,
                                                                        const std::string* customName) const {
    std::vector<Hearing> before, nodes, after;
    for (const auto& listener : listeners_) {
        if (listener->getType() != type) continue;
        if (customName && static_cast<EventListenerCustom&>(*listener).getEventName() != *customName)
            continue;
        Hearing hearing{listener, listener->registration_};
        if (listener->nodeKey_) {
            nodes.push_back(std::move(hearing));
        } else {
            (listener->fixedPriority_ < 0 ? before : after).push_back(std::move(hearing));
        }
    }
    // Lower numbers hear first, and the stable sort keeps equal priorities in the order added.
    // Priorities 3, -1, -5 and 1 come out as -5, -1, then the node-tied listeners, then 1, 3.
    auto byPriority = [](const Hearing& a, const Hearing& b) {
        return a.listener->fixedPriority_ < b.listener->fixedPriority_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    if (nodes.size() > 1) {
        std::unordered_map<const Node*, int> order;
        int next = 0;
        numberStage(Director::getInstance().getRunningScene(), order, next);
        auto rank = [&](const Hearing& h) {
            auto it = order.find(h.listener->nodeKey_);
            // A node outside the running stage ranks -1, behind the numbered ones, which start at
            // 0.
            return it == order.end() ? -1 : it->second;
        };
        // Front to back; among listeners of one node, the one added last hears first.
        std::vector<std::tuple<int, std::uint64_t, Hearing>> ranked;
        ranked.reserve(nodes.size());
        for (auto& h : nodes)
            ranked.emplace_back(rank(h), h.registration, std::move(h));
        // Descending by rank, then by registration: (7, 2), (3, 9) and (7, 5) come out as (7, 5),
        // (7, 2), (3, 9).
        std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
            return std::tie(std::get<0>(a), std::get<1>(a)) > std::tie(std::get<0>(b), std::get<1>(b));
        });
        for (std::size_t i = 0; i < nodes.size(); ++i)
            nodes[i] = std::move(std::get<2>(ranked[i]));
    }
    before.insert(before.end(), nodes.begin(), nodes.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::dispatchEvent(Event& event) {
    // Switched-off input holds back touch, keyboard and acceleration events; custom events still
    // go through.
    if (event.getType() != Event::Type::Custom && !inputEnabled_) return;
    // A call-back may dispatch further events, and two that answer each other would recurse
    // without end. depth_ counts the dispatches in progress, so each way out below has to count it
    // down again.
    if (depth_ >= limits::maxEventDepth) {
        log("events nested more than %d deep; the innermost is dropped", limits::maxEventDepth);
        return;
    }
    ++depth_;
    if (event.getType() == Event::Type::Touch) {
        dispatchTouchEvent(static_cast<EventTouch&>(event));
        --depth_;
        return;
    }
    const std::string* name =
        event.getType() == Event::Type::Custom ? &static_cast<EventCustom&>(event).getEventName() : nullptr;
    // The list shares ownership of the listeners, so a call-back can remove its own listener
    // without destroying it in mid-call. Listeners added meanwhile wait for the next event.
    for (const auto& hearing : orderedListeners(event.getType(), name)) {
        if (event.isStopped()) break;
        std::shared_ptr<Node> node; // keeps the node alive through its listener's call
        if (!canHear(hearing, node)) continue;
        event.setCurrentTarget(node.get());
        switch (event.getType()) {
        case Event::Type::Custom: {
            auto& custom = static_cast<EventListenerCustom&>(*hearing.listener);
            if (custom.onEvent) custom.onEvent(&static_cast<EventCustom&>(event));
            break;
        }
        case Event::Type::Keyboard: {
            auto& keys = static_cast<EventListenerKeyboard&>(*hearing.listener);
            auto& key = static_cast<EventKeyboard&>(event);
            auto& callback = key.isPressed() ? keys.onKeyPressed : keys.onKeyReleased;
            if (callback) callback(key.getKeyCode(), &event);
            break;
        }
        case Event::Type::Acceleration: {
            auto& accel = static_cast<EventListenerAcceleration&>(*hearing.listener);
            if (accel.onAcceleration) {
                accel.onAcceleration(static_cast<EventAcceleration&>(event).getAcceleration(), &event);
            }
            break;
        }
        case Event::Type::Touch:
            break;
        }
    }
    // The event belongs to the caller and may outlive the node, which the loop no longer keeps
    // alive.
    event.setCurrentTarget(nullptr);
    --depth_;
}

// The event lives on the stack for this call alone, so listeners must not keep the pointer they
// are given.
void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    EventCustom event(name, userData);
    dispatchEvent(event);
}

void EventDispatcher::dispatchTouches(EventTouch::Code code, const std::vector<Touch*>& touches) {
    EventTouch event(code, touches);
    dispatchEvent(event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    // Sorted once for the whole event: a node reordered by the first finger's call-back keeps its
    // old place for the second.
    const auto listeners = orderedListeners(Event::Type::Touch, nullptr);
    const EventTouch::Code code = event.getCode();
    for (Touch* touch : event.getTouches()) {
        if (!touch) break;
        // A listener that stops the event stops it for its own finger: two fingers lifted in one event
        // over two tap triggers fire both.
        event.resumePropagation();
        const int id = touch->getId();
        if (code == EventTouch::Code::Began) {
            // Ids come back: a claim whose end was never delivered (input was off) is void now.
            for (const auto& hearing : listeners) {
                static_cast<EventListenerTouchOneByOne&>(*hearing.listener).claimed_.erase(id);
            }
        }
        for (const auto& hearing : listeners) {
            auto& listener = static_cast<EventListenerTouchOneByOne&>(*hearing.listener);
            // Began is offered front to back; later codes reach claimers alone. If the front
            // listener claims finger 3 and swallows it, the one behind is never asked and skips
            // Moved and Ended for 3 here; without swallowing, both can claim it.
            if (code != EventTouch::Code::Began && !listener.claimed_.count(id)) continue;
            std::shared_ptr<Node> node;
            const bool hears = canHear(hearing, node);
            event.setCurrentTarget(node.get());
            if (code == EventTouch::Code::Began) {
                if (!hears || !listener.onTouchBegan) continue;
                const bool claims = listener.onTouchBegan(touch, &event);
                // A listener removed by its own began call-back claims nothing.
                if (claims && listener.registration_ == hearing.registration) {
                    listener.claimed_.insert(id);
                    if (listener.swallow_) break;
                }
            } else {
                // A claimer that cannot hear now (its node paused) still holds the touch.
                const bool swallows = listener.swallow_;
                if (code == EventTouch::Code::Moved) {
                    if (hears && listener.onTouchMoved) listener.onTouchMoved(touch, &event);
                } else {
                    // The claim ends before the call-back runs, and even if the listener cannot
                    // hear, so a call-back that dispatches touches itself finds the finger already
                    // released.
                    listener.claimed_.erase(id);
                    auto& callback =
                        code == EventTouch::Code::Ended ? listener.onTouchEnded : listener.onTouchCancelled;
                    if (hears && callback) callback(touch, &event);
                }
                if (swallows) break;
            }
            // Ends the round for this finger only. A claim made during Began stands, so the
            // listener that stopped the event still gets the finger's later events.
            if (event.isStopped()) break;
        }
    }
    event.setCurrentTarget(nullptr);
}

} // namespace engine
