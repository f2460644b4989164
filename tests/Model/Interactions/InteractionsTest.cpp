#include "Model/Actions/QLNodeAction.h"
#include "Model/Interactions/QLDragInteraction.h"
#include "Model/Interactions/QLDragWithTarget.h"
#include "Model/Interactions/QLDrawInteraction.h"
#include "Model/Interactions/QLHoldInteraction.h"
#include "Model/Interactions/QLInteractionFactory.h"
#include "Model/Interactions/QLPinchInteraction.h"
#include "Model/Interactions/QLTiltInteraction.h"
#include "Model/Triggers/TriggerStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

// Interactions made by the factory and placed on the stage's node, as their object places them; what
// they hand to their owner is recorded.
class Interactions : public inputtest::TriggerStage {
protected:
    std::shared_ptr<quillon::QLInteraction> make(ValueMap map) {
        auto made = quillon::QLInteractionFactory::createWithValueMap(book(), map);
        if (!made) return nullptr;
        made->runActions = [this](const quillon::QLActionPtrVector& actions) { handed.push_back(actions); };
        made->setReferenceObjectTag(7);
        return made;
    }
    template <class Kind> std::shared_ptr<Kind> placed(ValueMap map) {
        auto made = std::dynamic_pointer_cast<Kind>(make(std::move(map)));
        if (made) made->setOnNode(*node);
        return made;
    }
    // A list of one turn, told apart from others by its angle.
    static ValueVector turning(int degrees) { return {ValueMap{{"type", "rotate_by"}, {"angle", degrees}}}; }
    // How many of the handed lists came from the list of the angle.
    int handedTurns(int degrees) const {
        int count = 0;
        for (const auto& list : handed)
            count += list.size() == 1 && list[0]->getActionMap().count("angle") &&
                     list[0]->getActionMap().at("angle").asInt() == degrees;
        return count;
    }
    std::vector<quillon::QLActionPtrVector> handed;
    std::shared_ptr<engine::Layer> leaving = engine::Layer::create();
};

TEST_F(Interactions, TheFactoryKnowsEachKindByItsExactName) {
    const struct {
        const char* type;
        const std::type_info* kind;
    } kinds[] = {
        {"drag", &typeid(quillon::QLDragInteraction)},
        {"drag_target", &typeid(quillon::QLDragWithTarget)},
        {"tilt", &typeid(quillon::QLTiltInteraction)},
        {"hold", &typeid(quillon::QLHoldInteraction)},
        {"draw", &typeid(quillon::QLDrawInteraction)},
        {"pinch", &typeid(quillon::QLPinchInteraction)},
        {"Drag", nullptr},
        {"drag ", nullptr},
        {"swipe", nullptr},
    };
    for (const auto& kind : kinds) {
        const auto made = make({{"type", kind.type}});
        if (!kind.kind) {
            EXPECT_FALSE(made) << kind.type;
            continue;
        }
        ASSERT_TRUE(made) << kind.type;
        EXPECT_EQ(typeid(*made), *kind.kind) << kind.type;
    }
    EXPECT_FALSE(make({{"rate", 2}})) << "no type";
}

// Without "target_tags" the reading fails, is logged, and leaves a drag without lists that still moves
// its node.
TEST_F(Interactions, ADragOntoTargetsWithoutTargetsIsLoggedAndOnlyDrags) {
    const auto drag = placed<quillon::QLDragWithTarget>(
        {{"type", "drag_target"}, {"start_drag_actions", turning(5)}, {"direction_angle", 0}});
    ASSERT_TRUE(drag);
    EXPECT_EQ(logged("key not found: target_tags"), 1);
    EXPECT_FALSE(drag->getDirectionAngle());
    down({250.0f, 250.0f});
    move({260.0f, 270.0f});
    up();
    ASSERT_EQ(handed.size(), 1u) << "only the move of the one step";
    EXPECT_NE(handed[0][0]->getActionMap().count("type"), 1u);
}

