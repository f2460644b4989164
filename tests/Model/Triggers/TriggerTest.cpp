/*
 * Checks the behaviour that trigger kinds have in common and the manager through which they know
 * of each other. An attempt to fire passes the gates (cancelled, limit, condition, required
 * names), raises the count for the trigger's name, refreshes the counters and only then hands over
 * the actions. Those counts live in the book's manager, so triggers of one name share them. Named
 * firings travel as an event to the owners, which fire their matching triggers before the send
 * returns. The last tests cover the manager's lists of recognizers and running triggers, and the
 * factory.
 */
#include "Engine/Core/Limits.h"
#include "Engine/Scene/EventListener.h"
#include "Input/TapGestureRecognizer.h"
#include "Input/TouchStage.h"
#include "Model/Triggers/QLTrigger.h"
#include "Model/Triggers/QLTriggerFactory.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Runtime/BookManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using quillon::QLTrigger;
using quillon::QLTriggerManager;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class Triggers : public inputtest::TouchStage {
protected:
    void SetUp() override {
        TouchStage::SetUp();
        bookState = std::make_unique<quillon::BookManager>();
    }
    void TearDown() override {
        // The book state goes before the stage it was created on, in the reverse order of SetUp.
        bookState.reset();
        TouchStage::TearDown();
    }
    quillon::BookManager& book() const { return *bookState; }
    QLTriggerManager& manager() { return book().triggers(); }

    // A trigger read from the map whose hand-overs are counted in `fired`.
    std::shared_ptr<QLTrigger> trigger(const ValueMap& map) {
        auto made = std::make_shared<QLTrigger>(book(), map);
        // The name is copied when the handler is made, so the record stays readable even after the
        // trigger is gone.
        made->actionsHandler = [this, name = made->getTriggerName()](const quillon::QLActionPtrVector&) {
            fired.push_back(name);
        };
        return made;
    }
    int refusals() const {
        int count = 0;
        for (const auto& line : logLines)
            count += line.find("can not be fired") != std::string::npos;
        return count;
    }
    void setVariable(const std::string& name, Value value) {
        // The globals are copied, changed and written back as a whole, which leaves variables set
        // earlier in place. Each value is wrapped in a list.
        auto variables = book().variables().getGlobalVariables();
        variables[name] = ValueVector{std::move(value)};
        book().variables().setGlobalVariables(variables);
    }

    std::vector<std::string> fired;
    std::unique_ptr<quillon::BookManager> bookState;
};

TEST_F(Triggers, LimitIsSharedByName) {
    auto first = trigger({{"trigger_name", "a"}, {"max_fire_number", 2}});
    auto twin = trigger({{"trigger_name", "a"}, {"max_fire_number", 2}});
    first->fire();
    twin->fire();
    EXPECT_EQ(manager().wasFiredTimesTriggerWithName("a"), 2);
    // Each trigger has fired only once, but the name has reached 2, so both are refused from here
    // on.
    first->fire();
    twin->fire();
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(refusals(), 2);
    EXPECT_THAT(logLines.back(), HasSubstr("trigger name: a, can not be fired"));
}

TEST_F(Triggers, LimitNeedsANameAndANumberFromZero) {
    struct Case {
        ValueMap map;
        int expectedFirings;
    };
    // Without a name there is no count to compare, so the limit of 3 lets all five attempts
    // through. A negative limit means no limit, while a word reads as 0 and refuses from the first
    // attempt.
    const Case cases[] = {
        {{{"trigger_name", "zero"}, {"max_fire_number", 0}}, 0},
        {{{"max_fire_number", 3}}, 5},
        {{{"trigger_name", "negative"}, {"max_fire_number", -5}}, 5},
        {{{"trigger_name", "word"}, {"max_fire_number", "many"}}, 0},
        {{{"trigger_name", "unlimited"}}, 5},
    };
    for (const Case& c : cases) {
        fired.clear();
        auto made = trigger(c.map);
        for (int i = 0; i < 5; ++i)
            made->fire();
        EXPECT_EQ(static_cast<int>(fired.size()), c.expectedFirings) << made->getTriggerName();
    }
    // Without a name nothing is counted.
    EXPECT_EQ(manager().wasFiredTimesTriggerWithName(""), 0);
}

