#pragma once

#include "Model/Actions/QLNodeAction.h"
#include "Model/Types.h"

namespace quillon {

// "event": fires triggers by name. When it runs it hands "trigger_names" to the trigger manager, which
// sends the trigger event at once: the page's and its objects' triggers of those names fire before the
// run returns. It needs no layer and no node, and "delay" does not postpone it. The names are read once,
// when the action is made.
class QLEventAction : public QLNodeAction {
public:
    explicit QLEventAction(RunningBook& book) : QLNodeAction(book) {}
    QLEventAction(RunningBook& book, const engine::ValueMap& map) : QLEventAction(book) {
        initWithValueMap(map);
    }
    ~QLEventAction() override { triggerNames_.clear(); }

    void setup() override;
    // The base's reading, then "trigger_names", required: without it the reading fails, and the action
    // fires nothing.
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    void runAction(engine::Layer* layer, engine::Node* node) override { createFromActionMap(layer, node); }
    using QLNodeAction::createFromActionMap;
    // Sends the names and returns no engine action.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;

    QLTriggerNameArray getTriggerNames() const { return triggerNames_; }
    void setTriggerNames(QLTriggerNameArray names) { triggerNames_ = std::move(names); }

private:
    QLTriggerNameArray triggerNames_;
};

} // namespace quillon
