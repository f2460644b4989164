/*
 * Turns a book map into a live page object and takes it down again. Reading fills `object_`,
 * creates the triggers and interactions and binds their call-backs; placing then evaluates the
 * fields, builds the node and attaches both to it. Physics comes last, because the body is made
 * only for an object that already has a node. What a trigger or interaction fires comes back
 * through the weak `lifetime_` token and goes on to the owner's handler. A reset runs reading and
 * placing again, while a rebuild replaces only the node.
 */
#include "Model/Objects/QLObject.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Model/CameraFollow.h"
#include "Model/GuardedRead.h"
#include "Model/Interactions/QLInteraction.h"
#include "Model/Interactions/QLInteractionFactory.h"
#include "Model/Objects/ObjectMaps.h"
#include "Model/Physics/QLBody.h"
#include "Model/Physics/QLFixture.h"
#include "Model/RunningBook.h"
#include "Model/Triggers/QLTrigger.h"
#include "Model/Triggers/QLTriggerFactory.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Values/ValueReaders.h"

#include <algorithm>

namespace quillon {

using engine::ValueMap;

QLObject::~QLObject() {
    // Nothing bound elsewhere may reach the object from here on.
    lifetime_.reset();
    // Both conditions count: `setup()` puts the flag back to false but leaves `bindings_` alone,
    // so an object can have live bindings with the flag off.
    if (object_.hasEventListener || !bindings_.empty()) removeListeners();
    QLObject::setup();
}

void QLObject::setup() {
    QLArchive::setup();
    // Must come before `object_` is replaced: the assignment would drop the trigger list without
    // cancelling what is in it.
    releaseTriggers();
    object_ = {};
    actionsHandler = nullptr;
    targetRequestHandler = nullptr;
    interactions.clear();
}

void QLObject::cleanup() {
    // Listeners go first and explicitly, since `setup()` clears only the flag that reports them.
    removeListeners();
    QLArchive::cleanup();
    setup();
}

// Each field is set to its default before its key is read, so on a second reading a key that has
// left the map does not keep its old value. Position, scale and similar maps are only stored here.
bool QLObject::parseAndUpdateFromValueMap(const ValueMap& map) {
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        object_.lastUpdate = 0.0f;
        object_.localPath = false;
        readBool(map, "local_path", object_.localPath);
        object_.updateRate = 1.0f;
        readFloat(map, "update_rate", object_.updateRate);
        object_.objectMap = map;
        // The only key read through `requireKey`; the others here are optional.
        object_.type = parseString(requireKey(map, "type"));
        // The tag has to be known before the interactions are read, because `bindInteraction`
        // passes it on to each of them.
        object_.tag = 0;
        readInt(map, "tag", object_.tag);
        object_.shader = {};
        readValueMap(map, "shader", object_.shader);

        object_.opacity = 255.0f;
        object_.rotation = 0.0f;
        object_.scale = {1.0f, 1.0f};
        object_.velocity = {};
        object_.spin = 0.0f;
        object_.growth = {};
        object_.hud = false;
        readBool(map, "hud", object_.hud);
        object_.follow = false;
        readBool(map, "follow", object_.follow);
        // Depends on "hud" having been read already. With hud true and no "force_edge" the result
        // is true; an explicit "force_edge" of false still wins.
        object_.forceEdge = object_.hud;
        readBool(map, "force_edge", object_.forceEdge);

        // Kept as they are: they are evaluated when the node is built.
        object_.positionMap = {};
        readValueMap(map, "position", object_.positionMap);
        object_.velocityMap = {};
        readValueMap(map, "velocity", object_.velocityMap);
        object_.growthMap = {};
        readValueMap(map, "growth", object_.growthMap);
        object_.scaleMap = {};
        readValueMap(map, "scale", object_.scaleMap);

        object_.collisionMask = 0xffff;
        readInt(map, "collision_mask", object_.collisionMask);
        object_.separationMask = 0xffff;
        readInt(map, "separation_mask", object_.separationMask);

        // Without this a second reading would append to the old list and leave the old triggers
        // firing beside the new ones.
        releaseTriggers();
        engine::ValueVector entries;
        readValueVector(map, "triggers", entries);
        for (const auto& entry : entries) {
            const ValueMap triggerMap = parseValueMap(entry);
            auto trigger = QLTriggerFactory::createWithValueMap(book(), triggerMap);
            if (!trigger) continue;
            bindTrigger(*trigger);
            object_.triggers.push_back(trigger);
            std::string kind;
            readString(triggerMap, "type", kind);
            // With two triggers of type "collision" both stay in the list, but the later one takes
            // this reference. The same goes for "separate".
            if (kind == "collision") object_.collisionTrigger = trigger;
            if (kind == "separate") object_.separateTrigger = trigger;
        }

        interactions.clear();
        engine::ValueVector interactionMaps;
        readValueVector(map, "interactions", interactionMaps);
        for (const auto& entry : interactionMaps) {
            auto interaction = QLInteractionFactory::createWithValueMap(book(), parseValueMap(entry));
            if (!interaction) continue;
            bindInteraction(*interaction);
            interactions.push_back(std::move(interaction));
        }

        object_.followers = {};
        readValueVector(map, "followers", object_.followers);

        // Without physics the descriptions read before stay.
        if (book().getPhysicsEnabled()) readPhysics(map);
    });
    // A failed reading leaves no half-filled object: fields return to their defaults, listeners
    // go, and the owner's handlers are emptied too, so they must be set again before the object
    // can pass anything on.
    if (!read) cleanup();
    return read;
}

