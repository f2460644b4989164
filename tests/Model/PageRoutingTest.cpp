/*
 * Checks which layer, node or page an action is run on when the page routes it. Recording actions
 * append to the fixture's shared runs list, so the order and the arguments of the calls can be
 * compared exactly. Object actions go to the object's node at once and are repeated on its
 * followers in later scene steps, while trigger and start actions go to the target tag that each
 * action carries. The remaining tests cover the lookup of objects by target tag and of page
 * triggers by name.
 */
#include "PageFixtures.h"

#include <gmock/gmock.h>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using pagetest::ActionRun;
using quillon::QLActionPtrVector;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class PageRouting : public pagetest::PageStage {
protected:
    // Builds a follower entry in the form that setFollowers takes.
    static ValueMap follower(int tag, float delay) { return ValueMap{{"tag", tag}, {"delay", delay}}; }
};

TEST_F(PageRouting, ObjectActionsRunOnItsNodeAndPageActionsOnThePage) {
    auto page = pageOnStage();
    auto object = addObject(*page, 7, bookLayer.get());
    auto* node = bookLayer->getChildByTag(7);

    page->objectActionsHandler(*object, {action("move"), action("next page", true), action("fade")});

    // The list is run in its given order, with the page action between the node actions. It gets
    // the page and neither a layer nor a node.
    EXPECT_THAT(*runs, ElementsAre(ActionRun{"move", bookLayer.get(), node},
                                   ActionRun{"next page", nullptr, nullptr, page.get()},
                                   ActionRun{"fade", bookLayer.get(), node}));
}

TEST_F(PageRouting, HeadUpObjectIsFoundOnTheHeadUpLayerOrElseOnTheBookLayer) {
    auto page = pageOnStage();
    auto onHud = addObject(*page, 3, hudLayer.get());
    onHud->setHud(true);
    // A head-up object whose node lives on the book layer, with a follower there too.
    auto moved = addObject(*page, 4, bookLayer.get());
    moved->setHud(true);
    // The follower is looked up on the layer where the leader's node was found, here the book
    // layer although the leader is marked as head-up.
    moved->setFollowers({follower(5, 0.0f)});
    addObject(*page, 5, bookLayer.get());

    page->objectActionsHandler(*onHud, {action("on hud")});
    page->objectActionsHandler(*moved, {action("moved")});
    // One frame lets the follower without delay run. That is why its record comes last, after
    // those of both direct calls.
    frames(1);

    EXPECT_THAT(*runs, ElementsAre(ActionRun{"on hud", hudLayer.get(), hudLayer->getChildByTag(3)},
                                   ActionRun{"moved", bookLayer.get(), bookLayer->getChildByTag(4)},
                                   ActionRun{"moved", bookLayer.get(), bookLayer->getChildByTag(5)}));
}

TEST_F(PageRouting, WithoutANodeOnEitherLayerTheWholeListIsDropped) {
    auto page = pageOnStage();
    auto object = addObject(*page, 9); // never placed

    // "close" belongs to the page and needs no node, yet it is dropped as well: the object's node
    // is looked up before the list is run.
    page->objectActionsHandler(*object, {action("close", true), action("move")});

    EXPECT_THAT(*runs, IsEmpty());
}

// Many objects may carry one tag (every untagged one carries 0): each reaches its own node, one built
// inside another object's node too, and one without a node of its own reaches none, not its twin's.
// A follower tag of 0 names no one.
TEST_F(PageRouting, AnObjectReachesItsOwnNodeWhateverOthersShareItsTag) {
    auto page = pageOnStage();
    auto first = addObject(*page, 0, bookLayer.get());
    auto second = addObject(*page, 0, bookLayer.get());
    addObject(*page, 4, bookLayer.get());
    // This object shares tag 4 with a placed one but has no node. A lookup by tag alone would
    // wrongly hand it the other's node.
    auto twin = addObject(*page, 4);
    auto inner = addObject(*page, 0, first->getNode().get());
    // Tag 0 would match several nodes here and is ignored. Tag 4 finds the placed object's node,
    // which gives the last of the three expected runs.
    second->setFollowers({follower(0, 0.0f), follower(4, 0.0f)});

    page->objectActionsHandler(*second, {action("second")});
    page->objectActionsHandler(*inner, {action("inner")});
    // Neither the node action nor the page action of this list is run, since the twin has no node.
    page->objectActionsHandler(*twin, {action("twin"), action("page", true)});
    frames(1);

    EXPECT_THAT(*runs, ElementsAre(ActionRun{"second", bookLayer.get(), second->getNode().get()},
                                   ActionRun{"inner", bookLayer.get(), inner->getNode().get()},
                                   ActionRun{"second", bookLayer.get(), bookLayer->getChildByTag(4)}));
}

