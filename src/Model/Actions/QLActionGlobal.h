#pragma once

#include "Model/Actions/QLNodeAction.h"

namespace quillon {

// "global": a command to the book as a whole, named by "action", with its own keys beside it: turning
// pages and closing the book through the page's call-backs, time and its scale, pause, resume, mute and
// sound, the camera, the objects' drawn strokes, dynamic updates and resets, fired counts, screenshots
// and the flash, global variables, achievements and the stored settings.
//
// Runners run it on the page, not on a node: it does its work at once, inside the run, and builds no
// engine action, so "delay", "repeat" and "reverse" do not change what it does (a timed book action
// still waits for its "delay"). Its keys are read afresh at every run.
class QLActionGlobal : public QLNodeAction {
public:
    explicit QLActionGlobal(RunningBook& book) : QLNodeAction(book) {}
    QLActionGlobal(RunningBook& book, const engine::ValueMap& map) : QLActionGlobal(book) {
        initWithValueMap(map);
    }
    ~QLActionGlobal() override { QLActionGlobal::setup(); }

    void cleanup() override;
    void setup() override;
    // The base's reading; the map is kept for the commands when it has "action".
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    void runOnPage(QLPage* page) override { createFromActionMap(page); }
    bool shouldBeRunOnPage() const override { return true; }
    using QLNodeAction::createFromActionMap;
    // Runs the command on the page; returns no engine action.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(QLPage* page) override;

    engine::ValueMap getPageActionMap() const { return pageActionMap_; }
    void setPageActionMap(engine::ValueMap map) { pageActionMap_ = std::move(map); }

private:
    engine::ValueMap pageActionMap_;
};

} // namespace quillon
