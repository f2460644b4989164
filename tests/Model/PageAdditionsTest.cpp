/*
 * Edits a page directly through addPageObjectsFromValueMap and removeObjects, without actions in
 * between, and checks what each key changes. Additions put followers in front, append start
 * actions and overwrite the settings that they give. Removals queue object tags, filter the
 * followers of the page's objects and cancel triggers held by the shared trigger manager. Both
 * edits work key by key and are not undone on an exception, so the tests also fix how far an edit
 * gets when an entry is malformed.
 */
#include "PageFixtures.h"

#include "Model/GuardedRead.h"
#include "Model/Triggers/QLTriggerManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using quillon::QLTriggerManager;

namespace {

ValueMap follower(int tag, float delay = 0.0f) { return {{"tag", tag}, {"delay", delay}}; }

// The tags of the object's followers, in order.
std::vector<int> followerTags(const quillon::QLObject& object) {
    std::vector<int> tags;
    for (const Value& entry : object.getFollowers())
        tags.push_back(entry.asValueMap().at("tag").asInt());
    return tags;
}

class PageAdditions : public pagetest::PageStage {
protected:
    // With true the map is read as an addition, so settings missing from it keep their values. A
    // reading with false puts the optional ones back instead.
    void add(const ValueMap& additions) { page->addPageObjectsFromValueMap(additions, true); }

