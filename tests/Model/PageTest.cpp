/*
 * Covers the life of a page: reading its map, making objects and triggers through the factories,
 * resetting, cleaning up, running its clock and leaving the stage. A page built from a map keeps
 * it as its start map, and a reset cleans up and then reads that map again. What the map lacks
 * decides what survives, which several tests here pin down. Objects and triggers made by the page
 * hand their actions back to it through handlers. Tests that need a real object or trigger class
 * try known types first and skip themselves if none can be made.
 */
#include "PageFixtures.h"

#include "Engine/Actions/Composite.h"
#include "Model/Objects/QLObjectFactory.h"
#include "Model/Triggers/QLTriggerFactory.h"

#include <gmock/gmock.h>

#include <initializer_list>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using pagetest::ActionRun;
using quillon::QLPage;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class PageModel : public pagetest::PageStage {
protected:
    // The first of the types that the object factory can make now, or empty text.
    std::string someObjectType() {
        // The types are tried in turn by making an object of each, and the first that succeeds is
        // used.
        for (const char* type :
             {"image", "background", "text", "progress_timer", "menu", "draw", "gradient"}) {
            if (quillon::QLObjectFactory::createWithValueMap(state(), ValueMap{{"type", type}})) return type;
        }
        return {};
    }
    std::vector<int> tags(const QLPage& page) {
        std::vector<int> result;
        for (const auto& object : page.objects)
            result.push_back(object->getTag());
        return result;
    }
};

TEST_F(PageModel, ReadsItsKeysAndPutsTheOptionalOnesBackOnEveryReading) {
    const ValueMap map{{"name", "garden"},
                       {"max_time", 12.5},
                       {"physics", ValueMap{{"enabled", true}}},
                       {"transition", ValueMap{{"type", "fade"}}}};
    QLPage page(state(), map);
    EXPECT_EQ(page.getName(), "garden");
    EXPECT_FLOAT_EQ(page.getPageMaxTime(), 12.5f);
    EXPECT_EQ(page.getPhysicsMap(), (ValueMap{{"enabled", true}}));
    EXPECT_EQ(page.getPageTransition(), (ValueMap{{"type", "fade"}}));
    // The map is kept unchanged, so that a reset can read it again.
    EXPECT_EQ(page.getStartValueMap(), map);

    // A later reading without them: the name stays, the limit is gone, the maps are emptied.
    page.addPageObjectsFromValueMap({}, false);
    EXPECT_EQ(page.getName(), "garden");
    // -1 is the value of a page that has no time limit in its map.
    EXPECT_FLOAT_EQ(page.getPageMaxTime(), -1.0f);
    EXPECT_THAT(page.getPhysicsMap(), IsEmpty());
    EXPECT_THAT(page.getPageTransition(), IsEmpty());
}

TEST_F(PageModel, JointsAreReadOnlyWhilePhysicsIsOn) {
    const ValueVector earlier{ValueMap{{"type", "weld"}}};
    const ValueVector given{ValueMap{{"type", "rope"}}, ValueMap{{"type", "gear"}}};
    QLPage page(state());
    page.setJoints(earlier);

    // With physics off the key is ignored, so the earlier joints stay rather than being replaced
    // or emptied.
    state().setPhysicsEnabled(false);
    page.addPageObjectsFromValueMap({{"joints", given}}, false);
    EXPECT_EQ(page.getJoints(), earlier);

    state().setPhysicsEnabled(true);
    page.addPageObjectsFromValueMap({{"joints", given}}, false);
    EXPECT_EQ(page.getJoints(), given);
    // A missing key leaves the joints alone even in a full reading, unlike the physics map and the
    // transition, which are emptied.
    page.addPageObjectsFromValueMap({}, false);
    EXPECT_EQ(page.getJoints(), given);
}

TEST_F(PageModel, EntriesThatNoFactoryMakesAreSkipped) {
    QLPage page(state(), {{"objects", ValueVector{ValueMap{{"tag", 3}} /* no type: said nothing */,
                                                  ValueMap{{"type", "nonesuch"}}}},
                          {"start_actions", ValueVector{ValueMap{{"type", "nonesuch"}}, Value(5)}},
                          {"page_triggers", ValueVector{ValueMap{{"type", "nonesuch"}}, ValueMap{}}}});
    EXPECT_THAT(page.objects, IsEmpty());
    EXPECT_THAT(page.startActions, IsEmpty());
    EXPECT_THAT(page.pageTriggers, IsEmpty());
    // Exactly one line: the object of unknown type is reported, while the object without a type
    // and the start actions and triggers that cannot be made add none.
    EXPECT_THAT(logLines, ElementsAre(HasSubstr("unknoun type: nonesuch")));
}