TEST_F(Triggers, FireOnlyIfTakesFourWordsResolvedAtEachAttempt) {
    // The match is exact: "YES" and "yes" pass, "Yes" and "TRUE" do not. An empty condition also
    // refuses, unlike a map without the key.
    const std::vector<std::pair<std::string, bool>> words = {
        {"true", true}, {"1", true},   {"YES", true},   {"yes", true}, {"Yes", false},
        {"yEs", false}, {"no", false}, {"TRUE", false}, {"", false},
    };
    for (const auto& [word, fires] : words) {
        fired.clear();
        trigger({{"fire_only_if", word}})->fire();
        EXPECT_EQ(fired.size(), fires ? 1u : 0u) << '"' << word << '"';
    }

    fired.clear();
    // The braces name a variable that is looked up at each attempt. Resolved once at reading, the
    // second attempt would see the same value as the first.
    auto gated = trigger({{"fire_only_if", "{open}"}});
    setVariable("open", "no");
    gated->fire();
    setVariable("open", "yes");
    gated->fire();
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(Triggers, AllowedOnlyAfterEveryNameHasFiredSinceTheReset) {
    auto gated = trigger({{"allowed_only_after", ValueVector{"a", "b"}}});
    auto a = trigger({{"trigger_name", "a"}});
    auto b = trigger({{"trigger_name", "b"}});
    a->fire();
    // Only "a" has fired, so the gate stays shut. After "b" it opens, and the three records are a,
    // b and the unnamed gated trigger.
    gated->fire();
    EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
    b->fire();
    gated->fire();
    EXPECT_EQ(fired.size(), 3u);

    // Taking back one of the two names is enough to shut the gate again.
    manager().resetFiredTriggerCount("a");
    gated->fire();
    EXPECT_EQ(fired.size(), 3u);
    a->fire();
    // An empty name resets all that the gate relies on: "a" has just fired again and "b" was still
    // counted, yet the attempt is refused. The fourth record is the second firing of "a".
    manager().resetFiredTriggerCount("");
    gated->fire();
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(Triggers, CancelledNeverFiresUntilReadAgain) {
    const ValueMap map{{"trigger_name", "c"}};
    auto made = trigger(map);
    made->cancel();
    made->fire();
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(refusals(), 1);
    // Reading the map anew is what lifts the cancellation; the refused attempt before it left one
    // line in the log.
    made->parseAndUpdateFromValueMap(map);
    made->fire();
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(Triggers, CountsAndCountersComeBeforeTheActions) {
    struct Counter : quillon::QLTriggerCounterProtocol {
        std::vector<int>* seen = nullptr;
        QLTriggerManager* triggers = nullptr;
        // Notes the count as it stands at the moment of the refresh, so the test can tell whether
        // it was raised before or after.
        void updateCounter() override { seen->push_back(triggers->wasFiredTimesTriggerWithName("n")); }
    };
    std::vector<int> seen;
    auto counter = std::make_shared<Counter>();
    counter->seen = &seen;
    counter->triggers = &manager();
    manager().addTriggerCounter(counter);
    auto made = trigger({{"trigger_name", "n"}});
    made->actionsHandler = [&](const quillon::QLActionPtrVector&) { seen.push_back(-1); };
    made->fire();
    made->fire();
    // The handler writes -1, so each pair reads: count already raised, counter refreshed, then the
    // actions.
    EXPECT_EQ(seen, (std::vector<int>{1, -1, 2, -1}));

    // A counter that has gone is passed over; a removed one is no longer refreshed.
    auto other = std::make_shared<Counter>();
    other->seen = &seen;
    other->triggers = &manager();
    manager().addTriggerCounter(other);
    // Were the manager an owner of its counters, this one would survive the reset and write a 3
    // below. Its entry expires instead.
    counter.reset();
    manager().removeTriggerCounter(other.get());
    seen.clear();
    made->fire();
    EXPECT_EQ(seen, (std::vector<int>{-1}));
}

TEST_F(Triggers, FireWhenTrackFiresEveryFrameWhileTrue) {
    auto watched = trigger({{"trigger_name", "w"},
                            {"track", ValueVector{ValueMap{{"property", "fire_when"},
                                                           {"track", ValueMap{{"variable", "ready"}}}}}}});
    auto layer = engine::Layer::create();
    // Nothing is tracked before the trigger is attached.
    setVariable("ready", "1");
    // The variable is already true, but the track starts working only once the trigger has a node.
    watched->updateOnLayer(*layer, 0.1f);
    EXPECT_TRUE(fired.empty());

    watched->setOnNode(*node);
    setVariable("ready", "0");
    watched->updateOnLayer(*layer, 0.1f);
    EXPECT_TRUE(fired.empty());
    setVariable("ready", "1");
    // The track looks at the value, not at its change: two updates while it is true make two
    // firings.
    watched->updateOnLayer(*layer, 0.1f);
    watched->updateOnLayer(*layer, 0.1f);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(Triggers, ReadingKeepsTheNameAndResetsTheRest) {
    // Built directly because nothing is fired here. Both action entries are unusable, one with an
    // unknown type and one with none, and are dropped without stopping the reading.
    auto made = std::make_shared<QLTrigger>(
        book(), ValueMap{{"trigger_name", "kept"},
                         {"trigger_value", 5},
                         {"max_fire_number", 2},
                         {"allowed_only_after", ValueVector{"x"}},
                         {"actions", ValueVector{ValueMap{{"type", "unknown"}}, ValueMap{{"no", "type"}}}}});
    EXPECT_EQ(made->getTriggerValue(), 5);
    EXPECT_EQ(made->getMaxFireNumber(), 2);
    EXPECT_THAT(made->getFireOnlyAfter(), ElementsAre("x"));
    EXPECT_TRUE(made->getActions().empty());

    // An empty map sets the value back to 1, the limit to -1, which means none, and clears the
    // required names. The name is the one thing that stays.
    made->parseAndUpdateFromValueMap({});
    EXPECT_EQ(made->getTriggerName(), "kept");
    EXPECT_EQ(made->getTriggerValue(), 1);
    EXPECT_EQ(made->getMaxFireNumber(), -1);
    EXPECT_TRUE(made->getFireOnlyAfter().empty());
}

// An owner of triggers, as a page or an object is.
struct Owner : quillon::QLTriggerOwnerProtocol {
    quillon::QLTriggerPtrVector triggers;
    void fireTriggersWithName(const quillon::QLTriggerNameArray& names) override {
        // As a set, a name that is listed twice fires its triggers once.
        const std::set<std::string> wanted(names.begin(), names.end());
        for (const auto& trigger : triggers) {
            // Unnamed triggers are passed over even when an empty name is among those wanted.
            if (!trigger->getTriggerName().empty() && wanted.count(trigger->getTriggerName()))
                trigger->fire();
        }
    }
};

class TriggerEvent : public Triggers {
protected:
    void SetUp() override {
        Triggers::SetUp();
        manager().eventDispatcherProvider = [] { return &dispatcher(); };
        // Overrides nothing from the base: delayed calls wait on the stage's node here, which is
        // why the tests can ask that node for their keys.
        manager().scheduleNodeProvider = [this] { return node.get(); };
    }
    // Installs the listener through which the owners hear named firings.
    void listen(std::vector<Owner*> owners) {
        manager().addEventListener(engine::EventListenerCustom::create(
            quillon::triggerEventName, [owners](engine::EventCustom* event) {
                // The event carries a bare pointer to the sender's list of names. The type in the
                // cast has to match what the manager sends, and the list is used only during the
                // dispatch.
                const auto& names = *static_cast<quillon::QLTriggerNameArray*>(event->getUserData());
                for (Owner* owner : owners)
                    owner->fireTriggersWithName(names);
            }));
    }
};

TEST_F(TriggerEvent, NamedFiringReachesEveryOwnerBeforeTheCallReturns) {
    Owner page, object;
    page.triggers = {trigger({{"trigger_name", "open"}}), trigger({{"trigger_name", "other"}})};
    object.triggers = {trigger({{"trigger_name", "open"}}), trigger({})};
    listen({&page, &object});

    // Two owners each hold an "open", so one send makes two firings and a count of 2. A name that
    // no trigger carries is not counted, because the firing counts and not the sending.
    manager().sendEventWithTriggerNames({"open", "missing"});
    EXPECT_EQ(fired, (std::vector<std::string>{"open", "open"}));
    EXPECT_EQ(manager().wasFiredTimesTriggerWithName("open"), 2);
    EXPECT_EQ(manager().wasFiredTimesTriggerWithName("missing"), 0);
}

TEST_F(TriggerEvent, OnePageListensAtATime) {
    Owner old, current;
    old.triggers = {trigger({{"trigger_name", "t"}})};
    current.triggers = {trigger({{"trigger_name", "t"}})};
    listen({&old});
    // The second listener takes the place of the first. If both stayed, the old owner's trigger
    // would fire too and the count would be 2.
    listen({&current});
    manager().sendEventWithTriggerNames({"t"});
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(manager().wasFiredTimesTriggerWithName("t"), 1);
}

TEST_F(TriggerEvent, WithoutNamesOrDispatcherNothingIsSent) {
    Owner page;
    page.triggers = {trigger({{"trigger_name", "t"}})};
    listen({&page});
    manager().sendEventWithTriggerNames({});
    EXPECT_THAT(logLines.back(), HasSubstr("no any trigger name"));

    // Without a provider the manager has no dispatcher, and both sending and listening end with a
    // line in the log. The listener passed below may be null because that check comes up first.
    manager().eventDispatcherProvider = nullptr;
    manager().sendEventWithTriggerNames({"t"});
    EXPECT_THAT(logLines.back(), HasSubstr("no event dispatcher"));
    manager().addEventListener(nullptr);
    EXPECT_THAT(logLines.back(), HasSubstr("no any event dispatcher"));
    EXPECT_TRUE(fired.empty());
}

TEST_F(TriggerEvent, TriggersThatFireEachOtherByNameAreBounded) {
    Owner page;
    auto echo = std::make_shared<QLTrigger>(book(), ValueMap{{"trigger_name", "echo"}});
    int handed = 0;
    // Every firing sends two more.
    echo->actionsHandler = [&](const quillon::QLActionPtrVector&) {
        ++handed;
        manager().sendEventWithTriggerNames({"echo"});
        manager().sendEventWithTriggerNames({"echo"});
    };
    page.triggers = {echo};
    listen({&page});
    manager().sendEventWithTriggerNames({"echo"});
    // The bound must be wide enough for honest chains of more than 100 firings and still end this
    // one. What exceeds it is dropped with a single line, not one for each firing.
    EXPECT_GT(handed, 100);
    EXPECT_LE(handed, engine::limits::maxWorkPerEvent);
    EXPECT_EQ(
        std::count_if(logLines.begin(), logLines.end(),
                      [](const std::string& line) { return line.find("are dropped") != std::string::npos; }),
        1);

    // The next event starts with the whole allowance again.
    const int before = handed;
    manager().sendEventWithTriggerNames({"echo"});
    EXPECT_GT(handed - before, 100);
}

TEST_F(TriggerEvent, DelayedCallsEachGetAKeyOfTheirOwn) {
    std::vector<int> ran;
    // All three wait on one node. Under a shared key they could not be told apart there, so each
    // call must get a new number.
    for (int i = 1; i <= 3; ++i)
        manager().runFunction([&ran, i](float) { ran.push_back(i); }, 0.5f);
    EXPECT_TRUE(node->isScheduled("key1"));
    EXPECT_TRUE(node->isScheduled("key2"));
    EXPECT_TRUE(node->isScheduled("key3"));
    // 0.3 seconds is short of the delay of 0.5; the second wait brings the total to 0.6 and all
    // three run in the order they were asked for.
    wait(0.3);
    EXPECT_TRUE(ran.empty());
    wait(0.3);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

    // With no node to wait on, the function is not run at all, not even with a delay of 0; the log
    // tells it.
    manager().scheduleNodeProvider = nullptr;
    manager().runFunction([&ran](float) { ran.push_back(4); }, 0.0f);
    EXPECT_THAT(logLines.back(), HasSubstr("no any schedule node"));
}

TEST_F(Triggers, GestureOfOneTriggerStopsTheOtherRecognizers) {
    auto doubleTap = quillon::TapGestureRecognizer::create();
    doubleTap->setNumberOfTapsRequired(2);
    node->addChild(doubleTap);
    auto single = quillon::TapGestureRecognizer::create();
    manager().addGestureRecognizer(doubleTap);
    // This recognizer is on no node and gets no touches. It serves only as the source of the
    // gesture below.
    manager().addGestureRecognizer(single);

    auto made = trigger({{"trigger_name", "tap"}});
    tap({250, 250});
    EXPECT_EQ(doubleTap->getCurrentTapCount(), 1);
    // Called by hand as a recognizer would do it. It fires the trigger and makes the manager stop
    // the recognizers other than the one passed in, so the half-finished double tap falls from 1
    // to 0.
    made->gestureHandler(nullptr, single.get());
    EXPECT_EQ(doubleTap->getCurrentTapCount(), 0);
    EXPECT_EQ(fired.size(), 1u);
    // The next tap counts as the first again.
    tap({250, 250});
    EXPECT_EQ(doubleTap->getCurrentTapCount(), 1);
}

TEST_F(Triggers, ClearingRecognizersCleansThemUp) {
    auto recognizer = quillon::TapGestureRecognizer::create();
    recognizer->setNumberOfTapsRequired(2);
    node->addChild(recognizer);
    // A call that is still waiting stands for a recognizer in the middle of its work; clearing
    // must cancel it.
    recognizer->scheduleOnce([](float) {}, 5.0f, "pending");
    manager().addGestureRecognizer(recognizer);
    manager().clearGestureRecognizers();
    EXPECT_FALSE(recognizer->isScheduled("pending"));
    // Forgotten: a later gesture stops nothing of it.
    tap({250, 250});
    // The recognizer is still on the node and counts the tap. A gesture would set it back to 0 if
    // the manager still knew it, so the remaining 1 proves it is off the list.
    manager().fireGesture(nullptr);
    EXPECT_EQ(recognizer->getCurrentTapCount(), 1);
}

TEST_F(Triggers, RunningTriggersAreSharedAndCancelledTogether) {
    auto a = trigger({{"trigger_name", "a"}});
    auto b = trigger({{"trigger_name", "b"}});
    manager().addTrigger(a);
    manager().addTrigger(b);
    // The list does not look for duplicates: "a" is in it twice, which makes three entries.
    manager().addTrigger(a);
    EXPECT_EQ(manager().getRunningTriggers().size(), 3u);
    EXPECT_EQ(manager().getTriggerWithName("b"), b);
    // Names are matched with their case, and an unknown one gives null.
    EXPECT_EQ(manager().getTriggerWithName("B"), nullptr);

    std::weak_ptr<QLTrigger> kept = b;
    // The manager's list is now the only owner of "b". Cancelling leaves the entries in the list,
    // and clearing it releases the trigger.
    b.reset();
    EXPECT_FALSE(kept.expired());
    manager().cancelAllTriggers();
    EXPECT_TRUE(a->getCancelled());
    manager().clearTriggers();
    EXPECT_TRUE(kept.expired());
}

TEST_F(Triggers, FiredCountQueries) {
    // With no names asked for, "all of them" holds and "any of them" does not, so an empty
    // requirement never blocks.
    EXPECT_TRUE(manager().wasFiredAllOf({}));
    EXPECT_FALSE(manager().wasFiredAnyTriggerFrom({}));
    manager().incrementFiredTriggerWithName("a");
    manager().incrementFiredTriggerWithName("a");
    EXPECT_EQ(manager().wasFiredTimesTriggerWithName("a"), 2);
    EXPECT_TRUE(manager().wasFiredAnyTriggerFrom({"x", "a"}));
    EXPECT_FALSE(manager().wasFiredAllOf({"a", "x"}));
    // Asking does not add the name.
    EXPECT_EQ(manager().wasFiredTimesTriggerWithName("x"), 0);
    EXPECT_FALSE(manager().wasFiredAnyTriggerFrom({"x"}));
}

TEST_F(Triggers, FactoryKnowsElevenNamesExactly) {
    const auto& names = quillon::QLTriggerFactory::typeNames();
    EXPECT_EQ(names.size(), 11u);
    // A set drops repeated names, so equal sizes prove that the eleven are distinct.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // A capital, a trailing space, an empty type and an unknown word all give null, as does a map
    // without a type; none of them falls back to a plain trigger.
    for (const char* type : {"Tap", "tap ", "", "trigger"})
        EXPECT_EQ(quillon::QLTriggerFactory::createWithValueMap(book(), {{"type", type}}), nullptr) << type;
    EXPECT_EQ(quillon::QLTriggerFactory::createWithValueMap(book(), {{"trigger_name", "x"}}), nullptr);
}

} // namespace
