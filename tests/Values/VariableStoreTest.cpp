/*
 * Checks that the store keeps variables and tells their listeners about changes through the
 * dispatcher. A listener is registered under a variable's name and an owner's number; setting a
 * single value stores it first and then sends an event of that name, provided the store knows an
 * owner for it. The tests register through the helper, whose listeners write into a shared
 * journal, then set or remove and compare the journal and the list of owners. The order of
 * registration matters, since it is also the order in which the listeners hear an event.
 */
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/EventListener.h"
#include "Values/ValueFixture.h"
#include "Values/ValueReaders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::EventCustom;
using engine::EventListenerCustom;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

class Variables : public booktest::ValueTest {
protected:
    // Registers `owner` for the variable; what it hears goes into the journal as "owner:variable".
    std::shared_ptr<EventListenerCustom> listen(const std::string& name, int owner,
                                                std::function<void(EventCustom*)> then = {}) {
        auto listener = EventListenerCustom::create(name, [this, owner, then](EventCustom* event) {
            // Written before `then` runs, so whatever `then` sets off comes later in the journal.
            // `then` is captured by copy because the listener outlives this call.
            journal.push_back(std::to_string(owner) + ":" + event->getEventName());
            if (then) then(event);
        });
        // The store may refuse the listener. It is returned all the same, so that a test can ask
        // whether it was registered.
        store().addGlobalVariableListener(listener, name, owner);
        return listener;
    }
    std::vector<int> owners(const std::string& name) const {
        const auto& listeners = store().globalVariableListeners();
        const auto found = listeners.find(name);
        // A variable without listeners has no entry in the map and gives an empty list here.
        return found == listeners.end() ? std::vector<int>{} : found->second;
    }

    std::vector<std::string> journal;
};

TEST_F(Variables, EachSingleValueFormStoresOneValueOfItsKind) {
    // The literal needs its own case: C++ prefers turning a const char* into a bool over building
    // a std::string, so without a fitting overload it would be stored as true.
    const std::vector<std::pair<std::function<void()>, Value>> cases{
        {[this] { store().setGlobalVariable("v", 5); }, Value(5)},
        {[this] { store().setGlobalVariable("v", 0.5f); }, Value(0.5f)},
        {[this] { store().setGlobalVariable("v", true); }, Value(true)},
        {[this] { store().setGlobalVariable("v", std::string("text")); }, Value("text")},
        {[this] { store().setGlobalVariable("v", "literal"); }, Value("literal")},
        {[this] { store().setGlobalVariable("v", Value(2.5)); }, Value(2.5)},
    };
    for (const auto& [set, expected] : cases) {
        // Three old values show that a single value replaces the whole list and not just its first
        // element.
        setVariable("v", {Value(1), Value(2), Value(3)});
        set();
        EXPECT_EQ(store().getGlobalVariables().at("v"), ValueVector{expected}) << expected.asString();
    }
    store().setGlobalVariable("count", 5);
    EXPECT_EQ(quillon::parseVariable("count"), "5");
}

TEST_F(Variables, AChangeNobodyListensToDispatchesNothing) {
    int heard = 0;
    // Registered with the dispatcher directly, so the store has no owner on record for score and
    // sends no event.
    dispatcher().addCustomEventListener("score", [&](EventCustom*) { ++heard; });
    store().setGlobalVariable("score", 3);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(quillon::parseVariable("score"), "3");
}

TEST_F(Variables, AListenerHearsTheChangeOnceBeforeTheSettingReturns) {
    std::string seen;
    const ValueMap* details = nullptr;
    listen("score", 7, [&](EventCustom* event) {
        // Reading the variable inside the listener shows that the new value is stored before the
        // event goes out.
        seen = quillon::parseVariable("score");
        details = static_cast<const ValueMap*>(event->getUserData());
        ASSERT_NE(details, nullptr);
        EXPECT_TRUE(details->empty());
    });
    store().setGlobalVariable("score", 4);
    EXPECT_EQ(journal, std::vector<std::string>{"7:score"});
    EXPECT_EQ(seen, "4");
    // Only the address is compared here, as the map need not outlive the event.
    EXPECT_NE(details, nullptr);
}

TEST_F(Variables, SettingAListOrAWholeStoreDispatchesNothing) {
    listen("score", 7);
    // Goes through the form that takes a list, which stays silent even though owner 7 listens.
    setVariable("score", {Value(1), Value(2)});
    store().setGlobalVariables({{"score", {Value(9)}}});
    EXPECT_TRUE(journal.empty());
}

