/*
 * Checks who hears an event, in what order, and what happens when listeners or their nodes change
 * while one is being delivered. Most handlers append a word to a journal, and each test compares
 * the whole list, so an extra call fails as surely as a missing one. Touches go through a helper
 * that keeps one touch object per finger from its beginning to its end or cancel. Node listeners
 * hear only while their node is on the stage, so tests hang their nodes there first. Delivery is
 * synchronous: when a dispatch returns, the journal is complete.
 */
#include "SceneFixtures.h"

#include "Engine/Core/Limits.h"

using namespace engine;
using namespace scenetest;

namespace {

// Adds to the scene fixture a journal, listeners that write into it, and fingers that can be put
// down, moved and lifted by id.
class EventDispatcherTest : public SceneTest {
protected:
    // A node on the stage, under the given parent (the scene when none), with a touch listener that
    // writes "name.began", "name.moved", "name.ended", "name.cancelled" and claims when told to.
    std::shared_ptr<EventListenerTouchOneByOne> touchListener(const std::string& name, Node* node,
                                                              bool claims, bool swallows) {
        auto listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallows);
        // The name and the claim are copied into the handler, since it runs long after this
        // function has returned. The journal is reached through the fixture, which must outlive
        // the listener's last event.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            journal->push_back(name + ".began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { journal->push_back(name + ".moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { journal->push_back(name + ".ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) {
            journal->push_back(name + ".cancelled");
        };
        // Without a node the listener comes back unregistered, for the caller to add with a fixed
        // priority.
        if (node) {
            dispatcher().addEventListenerWithSceneGraphPriority(listener, node);
        }
        return listener;
    }
    // The parent keeps the new node alive, so a caller may drop the returned pointer and go on
    // with the raw one.
    std::shared_ptr<Node> child(Node* parent, int z) {
        auto node = Node::create();
        parent->addChild(node, z);
        return node;
    }
    // Sends one event for one finger. The first event of an id makes its touch, whatever the code,
    // so a move can also be sent for a finger that was never put down.
    void touch(EventTouch::Code code, int id = 0, Vec2 at = {10, 10}) {
        if (!touches_.count(id)) touches_.emplace(id, Touch(id, at));
        Touch& t = touches_.at(id);
        t.moveTo(at);
        dispatcher().dispatchTouches(code, {&t});
        // Only after the dispatch, because the reference above points into the map. An id used
        // again later starts with a new touch.
        if (code == EventTouch::Code::Ended || code == EventTouch::Code::Cancelled) touches_.erase(id);
    }
    // The position stays at the default through all three steps; the move is delivered all the
    // same.
    void tap(int id = 0) {
        touch(EventTouch::Code::Began, id);
        touch(EventTouch::Code::Moved, id);
        touch(EventTouch::Code::Ended, id);
    }

    Journal journal = makeJournal();

private:
    // Keyed by finger id. A map keeps its elements in place, so references to one touch survive
    // the coming and going of others.
    std::map<int, Touch> touches_;
};

} // namespace

TEST_F(EventDispatcherTest, CustomEventsReachListenersOfTheirNameWithTheUserData) {
    int value = 42;
    std::vector<int> heard;
    // The user data is an untyped pointer to the test's own variable. It is read during the
    // dispatch, while that variable is certainly alive.
    dispatcher().addCustomEventListener(
        "page", [&](EventCustom* e) { heard.push_back(*static_cast<int*>(e->getUserData())); });
    dispatcher().addCustomEventListener("other", [&](EventCustom*) { heard.push_back(-1); });
    dispatcher().dispatchCustomEvent("page", &value);
    EXPECT_EQ(heard, (std::vector<int>{42}));
    EXPECT_TRUE(dispatcher().hasCustomEventListener("other"));
    dispatcher().removeCustomEventListeners("other");
    EXPECT_FALSE(dispatcher().hasCustomEventListener("other"));
}

