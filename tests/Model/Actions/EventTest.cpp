/*
 * Checks that an event action fires triggers by name at the moment it runs, even without a node.
 * The fixture joins the parts into a chain: the action sends its names as a trigger event, the
 * listener hands them to the page and its objects, and a matching trigger passes its actions
 * through its handler to move or turn the node. The tests read the outcome from the manager's
 * fired counts, the node and the log. The handlers and the listener have to be in place before an
 * action is sent, which is why SetUp joins them.
 */
#include "KindStage.h"

#include "Engine/Core/Limits.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Model/Actions/QLEventAction.h"
#include "Model/Objects/QLObject.h"
#include "Model/QLPage.h"
#include "Model/Triggers/QLTrigger.h"
#include "Model/Triggers/QLTriggerManager.h"

#include <gmock/gmock.h>

#include <string>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using quillon::QLTriggerManager;

namespace {

class Thing : public quillon::QLObject {
public:
    using QLObject::QLObject;
    std::shared_ptr<engine::Node> getDisplayingNode() override { return engine::Node::create(); }
};

// A page with object 7 (node 7) on the book layer. The object's trigger "bell" moves it; the page's
// trigger "gong" turns object 7. A listener of the trigger event stands where the page's will: it fires
// the page's and the objects' triggers of the names it hears.
class EventActions : public kindtest::KindStage {
protected:
    void SetUp() override {
        KindStage::SetUp();
        auto* layer = bookLayer.get();
        manager().eventDispatcherProvider = [] {
            return &engine::Director::getInstance().getEventDispatcher();
        };
        page->layerProvider = [layer] { return layer; };
        page->setLayer(layer);

        object->setTag(7);
        object->setNode(node);
        // The page holds the object, so the handler keeps a plain pointer to the page. A shared
        // pointer here would tie the two into a ring that is never freed.
        object->actionsHandler = [page = page.get()](quillon::QLObject& owner,
                                                     const quillon::QLActionPtrVector& actions) {
            page->objectActionsHandler(owner, actions);
        };
        page->objects.push_back(object);
        object->setTriggers({trigger("bell", moveBy)});
        // The object holds its trigger, so this handler too takes a plain pointer to its owner.
        object->getTriggers().front()->actionsHandler = [object = object.get()](const auto& actions) {
            object->handleTriggerActions(actions);
        };
        page->pageTriggers.push_back(trigger("gong", turnObject));
        page->pageTriggers.front()->actionsHandler = [page = page.get()](const auto& actions) {
            page->handlePageTriggerActions(actions);
        };

        manager().addEventListener(engine::EventListenerCustom::create(
            quillon::triggerEventName, [page = page.get()](engine::EventCustom* event) {
                const auto names = *static_cast<quillon::QLTriggerNameArray*>(event->getUserData());
                page->fireTriggersWithName(names);
                // The loop walks a copy of the list, so a trigger whose actions add or remove
                // objects cannot invalidate it.
                for (const auto& each : quillon::QLObjectPtrArray(page->objects))
                    each->fireTriggersWithName(names);
            }));
    }

    QLTriggerManager& manager() { return state().triggers(); }
    std::shared_ptr<quillon::QLTrigger> trigger(const std::string& name, const ValueMap& action) {
        return std::make_shared<quillon::QLTrigger>(
            state(), ValueMap{{"trigger_name", name}, {"actions", ValueVector{action}}});
    }
    int fired(const std::string& name) { return manager().wasFiredTimesTriggerWithName(name); }
    // Runs the event action as a start action of the page with target tag 0 does: without a node.
    std::shared_ptr<quillon::QLNodeAction> send(ValueMap map) {
        map["type"] = "event";
        auto action = make(map);
        action->runAction(nullptr, nullptr);
        return action;
    }

    const ValueMap moveBy{{"type", "move_by"}, {"delta", ValueMap{{"x", 0.1}}}};
    const ValueMap turnObject{{"type", "rotate_by"}, {"angle", 90}, {"target_tag", 7}};
    std::shared_ptr<quillon::QLPage> page = std::make_shared<quillon::QLPage>(state());
    std::shared_ptr<Thing> object = std::make_shared<Thing>(state());
};

TEST_F(EventActions, FiresEveryTriggerOfEitherNameBeforeItReturnsAndWithoutANode) {
    // The counts are read with no frame in between, so the delay of 5 does not hold the firing
    // back.
    send({{"trigger_names", ValueVector{"bell", "gong"}}, {"delay", 5}});
    EXPECT_EQ(fired("bell"), 1);
    EXPECT_EQ(fired("gong"), 1);
    // Neither triggered action names a duration, so one frame is enough to see both done.
    wait(1.0f / 60.0f);
    EXPECT_NEAR(node->getPositionX(), 113.6f, 1e-2f);
    EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
}

TEST_F(EventActions, NamesAreReadOnceWhenTheActionIsMade) {
    state().variables().setGlobalVariables({{"which", ValueVector{"bell"}}});
    auto action = make({{"type", "event"}, {"trigger_names", ValueVector{"{which}"}}});
    // "{which}" was resolved to "bell" when the action was made, so this later value must not
    // reach it.
    state().variables().setGlobalVariable("which", "gong");
    action->runAction(nullptr, nullptr);
    EXPECT_EQ(fired("bell"), 1);
    EXPECT_EQ(fired("gong"), 0);
    EXPECT_EQ(std::dynamic_pointer_cast<quillon::QLEventAction>(action)->getTriggerNames(),
              quillon::QLTriggerNameArray{"bell"});
}

TEST_F(EventActions, WithoutNamesTheActionIsMadeAndFiresNothing) {
    auto action = send({{"delay", 1}});
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(loggedLines("key not found: trigger_names"), 1);
    EXPECT_EQ(loggedLines("no any trigger name"), 1);
    // Its reading failed, so it was put back to its defaults.
    EXPECT_TRUE(action->getActionMap().empty());

    send({{"trigger_names", ValueVector{"nobody"}}});
    EXPECT_EQ(fired("bell") + fired("gong"), 0);
}

TEST_F(EventActions, InASequenceItFiresWhenTheSequenceIsBuilt) {
    // The count is read long before the delay of 5 is over, so the event fires while the sequence
    // is put together and leaves no step in it to run.
    run({{"type", "sequence"},
         {"delay", 5},
         {"actions", ValueVector{ValueMap{{"type", "event"}, {"trigger_names", ValueVector{"gong"}}}}}});
    EXPECT_EQ(fired("gong"), 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "the gong's turn, not the sequence";
}

TEST_F(EventActions, ATriggerThatFiresItselfByNameComesToAnEnd) {
    // Firing "echo" runs an event action that fires "echo" again, so the chain has no end of its
    // own. The limit has to cut it: the count is then above 1 but not above maxWorkPerEvent, and
    // the log tells that work was dropped.
    auto echo = trigger("echo", {{"type", "event"}, {"trigger_names", ValueVector{"echo"}}});
    echo->actionsHandler = [page = page.get()](const auto& actions) {
        page->handlePageTriggerActions(actions);
    };
    page->pageTriggers.push_back(echo);
    send({{"trigger_names", ValueVector{"echo"}}});
    EXPECT_GT(fired("echo"), 1);
    EXPECT_LE(fired("echo"), engine::limits::maxWorkPerEvent);
    EXPECT_GT(loggedLines("dropped"), 0);
}

} // namespace
