/*
 * Runs a small timed action on a node of a real scene and checks how the timed base wraps it with
 * delay, easing, reverse, repeat, tag and flag, and then how the factory picks a kind by its type.
 * The fixture sets up page, head-up and book layers and a book state that knows the last two.
 * Tests build an action from a value map, run it, step the director in frames of 0.05 seconds and
 * read progress from the node's x position. One plain pass moves x by 100, so x divided by 100
 * tells how many passes are done.
 */
#include "Engine/Actions/Easing.h"
#include "Engine/Actions/Transform.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLActionShader.h"
#include "Model/Actions/QLAnimatedAction.h"
#include "Runtime/BookManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using testing::HasSubstr;

namespace {

// A timed kind as the kinds are written: it builds a move by 100 points along x and runs it through the
// timed base's run path.
class MoveAlong : public quillon::QLAnimatedAction {
public:
    explicit MoveAlong(quillon::RunningBook& book) : QLAnimatedAction(book) {}
    MoveAlong(quillon::RunningBook& book, const ValueMap& map) : MoveAlong(book) { initWithValueMap(map); }

    void runAction(engine::Layer* layer, engine::Node* node) override {
        auto action = createFromActionMap(layer, node);
        // Without a layer or a node there is no action, and returning here keeps the null pointers
        // from being dereferenced below.
        if (!action) return;
        action->setFlags(getDefaultActionFlag());
        QLAnimatedAction::runAction(*layer, *node, action);
    }
    using QLAnimatedAction::createFromActionMap;
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override {
        // The base call comes first and its result is dropped. getDuration is read only after it,
        // so a duration the base sets for this run is the one the move gets.
        QLAnimatedAction::createFromActionMap(layer, node);
        if (!layer || !node) return nullptr;
        return engine::MoveBy::create(getDuration(), {100.0f, 0.0f});
    }
};

class TimedActions : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
        // The list holds the addresses of the three members, so the loop fills the fixture's own
        // pointers and not copies.
        for (auto* layer : {&page, &hud, &book}) {
            *layer = engine::Layer::create();
            scene->addChild(*layer);
        }
        bookState = std::make_unique<quillon::BookManager>();
        state().setHudLayerNode(hud.get());
        state().setBookLayerNode(book.get());
        node = engine::Node::create();
        // Tag 7 is what the target tag test uses to name this node.
        page->addChild(node, 0, 7);
    }
    void TearDown() override {
        // The book state was given plain pointers to the head-up and book layers, so it goes
        // before the layers are released.
        bookState.reset();
        node.reset();
        page.reset();
        hud.reset();
        book.reset();
        scene.reset();
        engine::Director::reset();
        engine::setLogSink(std::move(previousSink_));
    }

    quillon::BookManager& state() const { return *bookState; }
    // Runs a fresh action read from the map on the node.
    std::shared_ptr<MoveAlong> run(ValueMap map) {
        // emplace adds the type only when the map has none, so a test can still pass its own.
        map.emplace("type", "move_along");
        auto action = std::make_shared<MoveAlong>(state(), map);
        action->runAction(page.get(), node.get());
        return action;
    }
    // Frames of 0.05 seconds that together last the given time.
    static void wait(float seconds) {
        // Adding a half before the cut to int rounds to the nearest count: 0.6 seconds gives 12
        // frames even if the division lands just below 12.
        const int count = static_cast<int>(seconds / 0.05f + 0.5f);
        for (int i = 0; i < count; ++i)
            engine::Director::getInstance().mainLoop(0.05f);
    }
    float x() const { return node->getPositionX(); }

    std::unique_ptr<quillon::BookManager> bookState;
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<engine::Layer> page, hud, book;
    std::shared_ptr<engine::Node> node;
    std::vector<std::string> logLines;

private:
    engine::LogSink previousSink_;
};

