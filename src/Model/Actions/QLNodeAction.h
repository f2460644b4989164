#pragma once

#include "Engine/Core/Value.h"
#include "Model/QLArchive.h"
#include "Model/Types.h"

#include <memory>
#include <string>

namespace engine {
class Action;
class ActionInterval;
class Layer;
class Node;
} // namespace engine

namespace quillon {

class QLPage;
class RunningBook;

// The base of every action of a book. An action keeps its whole map and reads most keys again at every
// run, so that references, random ranges and expressions give a fresh value each time. A run either
// builds an engine action and runs it on a node, or does its work at once.
//
// The node is that of the trigger or interaction owning the action; the action holds it weakly.
class QLNodeAction : public QLArchive {
public:
    explicit QLNodeAction(RunningBook& book) : book_(book) {}
    // Copies the map into the action map, then reads it.
    QLNodeAction(RunningBook& book, const engine::ValueMap& map);
    ~QLNodeAction() override;
    QLNodeAction(const QLNodeAction&) = delete;
    QLNodeAction& operator=(const QLNodeAction&) = delete;

    void cleanup() override;
    // The fields back to their defaults; the node, the name and the action tag stay.
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    // The book that the action was made for.
    RunningBook& book() const { return book_; }
    std::shared_ptr<engine::Node> getNode() const { return node_.lock(); }
    void setNode(std::shared_ptr<engine::Node> node) { node_ = node; }
    // The action's book map, unresolved.
    engine::ValueMap getActionMap() const { return action_.actionMap; }
    void setActionMap(engine::ValueMap map) { action_.actionMap = std::move(map); }
    bool getReverseAction() const { return action_.reverseAction; }
    void setReverseAction(bool reverse) { action_.reverseAction = reverse; }
    // 0 plays once, n > 0 plays n times in all, n < 0 repeats for ever.
    int getRepeatAction() const { return action_.repeatAction; }
    void setRepeatAction(int repeat) { action_.repeatAction = repeat; }
    engine::ValueMap getEaseMap() const { return action_.easeMap; }
    void setEaseMap(engine::ValueMap map) { action_.easeMap = std::move(map); }
    std::string getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // 0: the node the runner gives; -1: the page's layer; otherwise the tag of a page object.
    int getTargetTag() const { return action_.targetTag; }
    void setTargetTag(int tag) { action_.targetTag = tag; }
    // The engine action tag of the wrapped engine action.
    int getActionTag() const { return actionTag_; }
    void setActionTag(int tag) { actionTag_ = tag; }
    bool getLocalPath() const { return action_.localPath; }
    void setLocalPath(bool localPath) { action_.localPath = localPath; }
    // Seconds before the engine action starts; for timed book actions also the book time they run at.
    float getDelay() const { return action_.delay; }
    void setDelay(float seconds) { action_.delay = seconds; }
    engine::ValueVector getTrack() const { return action_.track; }
    void setTrack(engine::ValueVector track) { action_.track = std::move(track); }

    // Runs the action; either argument may be none. The base builds and drops the result, so a kind
    // that runs an engine action overrides this.
    virtual void runAction(engine::Layer* layer, engine::Node* node);
    // The owning trigger or interaction is attached to its node.
    virtual void setOnNode(engine::Node& node);
    // Runs a page-level action on the page; the base only logs its signature.
    virtual void runOnPage(QLPage* page);
    // True for actions that runners must run on the page instead of a node.
    virtual bool shouldBeRunOnPage() const { return false; }
    // Builds this run's engine action (none for kinds that do their work at once, here).
    virtual std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                        engine::Node* node);
    virtual std::shared_ptr<engine::ActionInterval> createFromActionMap(QLPage* page);
    virtual unsigned getDefaultActionFlag() { return nodeActionFlag; }
    // Wraps a built engine action for running; the base returns it unchanged.
    virtual std::shared_ptr<engine::Action> getPreppedAction(std::shared_ptr<engine::ActionInterval> action);
    // Every frame, from the owning trigger or interaction: evaluates the track.
    virtual void updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed);
    // Receives one tracked value; no kind of action applies any.
    virtual void trackProperties(std::string property, std::string value);

    // Re-reads "action_tag", "delay", "repeat" and "reverse"; the first step of every build.
    void parseMainActionVariables();
    // Evaluates the track list.
    void trackProperties();

protected:
    // Every field that setup() puts back, with its default.
    struct ActionFields {
        engine::ValueMap actionMap;
        bool reverseAction = false;
        int repeatAction = 0;
        engine::ValueMap easeMap;
        int targetTag = 0;
        bool localPath = false;
        float delay = 0.0f;
        engine::ValueVector track;
    };
    ActionFields action_;
    RunningBook& book_;
    std::weak_ptr<engine::Node> node_;
    std::string name_;
    int actionTag_ = 0;
};

// The value that one property-track source names, as text: {"accessor" name [, "tag" n]} (a property of
// the node with the tag, else a global property), {"expression" name} or {"variable" name}; the first
// present wins, and anything else gives empty text. Actions, triggers and objects track alike.
std::string trackedValue(const engine::ValueMap& source);

} // namespace quillon