TEST_F(PageModel, InstancesCountOnFromTheFirstTagAndZorder) {
    const std::string type = someObjectType();
    if (type.empty()) GTEST_SKIP() << "no object class can be made yet";
    struct Case {
        ValueMap map;
        std::vector<int> tags;
        std::vector<int> zorders;
    };
    // In the first case three instances from tag 10 and zorder 2 give tags 10 to 12 and zorders 2
    // to 4. Missing values count from 0, and a count of zero or less makes no object.
    const std::vector<Case> cases{
        {{{"type", type}, {"tag", 10}, {"zorder", 2}, {"instances", 3}}, {10, 11, 12}, {2, 3, 4}},
        {{{"type", type}, {"instances", 3}}, {0, 1, 2}, {0, 1, 2}},
        {{{"type", type}, {"tag", 4}}, {4}, {0}},
        {{{"type", type}, {"tag", 4}, {"instances", 0}}, {}, {}},
        {{{"type", type}, {"tag", 4}, {"instances", -2}}, {}, {}},
    };
    for (const auto& c : cases) {
        QLPage page(state(), {{"objects", ValueVector{c.map}}});
        std::vector<int> zorders;
        for (const auto& object : page.objects) {
            // What the object evaluates when its node is built, and what it reads again when reset.
            object->updateObjectState();
            // Each instance must still have its own zorder after a reset. An instance that read
            // the shared starting value again would fall back to the first one's.
            object->reset();
            zorders.push_back(object->getZorder());
        }
        EXPECT_EQ(tags(page), c.tags);
        EXPECT_EQ(zorders, c.zorders);
    }
}

TEST_F(PageModel, ObjectsReachThePageThatMadeThemWhileItLives) {
    const std::string type = someObjectType();
    if (type.empty()) GTEST_SKIP() << "no object class can be made yet";
    auto page = pageOnStage({{"objects", ValueVector{ValueMap{{"type", type}, {"tag", 6}}}}});
    ASSERT_EQ(page->objects.size(), 1u);
    auto object = page->objects[0];
    object->setTargetTag(60);
    const auto node = engine::Node::create();
    bookLayer->addChild(node, 0, 6);
    object->setNode(node);

    // The page set this handler when it made the object, so the call goes through the page's
    // routing to the node placed above.
    object->actionsHandler(*object, {action("move")});
    EXPECT_THAT(*runs, ElementsAre(ActionRun{"move", bookLayer.get(), node.get()}));
    EXPECT_THAT(object->targetRequestHandler({60}), ElementsAre(object));

    // The handler is copied and outlives the page. It must neither keep the page alive nor reach
    // into it afterwards, so the late call adds no run.
    auto handler = object->actionsHandler;
    page = nullptr; // the page goes; its object stays
    handler(*object, {action("late")});
    EXPECT_EQ(runs->size(), 1u);
}

TEST_F(PageModel, PageTriggersHandTheirActionsToThePage) {
    ValueMap triggerMap;
    // Any type that can be made will do. A failed attempt clears the map, so an empty map after
    // the loop means that none worked.
    for (const char* type : {"event_trigger", "tap", "remote", "shake"}) {
        triggerMap = {{"type", type}, {"trigger_name", "bell"}};
        if (quillon::QLTriggerFactory::createWithValueMap(state(), triggerMap)) break;
        triggerMap.clear();
    }
    if (triggerMap.empty()) GTEST_SKIP() << "no kind of trigger can be made yet";
    auto page = pageOnStage({{"page_triggers", ValueVector{triggerMap, ValueMap{{"type", "nonesuch"}}}}});
    ASSERT_EQ(page->pageTriggers.size(), 1u);

    // The action has no target tag, so the page runs it without a layer or node.
    page->pageTriggers[0]->actionsHandler({action("ring")});
    EXPECT_THAT(*runs, ElementsAre(ActionRun{"ring", nullptr, nullptr}));
}

