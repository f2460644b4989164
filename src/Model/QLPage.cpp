/*
 * Builds a page from its map, and rebuilds or extends it through the same reader. Build mode
 * replaces what the page held, while add mode appends and also lists the new objects as waiting
 * for the layer. Objects and triggers made here report back to the page through a weak handle. The
 * page clock is separate from the content: setStartTime() starts it, resetStarted() stops it, and
 * reset() leaves it alone.
 */
#include "Model/QLPage.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/Objects/QLObject.h"
#include "Model/Objects/QLObjectFactory.h"
#include "Model/RunningBook.h"
#include "Model/Sound/QLAudio.h"
#include "Model/Triggers/QLTrigger.h"
#include "Model/Triggers/QLTriggerFactory.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Values/ValueReaders.h"

namespace quillon {

// The start map is stored before the read, so reset() has it from the beginning. The parser always
// returns true, so initWithValueMap() never reaches setup(), which would empty that map again.
QLPage::QLPage(RunningBook& book, const engine::ValueMap& pageMap) : QLPage(book) {
    page_.startValueMap = pageMap;
    initWithValueMap(pageMap);
}

QLPage::~QLPage() { QLPage::setup(); }

void QLPage::cleanup() {
    QLArchive::cleanup();
    // Walks a copy, so that the list may change while the objects clean up.
    for (const auto& object : QLObjectPtrArray(objects)) {
        if (object) object->cleanup();
    }
    setup();
}

void QLPage::setup() {
    QLArchive::setup();
    page_ = {};
    objects.clear();
    newObjects.clear();
    audios.clear();
    startActions.clear();
    pageTriggers.clear();
}

bool QLPage::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    addPageObjectsFromValueMap(map, false);
    return true;
}

// The cast matches setLayer(), which takes a Layer and stores it as a Node. The locked reference
// ends with this statement, so the returned pointer does not keep the layer alive.
engine::Layer* QLPage::getLayer() const { return static_cast<engine::Layer*>(layer_.lock().get()); }

void QLPage::setLayer(engine::Layer* layer) {
    layer_ = layer ? layer->weak_from_this() : std::weak_ptr<engine::Node>();
}

void QLPage::addPageObjectsFromValueMap(const engine::ValueMap& map, bool adding) {
    // Read in both modes, so an addition that carries a "name" renames the page.
    readString(map, "name", page_.name);
    // An addition changes only what it names: adding objects keeps the page's time limit, physics and
    // transition.
    if (!adding) {
        // Put back before the reads below, so that a rebuild from a map without these keys does
        // not keep values set since the last build.
        page_.pageMaxTime = -1.0f;
        page_.physicsMap.clear();
        page_.pageTransition.clear();
    }
    readFloat(map, "max_time", page_.pageMaxTime);
    readValueMap(map, "physics", page_.physicsMap);
    readValueMap(map, "transition", page_.pageTransition);
    // Done before "objects" is read, so the new followers go to objects already on the page and
    // not to those this same map adds.
    if (adding) {
        if (const auto entries = map.find("new_followers"); entries != map.end())
            addNewFollowers(parseValueVector(entries->second));
    }

    if (const auto entries = map.find("objects"); entries != map.end()) {
        // The old list is replaced only when the map has "objects"; sounds, start actions and page
        // triggers are emptied in build mode either way.
        if (!adding) objects.clear();
        readObjects(parseValueVector(entries->second), adding);
    }
    // Joints are read only while physics is on; otherwise a list read earlier stays.
    if (book().getPhysicsEnabled()) readValueVector(map, "joints", page_.joints);

    if (!adding) audios.clear();
    if (const auto entries = map.find("audio"); entries != map.end()) {
        for (const auto& entry : parseValueVector(entries->second)) {
            if (auto sound = QLAudio::createWithValueMap(book(), parseValueMap(entry)))
                audios.push_back(std::move(sound));
        }
    }

    if (!adding) startActions.clear();
    if (const auto entries = map.find("start_actions"); entries != map.end())
        readStartActions(parseValueVector(entries->second));

    if (!adding) pageTriggers.clear();
    if (const auto entries = map.find("page_triggers"); entries != map.end())
        readPageTriggers(parseValueVector(entries->second));
}