// Nodes hear in the reverse of their drawing order, so whatever is drawn on top comes first.
// Negative fixed priorities come before all the nodes and positive ones after them, in rising
// order. Nobody claims or swallows here, so the whole chain shows in the journal.
TEST_F(EventDispatcherTest, NodeListenersHearFrontToBackThenFixedPriorities) {
    auto scene = stage();
    // Drawing order: behind (z -1 under the scene), scene, low, high.behind (z -1 under high), high,
    // high.top.
    auto behind = child(scene.get(), -1);
    auto high = child(scene.get(), 5);
    auto low = child(scene.get(), 0);
    auto highTop = child(high.get(), 1);
    auto highBehind = child(high.get(), -1);
    highBehind->setVisible(false); // hears all the same
    touchListener("scene", scene.get(), false, false);
    touchListener("behind", behind.get(), false, false);
    touchListener("high", high.get(), false, false);
    touchListener("low", low.get(), false, false);
    touchListener("high.top", highTop.get(), false, false);
    touchListener("high.behind", highBehind.get(), false, false);
    auto late = touchListener("late", nullptr, false, false);
    auto early = touchListener("early", nullptr, false, false);
    auto last = touchListener("last", nullptr, false, false);
    // Added as 9, 1, -1, so that an order by time of adding would give a different list from the
    // order by priority.
    dispatcher().addEventListenerWithFixedPriority(last, 9);
    dispatcher().addEventListenerWithFixedPriority(late, 1);
    dispatcher().addEventListenerWithFixedPriority(early, -1);
    // Off the stage: does not hear.
    auto offStage = Node::create();
    // This node has no parent and is in no running scene, so its registered listener stays silent.
    touchListener("off", offStage.get(), false, false);

    touch(EventTouch::Code::Began);
    EXPECT_EQ(*journal, (std::vector<std::string>{"early.began", "high.top.began", "high.began",
                                                  "high.behind.began", "low.began", "scene.began",
                                                  "behind.began", "late.began", "last.began"}));
}

// Within one node the later listener goes first, yet the order of the nodes still rules: "other"
// was registered before both but lies behind them, and so hears last.
TEST_F(EventDispatcherTest, ListenersOfOneNodeHearTheLastAddedFirst) {
    auto node = child(stage().get(), 0);
    auto other = child(stage().get(), -1);
    touchListener("other", other.get(), false, false);
    touchListener("first", node.get(), false, false);
    touchListener("second", node.get(), false, false);
    touch(EventTouch::Code::Began);
    EXPECT_EQ(*journal, (std::vector<std::string>{"second.began", "first.began", "other.began"}));
}