    std::shared_ptr<quillon::QLPage> page = std::make_shared<quillon::QLPage>(state());
};

TEST_F(PageAdditions, NewFollowersGoFirstInPlaceOfOnesWithTheirTag) {
    const auto a = addObject(*page, 5);
    const auto b = addObject(*page, 5);
    const auto other = addObject(*page, 6);
    a->setFollowers({follower(1), follower(2, 0.5f), follower(3)});
    other->setFollowers({follower(2)});

    // Traced for a, which starts as 1, 2, 3: the new 2 replaces the old one at the front, giving
    // 2, 1, 3, and then 9 goes before it, giving 9, 2, 1, 3.
    add({{"new_followers",
          ValueVector{ValueMap{{"tag", 5}, {"followers", ValueVector{follower(2, 1.0f), follower(9)}}},
                      // Without both keys an entry is passed over.
                      ValueMap{{"tag", 6}}, ValueMap{{"followers", ValueVector{follower(4)}}}}}});

    // Each added follower goes to the front: the later of two added ends up first.
    EXPECT_EQ(followerTags(*a), (std::vector<int>{9, 2, 1, 3}));
    // The delay tells the new follower 2 from the old one, which had 0.5.
    EXPECT_EQ(a->getFollowers()[1].asValueMap().at("delay").asFloat(), 1.0f);
    EXPECT_EQ(followerTags(*b), (std::vector<int>{9, 2}));
    // The entry for tag 6 has no followers key, so this object keeps its own list.
    EXPECT_EQ(followerTags(*other), (std::vector<int>{2}));
}

TEST_F(PageAdditions, AFollowerWithoutATagStopsTheEditThere) {
    const auto object = addObject(*page, 5);
    object->setFollowers({follower(1)});

    // The name is applied before the followers, and the start actions come after them. Follower 2
    // is already in place when the entry without a tag throws, so the list ends as 2, 1.
    EXPECT_THROW(
        add({{"name", "renamed"},
             {"new_followers",
              ValueVector{ValueMap{{"tag", 5}, {"followers", ValueVector{follower(2), ValueMap{}}}}}},
             {"start_actions", ValueVector{ValueMap{{"type", "add"}, {"additions", ValueMap{}}}}}}),
        std::out_of_range);

    // What came before stays done; what came after is not read.
    EXPECT_EQ(page->getName(), "renamed");
    EXPECT_EQ(followerTags(*object), (std::vector<int>{2, 1}));
    EXPECT_TRUE(page->startActions.empty());
}

TEST_F(PageAdditions, AnAdditionChangesOnlyThePageSettingsThatItGives) {
    page->setName("first");
    page->setPageMaxTime(30);
    page->setPhysicsMap({{"gravity", ValueMap{{"y", -10}}}});
    page->setPageTransition({{"type", "fade"}});

    // Even an empty object list counts as an addition that gives no settings.
    add({{"objects", ValueVector{}}});
    EXPECT_EQ(page->getName(), "first");
    EXPECT_EQ(page->getPageMaxTime(), 30.0f);
    EXPECT_FALSE(page->getPhysicsMap().empty());
    EXPECT_EQ(page->getPageTransition(), (ValueMap{{"type", "fade"}}));

    // Physics is not given here, while the other three settings are each replaced as a whole.
    add({{"name", "second"}, {"max_time", 5}, {"transition", ValueMap{{"type", "flip"}}}});
    EXPECT_EQ(page->getName(), "second");
    EXPECT_EQ(page->getPageMaxTime(), 5.0f);
    EXPECT_EQ(page->getPageTransition(), (ValueMap{{"type", "flip"}}));
}

TEST_F(PageAdditions, StartActionsAndPageTriggersAreAppended) {
    const auto kept = action("kept");
    page->startActions = {kept};
    add({{"start_actions",
          ValueVector{ValueMap{{"type", "add"}, {"additions", ValueMap{}}}, ValueMap{{"type", "?"}}}},
         {"page_triggers", ValueVector{}}});
    // The kept action and the new add action: the entry of type "?" makes no action and takes no
    // place in the list.
    ASSERT_EQ(page->startActions.size(), 2u);
    EXPECT_EQ(page->startActions[0], kept);
}

TEST_F(PageAdditions, RemovedObjectTagsReplaceTheQueue) {
    page->removeObjects({{"object_tags", ValueVector{1, 2}}});
    // The second call does not add to the first: tags 1 and 2 are lost from the queue if no update
    // has run in between.
    page->removeObjects({{"object_tags", ValueVector{3}}});
    EXPECT_EQ(page->getObjectsToRemove(), ValueVector{3});

    // A removal without object_tags leaves the queue as it is, rather than emptying it.
    page->removeObjects({{"audio_names", ValueVector{"x"}}});
    EXPECT_EQ(page->getObjectsToRemove(), ValueVector{3});
}

TEST_F(PageAdditions, FollowerTagsLeaveTheOthersInOrder) {
    const auto a = addObject(*page, 1);
    const auto b = addObject(*page, 2);
    a->setFollowers({follower(3), follower(4), follower(3), follower(5)});
    b->setFollowers({follower(4)});

    // Tags may be given as text, so "4" matches follower 4. Both followers with tag 3 go, which
    // leaves a with 5 alone.
    page->removeObjects({{"follower_tags", ValueVector{3, "4"}}});
    EXPECT_EQ(followerTags(*a), std::vector<int>{5});
    EXPECT_TRUE(b->getFollowers().empty());

    // -1, and "all" which reads as -1, take every follower.
    for (const Value& all : {Value(-1), Value("all")}) {
        a->setFollowers({follower(3)});
        b->setFollowers({follower(7)});
        page->removeObjects({{"follower_tags", ValueVector{all}}});
        EXPECT_TRUE(a->getFollowers().empty());
        EXPECT_TRUE(b->getFollowers().empty());
    }
}

TEST_F(PageAdditions, AFollowerWithoutATagStopsTheRemovals) {
    const auto object = addObject(*page, 1);
    object->setFollowers({follower(3), ValueMap{{"delay", 1}}});
    const auto trigger = std::make_shared<pagetest::CountingTrigger>(state(), "t");
    state().triggers().addTrigger(trigger);

    // The keys are worked through in the order object tags, follower tags, trigger names. The
    // throw in the middle leaves the first done and the last undone.
    EXPECT_THROW(page->removeObjects({{"object_tags", ValueVector{1}},
                                      {"follower_tags", ValueVector{3}},
                                      {"trigger_names", ValueVector{"t"}}}),
                 std::out_of_range);

    EXPECT_EQ(page->getObjectsToRemove(), ValueVector{1});
    // Follower 3 matches and comes before the malformed entry, yet it is still there: an object's
    // list changes only once all of it has been read.
    EXPECT_EQ(object->getFollowers().size(), 2u);
    EXPECT_FALSE(trigger->getCancelled());
}

TEST_F(PageAdditions, TriggerNamesCancelRunningTriggersOfAnyOwner) {
    auto& manager = state().triggers();
    const auto named = std::make_shared<quillon::QLTrigger>(state());
    named->setTriggerName("door");
    const auto unnamed = std::make_shared<quillon::QLTrigger>(state());
    const auto other = std::make_shared<quillon::QLTrigger>(state());
    other->setTriggerName("window");
    // Only running triggers are reached: one that is not registered keeps going.
    const auto idle = std::make_shared<quillon::QLTrigger>(state());
    idle->setTriggerName("door");
    for (const auto& trigger : {named, unnamed, other})
        manager.addTrigger(trigger);

    // An empty name in a removal matches triggers without a name. This differs from
    // fireTriggersWithName, where an empty name reaches no trigger.
    page->removeObjects({{"trigger_names", ValueVector{"door", ""}}});
    EXPECT_TRUE(named->getCancelled());
    EXPECT_TRUE(unnamed->getCancelled());
    EXPECT_FALSE(other->getCancelled());
    EXPECT_FALSE(idle->getCancelled());

    // "all" cancels whatever the manager still runs, whatever its name. The idle trigger was never
    // added to the manager and stays untouched.
    page->removeObjects({{"trigger_names", ValueVector{"all"}}});
    EXPECT_TRUE(other->getCancelled());
    EXPECT_FALSE(idle->getCancelled());
}

} // namespace
