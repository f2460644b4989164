/*
 * Fires triggers by event name or directly and checks when their actions run, how delays are read,
 * and what ends or limits a firing. pageWith() builds a page from trigger maps and connects it to
 * the manager, so that a sent name travels through the event listener to the page and on to its
 * triggers. The names of fired triggers gather in one list, and log lines show refusals. Delayed
 * firings need wait() to let time pass, whereas those without a delay are complete when the call
 * returns.
 */
#include "Engine/Core/Limits.h"
#include "Engine/Scene/EventListener.h"
#include "Model/QLPage.h"
#include "Model/Triggers/QLCollisionTrigger.h"
#include "Model/Triggers/QLEventTrigger.h"
#include "Model/Triggers/QLSeparateTrigger.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "TriggerStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using quillon::QLDelayedTrigger;
using quillon::QLEventTrigger;
using testing::HasSubstr;

namespace {

// A page whose page triggers hear the trigger event, as the page scene sets it up.
class EventTriggers : public inputtest::TriggerStage {
protected:
    // The page made from the trigger maps; their hand-overs are recorded.
    std::shared_ptr<quillon::QLPage> pageWith(const ValueVector& triggers) {
        page = std::make_shared<quillon::QLPage>(book(), ValueMap{{"page_triggers", triggers}});
        for (const auto& trigger : page->pageTriggers)
            record(*trigger);
        // The listener holds the page weakly. With a strong reference the page would live on after
        // page.reset(), and a trigger could not disappear during its wait. The user data is cast
        // without a check, so whoever sends this event must attach a QLTriggerNameArray.
        manager().addEventListener(engine::EventListenerCustom::create(
            quillon::triggerEventName,
            [weak = std::weak_ptr<quillon::QLPage>(page)](engine::EventCustom* event) {
                if (const auto listening = weak.lock())
                    listening->fireTriggersWithName(
                        *static_cast<quillon::QLTriggerNameArray*>(event->getUserData()));
            }));
        return page;
    }
    // The map is taken by value and then completed, so a "type" or "trigger_name" among the given
    // keys is overwritten.
    static ValueMap eventTrigger(const std::string& name, ValueMap keys = {}) {
        keys["type"] = "event_trigger";
        keys["trigger_name"] = name;
        return keys;
    }
    void setVariable(const std::string& name, Value value) {
        // The whole set is read, one entry replaced and the set written back, so the other
        // variables are handed back with it. The value is stored as a list of one element.
        auto variables = book().variables().getGlobalVariables();
        variables[name] = ValueVector{std::move(value)};
        book().variables().setGlobalVariables(variables);
    }