TEST_F(TimedActions, DelayComesBeforeTheMotion) {
    // The motion fills seconds 1 to 2, so x is 0 at 0.5, halfway at 1.5 and complete at 2.5, when
    // nothing is left running.
    run({{"duration", 1}, {"delay", 1}});
    wait(0.5f);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    wait(1.0f);
    EXPECT_NEAR(x(), 50.0f, 1e-3f);
    wait(1.0f);
    EXPECT_FLOAT_EQ(x(), 100.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(TimedActions, EaseByName) {
    struct Case {
        ValueMap ease;
        float atHalfTime;
    };
    // Each number is x after half of a one second move. With "in" and rate 2 that is 0.5 squared,
    // so 25. A missing rate leaves the motion even at 50, and a missing elastic period counts as
    // 0.3. A bezier without p3, an unknown name, a name in the wrong case and a missing type also
    // fall back to 50 instead of stopping the action.
    const Case cases[] = {
        {{{"type", "in"}, {"rate", 2}}, 25.0f},
        {{{"type", "in"}}, 50.0f},
        {{{"type", "out"}, {"rate", 2}}, 100.0f * engine::easeOut(0.5f, 2.0f)},
        {{{"type", "elasticout"}}, 100.0f * engine::easeElasticOut(0.5f, 0.3f)},
        {{{"type", "elasticin"}, {"period", 0.45}}, 100.0f * engine::easeElasticIn(0.5f, 0.45f)},
        {{{"type", "exponentialin"}}, 100.0f * engine::easeExpoIn(0.5f)},
        {{{"type", "quarticout"}}, 100.0f * engine::easeQuartOut(0.5f)},
        {{{"type", "circlein"}}, 100.0f * engine::easeCircIn(0.5f)},
        {{{"type", "backinout"}}, 100.0f * engine::easeBackInOut(0.5f)},
        {{{"type", "bezier"}, {"bezier_config", ValueMap{{"p0", 0}, {"p1", 0.9}, {"p2", 0.9}, {"p3", 1}}}},
         100.0f * engine::easeBezier(0.5f, 0.0f, 0.9f, 0.9f, 1.0f)},
        // Not easing at all:
        {{{"type", "bezier"}, {"bezier_config", ValueMap{{"p0", 0}, {"p1", 0.5}, {"p2", 0.5}}}}, 50.0f},
        {{{"type", "bounce"}}, 50.0f},
        {{{"type", "Cubicin"}}, 50.0f},
        {{{"rate", 2}}, 50.0f},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        node->setPositionX(0.0f);
        run({{"duration", 1}, {"ease", cases[i].ease}});
        wait(0.5f);
        EXPECT_NEAR(x(), cases[i].atHalfTime, 1e-3f) << "case " << i;
        // With the 0.5 seconds before, this passes the one second duration, so the move is over
        // before the next case puts x back to 0.
        wait(0.6f);
    }
}

TEST_F(TimedActions, ReverseMovesBackFirstAndWaitsAfter) {
    // One pass is the backward move in second 0 to 1 and the delay in seconds 1 to 3. The second
    // move starts at 3, so x is -100 at 1.0 and at 2.5, and -150 at 3.5.
    run({{"duration", 1}, {"delay", 2}, {"reverse", true}, {"repeat", 2}});
    wait(1.0f);
    EXPECT_NEAR(x(), -100.0f, 1e-3f);
    wait(1.5f);
    EXPECT_NEAR(x(), -100.0f, 1e-3f);
    wait(1.0f);
    EXPECT_NEAR(x(), -150.0f, 1e-3f);
}

TEST_F(TimedActions, RepeatCountsEveryPassWithItsDelay) {
    struct Case {
        Value repeat;
        float delay;
        float after;
        float expected;
    };
    // With duration 1 and delay 1 a pass lasts 2 seconds. After 4.5 seconds two passes are done
    // and the third is still in its delay, so x is 200; at 5.5 it is half moved, so 250; by 10 it
    // has ended at 300. Both 0 and 1 run once, while -1 and "all" repeat without end.
    const Case cases[] = {
        {0, 0.0f, 5.0f, 100.0f},     {1, 0.0f, 5.0f, 100.0f},  {3, 1.0f, 4.5f, 200.0f},
        {3, 1.0f, 5.5f, 250.0f},     {3, 1.0f, 10.0f, 300.0f}, {-1, 0.0f, 7.0f, 700.0f},
        {"all", 0.0f, 7.0f, 700.0f},
    };
    for (const Case& c : cases) {
        // The case with -1 does not finish by itself and would go on moving the node during the
        // next one.
        node->stopAllActions();
        node->setPositionX(0.0f);
        run({{"duration", 1}, {"delay", c.delay}, {"repeat", c.repeat}});
        wait(c.after);
        EXPECT_NEAR(x(), c.expected, 1e-2f) << c.repeat.asString() << " after " << c.after;
    }
}

TEST_F(TimedActions, ActionTagStopsTheWholeWrappedAction) {
    // The tag has to sit on the outermost wrapper. Were it on the inner move, stopping it in the
    // first delay would not end the whole sequence, and x would not be sure to stay 0.
    run({{"duration", 1}, {"delay", 2}, {"repeat", 3}, {"action_tag", 42}});
    wait(1.0f);
    ASSERT_NE(node->getActionByTag(42), nullptr);
    node->stopActionByTag(42);
    wait(5.0f);
    EXPECT_FLOAT_EQ(x(), 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(TimedActions, CollisionFlagStopsTheNodeFlag) {
    auto action = run({{"duration", 1}});
    EXPECT_EQ(action->getDefaultActionFlag(), quillon::nodeActionFlag);
    wait(0.5f);
    // The action carries the node flag, yet stopping by the transform flag has to catch it. It
    // stops where it is, so x stays at the halfway 50.
    node->stopActionsByFlags(quillon::transformActionFlag);
    wait(1.0f);
    EXPECT_NEAR(x(), 50.0f, 1e-3f);
}

TEST_F(TimedActions, TargetTagFindsTheNodeOnThePageTheHeadUpOrTheBookLayer) {
    auto onHud = engine::Node::create();
    hud->addChild(onHud, 0, 9);
    auto onBook = engine::Node::create();
    book->addChild(onBook, 0, 9);
    auto onBookOnly = engine::Node::create();
    book->addChild(onBookOnly, 0, 11);

    // Tag 9 is on both other layers and only the head-up node moves, so that layer is searched
    // before the book layer. Tag 11 is found on the book layer alone.
    run({{"duration", 0}, {"target_tag", 9}});
    run({{"duration", 0}, {"target_tag", 11}});
    run({{"duration", 0}, {"target_tag", 7}});
    run({{"duration", 0}, {"target_tag", 404}});
    run({{"duration", 0}, {"target_tag", 0}});
    run({{"duration", 0}, {"target_tag", -5}});
    wait(0.1f);
    EXPECT_FLOAT_EQ(onHud->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(onBook->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(onBookOnly->getPositionX(), 100.0f);
    // Its own tag, 0 and -5 all reach the given node; a tag no node has runs nothing.
    EXPECT_FLOAT_EQ(x(), 300.0f);
}

TEST_F(TimedActions, TargetTagIsReadOnceWhenTheActionIsMade) {
    auto action = std::make_shared<MoveAlong>(state(), ValueMap{{"type", "m"}, {"target_tag", "5"}});
    EXPECT_EQ(action->getTargetTag(), 5);
    // An update from a map without the key puts the tag back to 0 instead of keeping the 5, which
    // was given as text and read as a number.
    action->parseAndUpdateFromValueMap({{"type", "m"}});
    EXPECT_EQ(action->getTargetTag(), 0);
}

TEST_F(TimedActions, MapWithOnlyTheTypeRunsPlainly) {
    auto action = run({});
    EXPECT_FLOAT_EQ(action->getDelay(), 0.0f);
    EXPECT_EQ(action->getRepeatAction(), 0);
    EXPECT_FALSE(action->getReverseAction());
    EXPECT_EQ(action->getActionTag(), 0);
    // No duration: it completes in its first step.
    wait(0.05f);
    EXPECT_FLOAT_EQ(x(), 100.0f);
}

TEST_F(TimedActions, SettersLastWhileTheMapDoesNotSayOtherwise) {
    auto action = std::make_shared<MoveAlong>(state(), ValueMap{{"type", "m"}, {"duration", 1}});
    action->setDelay(5.0f);
    action->setRepeatAction(2);
    action->setReverseAction(true);
    action->setActionTag(8);
    action->runAction(page.get(), node.get());
    // The map has no "delay": the run puts it back to 0; the rest keep what was set.
    EXPECT_FLOAT_EQ(action->getDelay(), 0.0f);
    EXPECT_EQ(action->getRepeatAction(), 2);
    EXPECT_TRUE(action->getReverseAction());
    EXPECT_EQ(action->getActionTag(), 8);
    // Two backward passes of one second without delay end at -200. Had the delay of 5 been kept,
    // the node's two seconds would not have been enough to get there.
    wait(2.0f);
    EXPECT_NEAR(x(), -200.0f, 1e-3f);

    // An action that a runner built itself with an empty map keeps everything.
    node->setPositionX(0.0f);
    auto built = std::make_shared<MoveAlong>(state());
    built->setDelay(1.0f);
    built->setDuration(2.0f);
    built->runAction(page.get(), node.get());
    EXPECT_FLOAT_EQ(built->getDelay(), 1.0f);
    // The first second is the delay and the next is half of the two second move, hence 50.
    wait(2.0f);
    EXPECT_NEAR(x(), 50.0f, 1e-3f);
}

TEST_F(TimedActions, DurationIsReadAtEveryRunThatHasIt) {
    // The text gives a range from 1 to 2 that is drawn anew at each run. Ten runs giving more than
    // one value show that the first draw is not kept.
    auto action = std::make_shared<MoveAlong>(state(), ValueMap{{"type", "m"}, {"duration", "1::2"}});
    std::set<float> seen;
    for (int i = 0; i < 10; ++i) {
        action->runAction(page.get(), node.get());
        EXPECT_GE(action->getDuration(), 1.0f);
        EXPECT_LE(action->getDuration(), 2.0f);
        seen.insert(action->getDuration());
    }
    EXPECT_GT(seen.size(), 1u);

    auto kept = std::make_shared<MoveAlong>(state(), ValueMap{{"type", "m"}});
    // A duration that was set survives a run whose map lacks the key, unlike the delay, which such
    // a run puts back to 0.
    kept->setDuration(3.0f);
    kept->runAction(page.get(), node.get());
    EXPECT_FLOAT_EQ(kept->getDuration(), 3.0f);
}

TEST_F(TimedActions, WithoutLayerOrNodeNothingRuns) {
    auto action = std::make_shared<MoveAlong>(state(), ValueMap{{"type", "m"}, {"duration", 1}});
    action->runAction(nullptr, nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The base runs nothing of its own and runs on the page only by logging.
    quillon::QLAnimatedAction plain(state(), ValueMap{{"duration", 1}});
    plain.runAction(page.get(), node.get());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(plain.shouldBeRunOnPage());
    plain.runOnPage(nullptr);
    EXPECT_THAT(logLines.back(), HasSubstr("runOnPage"));
}

TEST_F(TimedActions, FactoryKnowsEveryTypeNameExactly) {
    const auto& names = quillon::QLActionFactory::typeNames();
    // A new type name has to raise this count, and the set on the next line catches a name entered
    // twice.
    EXPECT_EQ(names.size(), 34u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // Names are matched as they stand, without trimming or changing case. Anything else, like a
    // map without a type, gives null, so callers have to check the result.
    for (const char* type : {"Move_to", "move_to ", "", "5", "moveto"})
        EXPECT_EQ(quillon::QLActionFactory::createWithValueMap(state(), {{"type", type}}), nullptr) << type;
    EXPECT_EQ(quillon::QLActionFactory::createWithValueMap(state(), {{"duration", 1}}), nullptr);
}

TEST_F(TimedActions, FactoryReadsTheTypeThroughTheValueLanguageOnce) {
    // The list has a single entry, so "{kind}" can only resolve to "shader" and the outcome does
    // not depend on which entry is picked.
    state().variables().setGlobalVariables({{"kind", ValueVector{"shader"}}});
    auto made = quillon::QLActionFactory::createWithValueMap(state(), {{"type", "{kind}"}, {"delay", 4}});
    ASSERT_NE(std::dynamic_pointer_cast<quillon::QLActionShader>(made), nullptr);
    // Each call makes an object of its own.
    EXPECT_NE(quillon::QLActionFactory::createWithValueMap(state(), {{"type", "shader"}}), made);
    // The other entries of the map reach the made action, here the delay still as the number 4.
    EXPECT_EQ(made->getActionMap().at("delay"), Value(4));
}

} // namespace