TEST_F(PageRouting, FollowersRepeatEveryNodeActionAfterTheirDelay) {
    auto page = pageOnStage();
    auto leader = addObject(*page, 1, bookLayer.get());
    addObject(*page, 2, bookLayer.get());
    addObject(*page, 3, bookLayer.get());
    leader->setFollowers({follower(2, 0.0f), ValueMap{{"delay", 0.1f}} /* no tag */,
                          follower(99, 0.0f) /* no node */, follower(3, 0.5f)});
    auto* leaderNode = bookLayer->getChildByTag(1);
    auto* second = bookLayer->getChildByTag(2);
    auto* third = bookLayer->getChildByTag(3);

    // The page action between the two node actions runs once and is not repeated by the followers.
    page->objectActionsHandler(*leader, {action("move"), action("page", true), action("fade")});
    // Even a follower without delay acts on the scene's next step, not inside the call.
    EXPECT_THAT(*runs, ElementsAre(ActionRun{"move", bookLayer.get(), leaderNode},
                                   ActionRun{"page", nullptr, nullptr, page.get()},
                                   ActionRun{"fade", bookLayer.get(), leaderNode}));
    runs->clear();

    // The first step serves follower 2, whose delay is 0. The entry without a tag and follower 99
    // without a node yield no run and do not stop those after them.
    frames(1, 0.25f);
    EXPECT_THAT(*runs, ElementsAre(ActionRun{"move", bookLayer.get(), second},
                                   ActionRun{"fade", bookLayer.get(), second}));
    runs->clear();

    // Two steps of 0.25 reach the delay of 0.5 of follower 3.
    frames(1, 0.25f);
    EXPECT_THAT(*runs, ElementsAre(ActionRun{"move", bookLayer.get(), third},
                                   ActionRun{"fade", bookLayer.get(), third}));
    runs->clear();
    // Another full second brings nothing more: a follower repeats the list once per call.
    frames(4, 0.25f);
    EXPECT_THAT(*runs, IsEmpty());
}

TEST_F(PageRouting, DelayedFollowerRunIsDroppedWhenItsNodeOrItsSceneHasGone) {
    auto page = pageOnStage();
    auto leader = addObject(*page, 1, bookLayer.get());
    addObject(*page, 2, bookLayer.get());
    addObject(*page, 3, bookLayer.get());
    leader->setFollowers({follower(2, 0.5f)});

    page->objectActionsHandler(*leader, {action("first")});
    // The node goes while the delay is still running, so the pending run must not keep or use a
    // stale node pointer.
    bookLayer->removeChildByTag(2);
    frames(2, 0.5f);
    EXPECT_THAT(*runs, ElementsAre(ActionRun{"first", bookLayer.get(), bookLayer->getChildByTag(1)}));

    leader->setFollowers({follower(3, 0.5f)});
    page->objectActionsHandler(*leader, {action("second")});
    // Pending runs end with the scene they wait in. The short frame uses up 0.01 of the 0.5 delay,
    // so the follower cannot come due before the scene is changed.
    director().replaceScene(engine::Scene::create());
    frames(1, 0.01f); // the new scene comes in at the end of the frame
    frames(3, 0.5f);
    // The two direct runs on the leader, "first" and "second", and none from a follower.
    EXPECT_EQ(runs->size(), 2u);
}

