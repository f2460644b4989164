#pragma once

#include "Engine/Core/Value.h"
#include "Model/QLArchive.h"
#include "Model/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Layer;
class Node;
} // namespace engine

namespace quillon {

class GestureRecognizer;
class RunningBook;
struct Gesture;

// The base of every trigger: a named condition on a page or an object that, when it fires, hands its
// action list to its owner. It owns the action list, attaches it to the owner's node, drives the actions
// and its own property tracking every frame, and applies the firing rule (cancellation, "fire_only_if",
// "allowed_only_after", "max_fire_number"), counting every permitted firing under its name.
//
// Triggers are held by std::shared_ptr, by their owner and by the trigger manager's running list, so a
// trigger can outlive its owner's list; the node it is attached to is held weakly.
class QLTrigger : public QLArchive, public std::enable_shared_from_this<QLTrigger> {
public:
    // Receives the fired actions; set by the owner.
    using ActionsHandler = std::function<void(const QLActionPtrVector& actions)>;

    explicit QLTrigger(RunningBook& book) : book_(book) {}
    QLTrigger(RunningBook& book, const engine::ValueMap& map);
    ~QLTrigger() override;
    QLTrigger(const QLTrigger&) = delete;
    QLTrigger& operator=(const QLTrigger&) = delete;

    // The base's clean-up, then setup(); the action list stays until the next reading.
    void cleanup() override;
    // The fields back to their defaults; the name, the node and the actions stay.
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    // The book that the trigger was made for.
    RunningBook& book() const { return book_; }
    std::shared_ptr<engine::Node> getNode() const { return node_.lock(); }
    void setNode(std::shared_ptr<engine::Node> node) { node_ = node; }
    // The name under which firings are counted and by which the trigger is fired; may be empty.
    std::string getTriggerName() const { return triggerName_; }
    virtual void setTriggerName(std::string name) { triggerName_ = std::move(name); }
    // What one firing is worth to a trigger counter.
    int getTriggerValue() const { return trigger_.triggerValue; }
    void setTriggerValue(int value) { trigger_.triggerValue = value; }
    // The whole trigger map; later reads ("fire_only_if", the kinds' keys, "delay") go to it.
    engine::ValueMap getTriggerMap() const { return trigger_.triggerMap; }
    void setTriggerMap(engine::ValueMap map) { trigger_.triggerMap = std::move(map); }
    // Names that must all have fired before this trigger may fire.
    std::vector<std::string> getFireOnlyAfter() const { return trigger_.fireOnlyAfter; }
    void setFireOnlyAfter(std::vector<std::string> names) { trigger_.fireOnlyAfter = std::move(names); }
    // -1: no limit; otherwise the most firings counted under the trigger's name.
    int getMaxFireNumber() const { return trigger_.maxFireNumber; }
    void setMaxFireNumber(int limit) { trigger_.maxFireNumber = limit; }
    bool getCancelled() const { return trigger_.cancelled; }
    void setCancelled(bool cancelled) { trigger_.cancelled = cancelled; }
    engine::ValueVector getTrack() const { return trigger_.track; }
    void setTrack(engine::ValueVector track) { trigger_.track = std::move(track); }

    // Attaches the trigger (and its actions) to the node: an object's node, or the page's layer.
    virtual void setOnNode(engine::Node& node);
    // The page is being left; nothing in the base.
    virtual void setOnLeave(engine::Node&) {}
    // Fires: the firing rule and the hand-over; kinds with a "delay" apply it first.
    virtual void fire();
    // The firing rule and the hand-over, at once.
    virtual void masterFire();
    // The trigger never fires again until it is read again.
    virtual void cancel() { trigger_.cancelled = true; }
    virtual bool isTargetTrigger() const { return false; }
    // Every frame, from the owner: the actions' updates, then the track.
    virtual void updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed);
    // "fire_when" read as true attempts a firing; other names are ignored.
    virtual void trackProperties(std::string name, std::string value);
    // The recognized call-back of the gesture kinds: stops the other trigger recognizers, then fires.
    virtual void gestureHandler(Gesture* gesture, GestureRecognizer* recognizer);

    // Evaluates the track list.
    void trackProperties();
    // The firing rule.
    bool canBeFired();

    const QLActionPtrVector& getActions() const { return actions_; }

    ActionsHandler actionsHandler;

protected:
    // The firing rule, then the hand-over of the list to the owner; the log lines name the signature.
    void fireWith(const char* signature, const QLActionPtrVector& list);

    // Every field that setup() puts back, with its default.
    struct TriggerFields {
        int triggerValue = 1;
        engine::ValueMap triggerMap;
        std::vector<std::string> fireOnlyAfter;
        int maxFireNumber = -1;
        bool cancelled = false;
        engine::ValueVector track;
    };
    TriggerFields trigger_;
    RunningBook& book_;
    std::weak_ptr<engine::Node> node_;
    std::string triggerName_;
    QLActionPtrVector actions_;
};

} // namespace quillon