void QLObject::readPhysics(const ValueMap& map) {
    // Cleared before the early return, so with physics enabled a map without "physics" or "body"
    // ends with no descriptions instead of the previous ones.
    object_.physicsBodyDef = nullptr;
    object_.physicsFixtures.clear();
    ValueMap physics;
    ValueMap body;
    if (!readValueMap(map, "physics", physics) || !readValueMap(physics, "body", body)) return;
    object_.physicsBodyDef = QLBodyFactory::createWithValueMap(book(), body);
    engine::ValueVector fixtures;
    readValueVector(physics, "fixtures", fixtures);
    for (const engine::Value& entry : fixtures)
        object_.physicsFixtures.push_back(QLFixtureFactory::createWithValueMap(book(), parseValueMap(entry)));
}

void QLObject::parseAndUpdateSize(const ValueMap& map) {
    size_ = {};
    const auto found = map.find("size");
    if (found == map.end()) return;
    ValueMap sizeMap;
    // A size that names no variable gives an empty name, which `addListener` ignores. The binding
    // is registered under the object's current tag.
    addListener(parseBindableValueMap(found->second, sizeMap), "size");

    size_ = objectmaps::readSize(sizeMap, book().getBookSize());
}

// A size of 0.5 by 0.25 on a stage of 1024 by 768 gives 512 by 192 points.
engine::Size QLObject::getAbsoluteSize() const {
    const engine::Size stage = book().getBookSize();
    const engine::Size size = getSize();
    return {size.width * stage.width, size.height * stage.height};
}

engine::Vec2 QLObject::getAbsolutePosition() const {
    return book().getAbsolutePosition(getRelativePosition(), getForceEdge());
}

std::shared_ptr<engine::Node> QLObject::getDisplayingNode() {
    if (getTag() != 0 && getFollow()) book().setCameraFollowTag(getTag());
    return nullptr;
}

std::shared_ptr<engine::Node> QLObject::createDisplayingNode(engine::Node* parent) {
    // Comes first because the node is built from the evaluated fields, not from the stored maps.
    updateObjectState();
    auto node = getDisplayingNode();
    setNode(node);
    if (!node) return nullptr;
    // The object refers to its node weakly, so without a parent the caller has to keep the
    // returned pointer.
    if (parent) parent->addChild(node, getZorder(), getTag());

    // A copy: attaching a trigger may run book code that reads the object anew.
    for (const auto& trigger : QLTriggerPtrVector(object_.triggers)) {
        trigger->setOnNode(*node);
        book().triggers().addTrigger(trigger);
    }

    for (const auto& interaction : std::vector<std::shared_ptr<QLInteraction>>(interactions))
        interaction->setOnNode(*node);

    // Seeds the last-frame record with the starting transform; otherwise the first comparison
    // would be against the defaults or the values of an earlier node.
    setPreviousBoundingBox(node->getBoundingBox());
    setPreviousPosition(node->getPosition());
    setPreviousScale({node->getScaleX(), node->getScaleY()});
    setPreviousRotation(node->getRotation());
    return node;
}

void QLObject::configurePhysics() {
    book().setPagePhysicsHalted(true);
    b2World* world = book().pageWorld();
    const auto node = getNode();
    if (book().getPhysicsEnabled() && node && world && object_.physicsBodyDef) {
        const engine::Vec2 own = getAbsolutePosition() / pointsPerMetre;
        if (b2Body* body = object_.physicsBodyDef->createBody(*world, {own.x, own.y})) {
            object_.physicsBody = body;
            // `ownerOf` casts this number back to the object. It is a plain address and does not
            // keep the object alive.
            body->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(this);
            // Box2D angles are radians counter-clockwise, node rotation is degrees clockwise: a
            // body angle of pi/2 becomes -90.
            node->setRotation(-body->GetAngle() * degreesPerRadian);
            for (const auto& fixture : object_.physicsFixtures) {
                if (fixture) fixture->createFixture(*body, node->getContentSize());
            }
        }
    }
    // Reached whichever condition above fails; an early return added before it would leave the
    // page's physics halted.
    book().setPagePhysicsHalted(false);
}

