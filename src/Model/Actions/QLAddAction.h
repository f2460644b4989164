#pragma once

#include "Model/Actions/QLAnimatedAction.h"

#include <memory>

namespace quillon {

class QLPage;

// Adds to a page while the book runs: the "additions" map goes to the page, which makes the objects it
// describes (put on the stage at the page's next frame), attaches new followers to its objects and
// appends sounds, start actions and page triggers. The page is "page" by index, else "scene" by name,
// else the current one, so it need not be the page on the stage. The work is done at once and no engine
// action is built: "delay", "ease", "repeat" and "reverse" change nothing.
class QLAddAction : public QLAnimatedAction {
public:
    explicit QLAddAction(RunningBook& book) : QLAnimatedAction(book) {}
    QLAddAction(RunningBook& book, const engine::ValueMap& map);
    ~QLAddAction() override;

    void cleanup() override;
    // The base's defaults, then an empty add map.
    void setup() override;
    // Keeps the whole map as the add map when it has "additions".
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    // Edits the page only when run with both a layer and a node, as an object's actions are.
    void runAction(engine::Layer* layer, engine::Node* node) override;
    using QLAnimatedAction::createFromActionMap;
    // Edits the page whatever the layer and the node; returns no engine action.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;

    // The action map, kept only when it has "additions"; empty otherwise.
    engine::ValueMap getAddMap() const { return add_.addMap; }
    void setAddMap(engine::ValueMap map) { add_.addMap = std::move(map); }

private:
    struct AddFields {
        engine::ValueMap addMap;
    };
    AddFields add_;
};

// The page that an add or a remove action edits: "page" by index from 0, else "scene" by name (the
// first page when none has it), else the current page; none for an index outside the book or without
// an open book.
std::shared_ptr<QLPage> pageToEdit(const RunningBook& running, const engine::ValueMap& actionMap);

} // namespace quillon