TEST_F(Variables, OneListenerPerOwnerAndVariable) {
    listen("score", 7);
    // The same owner and variable again: the first listener stays and the second is never
    // registered, so one change gives one entry in the journal.
    const auto second = listen("score", 7);
    EXPECT_EQ(owners("score"), std::vector<int>{7});
    EXPECT_FALSE(second->isRegistered());
    store().setGlobalVariable("score", 1);
    EXPECT_EQ(journal, std::vector<std::string>{"7:score"});
    EXPECT_TRUE(store().checkGlobalVariableListenerExists("score", 7));
    EXPECT_FALSE(store().checkGlobalVariableListenerExists("score", 9));
    EXPECT_FALSE(store().checkGlobalVariableListenerExists("lives", 7));
}

TEST_F(Variables, AnOwnerThatLeavesHearsNothingMore) {
    listen("score", 7);
    listen("score", 9);
    store().removeGlobalVariableListener("score", 7);
    EXPECT_EQ(owners("score"), std::vector<int>{9});
    store().setGlobalVariable("score", 1);
    EXPECT_EQ(journal, std::vector<std::string>{"9:score"});
}

TEST_F(Variables, TheLastOwnerTakesEveryListenerOfTheEventWithIt) {
    listen("score", 7);
    dispatcher().addCustomEventListener("score", [](EventCustom*) {});
    // Owner 7 is the only one on record, so its removal clears the whole event, including the
    // listener above that was added without an owner. While another owner remains, as in the test
    // before, only the one listener goes.
    store().removeGlobalVariableListener("score", 7);
    EXPECT_TRUE(store().globalVariableListeners().empty());
    EXPECT_FALSE(dispatcher().hasCustomEventListener("score"));
}

TEST_F(Variables, AnOwnerIdAloneLeavesEveryVariable) {
    listen("score", 7);
    listen("lives", 7);
    listen("lives", 9);
    // An unknown variable and an unknown owner are both ignored and change nothing.
    store().removeGlobalVariableListener("unheard", 7);
    store().removeGlobalVariableListener("lives", 8);
    EXPECT_EQ(owners("lives"), (std::vector<int>{7, 9}));
    store().removeGlobalVariableListener(7);
    // The entry for score goes with its last owner, so only lives is left in the map.
    EXPECT_EQ(store().globalVariableListeners().size(), 1u);
    EXPECT_EQ(owners("lives"), std::vector<int>{9});
    store().setGlobalVariable("score", 1);
    store().setGlobalVariable("lives", 2);
    EXPECT_EQ(journal, std::vector<std::string>{"9:lives"});
}

TEST_F(Variables, AListenerMaySetAnotherVariableOrRemoveAnOwner) {
    // Runs in the middle of the score event. Setting lives sends a second event inside the first,
    // and owner 9 is removed before its turn, which works only because 7 was registered earlier.
    listen("score", 7, [this](EventCustom*) {
        store().setGlobalVariable("lives", 0);
        store().removeGlobalVariableListener("score", 9);
    });
    listen("score", 9);
    listen("lives", 8);
    store().setGlobalVariable("score", 10);
    // Owner 9 was removed while the event was on its way.
    EXPECT_EQ(journal, (std::vector<std::string>{"7:score", "8:lives"}));
}

TEST_F(Variables, AnOwnerCanComeBackAfterLeaving) {
    listen("score", 7);
    store().removeGlobalVariableListener(7);
    listen("score", 7);
    store().setGlobalVariable("score", 1);
    // A single entry shows that the listener from before the removal did not come back with the
    // new one.
    EXPECT_EQ(journal, std::vector<std::string>{"7:score"});
}

TEST_F(Variables, TheTriggerEventsNameCannotBeBound) {
    const auto refused = listen(quillon::triggerEventName, 7);
    // The store turns the name down, keeps no owner for it and logs why. Since no owner is on
    // record, setting the variable below sends no event.
    EXPECT_FALSE(refused->isRegistered());
    EXPECT_FALSE(store().checkGlobalVariableListenerExists(quillon::triggerEventName, 7));
    EXPECT_EQ(logged("a variable named quillon_trigger cannot be bound"), 1);
    // It is still a variable like any other.
    store().setGlobalVariable(quillon::triggerEventName, 3);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(quillon::parseVariable(quillon::triggerEventName), "3");
}

} // namespace