void QLObject::setOnLeave(engine::Layer& layer) {
    if (const auto node = getNode()) {
        for (const auto& trigger : QLTriggerPtrVector(object_.triggers)) {
            trigger->setOnLeave(*node);
            book().triggers().addTrigger(trigger);
        }
    }
    // Interactions are told even when the node has gone, since they need only the layer; the
    // triggers above need the node.
    for (const auto& interaction : std::vector<std::shared_ptr<QLInteraction>>(interactions))
        interaction->setOnLeave(layer);
    removeListeners();
}

void QLObject::reset() {
    if (object_.objectMap.empty()) return;
    // A copy: the reading replaces the object's map.
    const ValueMap map = object_.objectMap;
    // After a failure the object map is empty, so a later `reset()` returns at its first line.
    if (!parseAndUpdateFromValueMap(map)) return;
    const auto node = getNode();
    if (!node) return;
    // Fetched before the removal, which detaches the node from its parent.
    engine::Node* parent = node->getParent();
    node->removeFromParentAndCleanup(true);
    createDisplayingNode(parent);
}

void QLObject::rebuildNode(engine::Node* parent) {
    int tag = getTag(), zorder = getZorder();
    if (const auto old = getNode()) {
        // The old node's values win over the fields, because a bound "zorder" change reaches the
        // node alone: with a field of 1 and a node moved to 5, the new node goes in at 5.
        tag = old->getTag();
        zorder = old->getLocalZOrder();
        old->removeFromParentAndCleanup(true);
    }
    // The fields are used as they stand; unlike `createDisplayingNode`, nothing is evaluated again
    // here.
    const auto node = getDisplayingNode();
    setNode(node);
    if (!node) return;
    if (parent) parent->addChild(node, zorder, tag);
    // The camera followed the old node: it follows the new one.
    if (tag != 0 && book().getCameraFollowTag() == tag) {
        if (const auto bookLayer = book().pageBookLayer().lock(); bookLayer && parent == bookLayer.get())
            followWithCamera(*bookLayer, node);
    }
    // Registered with the trigger manager once, when the object was first placed; their recognizers left
    // with the old node.
    for (const auto& trigger : QLTriggerPtrVector(object_.triggers))
        trigger->setOnNode(*node);
}

void QLObject::fireTriggersWithName(const QLTriggerNameArray& names) {
    for (const auto& trigger : QLTriggerPtrVector(object_.triggers)) {
        const std::string name = trigger->getTriggerName();
        // An unnamed trigger never matches, even if the list holds an empty name, and a name
        // listed twice still fires its trigger once.
        if (!name.empty() && std::find(names.begin(), names.end(), name) != names.end()) trigger->fire();
    }
}

void QLObject::handleTriggerActions(const QLActionPtrVector& actions) {
    engine::log("%s", __PRETTY_FUNCTION__);
    // A copy: the actions may end the page, and the object with it.
    if (const auto handler = actionsHandler) handler(*this, actions);
}

void QLObject::handleInteractionActions(const QLActionPtrVector& actions) {
    if (const auto handler = actionsHandler) handler(*this, actions);
}

QLObjectPtrArray QLObject::handleTargetRequestCallback(std::vector<int> targetTags) {
    engine::log("%s", __PRETTY_FUNCTION__);
    // With no handler set, the request is answered with an empty list.
    if (const auto handler = targetRequestHandler) return handler(std::move(targetTags));
    return {};
}

// Locking the token holds the token, not the object. An action may therefore end the object during
// the call, and the handler methods must not touch members once the owner's handler has returned.
void QLObject::bindTrigger(QLTrigger& trigger) {
    trigger.actionsHandler =
        [object = std::weak_ptr<QLObject* const>(lifetime_)](const QLActionPtrVector& actions) {
            if (const auto self = object.lock()) (*self)->handleTriggerActions(actions);
        };
}

void QLObject::bindInteraction(QLInteraction& interaction) {
    const std::weak_ptr<QLObject* const> object = lifetime_;
    interaction.runActions = [object](const QLActionPtrVector& actions) {
        if (const auto self = object.lock()) (*self)->handleInteractionActions(actions);
    };
    interaction.requestTargets = [object](std::vector<int> targetTags) -> QLObjectPtrArray {
        if (const auto self = object.lock())
            return (*self)->handleTargetRequestCallback(std::move(targetTags));
        return {};
    };
    interaction.setReferenceObjectTag(getTag());
}

void QLObject::releaseTriggers() {
    for (const auto& trigger : object_.triggers)
        trigger->cancel();
    object_.triggers.clear();
    // These are owning references too: left in place, they would keep a cancelled trigger alive
    // after the list has let it go.
    object_.collisionTrigger.reset();
    object_.separateTrigger.reset();
}

} // namespace quillon