TEST_F(PageModel, ResetWithoutObjectsKeepsTheCleanedObjectsAndWithObjectsReplacesThem) {
    QLPage without(state(), ValueMap{{"name", "a"}});
    auto kept = addObject(without, 7);
    state().triggers().addTrigger(std::make_shared<pagetest::CountingTrigger>(state(), "t"));
    without.startActions = {action("old")};

    // The start map has no "objects" key, so the list is not rebuilt: the same object stays, but
    // cleaned, with its tag back at 0. Running triggers and start actions are gone in any case.
    without.reset();
    EXPECT_TRUE(without.getShouldCleanLayer());
    EXPECT_THAT(state().triggers().getRunningTriggers(), IsEmpty());
    ASSERT_THAT(without.objects, ElementsAre(kept));
    EXPECT_EQ(kept->getTag(), 0); // cleaned up
    EXPECT_THAT(without.startActions, IsEmpty());

    // An "objects" key replaces the list even when it is empty. The object dropped from the page
    // is cleaned up as well.
    QLPage with(state(), {{"objects", ValueVector{}}});
    auto replaced = addObject(with, 8);
    with.reset();
    EXPECT_THAT(with.objects, IsEmpty());
    EXPECT_EQ(replaced->getTag(), 0);
}

TEST_F(PageModel, APageWithoutStartMapRebuildsEmpty) {
    // This way of making a page reads the map but does not keep it as the start map.
    auto made = QLPage::createWithPageMapValue(state(), {{"name", "b"}, {"max_time", 3}});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getName(), "b");
    EXPECT_THAT(made->getStartValueMap(), IsEmpty());
    auto object = addObject(*made, 5);
    // The reset reads an empty map: the limit falls back to -1, while the name and the object list
    // stay, as no key replaces them.
    made->reset();
    EXPECT_EQ(made->getName(), "b");
    EXPECT_FLOAT_EQ(made->getPageMaxTime(), -1.0f);
    EXPECT_THAT(made->objects, ElementsAre(object));

    // After its clean-up a page built from a map has no start map either.
    QLPage page(state(), {{"name", "c"}, {"objects", ValueVector{}}});
    addObject(page, 9);
    // A clean-up goes further than a reset: it empties the object list and clears the name and the
    // start map.
    page.cleanup();
    EXPECT_THAT(page.objects, IsEmpty());
    EXPECT_EQ(page.getName(), "");
    EXPECT_THAT(page.getStartValueMap(), IsEmpty());
}

TEST_F(PageModel, ClockStopsAndStartsAtItsCurrentReading) {
    auto page = pageOnStage();
    auto object = addObject(*page, 1);
    page->objects.push_back(nullptr);
    page->setPageCurrentDuration(4.0f);
    page->setPageStartDuration(1.0f);

    // Stopping sets the start to the sentinel and the current reading to 0. The objects are told
    // too, past the empty entry in the list.
    page->resetStarted();
    EXPECT_EQ(page->getPageStartDuration(), quillon::notStartedSentinel);
    EXPECT_EQ(page->getPageCurrentDuration(), 0.0f);
    EXPECT_EQ(object->resets, 1);

    page->setPageCurrentDuration(0.75f);
    // Starting takes the current reading, 0.75, as the start, not 0. With no start actions nothing
    // is run.
    page->setStartTime();
    EXPECT_EQ(page->getPageStartDuration(), 0.75f);
    EXPECT_THAT(*runs, IsEmpty());

    page->startActions = {action("start")};
    page->setStartTime();
    EXPECT_THAT(*runs, ElementsAre(ActionRun{"start", nullptr, nullptr}));
}

TEST_F(PageModel, LeavingTellsEveryObjectAndStopsTheCamera) {
    auto page = pageOnStage();
    auto a = addObject(*page, 1);
    // An empty entry between two objects shows that the second is still reached.
    page->objects.push_back(nullptr);
    auto b = addObject(*page, 2);
    // The long delays keep both actions running on the layer, so one that is missing afterwards
    // was stopped and did not just finish.
    auto follow = engine::DelayTime::create(100.0f);
    follow->setTag(quillon::cameraFollowActionTag);
    bookLayer->runAction(follow);
    auto other = engine::DelayTime::create(100.0f);
    other->setTag(5);
    bookLayer->runAction(other);

    // The camera action is picked out by its tag, and the other action on the same layer has to go
    // on.
    page->setOnLeave(*bookLayer);

    EXPECT_EQ(a->leaves, 1);
    EXPECT_EQ(b->leaves, 1);
    EXPECT_EQ(bookLayer->getActionByTag(quillon::cameraFollowActionTag), nullptr);
    EXPECT_NE(bookLayer->getActionByTag(5), nullptr);
}

} // namespace