// A claim is the true returned from the began handler; it decides who gets the moves and the end.
// Swallowing counts only together with a claim, as the third case shows: the front listener
// swallows but does not claim, so the back one still hears the touch and takes it.
TEST_F(EventDispatcherTest, ClaimingAndSwallowingTouches) {
    struct Case {
        const char* name;
        bool frontClaims, frontSwallows, backClaims;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"a swallowing claimer keeps the touch to itself",
         true,
         true,
         true,
         {"front.began", "front.moved", "front.ended"}},
        {"a claimer that does not swallow shares it",
         true,
         false,
         true,
         {"front.began", "back.began", "front.moved", "back.moved", "front.ended", "back.ended"}},
        {"only claimers hear moves and ends",
         false,
         true,
         true,
         {"front.began", "back.began", "back.moved", "back.ended"}},
        {"nobody claims", false, false, false, {"front.began", "back.began"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one dispatcher and one journal, so what the case before left in them
        // must go first.
        dispatcher().removeAllEventListeners();
        journal->clear();
        auto scene = stage();
        auto back = child(scene.get(), 0), front = child(scene.get(), 1);
        touchListener("back", back.get(), c.backClaims, false);
        // Registered last and also drawn in front; either way it is asked before the back one.
        touchListener("front", front.get(), c.frontClaims, c.frontSwallows);
        tap();
        EXPECT_EQ(*journal, c.expected);
        // Takes the pair off again, so that the next case starts with only its own two nodes.
        back->removeFromParent();
        front->removeFromParent();
    }
}

TEST_F(EventDispatcherTest, ClaimsAreHeldPerTouchAndEndInACancel) {
    auto scene = stage();
    auto node = child(scene.get(), 0);
    auto listener = EventListenerTouchOneByOne::create();
    // Claims finger 1 alone, so one listener has a claimed and an unclaimed finger at the same
    // time.
    listener->onTouchBegan = [](Touch* t, Event*) { return t->getId() == 1; };
    std::vector<std::string> heard;
    listener->onTouchMoved = [&](Touch* t, Event*) {
        heard.push_back("moved " + std::to_string(t->getId()));
    };
    listener->onTouchCancelled = [&](Touch* t, Event*) {
        heard.push_back("cancelled " + std::to_string(t->getId()));
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener, node.get());
    touch(EventTouch::Code::Began, 0);
    touch(EventTouch::Code::Began, 1);
    EXPECT_TRUE(listener->hasClaimed(1));
    EXPECT_FALSE(listener->hasClaimed(0));
    touch(EventTouch::Code::Moved, 0);
    touch(EventTouch::Code::Moved, 1);
    touch(EventTouch::Code::Cancelled, 1);
    // The helper dropped finger 1 at the cancel, so this sends a fresh touch with the old id and
    // no beginning. An id left over in the listener's claims would let it through.
    touch(EventTouch::Code::Moved, 1); // after the cancel: no longer claimed
    EXPECT_EQ(heard, (std::vector<std::string>{"moved 1", "cancelled 1"}));
    EXPECT_FALSE(listener->hasClaimed(1));
}

TEST_F(EventDispatcherTest, ATouchIdThatComesBackStartsWithoutTheOldClaim) {
    auto node = child(stage().get(), 0);
    bool claims = true;
    auto listener = touchListener("node", node.get(), true, false);
    // Replaces the helper's handler, whose answer is fixed when it is made, with one that reads
    // the variable at each call, so that the second touch can be turned down.
    listener->onTouchBegan = [&](Touch*, Event*) {
        journal->push_back("node.began");
        return claims;
    };
    touch(EventTouch::Code::Began, 0);
    dispatcher().setInputEnabled(false); // the end is never delivered
    // The helper forgets its touch here, but the listener never learns of the end and is left with
    // a claim on id 0.
    touch(EventTouch::Code::Ended, 0);
    dispatcher().setInputEnabled(true);
    claims = false;
    // The beginning is heard and refused. If the old claim still counted, "node.moved" and
    // "node.ended" would follow in the journal.
    tap(0);
    EXPECT_EQ(*journal, (std::vector<std::string>{"node.began", "node.began"}));
}

TEST_F(EventDispatcherTest, ListenerAddedDuringADispatchHearsFromTheNextEventOn) {
    auto node = child(stage().get(), 0);
    std::shared_ptr<EventListenerCustom> added;
    int outer = 0, addedHeard = 0, nestedHeard = 0;
    dispatcher().addCustomEventListener("go", [&](EventCustom*) {
        // The second round stops here. Otherwise it would register more listeners and spoil the
        // counts.
        if (++outer > 1) return;
        added = EventListenerCustom::create("go", [&](EventCustom*) { ++addedHeard; });
        dispatcher().addEventListenerWithSceneGraphPriority(added, node.get());
        // A nested event starts after the addition: it is the next event.
        dispatcher().addCustomEventListener("nested", [&](EventCustom*) { ++nestedHeard; });
        // Sent from inside the handler of "go", yet its listener, added a line earlier, hears it.
        // What counts is whether a listener was there when the event started, not whether some
        // outer event is still running.
        dispatcher().dispatchCustomEvent("nested");
    });
    dispatcher().dispatchCustomEvent("go");
    EXPECT_EQ(addedHeard, 0);
    EXPECT_EQ(nestedHeard, 1);
    // The listener added in the first round was there before this event began, so now it hears,
    // exactly once.
    dispatcher().dispatchCustomEvent("go");
    EXPECT_EQ(addedHeard, 1);
}

TEST_F(EventDispatcherTest, ListenerRemovedDuringADispatchHearsNothingMore) {
    auto scene = stage();
    auto back = child(scene.get(), 0), front = child(scene.get(), 1);
    auto backListener = touchListener("back", back.get(), true, false);
    auto frontListener = touchListener("front", front.get(), true, false);
    // The handler refers to the test's own variables and holds no shared pointer of its own. A
    // copy of the front listener's pointer inside its own handler would keep that listener alive
    // for good.
    frontListener->onTouchMoved = [&](Touch*, Event*) {
        journal->push_back("front.moved");
        dispatcher().removeEventListener(backListener.get());
        dispatcher().removeEventListener(frontListener.get()); // itself too
    };
    tap();
    // Both had claimed the touch. The back listener is removed before its turn in the move, and
    // the end finds neither of them.
    EXPECT_EQ(*journal, (std::vector<std::string>{"front.began", "back.began", "front.moved"}));
    // The test's pointer keeps the removed listener alive, so it can still be asked.
    EXPECT_FALSE(backListener->isRegistered());
}

TEST_F(EventDispatcherTest, ListenerRemovedAndAddedAgainDuringADispatchWaitsForTheNextEvent) {
    auto first = touchListener("first", nullptr, false, false);
    auto again = touchListener("again", nullptr, false, false);
    // The listener that makes the change must run first, so that the other one's turn is still to
    // come when it is taken out and put back.
    dispatcher().addEventListenerWithFixedPriority(first, -5);
    dispatcher().addEventListenerWithFixedPriority(again, 5);
    first->onTouchBegan = [&](Touch*, Event*) {
        journal->push_back("first.began");
        // True only for the first touch, so the second finds the listener settled at its new
        // place. Priority 6 still lies ahead in the running dispatch, which would reach it if
        // being added again were enough.
        if (journal->size() == 1) {
            dispatcher().removeEventListener(again.get());
            dispatcher().addEventListenerWithFixedPriority(again, 6);
        }
        return false;
    };
    touch(EventTouch::Code::Began, 0);
    EXPECT_EQ(*journal, (std::vector<std::string>{"first.began"}));
    // Another finger, since the first was never lifted.
    touch(EventTouch::Code::Began, 1);
    EXPECT_EQ(*journal, (std::vector<std::string>{"first.began", "first.began", "again.began"}));
}

TEST_F(EventDispatcherTest, NodeDeletedDuringADispatchIsNotCalledAndDoesNotCrash) {
    auto scene = stage();
    auto back = child(scene.get(), 0), front = child(scene.get(), 1);
    // The handler works with raw pointers, as shared ones would keep the nodes alive and defeat
    // the test. The weak pointers tell afterwards whether they are really gone.
    Node* backRaw = back.get();
    Node* frontRaw = front.get();
    std::weak_ptr<Node> backAlive = back, frontAlive = front;
    touchListener("back", backRaw, true, false);
    auto frontListener = touchListener("front", frontRaw, true, false);
    int frontTag = 0;
    frontListener->onTouchBegan = [&](Touch*, Event* event) {
        journal->push_back("front.began");
        backRaw->removeFromParent();  // deletes the node behind, whose listener comes next
        frontRaw->removeFromParent(); // and its own node, which lives to the end of this call
        // Reads the node after it has left its only owner, the parent. This holds only because the
        // dispatcher keeps the target alive until the handler returns.
        frontTag = frontRaw->getTag();
        EXPECT_EQ(event->getCurrentTarget(), frontRaw);
        return true;
    };
    // From here on the scene alone owns the two nodes, so taking them off it inside the handler
    // destroys them.
    back.reset();
    front.reset();
    touch(EventTouch::Code::Began);
    // The front listener claimed the touch, but its node is gone, so the end is delivered to
    // nobody.
    touch(EventTouch::Code::Ended);
    EXPECT_EQ(*journal, (std::vector<std::string>{"front.began"}));
    // The tag was never set, so the read through the raw pointer must give the default.
    EXPECT_EQ(frontTag, Node::invalidTag);
    EXPECT_TRUE(backAlive.expired());
    EXPECT_TRUE(frontAlive.expired());
}

// Each attempt uses a new finger, so that no touch still down from an earlier one has a part in
// it. Of the three beginnings only the last is written: the first meets a paused node, the second
// a disabled listener.
TEST_F(EventDispatcherTest, PausedOrDisabledListenersDoNotHear) {
    auto node = child(stage().get(), 0);
    auto listener = touchListener("node", node.get(), false, false);
    node->pause();
    touch(EventTouch::Code::Began);
    node->resume();
    listener->setEnabled(false);
    touch(EventTouch::Code::Began, 1);
    listener->setEnabled(true);
    touch(EventTouch::Code::Began, 2);
    EXPECT_EQ(*journal, (std::vector<std::string>{"node.began"}));
}

TEST_F(EventDispatcherTest, InputOffDropsTouchesKeysAndAccelerationButNotCustomEvents) {
    auto node = child(stage().get(), 0);
    touchListener("touch", node.get(), true, false);
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode key, Event*) {
        journal->push_back("pressed " + std::to_string(int(key)));
    };
    keys->onKeyReleased = [&](KeyCode key, Event*) {
        journal->push_back("released " + std::to_string(int(key)));
    };
    dispatcher().addEventListenerWithSceneGraphPriority(keys, node.get());
    dispatcher().addEventListenerWithFixedPriority(
        EventListenerAcceleration::create(
            [&](const Acceleration& a, Event*) { journal->push_back("tilt " + std::to_string(int(a.x))); }),
        1);
    dispatcher().addCustomEventListener("custom", [&](EventCustom*) { journal->push_back("custom"); });
    // One of each kind of event, sent in the same way with input off and on, so that the two
    // journals differ by the switch alone.
    auto everything = [&] {
        touch(EventTouch::Code::Began);
        touch(EventTouch::Code::Ended);
        EventKeyboard down(KeyCode::Back, true), up(KeyCode::Back, false);
        dispatcher().dispatchEvent(down);
        dispatcher().dispatchEvent(up);
        // The handler writes the x value cut to a whole number, so 2.0 shows as "tilt 2".
        EventAcceleration tilt(Acceleration{2.0, 0.0, 0.0, 0.0});
        dispatcher().dispatchEvent(tilt);
        dispatcher().dispatchCustomEvent("custom");
    };
    dispatcher().setInputEnabled(false);
    everything();
    EXPECT_EQ(*journal, (std::vector<std::string>{"custom"}));
    journal->clear();
    dispatcher().setInputEnabled(true);
    everything();
    const std::string back = std::to_string(int(KeyCode::Back));
    EXPECT_EQ(*journal, (std::vector<std::string>{"touch.began", "touch.ended", "pressed " + back,
                                                  "released " + back, "tilt 2", "custom"}));
}

