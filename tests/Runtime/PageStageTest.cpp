/*
 * Runs single pages directly on a book layer and a HUD layer, without a page scene around them,
 * and checks placing, timing, rebuilding, removal, triggers, the camera and sounds. The usual
 * order is to fill a page with objects, put it on the layer, start its clock and then step it
 * frame by frame. Each step runs the director and then the page's own update. Test objects and
 * triggers record what they receive, so a test can tell an update that came from one that was held
 * back.
 */
#include "Model/PageFixtures.h"

#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/Scheduler.h"
#include "Model/Sound/QLAudio.h"
#include "Model/Triggers/QLTriggerManager.h"

using namespace pagetest;
using quillon::QLPage;

namespace {

// An object that writes down the page time of every update it gets.
class TimedObject : public TestObject {
public:
    using TestObject::TestObject;
    void updateOnLayer(engine::Layer& layer, const quillon::QLSecondDuration& elapsed) override {
        // The base does its own work first; the time is then noted, one entry for each update, so
        // the size of the list is also the number of updates.
        TestObject::updateOnLayer(layer, elapsed);
        times.push_back(elapsed);
    }
    std::vector<float> times;
};

// The base counts firings and this class counts updates. The target flag is fixed when it is made
// and given back by isTargetTrigger, which lets a test compare the two kinds.
class RecordingTrigger : public CountingTrigger {
public:
    RecordingTrigger(quillon::RunningBook& book, std::string name, bool target)
        : CountingTrigger(book, std::move(name)), target_(target) {}
    bool isTargetTrigger() const override { return target_; }
    void updateOnLayer(engine::Layer&, const quillon::QLSecondDuration&) override { ++updates; }
    int updates = 0;

private:
    bool target_;
};

class PageOnStage : public PageStage {
protected:
    void SetUp() override {
        PageStage::SetUp();
        // Gives the trigger manager its way to the dispatcher. The director is looked up at each
        // call, so no pointer to a dispatcher is kept.
        state().triggers().eventDispatcherProvider = [] {
            return &engine::Director::getInstance().getEventDispatcher();
        };
    }
    // Makes an object and adds it to the page's list, but does not place it: it has no node until
    // the page is put on the layer or takes it from newObjects. Objects are handed to the page in
    // the order of these calls, which decides who gets a tag first.
    template <class Object = TestObject>
    std::shared_ptr<Object> object(QLPage& page, int tag, bool hud = false, int zorder = 0) {
        auto made = std::make_shared<Object>(state());
        made->setTag(tag);
        made->setHud(hud);
        made->setZorder(zorder);
        page.objects.push_back(made);
        return made;
    }
    // One frame of the director, then the page's share of it, as the book layer runs it.
    void step(QLPage& page, float delta = 1.0f / 60.0f) {
        // The director's frame comes first. The page's update is given just the layer and no time
        // of its own.
        director().mainLoop(delta);
        page.updateOnLayer(*bookLayer);
    }
};

TEST_F(PageOnStage, ObjectsGoToTheirLayersAndATakenTagIsPassedOver) {
    auto page = pageOnStage();
    const auto first = object(*page, 1, false, 2);
    const auto hud = object(*page, 2, true);
    // Tag 0 counts as no tag, so two such objects do not stand in each other's way.
    const auto plainA = object(*page, 0);
    const auto plainB = object(*page, 0);
    // Uses tag 1 again. The object that was added earlier keeps the tag, and this one stays
    // without a node.
    const auto twin = object(*page, 1);
    const auto last = object(*page, 5);
    page->setOnLayer(*bookLayer);

    EXPECT_EQ(first->getNode()->getParent(), bookLayer.get());
    EXPECT_EQ(first->getNode()->getLocalZOrder(), 2);
    EXPECT_EQ(first->getNode()->getTag(), 1);
    EXPECT_EQ(hud->getNode()->getParent(), hudLayer.get());
    // Untagged objects are all placed; a second tag 1 is not, and the objects after it still are.
    EXPECT_EQ(plainA->getNode()->getParent(), bookLayer.get());
    EXPECT_EQ(plainB->getNode()->getParent(), bookLayer.get());
    EXPECT_EQ(twin->getNode(), nullptr);
    EXPECT_EQ(last->getNode()->getParent(), bookLayer.get());
    EXPECT_EQ(page->getLayer(), bookLayer.get());

    // Put on the same layer again, nothing is placed twice.
    const std::size_t onBook = bookLayer->getChildrenCount();
    // Asking again is harmless to the layers: the number of children stays the same on both.
    page->setOnLayer(*bookLayer);
    EXPECT_EQ(bookLayer->getChildrenCount(), onBook);
    EXPECT_EQ(hudLayer->getChildrenCount(), 1u);
}

TEST_F(PageOnStage, TheClockWaitsForTheStartAndTheScaleMultipliesTheWholeElapsedTime) {
    auto page = pageOnStage();
    const auto timed = object<TimedObject>(*page, 1);
    page->setOnLayer(*bookLayer);
    // Half a second of frames before the start, none of which may reach the object.
    for (int i = 0; i < 30; ++i)
        step(*page);
    EXPECT_TRUE(timed->times.empty()) << "nothing time-driven runs before the clock starts";

    page->setStartTime();
    for (int i = 0; i < 60; ++i)
        step(*page);
    // The first frame after the start already counts, so 60 frames give 60 updates and the last
    // one reads one second.
    ASSERT_EQ(timed->times.size(), 60u);
    EXPECT_NEAR(timed->times.back(), 1.0f, 1e-4);

    // Half the speed: the whole elapsed second reads as half a second at once.
    state().setGlobalTimeScale(0.5f);
    step(*page);
    // The scale applies to the sum and not to the new frame alone: 61 frames at half speed read
    // about 0.508 s. Scaling just the last frame would give about 1.008 s.
    EXPECT_NEAR(timed->times.back(), (1.0f + 1.0f / 60.0f) * 0.5f, 1e-4);
    EXPECT_NEAR(page->getPageCurrentDuration() - page->getPageStartDuration(), 61.0f / 60.0f, 1e-4)
        << "the page clock itself counts unscaled time";
}

TEST_F(PageOnStage, ARebuildEmptiesBothLayersAndDoesNothingElseThatFrame) {
    auto page = pageOnStage();
    const auto timed = object<TimedObject>(*page, 1);
    object(*page, 2, true);
    page->setOnLayer(*bookLayer);
    page->setStartTime();
    step(*page);
    ASSERT_EQ(timed->times.size(), 1u);

    // Two nodes that belong to no object of the page. They show that the rebuild empties the
    // layers whole and then places the page's objects again.
    bookLayer->addChild(engine::Node::create(), 0, 40);
    hudLayer->addChild(engine::Node::create(), 0, 41);
    // This only asks for the rebuild; the page's next update carries it out and clears the flag.
    page->setShouldCleanLayer(true);
    step(*page);
    EXPECT_FALSE(page->getShouldCleanLayer());
    EXPECT_EQ(bookLayer->getChildByTag(40), nullptr);
    EXPECT_EQ(hudLayer->getChildByTag(41), nullptr);
    EXPECT_NE(bookLayer->getChildByTag(1), nullptr);
    EXPECT_NE(hudLayer->getChildByTag(2), nullptr);
    EXPECT_EQ(timed->times.size(), 1u) << "no update in the frame of the rebuild";
    // The clock is back to not started, so timed updates wait until setStartTime is called again.
    EXPECT_EQ(page->getPageStartDuration(), quillon::notStartedSentinel);
    EXPECT_EQ(page->getPageCurrentDuration(), 0.0f);
}

TEST_F(PageOnStage, QueuedRemovalsWaitForObjectsAndTakeEveryObjectWithTheTag) {
    auto page = pageOnStage();
    page->setOnLayer(*bookLayer);
    // Tag 5 will name two objects and tag 9 none. The page is still empty at this point.
    page->setObjectsToRemove({5, 9});
    step(*page);
    EXPECT_EQ(page->getObjectsToRemove().size(), 2u) << "a page without objects keeps the queue";

    // The same tag on the two layers: the book layer takes one and the HUD layer the other, so the
    // removal has to look at both.
    object(*page, 5);
    object(*page, 5, true);
    const auto stays = object(*page, 6);
    page->setOnLayer(*bookLayer);
    ASSERT_NE(bookLayer->getChildByTag(5), nullptr);
    ASSERT_NE(hudLayer->getChildByTag(5), nullptr);

    step(*page);
    // The objects leave the page's list as well as the layers, and tag 6 stays in both.
    EXPECT_EQ(page->objects, quillon::QLObjectPtrArray{stays});
    EXPECT_EQ(bookLayer->getChildByTag(5), nullptr);
    EXPECT_EQ(hudLayer->getChildByTag(5), nullptr);
    EXPECT_NE(bookLayer->getChildByTag(6), nullptr);
    EXPECT_TRUE(page->getObjectsToRemove().empty()) << "a tag that names no object is consumed";
}

TEST_F(PageOnStage, ObjectsAddedAtRunTimeArePlacedInTheNextFrame) {
    auto page = pageOnStage();
    page->setOnLayer(*bookLayer);
    const auto added = object(*page, 4, true);
    // The helper has put the object in the page's list, but the page was placed before that. The
    // second list is what gets it a node in the next update.
    page->newObjects.push_back(added);
    EXPECT_EQ(added->getNode(), nullptr);
    step(*page);
    ASSERT_NE(added->getNode(), nullptr);
    // The HUD flag is respected for late objects too.
    EXPECT_EQ(added->getNode()->getParent(), hudLayer.get());
    EXPECT_TRUE(page->newObjects.empty());
}

TEST_F(PageOnStage, TheTriggerEventFiresThePagesAndTheObjectsTriggersByName) {
    auto page = pageOnStage();
    const auto pageGo = std::make_shared<CountingTrigger>(state(), "go");
    const auto pageOther = std::make_shared<CountingTrigger>(state(), "other");
    page->pageTriggers = {pageGo, pageOther};
    const auto holder = object(*page, 1);
    const auto objectGo = std::make_shared<CountingTrigger>(state(), "go");
    holder->setTriggers({objectGo});
    page->setOnLayer(*bookLayer);

    // One event reaches the page's own triggers and those of its objects; each fires if its name
    // is among those sent.
    state().triggers().sendEventWithTriggerNames({"go"});
    EXPECT_EQ(pageGo->fired, 1);
    EXPECT_EQ(objectGo->fired, 1);
    EXPECT_EQ(pageOther->fired, 0);

    // The event carries a null payload here, so the listener must cope with an event that has no
    // names.
    director().getEventDispatcher().dispatchCustomEvent(quillon::triggerEventName, nullptr);
    EXPECT_EQ(pageGo->fired, 1) << "an event without names fires nothing";
}

TEST_F(PageOnStage, RunningTargetTriggersArePassedThePageTime) {
    auto page = pageOnStage();
    // A trigger of the page is updated although it is not a target trigger. Of the two added to
    // the manager below, only the target trigger is.
    const auto pageTrigger = std::make_shared<RecordingTrigger>(state(), "", false);
    page->pageTriggers = {pageTrigger};
    page->setOnLayer(*bookLayer);
    const auto target = std::make_shared<RecordingTrigger>(state(), "", true);
    const auto other = std::make_shared<RecordingTrigger>(state(), "", false);
    state().triggers().addTrigger(target);
    state().triggers().addTrigger(other);

    // The clock has not started, so this frame passes no time to the running triggers.
    step(*page);
    EXPECT_EQ(target->updates, 0);
    page->setStartTime();
    step(*page);
    EXPECT_EQ(target->updates, 1);
    EXPECT_EQ(other->updates, 0);
    EXPECT_EQ(pageTrigger->updates, 1);
}

TEST_F(PageOnStage, TheCameraFollowsTheObjectThatAsksForIt) {
    auto page = pageOnStage();
    object(*page, 3);
    // The tag is kept in the book state and must be set before the page is put on the layer, which
    // is when the follow action starts.
    state().setCameraFollowTag(3);
    page->setOnLayer(*bookLayer);
    EXPECT_NE(bookLayer->getActionByTag(quillon::cameraFollowActionTag), nullptr);

    auto other = pageOnStage();
    state().setCameraFollowTag(8);
    // The first page's follow action is still on the shared layer and would be found again, so it
    // has to go before the second page is placed. That page has no object with tag 8.
    bookLayer->stopAllActions();
    other->setOnLayer(*bookLayer);
    EXPECT_EQ(bookLayer->getActionByTag(quillon::cameraFollowActionTag), nullptr);
}

TEST_F(PageOnStage, PageSoundsStartByUnscaledPageTimeOnce) {
    using engine::ValueMap;
    using engine::ValueVector;
    // The sounds come from the page's own map and start at 0 s and 1 s of page time.
    auto page = std::make_shared<QLPage>(
        state(), ValueMap{{"audio", ValueVector{ValueMap{{"audio_path", "first.wav"}, {"start", 0.0f}},
                                                ValueMap{{"audio_path", "later.wav"}, {"start", 1.0f}}}}});
    ASSERT_EQ(page->audios.size(), 2u);
    page->setOnLayer(*bookLayer);
    step(*page);
    EXPECT_FALSE(page->audios[0]->getStarted()) << "not before the clock starts";

    page->setStartTime();
    // At a quarter of the speed the second sound would need four seconds, or 240 frames, if it
    // went by scaled time.
    state().setGlobalTimeScale(0.25f);
    step(*page);
    EXPECT_TRUE(page->audios[0]->getStarted());
    // With the frame before, this makes 59 frames or about 0.983 s, just short of the second
    // sound's start.
    for (int i = 0; i < 58; ++i)
        step(*page);
    EXPECT_FALSE(page->audios[1]->getStarted());
    // Two frames, not one: sixty added sixtieths may come out a little under one second, and the
    // next frame removes the doubt.
    step(*page);
    step(*page);
    EXPECT_TRUE(page->audios[1]->getStarted()) << "a second of unscaled time, a quarter of it scaled";
}

} // namespace
