#include "Engine/Actions/ActionManager.h"

#include "Engine/Actions/Action.h"
#include "Engine/Scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(std::shared_ptr<Action> action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        elements_.push_back(std::make_unique<Element>());
        element = elements_.back().get();
        element->target = target;
        element->paused = paused;
        index_[target] = element;
    }
    element->entries.push_back({action, false, updating_, action->startsAtFirstStep()});
    if (updating_) sweepDue_ = true;
    if (!action->startsAtFirstStep()) action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    for (auto& element : elements_) {
        for (auto& entry : element->entries)
            entry.removed = true;
    }
    sweepDue_ = true;
    if (!updating_) sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (auto& entry : element->entries)
        entry.removed = true;
    tidy(element);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) {
        // An action that has not started yet knows no target.
        const auto holds = [action](const std::unique_ptr<Element>& e) {
            return std::any_of(e->entries.begin(), e->entries.end(),
                               [action](const Entry& entry) { return entry.action.get() == action; });
        };
        const auto found = std::find_if(elements_.begin(), elements_.end(), holds);
        if (found == elements_.end()) return;
        element = found->get();
    }
    for (auto& entry : element->entries) {
        if (entry.action.get() == action && !entry.removed) {
            entry.removed = true;
            break;
        }
    }
    tidy(element);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (auto& entry : element->entries) {
        if (!entry.removed && entry.action->getTag() == tag) {
            entry.removed = true;
            break;
        }
    }
    tidy(element);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (auto& entry : element->entries) {
        if (entry.action->getTag() == tag) entry.removed = true;
    }
    tidy(element);
}

void ActionManager::removeActionsByFlags(unsigned flags, Node* target) {
    Element* element = find(target);
    if (!element || flags == 0) return;
    for (auto& entry : element->entries) {
        if (entry.action->getFlags() & flags) entry.removed = true;
    }
    tidy(element);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Element* element = find(target)) {
        for (const auto& entry : element->entries) {
            if (!entry.removed && entry.action->getTag() == tag) return entry.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return static_cast<std::size_t>(std::count_if(element->entries.begin(), element->entries.end(),
                                                  [](const Entry& e) { return !e.removed; }));
}

void ActionManager::forgetTarget(const Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (auto& entry : element->entries)
        entry.removed = true;
    element->target = nullptr;
    index_.erase(target);
    tidy(element);
}

void ActionManager::tidy(Element* element) {
    if (updating_) {
        sweepDue_ = true;
        return;
    }
    // Dropped last: the end of an action may remove more.
    std::vector<std::shared_ptr<Action>> dropped;
    std::erase_if(element->entries, [&dropped](Entry& e) {
        if (e.removed) dropped.push_back(std::move(e.action));
        return e.removed;
    });
    // Only this element changed: a page that leaves takes its nodes one by one, and a pass over every
    // element for each of them would grow with the square of the page.
    if (element->entries.empty() || !element->target) {
        if (element->target) index_.erase(element->target);
        std::erase_if(elements_, [element](const std::unique_ptr<Element>& e) { return e.get() == element; });
    }
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float delta) {
    updating_ = true;
    // Elements may be appended during the pass (a new target); indices stay valid, iterators would not.
    for (std::size_t e = 0; e < elements_.size(); ++e) {
        Element* element = elements_[e].get();
        if (!element->target || element->paused) continue;
        // An action that runs code may remove its own node and so delete it; the node is then held
        // until its actions are done. Most actions only set properties and need no hold.
        std::shared_ptr<Node> keep;
        for (std::size_t i = 0; i < element->entries.size(); ++i) {
            if (element->entries[i].removed || element->entries[i].fresh) continue;
            // Entries are only marked during the pass and erased after it, so the action outlives its
            // step even when the entries move or the action is removed.
            Action* action = element->entries[i].action.get();
            if (!keep && action->mayRunCode()) keep = element->target->weak_from_this().lock();
            if (element->entries[i].unstarted) {
                element->entries[i].unstarted = false;
                action->startWithTarget(element->target);
            }
            action->step(delta);
            // The step may have added entries (the vector may have moved) or removed this one.
            Entry& entry = element->entries[i];
            if (!entry.removed && action->isDone()) {
                action->stop();
                entry.removed = true;
                sweepDue_ = true;
            }
            if (element->paused || !element->target) break;
        }
    }
    updating_ = false;
    // Most frames change nothing: every action still runs and none was added.
    if (sweepDue_) sweep();
}

void ActionManager::sweep() {
    sweepDue_ = false;
    // Dropped last: the end of an action may remove more.
    std::vector<std::shared_ptr<Action>> dropped;
    for (auto& element : elements_) {
        std::erase_if(element->entries, [&dropped](Entry& e) {
            if (e.removed) dropped.push_back(std::move(e.action));
            return e.removed;
        });
        for (auto& entry : element->entries)
            entry.fresh = false;
    }
    std::erase_if(elements_, [this](const std::unique_ptr<Element>& element) {
        if (!element->entries.empty() && element->target) return false;
        if (element->target) index_.erase(element->target);
        return true;
    });
}

} // namespace engine