TEST_F(EventDispatcherTest, StoppedPropagationEndsTheEvent) {
    auto node = child(stage().get(), 0);
    // Sits on a node and so hears before the listener added below without one. The order matters,
    // since a stop can only hold back those still to come.
    auto first = EventListenerCustom::create("e", [&](EventCustom* e) {
        journal->push_back("first");
        e->stopPropagation();
    });
    dispatcher().addEventListenerWithSceneGraphPriority(first, node.get());
    dispatcher().addCustomEventListener("e", [&](EventCustom*) { journal->push_back("second"); });
    dispatcher().dispatchCustomEvent("e");
    EXPECT_EQ(*journal, (std::vector<std::string>{"first"}));
}

TEST_F(EventDispatcherTest, AStopInATouchEventHoldsBackOnlyItsOwnFinger) {
    // Two objects side by side, each claiming the finger on it and stopping the event at its end, as a
    // tap trigger does; a third listener behind both hears whatever is not stopped.
    auto left = child(stage().get(), 1);
    auto right = child(stage().get(), 2);
    // What one of the two listeners needs: the name it writes, the node it hangs on and the finger
    // it takes.
    struct Claimer {
        std::string name;
        Node* node;
        int id;
    };
    for (const Claimer& claimer : {Claimer{"left", left.get(), 1}, Claimer{"right", right.get(), 2}}) {
        auto listener = EventListenerTouchOneByOne::create();
        // The finger is chosen by its id and not by where it is; the positions of the touches play
        // no part in who claims them.
        listener->onTouchBegan = [id = claimer.id](Touch* touch, Event*) { return touch->getId() == id; };
        // The name is copied into the handler, because the list this loop runs over is a temporary
        // that is gone when the handler is called.
        listener->onTouchEnded = [this, name = claimer.name](Touch*, Event* event) {
            journal->push_back(name + ".ended");
            event->stopPropagation();
        };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, claimer.node);
    }
    // Claims both fingers, so without the stops it would write an end for each.
    auto behind = touchListener("behind", child(stage().get(), 0).get(), true, false);
    Touch one(1, {10, 10}), two(2, {20, 10});
    dispatcher().dispatchTouches(EventTouch::Code::Began, {&one, &two});
    // Both fingers end in one call. Finger 1 is stopped by "left" before it reaches "behind"; were
    // the stop to hold for the whole call, "right" would never hear finger 2.
    dispatcher().dispatchTouches(EventTouch::Code::Ended, {&one, &two});
    EXPECT_EQ(*journal,
              (std::vector<std::string>{"behind.began", "behind.began", "left.ended", "right.ended"}));
}