    std::shared_ptr<quillon::QLPage> page;
};

TEST_F(EventTriggers, WithoutADelayTheActionsComeBeforeTheSendReturns) {
    pageWith({eventTrigger("open"), eventTrigger("other"), eventTrigger("open")});
    ASSERT_NE(std::dynamic_pointer_cast<QLEventTrigger>(page->pageTriggers[0]), nullptr);
    manager().sendEventWithTriggerNames({"open"});
    EXPECT_EQ(fired, (std::vector<std::string>{"open", "open"}));
    // One event was sent, but two triggers carry the name and each firing counts.
    EXPECT_EQ(manager().wasFiredTimesTriggerWithName("open"), 2);
}

TEST_F(EventTriggers, ADelayWaitsAndTheRuleIsAppliedWhenItEnds) {
    // Both events start a wait, since nothing has fired yet. When the waits end after 1 s, the
    // first firing uses up the allowance of one and the second is refused.
    pageWith({eventTrigger("late", {{"delay", 1}, {"max_fire_number", 1}})});
    manager().sendEventWithTriggerNames({"late"});
    manager().sendEventWithTriggerNames({"late"});
    wait(0.5);
    EXPECT_TRUE(fired.empty());
    wait(0.6);
    EXPECT_EQ(fired, (std::vector<std::string>{"late"}));
    EXPECT_EQ(logged("trigger name: late, can not be fired"), 1);
    // An event trigger does not tell the end of its wait.
    EXPECT_EQ(logged("fire time"), 0);

    // Cancelled during its wait, it does not fire when the wait ends.
    fired.clear();
    // The earlier firing has used up the limit of one. Without this reset the refusal below could
    // come from the limit instead of from cancel().
    manager().resetFiredTriggerCount("");
    page->pageTriggers[0]->fire();
    page->pageTriggers[0]->cancel();
    wait(1.1);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(logged("trigger name: late, can not be fired"), 2);
}

TEST_F(EventTriggers, TheDelayIsReadAtTheFirstFiringAndKeptUntilTheNextReading) {
    setVariable("pause", 1);
    const ValueMap map = eventTrigger("t", {{"delay", "{pause}"}});
    pageWith({map});
    auto& trigger = dynamic_cast<QLDelayedTrigger&>(*page->pageTriggers[0]);
    // Building the trigger does not resolve "{pause}" yet; the first fire() does.
    EXPECT_FALSE(trigger.getFireTimeSet());
    trigger.fire();
    // The second firing still waits 1 s, so both have ended after 1.1 s. If the changed variable
    // were read again, just one would have.
    setVariable("pause", 3);
    trigger.fire();
    EXPECT_EQ(trigger.getFireTime(), 1.0f);
    wait(1.1);
    EXPECT_EQ(fired.size(), 2u);

    trigger.parseAndUpdateFromValueMap(map);
    record(trigger);
    trigger.fire();
    // This firing would end after 3 s and no time passes for it here, so the third entry counted
    // below comes from the firing with the delay set to zero.
    EXPECT_EQ(trigger.getFireTime(), 3.0f);

    // A delay chosen by hand is used as it is.
    trigger.setFireTime(0.0f);
    trigger.fire();
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(EventTriggers, NoDelayThatIsAPositiveNumberFiresAtOnce) {
    // Zero, a negative number, a word and "nan" must each count as no delay. No wait() follows, so
    // a firing that was put off would be missed by the check.
    const Value delays[] = {Value(0), Value(-1), Value("soon"), Value("nan")};
    for (const Value& delay : delays) {
        fired.clear();
        pageWith({eventTrigger("now", {{"delay", delay}})});
        page->pageTriggers[0]->fire();
        EXPECT_EQ(fired.size(), 1u) << delay.asString();
    }
    // Without a node to wait on, a delayed firing is lost and said to be.
    fired.clear();
    manager().scheduleNodeProvider = nullptr;
    pageWith({eventTrigger("later", {{"delay", 0.1}})});
    page->pageTriggers[0]->fire();
    wait(0.2);
    EXPECT_TRUE(fired.empty());
    EXPECT_THAT(logLines.back(), HasSubstr("no any schedule node"));
}

TEST_F(EventTriggers, CollisionAndSeparateTellTheEndOfTheirWait) {
    struct Case {
        const char* type;
        int told;
    };
    for (const Case& c : {Case{"collision", 1}, Case{"separate", 1}, Case{"event_trigger", 0}}) {
        logLines.clear();
        fired.clear();
        // Made through the common base class, so one loop can cover the three types. The local
        // pointer keeps the trigger alive through both waits.
        auto trigger = make<QLDelayedTrigger>({{"type", c.type}, {"trigger_name", "contact"}, {"delay", 2}});
        ASSERT_NE(trigger, nullptr) << c.type;
        place(trigger, *node);
        trigger->fire();
        wait(1.9);
        EXPECT_TRUE(fired.empty()) << c.type;
        wait(0.2);
        EXPECT_EQ(fired.size(), 1u) << c.type;
        // The log is cleared for each case, so the count is that of one trigger: one line for
        // contact triggers, none for the event trigger.
        EXPECT_EQ(logged("trigger name: contact; fire time: 2.000000"), c.told) << c.type;
    }
    EXPECT_NE(make<quillon::QLCollisionTrigger>({{"type", "collision"}}), nullptr);
    EXPECT_NE(make<quillon::QLSeparateTrigger>({{"type", "separate"}}), nullptr);
}

TEST_F(EventTriggers, ATriggerGoneDuringItsWaitFiresNothing) {
    pageWith({eventTrigger("gone", {{"delay", 0.5}})});
    page->pageTriggers[0]->fire();
    page.reset();
    wait(0.6);
    EXPECT_TRUE(fired.empty());
    // This looks for the message of an accepted firing; a refusal reads "can not be fired" and
    // would not match.
    EXPECT_EQ(logged("can be fired"), 0);
}

TEST_F(EventTriggers, ATriggerThatFiresItselfByNameStopsAtTheLimitOfOneEvent) {
    pageWith({eventTrigger("again")});
    // Its actions send its own name, as an event action in its list would.
    auto& trigger = *page->pageTriggers[0];
    int runs = 0;
    // Replaces the recording handler set by pageWith(), so runs are counted here instead. With no
    // delay each send happens inside the previous one, and the nesting grows until the limit drops
    // an event.
    trigger.actionsHandler = [&](const quillon::QLActionPtrVector&) {
        ++runs;
        manager().sendEventWithTriggerNames({"again"});
    };
    manager().sendEventWithTriggerNames({"again"});
    EXPECT_GT(runs, 1);
    EXPECT_LE(runs, engine::limits::maxEventDepth);
    EXPECT_EQ(logged("the innermost is dropped"), 1);

    // The next event has the whole allowance again.
    const int before = runs;
    manager().sendEventWithTriggerNames({"again"});
    // If the first event led to N runs, the total must now be 2N: the nesting depth has to be back
    // at its start once the outermost send returns.
    EXPECT_EQ(runs - before, before);
}

TEST_F(EventTriggers, ADelayedTriggerThatFiresItselfGoesOnAtItsOwnPace) {
    pageWith({eventTrigger("tick", {{"delay", 1}})});
    int runs = 0;
    page->pageTriggers[0]->actionsHandler = [&](const quillon::QLActionPtrVector&) {
        ++runs;
        manager().sendEventWithTriggerNames({"tick"});
    };
    manager().sendEventWithTriggerNames({"tick"});
    // The runs come at 1, 2 and 3 s, and the fourth would be due at 4 s. Each send returns before
    // the next firing, so the nesting never builds up and the depth limit does not end the chain.
    wait(3.1);
    EXPECT_EQ(runs, 3);
}

} // namespace
