/*
 * Follows an object through the life of its node: creation under a parent, leaving, cleanup and
 * rebuilding by reset. Pieces stand in for real object classes and count their builds, and
 * recording triggers write what they are told into a shared journal. createDisplayingNode is the
 * step the others build on, as it evaluates the map, attaches the triggers and binds variables.
 * The book holds what outlives a single object: running triggers, the camera's target and the
 * variable listeners, which are kept by tag.
 */
#include "ObjectStage.h"

#include "Engine/Scene/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using objecttest::expectNear;
using objecttest::Piece;
using objecttest::RecordingTrigger;
using quillon::QLTriggerManager;
using Journal = std::vector<std::string>;

namespace {

class ObjectOnStage : public objecttest::ObjectStage {
protected:
    // Returned by value, so a test compares a snapshot of the book's list, order and repeats
    // included.
    quillon::QLTriggerPtrVector running() const { return book().triggers().getRunningTriggers(); }
};

TEST_F(ObjectOnStage, TheNodeGoesOnTheLayerWithTheObjectsZorderAndTag) {
    const auto object = piece({{"type", "image"},
                               {"tag", 21},
                               {"zorder", -3},
                               {"position", ValueMap{{"x", 0.5}, {"y", 0.25}}},
                               {"rotation", 15},
                               {"scale", ValueMap{{"xy", 2}}}});

    const auto node = object->createDisplayingNode(layer.get());

    ASSERT_TRUE(node);
    EXPECT_EQ(object->getNode(), node);
    EXPECT_EQ(node->getParent(), layer.get());
    EXPECT_EQ(node->getTag(), 21);
    EXPECT_EQ(node->getLocalZOrder(), -3);
    EXPECT_EQ(layer->getChildByTag(21), node.get());
    // The node's transform is recorded as the previous one.
    EXPECT_EQ(object->getPreviousPosition(), node->getPosition());
    // "xy" alone sets both axes.
    EXPECT_EQ(object->getPreviousScale(), Vec2(2, 2));
    EXPECT_EQ(object->getPreviousRotation(), 15.0f);
    EXPECT_EQ(object->getPreviousBoundingBox(), node->getBoundingBox());
    // The height is 0.25 * 639 = 159.75, measured on the stage rather than the 640 of the window.
    expectNear(object->getPreviousPosition(), {568.0f, 0.25f * 639.0f});
}

TEST_F(ObjectOnStage, AnUntaggedObjectsNodeCarriesTagZero) {
    const auto node = piece({{"type", "image"}})->createDisplayingNode(layer.get());
    ASSERT_TRUE(node);
    // Zero therefore does not identify an object: untagged ones share it, which matters for the
    // listeners further down.
    EXPECT_EQ(node->getTag(), 0);
}

TEST_F(ObjectOnStage, AHeadUpObjectIsPlacedAgainstTheWholeWindow) {
    // The page puts it on the head-up layer; its y is a fraction of the window, not of the stage.
    const auto hud =
        piece({{"type", "image"}, {"hud", true}, {"position", ValueMap{{"x", 0.5}, {"y", 0.5}}}});
    const auto onPage = piece({{"type", "image"}, {"position", ValueMap{{"x", 0.5}, {"y", 0.5}}}});

    // The caller chooses the layer, while the object's "hud" key chooses the measure. The same
    // fraction gives 0.5 * 640 = 320 on the window and 0.5 * 639 = 319.5 on the stage; x is 568
    // for both.
    const auto hudNode = hud->createDisplayingNode(hudLayer.get());
    const auto pageNode = onPage->createDisplayingNode(layer.get());

    EXPECT_EQ(hudNode->getParent(), hudLayer.get());
    expectNear(hudNode->getPosition(), {568.0f, 320.0f});
    expectNear(pageNode->getPosition(), {568.0f, 319.5f});
}

TEST_F(ObjectOnStage, AChildObjectGoesOnItsParentObjectsNode) {
    const auto parent = piece({{"type", "image"}, {"tag", 1}});
    const auto child = piece({{"type", "image"}, {"tag", 2}, {"zorder", 5}});
    const auto parentNode = parent->createDisplayingNode(layer.get());

    const auto childNode = child->createDisplayingNode(parentNode.get());

    EXPECT_EQ(childNode->getParent(), parentNode.get());
    EXPECT_EQ(parentNode->getChildByTag(2), childNode.get());
    EXPECT_EQ(childNode->getLocalZOrder(), 5);
    // The lookup by tag covers direct children only, so the layer does not find a node that sits
    // one level deeper.
    EXPECT_EQ(layer->getChildByTag(2), nullptr);
}

TEST_F(ObjectOnStage, TriggersAreAttachedToTheNodeAndRegisteredInOrder) {
    const auto object = piece({{"type", "image"}, {"tag", 3}});
    const auto first = trigger("first");
    const auto second = trigger("second");
    // Triggers have to be set before the node is created, because that is when they are attached
    // and registered.
    object->setTriggers({first, second});

    const auto node = object->createDisplayingNode(layer.get());

    EXPECT_EQ(*journal, (Journal{"first.on_node", "second.on_node"}));
    EXPECT_EQ(first->attachedTo, node.get());
    EXPECT_EQ(running(), (quillon::QLTriggerPtrVector{first, second}));
}

TEST_F(ObjectOnStage, AClassWithoutNodeAttachesAndRecordsNothing) {
    const auto object = piece({{"type", "image"}, {"tag", 3}, {"position", ValueMap{{"xy", 0.5}}}});
    // The piece now returns no node when asked to build one, though the attempt still counts in
    // `builds`.
    object->buildsNode = false;
    object->setTriggers({trigger("t")});

    EXPECT_EQ(object->createDisplayingNode(layer.get()), nullptr);

    EXPECT_EQ(object->builds, 1);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_TRUE(journal->empty());
    // Without a node a trigger is neither attached nor registered, so nothing could fire for an
    // object that isn't on the stage.
    EXPECT_TRUE(running().empty());
    EXPECT_EQ(object->getPreviousPosition(), Vec2());
    // The map was still evaluated.
    EXPECT_EQ(object->getRelativePosition(), Vec2(0.5f, 0.5f));
}

TEST_F(ObjectOnStage, OnlyATaggedObjectBecomesTheCamerasTarget) {
    // The three objects share one book, so the order matters: the one that sets the target comes
    // last, while the checks before it rely on the target still being 0.
    piece({{"type", "image"}, {"follow", true}})->createDisplayingNode(layer.get());
    EXPECT_EQ(book().getCameraFollowTag(), 0);
    piece({{"type", "image"}, {"tag", 4}})->createDisplayingNode(layer.get());
    EXPECT_EQ(book().getCameraFollowTag(), 0);
    piece({{"type", "image"}, {"tag", 6}, {"follow", true}})->createDisplayingNode(layer.get());
    EXPECT_EQ(book().getCameraFollowTag(), 6);
}

TEST_F(ObjectOnStage, TriggersFireByNameOnceEach) {
    const auto object = piece({{"type", "image"}});
    object->setTriggers({trigger("a"), trigger(""), trigger("b"), trigger("a")});

    object->fireTriggersWithName({"a", "a", ""});
    // Two triggers are called "a" and the name is passed twice, yet there are two entries, not
    // four: a trigger fires at most once in a call.
    EXPECT_EQ(*journal, (Journal{"a.fire", "a.fire"}));

    journal->clear();
    // The same call through the owner interface. No trigger is called "c", and that name is passed
    // over without stopping "b".
    static_cast<quillon::QLTriggerOwnerProtocol&>(*object).fireTriggersWithName({"c", "b"});
    EXPECT_EQ(*journal, (Journal{"b.fire"}));
}

TEST_F(ObjectOnStage, LeavingTellsTheTriggersAndRegistersThemAgain) {
    book().variables().setGlobalVariable("v", 1);
    // The "{v}" in the map binds the object to the variable, and the listener is filed under the
    // object's tag 5.
    const auto object = piece({{"type", "image"}, {"tag", 5}, {"rotation", "{v}"}});
    const auto only = trigger("t");
    object->setTriggers({only});
    const auto node = object->createDisplayingNode(layer.get());
    ASSERT_TRUE(object->getHasEventListener());

    object->setOnLeave(*layer);

    EXPECT_EQ(*journal, (Journal{"t.on_node", "t.on_leave"}));
    EXPECT_EQ(only->leftFrom, node.get());
    // Leaving adds the trigger to the running list a second time; the entry made at creation is
    // neither removed nor merged with it.
    EXPECT_EQ(running(), (quillon::QLTriggerPtrVector{only, only}));
    EXPECT_FALSE(object->getHasEventListener());
    EXPECT_FALSE(book().variables().checkGlobalVariableListenerExists("v", 5));
}

TEST_F(ObjectOnStage, CleaningUpAnUntaggedObjectLeavesATaggedOnesBinding) {
    book().variables().setGlobalVariable("v", 0.5f);
    const auto untagged = piece({{"type", "image"}, {"opacity", "{v}"}});
    const auto tagged = piece({{"type", "image"}, {"tag", 5}, {"opacity", "{v}"}});
    untagged->createDisplayingNode(layer.get());
    tagged->createDisplayingNode(layer.get());
    // The listeners are filed in the order the nodes were created: 0 for the untagged object, then
    // 5.
    ASSERT_EQ(book().variables().getGlobalVariableListeners().at("v"), (std::vector<int>{0, 5}));

    // Cleanup takes out the entry for tag 0 only. The dispatcher's listener for "v" has to stay as
    // long as tag 5 is still filed, or the tagged object would no longer hear of changes.
    untagged->cleanup();

    EXPECT_FALSE(untagged->getHasEventListener());
    EXPECT_EQ(untagged->getTag(), 0);
    EXPECT_TRUE(untagged->getobjectMap().empty());
    EXPECT_EQ(book().variables().getGlobalVariableListeners().at("v"), std::vector<int>{5});
    EXPECT_TRUE(engine::Director::getInstance().getEventDispatcher().hasCustomEventListener("v"));
}

TEST_F(ObjectOnStage, AnObjectThatSharesAnotherOnesTagLeavesItsBindingAlone) {
    // Untagged objects all share the tag 0: the registry keeps the first one's listener only, and the
    // second one, leaving, must not take that away.
    book().variables().setGlobalVariable("v", 0.5f);
    const auto first = piece({{"type", "image"}, {"opacity", "{v}"}});
    const auto second = piece({{"type", "image"}, {"opacity", "{v}"}});
    first->createDisplayingNode(layer.get());
    second->createDisplayingNode(layer.get());
    // The flag is set although the registry holds the first object's listener, so it can't be
    // taken as proof that the entry under the tag is this object's own.
    ASSERT_TRUE(second->getHasEventListener());

    second->setOnLeave(*layer);

    EXPECT_TRUE(book().variables().checkGlobalVariableListenerExists("v", 0));
    EXPECT_TRUE(engine::Director::getInstance().getEventDispatcher().hasCustomEventListener("v"));
    // Once the object that owns the entry leaves, the registry entry and the dispatcher's listener
    // go together.
    first->setOnLeave(*layer);
    EXPECT_FALSE(book().variables().checkGlobalVariableListenerExists("v", 0));
    EXPECT_FALSE(engine::Director::getInstance().getEventDispatcher().hasCustomEventListener("v"));
}

TEST_F(ObjectOnStage, ResetRebuildsTheNodeInTheSameParentFromTheMap) {
    const auto parent = piece({{"type", "image"}, {"tag", 1}});
    const auto parentNode = parent->createDisplayingNode(layer.get());
    const auto object = piece({{"type", "image"}, {"tag", 7}, {"zorder", 2}});
    // Keeping hold of the old node lets the test look at it after the reset and tell it from the
    // new one.
    const auto oldNode = object->createDisplayingNode(parentNode.get());
    // The edits are made on a copy and handed back; the node changes only with the reset that
    // follows.
    ValueMap changed = object->getobjectMap();
    changed["zorder"] = 9;
    changed["position"] = ValueMap{{"xy", 0.5}};
    object->setobjectMap(changed);
    // Set by hand and absent from the map, this trigger shows that a reset replaces the list: it
    // is dropped before it is attached to the new node.
    object->setTriggers({trigger("old")});

    object->reset();

    const auto newNode = object->getNode();
    ASSERT_TRUE(newNode);
    EXPECT_NE(newNode, oldNode);
    EXPECT_EQ(oldNode->getParent(), nullptr);
    EXPECT_EQ(newNode->getParent(), parentNode.get());
    EXPECT_EQ(parentNode->getChildrenCount(), 1u);
    EXPECT_EQ(newNode->getTag(), 7);
    EXPECT_EQ(newNode->getLocalZOrder(), 9);
    EXPECT_EQ(object->getRelativePosition(), Vec2(0.5f, 0.5f));
    // The triggers were read anew from the map, which names none.
    EXPECT_TRUE(object->getTriggers().empty());
    EXPECT_TRUE(journal->empty());
}

TEST_F(ObjectOnStage, ResetWithoutNodeOnlyRereadsAndWithoutMapDoesNothing) {
    const auto nodeless = piece({{"type", "image"}, {"tag", 2}});
    nodeless->buildsNode = false;
    nodeless->createDisplayingNode(layer.get());
    ValueMap changed = nodeless->getobjectMap();
    changed["tag"] = 3;
    nodeless->setobjectMap(changed);

    // The tag is read again from the map, but `builds` stays at the 1 from createDisplayingNode,
    // as there is no node to replace.
    nodeless->reset();
    EXPECT_EQ(nodeless->getTag(), 3);
    EXPECT_EQ(nodeless->builds, 1);

    // Constructed directly, this piece has no map. A reset that read it anyway would lose the tag
    // 4.
    Piece blank(book());
    blank.setTag(4);
    blank.reset();
    EXPECT_EQ(blank.getTag(), 4);
    EXPECT_EQ(blank.builds, 0);
}

TEST_F(ObjectOnStage, HandlersPassWhatIsFiredToTheOwner) {
    const auto object = piece({{"type", "image"}, {"tag", 3}});
    // Two actions without content: the handler below looks at their number, never into them.
    const quillon::QLActionPtrVector actions(2);
    std::vector<int> seen;
    object->actionsHandler = [&](quillon::QLObject& from, const quillon::QLActionPtrVector& handed) {
        // Tag and count packed into one number: tag 3 with two actions gives 3 * 10 + 2 = 32.
        seen.push_back(from.getTag() * 10 + static_cast<int>(handed.size()));
    };
    // Answers only to exactly {4, 5}, so getting the object back shows that the tags arrived
    // unchanged.
    object->targetRequestHandler = [&](std::vector<int> tags) {
        return tags == std::vector<int>{4, 5} ? quillon::QLObjectPtrArray{object}
                                              : quillon::QLObjectPtrArray{};
    };

    object->handleTriggerActions(actions);
    object->handleInteractionActions(actions);

    EXPECT_EQ(seen, (std::vector<int>{32, 32}));
    // Both calls reach the same handler, but only the trigger's one writes to the log.
    EXPECT_EQ(logLines.size(), 1u);
    EXPECT_TRUE(logged("QLObject::handleTriggerActions"));
    EXPECT_EQ(object->handleTargetRequestCallback({4, 5}), quillon::QLObjectPtrArray{object});

    // setup drops both handlers. Afterwards fired actions go nowhere and a request for targets
    // yields an empty list, so handlers have to be set after it.
    object->setup();
    object->handleTriggerActions(actions);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_TRUE(object->handleTargetRequestCallback({4, 5}).empty());
}

} // namespace