void QLPage::readObjects(const engine::ValueVector& entries, bool adding) {
    const std::weak_ptr<QLPage*> self = self_;
    for (const auto& entry : entries) {
        const engine::ValueMap map = parseValueMap(entry);
        int instances = 1;
        readInt(map, "instances", instances);
        if (instances > engine::limits::maxInstances) {
            engine::log("a page object asks for %d instances; only the first %d are made", instances,
                        engine::limits::maxInstances);
            instances = engine::limits::maxInstances;
        }
        // Later instances count on from the first one's tag and z-order (its default without a "zorder").
        // Each of them reads a map of its own with that tag and z-order, as if the book had given it an
        // entry: an object reads its z-order from its map when its node is built, and its tag again when
        // it is reset.
        int baseTag = 0;
        int baseZorder = 0;
        readInt(map, "tag", baseTag);
        const bool hasZorder = readInt(map, "zorder", baseZorder);
        // A count of zero or less makes no object. With tag 10, zorder 5 and three instances, the
        // objects get tags 10, 11, 12 and z-orders 5, 6, 7.
        for (int k = 0; k < instances; ++k) {
            // Tested for each instance against the whole page, so objects from earlier entries and
            // earlier additions count too. Reaching the limit ends the reading of all remaining
            // entries, not just this one.
            if (objects.size() >= engine::limits::maxPageObjects) {
                engine::log("a page holds at most %zu objects; the rest of those it asks for are left out",
                            engine::limits::maxPageObjects);
                return;
            }
            engine::ValueMap instanceMap = map;
            if (k > 0) {
                instanceMap["tag"] = baseTag + k;
                instanceMap["zorder"] = baseZorder + k;
            }
            auto object = QLObjectFactory::createWithValueMap(book(), instanceMap);
            if (!object) continue;
            if (k == 0) {
                // Taken from the finished object, since the map may have no "tag". Without a
                // "zorder", a first object whose own z-order is 3 gives the next ones 4 and 5.
                baseTag = object->getTag();
                if (!hasZorder) baseZorder = object->getZorder();
            } else {
                object->setTag(baseTag + k);
                object->setZorder(baseZorder + k);
            }
            // The handle holds a plain page pointer, hence the double dereference. Binding a
            // shared reference to the page instead would form a cycle, as the page owns the
            // object.
            object->actionsHandler = [self](QLObject& owner, const QLActionPtrVector& actions) {
                if (const auto page = self.lock()) (*page)->objectActionsHandler(owner, actions);
            };
            object->targetRequestHandler = [self](std::vector<int> tags) {
                const auto page = self.lock();
                // Once the page has gone, the request is answered with an empty list.
                return page ? (*page)->handleTargetRequestCallback(std::move(tags)) : QLObjectPtrArray();
            };
            objects.push_back(object);
            // The same object stands in both lists: objects is the page's full content, newObjects
            // only what still waits for the layer.
            if (adding) newObjects.push_back(object);
        }
    }
}

void QLPage::readStartActions(const engine::ValueVector& entries) {
    for (const auto& entry : entries) {
        if (auto action = QLActionFactory::createWithValueMap(book(), parseValueMap(entry)))
            startActions.push_back(std::move(action));
    }
}

void QLPage::readPageTriggers(const engine::ValueVector& entries) {
    // self_ already exists during construction, because the map constructor delegates to the plain
    // one before it reads anything.
    const std::weak_ptr<QLPage*> self = self_;
    for (const auto& entry : entries) {
        auto trigger = QLTriggerFactory::createWithValueMap(book(), parseValueMap(entry));
        if (!trigger) continue;
        trigger->actionsHandler = [self](const QLActionPtrVector& actions) {
            if (const auto page = self.lock()) (*page)->handlePageTriggerActions(actions);
        };
        pageTriggers.push_back(std::move(trigger));
    }
}

void QLPage::reset() {
    // The build below does not touch this flag, so it is still set when the next update looks at
    // it.
    page_.shouldCleanLayer = true;
    book().triggers().clearTriggers();
    // The old objects are cleaned up while the page still lists them; the rebuild then replaces
    // them with new ones.
    for (const auto& object : QLObjectPtrArray(objects)) {
        if (object) object->cleanup();
    }
    // A copy: the start map stays the page's own while it is read.
    const engine::ValueMap start = page_.startValueMap;
    addPageObjectsFromValueMap(start, false);
}

void QLPage::setStartTime() {
    // The current reading becomes the start. After resetStarted() that reading is 0, so 0 takes
    // the place of the sentinel; a clock at 12.5 would start from 12.5.
    pageStartDuration_ = pageCurrentDuration_;
    // Start actions take the same route as the actions of a fired page trigger.
    if (!startActions.empty()) handlePageTriggerActions(startActions);
}

void QLPage::resetStarted() {
    // The sentinel marks the clock as not started until setStartTime() overwrites it.
    pageStartDuration_ = notStartedSentinel;
    pageCurrentDuration_ = 0.0;
    for (const auto& sound : audios) {
        if (sound) sound->setStarted(false);
    }
    for (const auto& object : QLObjectPtrArray(objects)) {
        if (object) object->resetStarted();
    }
}

void QLPage::setOnLeave(engine::Layer& layer) {
    for (const auto& object : QLObjectPtrArray(objects)) {
        if (object) object->setOnLeave(layer);
    }
    // The camera's follow action is stopped on the book layer, not on the layer passed in. The
    // book layer is held weakly, so there is nothing to stop once it has gone.
    if (const auto bookLayer = book().pageBookLayer().lock())
        bookLayer->stopActionByTag(cameraFollowActionTag);
}

} // namespace quillon