TEST_F(PageRouting, PageTriggerActionsGoToTheirTarget) {
    auto page = pageOnStage();
    addObject(*page, 5, bookLayer.get());
    addObject(*page, 6, bookLayer.get());
    // Two objects with tag 6: the later one, which has no node, decides.
    addObject(*page, 6);
    // This node lies on the head-up layer. The expected run still names the book layer as its
    // layer, unlike actions that the object itself hands on.
    addObject(*page, 8, hudLayer.get())->setHud(true);

    struct Case {
        const char* name;
        int target;
        bool onPage;
        std::vector<ActionRun> expected;
    };
    // An action for the page ignores its target tag. Target 0 runs with neither layer nor node, -1
    // takes the book layer itself as the node, and other tags need an object of the page with a
    // node, or the action is dropped.
    const std::vector<Case> cases{
        {"page", 5, true, {ActionRun{"page", nullptr, nullptr, page.get()}}},
        {"no target", 0, false, {ActionRun{"no target", nullptr, nullptr}}},
        {"layer", -1, false, {ActionRun{"layer", bookLayer.get(), bookLayer.get()}}},
        {"object", 5, false, {ActionRun{"object", bookLayer.get(), bookLayer->getChildByTag(5)}}},
        {"head-up object",
         8,
         false,
         {ActionRun{"head-up object", bookLayer.get(), hudLayer->getChildByTag(8)}}},
        {"later object without node", 6, false, {}},
        {"unknown object", 42, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runs->clear();
        // A new action for each case, as the target tag is set on the action and not passed with
        // the call.
        auto routed = action(c.name, c.onPage);
        routed->setTargetTag(c.target);
        page->handlePageTriggerActions({routed});
        EXPECT_EQ(*runs, c.expected);
    }
}

TEST_F(PageRouting, ARoutedListSurvivesTheActionsThatChangeThePage) {
    auto page = pageOnStage();
    auto first = action("rebuild");
    // The start actions are routed from the page's own list, which the rebuild empties.
    first->then = [&] { page->reset(); };
    page->startActions = {first, action("after")};

    // The first action empties startActions while the list is being run. "after" can still run
    // only if the routing holds its own copy of the list.
    page->setStartTime();

    EXPECT_THAT(*runs,
                ElementsAre(ActionRun{"rebuild", nullptr, nullptr}, ActionRun{"after", nullptr, nullptr}));
    EXPECT_THAT(page->startActions, IsEmpty());
}

TEST_F(PageRouting, TargetRequestAnswersPageObjectsInPageOrder) {
    auto page = pageOnStage();
    auto a = addObject(*page, 1);
    auto b = addObject(*page, 2);
    auto c = addObject(*page, 3);
    // An empty entry in the object list must be passed over, not dereferenced.
    page->objects.insert(page->objects.begin() + 1, nullptr);
    a->setTargetTag(20);
    b->setTargetTag(10);
    c->setTargetTag(20);

    EXPECT_THAT(page->handleTargetRequestCallback({}), IsEmpty());
    EXPECT_THAT(page->handleTargetRequestCallback({20}), ElementsAre(a, c));
    // The order and the repeats of the requested tags do not matter: each matching object is
    // answered once, in the order of the page.
    EXPECT_THAT(page->handleTargetRequestCallback({20, 10, 20}), ElementsAre(a, b, c));
}

TEST_F(PageRouting, TriggersFireByTheirExactNonEmptyName) {
    auto page = pageOnStage();
    auto door = std::make_shared<pagetest::CountingTrigger>(state(), "door");
    auto upper = std::make_shared<pagetest::CountingTrigger>(state(), "Door");
    auto unnamed = std::make_shared<pagetest::CountingTrigger>(state(), "");
    auto bell = std::make_shared<pagetest::CountingTrigger>(state(), "bell");
    // The list holds an empty entry, which must be skipped, and "Door", which differs from "door"
    // by case alone.
    page->pageTriggers = {door, nullptr, upper, unnamed, bell};

    page->fireTriggersWithName({"door", "", "bell"});

    EXPECT_EQ(door->fired, 1);
    EXPECT_EQ(upper->fired, 0);
    EXPECT_EQ(unnamed->fired, 0);
    EXPECT_EQ(bell->fired, 1);
}

} // namespace