TEST_F(EventDispatcherTest, EventsNestedTooDeepAreDroppedAndLogged) {
    int depth = 0;
    // Each call sends the same event again from inside itself, and only the dispatcher's limit
    // ends the recursion.
    dispatcher().addCustomEventListener("echo", [&](EventCustom*) {
        ++depth;
        dispatcher().dispatchCustomEvent("echo");
    });
    dispatcher().dispatchCustomEvent("echo");
    // The handler ran once for each permitted level. The one dispatch beyond that was dropped
    // without reaching it, and left a single line in the log.
    EXPECT_EQ(depth, limits::maxEventDepth);
    EXPECT_EQ(logLines.size(), 1u);
}

// A node that listens from its own constructor, before it is shared.
class ListensFromItsConstructor : public Node {
public:
    // No shared pointer owns the node while its constructor runs, so the registration has to work
    // from the plain pointer. The counter is held by reference and must outlive the listener.
    explicit ListensFromItsConstructor(int& heard) {
        auto listener = EventListenerCustom::create("hello", [&heard](EventCustom*) { ++heard; });
        Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    }
};

TEST_F(EventDispatcherTest, NodeThatListensFromItsConstructorHearsAndIsForgottenWhenItGoes) {
    int heard = 0;
    auto node = std::make_shared<ListensFromItsConstructor>(heard);
    // Registering was possible off the stage; hearing needs the node to be on it.
    stage()->addChild(node);
    dispatcher().dispatchCustomEvent("hello");
    EXPECT_EQ(heard, 1);
    node->removeFromParent();
    // The last owner goes, and the node's listener has to leave the dispatcher with it, without
    // being removed by hand.
    node.reset();
    // The next node may take the same address: it must not inherit the listener.
    auto next = Node::create();
    stage()->addChild(next);
    dispatcher().dispatchCustomEvent("hello");
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(dispatcher().hasCustomEventListener("hello"));
}
