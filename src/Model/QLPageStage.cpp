#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventListener.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Scheduler.h"
#include "Model/CameraFollow.h"
#include "Model/Objects/QLObject.h"
#include "Model/QLPage.h"
#include "Model/RunningBook.h"
#include "Model/Sound/QLAudio.h"
#include "Model/Triggers/QLTrigger.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"
#include "Values/VariableStore.h"

#include <algorithm>

// The page on the stage: placing its objects and page triggers on the layers of a page scene, and the
// page's share of the main loop. What an object or a trigger runs may add or remove objects, rebuild the
// page or close the book while a pass walks a list, so every pass walks a copy and holds the page and
// the layer for its length.
namespace quillon {

namespace {

// An object is placed on a layer once, and a tag that another node of the layer carries already is not
// given twice, so that finding a node by its tag stays right. Such an object is passed over; the objects
// after it are still placed, untagged ones included.
bool canPlace(const QLObject& object, const engine::Layer& target) {
    if (const auto node = object.getNode(); node && node->getParent() == &target) return false;
    return object.getTag() == 0 || !target.getChildByTag(object.getTag());
}

} // namespace

void QLPage::setOnLayer(engine::Layer& layer) {
    const auto keepPage = weak_from_this().lock();
    const auto keepLayer = layer.shared_from_this();
    setLayer(&layer);

    auto& triggers = book().triggers();
    triggers.clearGestureRecognizers();
    triggers.clearTriggers();
    triggers.resetFiredTriggerCount("");
    // Before the clock is reset: trigger counters register themselves again there.
    triggers.clearTriggerCounters();
    resetStarted();

    addObjectsToPage(layer, objects, false);

    for (const auto& trigger : QLTriggerPtrVector(pageTriggers)) {
        if (!trigger) continue;
        trigger->setOnNode(layer);
        triggers.addTrigger(trigger);
    }

    const std::weak_ptr<QLPage*> self = self_;
    triggers.addEventListener(
        engine::EventListenerCustom::create(triggerEventName, [self](engine::EventCustom* event) {
            if (const auto page = self.lock()) (*page)->triggerEventCallback(event);
        }));

    const int followed = book().getCameraFollowTag();
    if (followed == 0) return;
    const auto bookLayer = book().pageBookLayer().lock();
    if (!bookLayer) return;
    if (const auto node = bookLayer->getChildByTagShared(followed)) followWithCamera(*bookLayer, node);
}

void QLPage::addObjectsToPage(engine::Layer& layer, QLObjectPtrArray placing, bool configurePhysics) {
    for (const auto& object : placing) {
        if (!object) continue;
        engine::Layer* target = &layer;
        if (object->getHud()) {
            // Without a head-up layer (a page put on a lone layer) the object stays on the page's layer.
            if (const auto hud = book().pageHudLayer().lock()) target = hud.get();
        }
        if (!canPlace(*object, *target)) continue;
        object->createDisplayingNode(target);
        if (configurePhysics) object->configurePhysics();
    }
}

void QLPage::triggerEventCallback(engine::EventCustom* event) {
    if (!event || !event->getUserData()) return;
    const auto keepPage = weak_from_this().lock();
    // A copy: the triggers that fire may end the dispatch that owns the names.
    const QLTriggerNameArray names = *static_cast<const QLTriggerNameArray*>(event->getUserData());
    fireTriggersWithName(names);
    for (const auto& object : QLObjectPtrArray(objects)) {
        if (object) object->fireTriggersWithName(names);
    }
}

void QLPage::updateOnLayer(engine::Layer& layer) {
    const auto keepPage = weak_from_this().lock();
    const auto keepLayer = layer.shared_from_this();

    if (page_.shouldCleanLayer) {
        page_.shouldCleanLayer = false;
        layer.removeAllChildren();
        if (const auto hud = book().pageHudLayer().lock()) hud->removeAllChildren();
        setOnLayer(layer);
        return;
    }

    if (!objectsToRemove_.empty() && !objects.empty()) {
        // Taken out first: a removal may queue more, which the next frame applies.
        const engine::ValueVector removals = std::move(objectsToRemove_);
        objectsToRemove_.clear();
        for (const auto& value : removals) {
            const int tag = parseInt(value);
            for (const auto& object : QLObjectPtrArray(objects)) {
                if (!object || object->getTag() != tag) continue;
                // Added after the removal was asked for: the later addition stays.
                if (std::find(newObjects.begin(), newObjects.end(), object) != newObjects.end()) continue;
                // Its body goes first: the world must not hold on to an object that the page lets go, and the
                // contacts that end with it are heard by both sides while the object is still on the stage.
                if (b2Body* body = object->getPhysicsBody()) {
                    object->setPhysicsBody(nullptr);
                    b2World* world = book().pageWorld();
                    if (world) physics::destroyBody(*world, *body);
                }
                // The object's own node, wherever it lies: another node may carry the same tag.
                if (const auto node = object->getNode()) node->removeFromParent();
                // A counter stops counting, whichever registry it is in.
                if (const auto* counter = dynamic_cast<const QLTriggerCounterProtocol*>(object.get())) {
                    book().triggers().removeTriggerCounter(counter);
                    book().removeAchievementCounter(counter);
                }
                objects.erase(std::remove(objects.begin(), objects.end(), object), objects.end());
            }
        }
    }

    if (!newObjects.empty()) {
        // Taken out first: what the new objects do while they are placed may add more.
        QLObjectPtrArray adding = std::move(newObjects);
        newObjects.clear();
        addObjectsToPage(layer, std::move(adding), true);
    }

    auto& director = engine::Director::getInstance();
    pageCurrentDuration_ += director.getDeltaTime();
    if (pageStartDuration_ == notStartedSentinel) return;

    const auto elapsed = static_cast<QLSecondDuration>(pageCurrentDuration_ - pageStartDuration_);
    // The scale multiplies the whole elapsed time, so a change of scale makes page time jump.
    const QLSecondDuration pageTime = elapsed * director.getScheduler().getTimeScale();

    for (const auto& object : QLObjectPtrArray(objects)) {
        if (object) object->updateOnLayer(layer, pageTime);
    }
    for (const auto& trigger : book().triggers().getRunningTriggers()) {
        if (trigger && trigger->isTargetTrigger()) trigger->updateOnLayer(layer, pageTime);
    }
    for (const auto& trigger : QLTriggerPtrVector(pageTriggers)) {
        if (trigger) trigger->updateOnLayer(layer, pageTime);
    }
    // Sounds by the unscaled time, objects and triggers by the scaled one.
    QLAudio::playDueSounds(std::vector<std::shared_ptr<QLAudio>>(audios), elapsed);
    // The page of this frame, as the scene shader shows it.
    book().updateRenderTexture();
}

} // namespace quillon