// With a rate of 2 s the while list first runs two seconds after the finger lands; a hold of 1.5 s runs
// none of it, one of 4.1 s runs it twice.
TEST_F(Interactions, TheWhileListWaitsTheRateAndStopsWithTheFinger) {
    const auto hold = placed<quillon::QLHoldInteraction>({{"type", "hold"},
                                                          {"rate", 2},
                                                          {"start_hold_actions", turning(1)},
                                                          {"while_hold_actions", turning(2)},
                                                          {"end_hold_actions", turning(3)}});
    ASSERT_TRUE(hold);
    down({250.0f, 250.0f});
    wait(1.5f);
    up();
    EXPECT_EQ(handedTurns(1), 1);
    EXPECT_EQ(handedTurns(2), 0);
    EXPECT_EQ(handedTurns(3), 1);
    down({250.0f, 250.0f});
    wait(4.1f);
    up();
    wait(3.0f);
    EXPECT_EQ(handedTurns(2), 2);
}

// The stroke follows the variable it names until the page is left; the object's own binding of the
// same tag to another variable stays.
TEST_F(Interactions, ABoundStrokeFollowsItsVariableUntilThePageIsLeft) {
    book().variables().setGlobalVariable("width", ValueVector{9});
    const auto draw =
        placed<quillon::QLDrawInteraction>({{"type", "draw"}, {"stroke", "{width}"}, {"color", "1 2"}});
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->getStroke(), 9);
    EXPECT_EQ(draw->getColor(), (engine::Color4F{0.0f, 0.0f, 0.0f, 1.0f})) << "unreadable colour: black";
    bool otherHeard = false;
    quillon::VariableBindings own;
    own.bind(book().variables(), "other", 7, [&](engine::EventCustom*) { otherHeard = true; });

    book().variables().setGlobalVariable("width", 12);
    EXPECT_EQ(draw->getStroke(), 12);
    draw->setOnLeave(*leaving);
    book().variables().setGlobalVariable("width", 3);
    EXPECT_EQ(draw->getStroke(), 12);
    book().variables().setGlobalVariable("other", 1);
    EXPECT_TRUE(otherHeard);
    own.release(book().variables());
}

// A painted dot and segment are draw nodes on the node; leaving wipes them and leaves the recognizer.
TEST_F(Interactions, LeavingWipesThePaintingAndKeepsTheRecognizer) {
    node->setAnchorPoint({0.5f, 0.5f});
    const auto draw = placed<quillon::QLDrawInteraction>({{"type", "draw"}});
    ASSERT_TRUE(draw);
    const std::size_t before = node->getChildrenCount();
    down({210.0f, 210.0f});
    move({240.0f, 230.0f});
    move({240.0f, 230.0f});
    up({240.0f, 230.0f});
    EXPECT_EQ(node->getChildrenCount(), before + 2) << "one segment, and a dot where it ended";
    EXPECT_EQ(draw->getEndPoint(), (engine::Vec2{90.0f, 80.0f}))
        << "node space: less its position, plus its anchor";
    draw->setOnLeave(*leaving);
    EXPECT_EQ(node->getChildrenCount(), before);
}

TEST_F(Interactions, APinchStartsFromTheNodesOwnScaleUnlessGivenOne) {
    node->setScale(2.0f);
    const auto own = placed<quillon::QLPinchInteraction>({{"type", "pinch"}});
    ASSERT_TRUE(own);
    EXPECT_EQ(own->getInitialScale(), (engine::Vec2{2.0f, 2.0f}));
    const auto given = placed<quillon::QLPinchInteraction>(
        {{"type", "pinch"}, {"initial_scale", ValueMap{{"x", 3}, {"xy", 1.5}}}, {"min_zoom", "x"}});
    ASSERT_TRUE(given);
    EXPECT_EQ(given->getInitialScale(), (engine::Vec2{1.5f, 1.5f})) << "xy wins over x";
    EXPECT_EQ(given->getMinZoom(), 0.0f) << "no number reads 0";
    EXPECT_EQ(given->getMaxZoom(), 2.0f);
}

} // namespace
