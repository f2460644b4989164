/*
 * Checks when two solid pieces on a page count as colliding and what happens to the one that
 * moved. Some tests run frames and then look at position, motion, running actions and fired
 * triggers; others place the pieces and ask checkCollision directly, without a frame. A fired
 * trigger leaves its name in the journal, so the journal tells both who was hit and how often.
 */
#include "UpdateStage.h"

#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Transform.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

using engine::ValueMap;
using engine::Vec2;
using objecttest::expectNear;
using objecttest::solid;
using Journal = std::vector<std::string>;

namespace {

// Pieces are 40 x 20 and anchored in their middle: one at (100, 100) covers x 80 to 120, y 90 to 110.
class Collision : public objecttest::UpdateStage {
protected:
    // A solid piece whose collision trigger writes "<name>.fire" into the journal.
    std::shared_ptr<objecttest::Piece> solidAt(int tag, Vec2 point, const std::string& name) {
        auto object = addAt(solid(tag), point);
        const auto collision = trigger(name);
        object->setTriggers({collision});
        // One trigger object stands both in the piece's trigger list and as its collision trigger,
        // so the journal name is the same whichever way it is reached.
        object->setCollisionTrigger(collision);
        return object;
    }
    // Two solid pieces side by side, the second one's box `gap` points right of the first's.
    std::pair<std::shared_ptr<objecttest::Piece>, std::shared_ptr<objecttest::Piece>> pair(float gap) {
        auto first = addAt(solid(1), {100.0f, 100.0f});
        // With gap 0 the first box ends at x 120 and the second begins at 140 - 20 = 120, so they
        // touch; with gap 5 the second begins at 125. The tags differ because pieces with equal
        // tags never meet.
        auto second = addAt(solid(2), {140.0f + gap, 100.0f});
        return {first, second};
    }
};

TEST_F(Collision, TheMoverStopsWhereItWasAndOnlyItsTriggerFires) {
    auto mover = solidAt(1, {100.0f, 100.0f}, "mover");
    auto standing = solidAt(2, {150.0f, 100.0f}, "standing");
    mover->setVelocity({100.0f, 0.0f});
    mover->setSpin(10.0f);
    mover->setGrowth({0.5f, 0.5f});

    frame(0.1f); // from 100 to 110: the boxes are 6 points apart once grown
    expectNear(at(mover), {110.0f, 100.0f});
    EXPECT_TRUE(journal->empty());

    frame(0.1f); // the move shows and the boxes touch
    // The mover returns to 100, not to the 110 seen after the first frame, and its rotation and
    // scale go back with it. Velocity, spin and growth are zeroed too; otherwise they would drive
    // it on in the next frame.
    expectNear(at(mover), {100.0f, 100.0f});
    EXPECT_FLOAT_EQ(mover->getNode()->getRotation(), 0.0f);
    expectNear({mover->getNode()->getScaleX(), mover->getNode()->getScaleY()}, {1.0f, 1.0f});
    EXPECT_EQ(mover->getVelocity(), Vec2());
    EXPECT_EQ(mover->getSpin(), 0.0f);
    EXPECT_EQ(mover->getGrowth(), Vec2());
    EXPECT_EQ(mover->getPreviousBoundingBox(), mover->getNode()->getBoundingBox());
    EXPECT_EQ(*journal, Journal{"mover.fire"});
    expectNear(at(standing), {150.0f, 100.0f});

    frame(0.1f); // nothing moved it: no change, no test, recorded as it is
    EXPECT_EQ(*journal, Journal{"mover.fire"});
    expectNear(mover->getPreviousPosition(), {100.0f, 100.0f});
}

TEST_F(Collision, TheMoversTransformingActionsStopByTheirFlag) {
    auto mover = addAt(solid(1), {100.0f, 100.0f}); // no collision trigger
    addAt(solid(2), {150.0f, 100.0f});
    engine::Node& node = *mover->getNode();
    auto push = engine::MoveBy::create(1.0f, {100.0f, 0.0f});
    push->setFlags(quillon::transformActionFlag);
    // A turn by zero degrees leaves the box as it is but runs for a second, so it is still running
    // when the collision comes.
    auto turn = engine::RotateBy::create(1.0f, 0.0f);
    turn->setFlags(quillon::nodeActionFlag);
    auto wait = engine::DelayTime::create(5.0f);
    wait->setTag(5);
    node.runAction(push);
    node.runAction(turn);
    node.runAction(wait);

    frame(0.1f); // the move action carries it to 110 before the update, into the other

    expectNear(at(mover), {100.0f, 100.0f});
    // Both flagged actions are gone although a tenth of their time had passed; the delay, which
    // was given no flag, is the one that remains.
    EXPECT_EQ(node.getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(node.getActionByTag(5));
}

TEST_F(Collision, TheBooksCollisionTriggerHandsItsActionsToTheOwner) {
    ValueMap map = solid(1);
    map["triggers"] = engine::ValueVector{ValueMap{
        {"type", "collision"},
        {"actions", engine::ValueVector{ValueMap{{"type", "move_by"}, {"delta", ValueMap{{"xy", 0.1f}}}}}}}};
    auto mover = addAt(map, {100.0f, 100.0f});
    addAt(solid(2), {150.0f, 100.0f});
    ASSERT_TRUE(mover->getCollisionTrigger());
    std::vector<std::size_t> handed;
    mover->actionsHandler = [&](quillon::QLObject& object, const quillon::QLActionPtrVector& actions) {
        EXPECT_EQ(&object, mover.get());
        handed.push_back(actions.size());
    };
    // At 115 the right edge is at 135, 5 points inside the other box. The node is moved by hand,
    // so neither a velocity nor an action is needed for the collision to be noticed.
    mover->getNode()->setPosition(115.0f, 100.0f);

    frame(0.1f);

    // One element of value 1: the handler was called once, with one action. It counts the actions
    // without running them, so the move_by cannot shift the mover.
    EXPECT_EQ(handed, std::vector<std::size_t>{1});
    expectNear(at(mover), {100.0f, 100.0f});
}

TEST_F(Collision, MarginsGrowBothBoxesAndTouchingCounts) {
    const std::vector<std::tuple<float, float, float, bool>> cases{
        // first margin, second margin, gap between the boxes, collides
        {2.0f, 2.0f, 4.0f, true},   {2.0f, 2.0f, 4.5f, false}, {0.0f, 0.0f, 0.0f, true},
        {0.0f, 0.0f, 0.5f, false},  {5.0f, 0.0f, 5.0f, true},  {0.0f, 5.0f, 5.5f, false},
        {0.0f, 0.0f, -30.0f, true},
    };
    auto [first, second] = pair(0.0f);
    // The boxes collide when the two margins together are at least the gap: 2 + 2 reaches 4 but
    // not 4.5, and 5 on one side alone reaches 5.
    for (const auto& [firstMargin, secondMargin, gap, collides] : cases) {
        first->setCollisionMargin(firstMargin);
        second->setCollisionMargin(secondMargin);
        second->getNode()->setPosition(140.0f + gap, 100.0f);
        EXPECT_EQ(first->checkCollision(), collides) << firstMargin << " " << secondMargin << " " << gap;
    }
    // Corners that meet.
    first->setCollisionMargin(0.0f);
    second->setCollisionMargin(0.0f);
    // The first box ends at (120, 110) and the second begins there, so they share a single point.
    second->getNode()->setPosition(140.0f, 120.0f);
    EXPECT_TRUE(first->checkCollision());
}

TEST_F(Collision, OnlySolidObjectsWithDifferentTagsMeet) {
    auto first = addAt(solid(3), {100.0f, 100.0f});
    auto second = addAt(solid(3), {100.0f, 100.0f});
    EXPECT_FALSE(first->checkCollision()); // one tag: never, however they overlap

    second->setTag(0);
    first->setTag(0);
    EXPECT_FALSE(first->checkCollision()); // nor do untagged ones

    second->setTag(4);
    // Tags 0 and 4: one untagged piece can still meet a tagged one, since only equal tags keep
    // them apart.
    EXPECT_TRUE(first->checkCollision());
    second->setSolid(false);
    EXPECT_FALSE(first->checkCollision());
    EXPECT_FALSE(second->checkCollision());
}

TEST_F(Collision, WithoutAnOpenPageNothingIsHit) {
    auto [first, second] = pair(0.0f);
    // Shows that the pair does meet, so the later false results come from the page and the book
    // alone.
    ASSERT_TRUE(first->checkCollision());
    bookModel->setCurrentPageNumber(1);
    EXPECT_FALSE(first->checkCollision());
    book().setBook(nullptr);
    EXPECT_FALSE(first->checkCollision());
}

TEST_F(Collision, ObjectsWithoutNodesAreSkipped) {
    auto first = addAt(solid(1), {100.0f, 100.0f});
    auto ghost = piece(solid(2));
    ghost->buildsNode = false;
    ghost->createDisplayingNode(layer.get());
    // Put into the page's list by hand, so that the check of the first piece has an object without
    // a node in its way.
    page->objects.push_back(ghost);
    EXPECT_FALSE(first->checkCollision());
    EXPECT_FALSE(ghost->checkCollision());
}

} // namespace
