/*
 * Fires add and remove actions from objects of a page that is on the stage and checks when the
 * page's list and the layer change. An edit goes through the object's actions handler to the page,
 * which takes added objects into its list at once but puts their nodes on the layer in its next
 * update. Removed tags wait in a queue until that update, so list and layer lose the objects
 * together. A second page of the same book shows that editing a page off the stage leaves the
 * layer alone.
 */
#include "PageFixtures.h"

#include "Model/Actions/QLActionFactory.h"
#include "Model/QLBook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using quillon::QLActionFactory;
using quillon::QLPage;

namespace {

// A coloured rectangle of the page with the tag.
ValueMap rectangle(int tag, ValueMap extra = {}) {
    extra["type"] = "image";
    extra["tag"] = tag;
    extra["size"] = ValueMap{{"width", 0.1}, {"height", 0.1}};
    extra["color"] = "200 10 10";
    return extra;
}

// A book of two pages whose first page is on the stage; the second has a rectangle of tag 7.
class PageAdditionsOnStage : public pagetest::PageStage {
protected:
    // The base set-up must run first, because it makes the bookLayer that the page is bound to
    // here.
    void SetUp() override {
        PageStage::SetUp();
        book = state().openBook(
            ValueMap{
                {"pages", ValueVector{ValueMap{{"name", "shown"}, {"objects", ValueVector{rectangle(1)}}},
                                      ValueMap{{"name", "other"}, {"objects", ValueVector{rectangle(7)}}}}}},
            "");
        state().setBook(book);
        page = book->getPages()[0];
        auto* layer = bookLayer.get();
        // The lambda holds a plain pointer, which stays good while the fixture's bookLayer keeps
        // the layer alive.
        page->layerProvider = [layer] { return layer; };
        page->setOnLayer(*bookLayer);
        ASSERT_EQ(page->objects.size(), 1u);
        ASSERT_TRUE(bookLayer->getChildByTag(1));
    }

    // The action of the map, fired by the object with the tag as its trigger would fire it.
    void fire(int tag, const ValueMap& action) {
        // The loop walks a copy of the list, because a fired add action grows page->objects and
        // would invalidate the iterators.
        for (const auto& object : quillon::QLObjectPtrArray(page->objects)) {
            if (object->getTag() == tag)
                page->objectActionsHandler(*object, {QLActionFactory::createWithValueMap(state(), action)});
        }
    }
    // Runs one engine frame and then the page's update, after which queued additions and removals
    // show on the layer.
    void step() {
        frames(1);
        page->updateOnLayer(*bookLayer);
    }
    std::shared_ptr<quillon::QLObject> objectWithTag(QLPage& on, int tag) const {
        for (const auto& object : on.objects)
            if (object->getTag() == tag) return object;
        return nullptr;
    }

    std::shared_ptr<quillon::QLBook> book;
    std::shared_ptr<QLPage> page;
};

TEST_F(PageAdditionsOnStage, AddedObjectsComeOnTheStageAtTheNextFrameWithTheirFollowers) {
    // Two instances counted from tag 5 give objects 5 and 6, both followed by object 1. The same
    // addition makes 6 a follower of the existing object 1.
    fire(
        1,
        {{"type", "add"},
         {"additions",
          ValueMap{{"objects", ValueVector{rectangle(
                                   5, {{"instances", 2}, {"followers", ValueVector{ValueMap{{"tag", 1}}}}})}},
                   {"new_followers",
                    ValueVector{ValueMap{{"tag", 1}, {"followers", ValueVector{ValueMap{{"tag", 6}}}}}}}}}});

    // Made at once, placed by the page's next frame.
    ASSERT_EQ(page->objects.size(), 3u);
    EXPECT_FALSE(bookLayer->getChildByTag(5));
    EXPECT_EQ(objectWithTag(*page, 1)->getFollowers(), (ValueVector{ValueMap{{"tag", 6}}}));

    step();
    ASSERT_TRUE(bookLayer->getChildByTag(5));
    ASSERT_TRUE(bookLayer->getChildByTag(6));
    EXPECT_EQ(objectWithTag(*page, 5)->getNode().get(), bookLayer->getChildByTag(5));
    EXPECT_TRUE(page->newObjects.empty());

    // An action of an added object runs on its node, then on its follower's.
    const auto added = objectWithTag(*page, 5);
    page->objectActionsHandler(*added, {action("nudge")});
    frames(2);
    // One run on the object's own node at the call, and one on the node of follower 1 during the
    // frames.
    ASSERT_EQ(runs->size(), 2u);
    EXPECT_EQ((*runs)[0].node, bookLayer->getChildByTag(5));
    EXPECT_EQ((*runs)[1].node, bookLayer->getChildByTag(1));
}

TEST_F(PageAdditionsOnStage, RemovedObjectsLeaveTheStageAtTheNextFrame) {
    fire(1, {{"type", "add"}, {"additions", ValueMap{{"objects", ValueVector{rectangle(2)}}}}});
    step();
    ASSERT_TRUE(bookLayer->getChildByTag(2));

    // The firing object is itself among the removed ones. It stays in the list until the update,
    // so it is not destroyed while its own action runs.
    fire(2, {{"type", "remove"}, {"removals", ValueMap{{"object_tags", ValueVector{1, 2}}}}});
    EXPECT_TRUE(bookLayer->getChildByTag(1));
    EXPECT_EQ(page->objects.size(), 2u);

    step();
    EXPECT_FALSE(bookLayer->getChildByTag(1));
    EXPECT_FALSE(bookLayer->getChildByTag(2));
    EXPECT_TRUE(page->objects.empty());
}

TEST_F(PageAdditionsOnStage, AnotherPageIsEditedWithoutTouchingTheStage) {
    // The other page is picked by its name under "scene" here, and by its index under "page" in
    // the removal below.
    fire(1, {{"type", "add"},
             {"scene", "other"},
             {"additions", ValueMap{{"objects", ValueVector{rectangle(8)}}}}});
    fire(1, {{"type", "remove"}, {"page", 1}, {"removals", ValueMap{{"object_tags", ValueVector{7}}}}});
    step();

    const auto other = book->getPages()[1];
    // Rectangle 7 is still counted beside the new 8: its removal waits in the queue, as this page
    // gets no update.
    EXPECT_EQ(other->objects.size(), 2u);
    EXPECT_EQ(other->getObjectsToRemove(), ValueVector{7});
    EXPECT_FALSE(bookLayer->getChildByTag(8));
    EXPECT_EQ(page->objects.size(), 1u);
    EXPECT_TRUE(bookLayer->getChildByTag(1));
}

} // namespace
