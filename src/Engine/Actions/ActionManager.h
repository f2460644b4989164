#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node. Safe against changes during its pass: an action that stops itself,
// another action, or removes (and so deletes) its own node; an action added during the pass is started
// at once (or at its first step, when it asks for that) and steps from the next frame on.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(std::shared_ptr<Action> action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // Removes the first action of the target with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // Removes every action of the target whose flags share a bit with the given flags.
    void removeActionsByFlags(unsigned flags, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    // Called as a node is destroyed: drops its actions without touching the node again.
    void forgetTarget(const Node* target);

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // One frame with the scaled frame time.
    void update(float delta);

private:
    struct Entry {
        std::shared_ptr<Action> action;
        bool removed = false;
        bool fresh = false;     // added during this pass; steps from the next one
        bool unstarted = false; // takes its start values at its first step
    };
    struct Element {
        Node* target = nullptr;
        std::vector<Entry> entries;
        bool paused = false;
    };
    Element* find(const Node* target) const;
    // Erases what was marked removed in one element, or, during the pass, leaves it to the sweep after it.
    void tidy(Element* element);
    // Erases what was marked removed everywhere.
    void sweep();

    // Targets in the order they first ran an action, so that a frame repeats exactly.
    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    bool updating_ = false;
    bool sweepDue_ = false; // something was marked removed or added during a pass
};

} // namespace engine
