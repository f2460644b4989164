/*
 * Runs one physics command per call: it resolves the page's world and a target tag, then looks the
 * command name up in a table of member functions and calls the match. The numbers a command reads
 * stay in physics_ between runs, until setup() or a successful parse resets them. The commands act
 * on the world directly, so every path returns null and no engine action is ever handed back.
 */
#include "Model/Actions/QLActionPhysics.h"

#include "Engine/Scene/Node.h"
#include "Model/Objects/QLObject.h"
#include "Model/RunningBook.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

#include <box2d/box2d.h>

#include <string_view>

namespace quillon {

QLActionPhysics::QLActionPhysics(RunningBook& book) : QLNodeAction(book) { resetFields(); }

QLActionPhysics::QLActionPhysics(RunningBook& book, const engine::ValueMap& map) : QLActionPhysics(book) {
    initWithValueMap(map);
}

// Nothing to put back: setup() asks the running book for the stage, which may be ending by now.
QLActionPhysics::~QLActionPhysics() = default;

void QLActionPhysics::cleanup() {
    QLNodeAction::cleanup();
    setup();
}

void QLActionPhysics::setup() {
    QLNodeAction::setup();
    resetFields();
}

// The fields are reset only when the base accepts the map; a refused map leaves the earlier state
// whole. The absolute flag is cleared here by hand because resetFields() does not reach it.
bool QLActionPhysics::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    const bool read = QLNodeAction::parseAndUpdateFromValueMap(map);
    if (read) {
        resetFields();
        absoluteTransform_ = false;
    }
    return read;
}

void QLActionPhysics::resetFields() {
    physics_ = {};
    // Both caps from the stage's width, as books have always had them.
    const float width = book().getBookSize().width;
    // With a stage 640 wide and 32 points to the metre, the caps would be 40 and 200 metres a
    // second.
    physics_.maxLinearVelocity = {2.0f * width / pointsPerMetre, 10.0f * width / pointsPerMetre};
}

void QLActionPhysics::runAction(engine::Layer* layer, engine::Node* node) {
    createFromActionMap(layer, node);
}

void QLActionPhysics::runOnPage(QLPage* page) { createFromActionMap(page); }

// Without a node the tag starts at 0, so a run on the page needs "target_tag" for the commands
// that must have a target.
std::shared_ptr<engine::ActionInterval> QLActionPhysics::createFromActionMap(QLPage*) {
    return createFromActionMap(nullptr, nullptr);
}

std::shared_ptr<engine::ActionInterval> QLActionPhysics::createFromActionMap(engine::Layer* layer,
                                                                             engine::Node* node) {
    QLNodeAction::createFromActionMap(layer, node);
    // A copy: a command can run its owner's actions again, this one among them.
    const engine::ValueMap map = action_.actionMap;
    b2World* pageWorld = world();
    if (map.empty() || !pageWorld) return nullptr;
    int tag = node ? node->getTag() : 0;
    readInt(map, "target_tag", tag);
    action_.targetTag = tag;
    std::string command;
    // A run without "action" leaves before the flag is cleared, so an open window stays open. An
    // unknown name clears it and then matches nothing.
    if (!readString(map, "action", command)) return nullptr;
    // Every command closes a window that is open.
    physics_.runAction = false;

    struct Command {
        std::string_view name;
        bool needsTarget;
        void (QLActionPhysics::*run)(const engine::ValueMap&, b2World&);
    };
    static constexpr Command commands[] = {
        {"control", true, &QLActionPhysics::control},
        {"destroy_body", true, &QLActionPhysics::destroyBody},
        {"reset_mass_data", true, &QLActionPhysics::resetMassData},
        {"destroy_joint", true, &QLActionPhysics::destroyJoint},
        {"add_joint", false, &QLActionPhysics::addJoint},
        {"property", false, &QLActionPhysics::setProperty},
    };
    for (const Command& each : commands) {
        if (each.name != command) continue;
        if (each.needsTarget && tag == 0) return nullptr;
        (this->*each.run)(map, *pageWorld);
        return nullptr;
    }
    return nullptr;
}

b2World* QLActionPhysics::world() const { return book().getPhysicsEnabled() ? book().pageWorld() : nullptr; }

b2Body* QLActionPhysics::target(b2World& world) const { return findBody(world, action_.targetTag); }

// Box2D puts new bodies at the head of its list, so among nodes that share a tag the body created
// last is found.
b2Body* QLActionPhysics::findBody(b2World& world, int tag) {
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        const QLObject* owner = QLObject::ownerOf(*body);
        if (!owner) continue;
        const auto node = owner->getNode();
        if (node && node->getTag() == tag) return body;
    }
    return nullptr;
}

b2MouseJoint* QLActionPhysics::getMouseJoint() const {
    b2World* pageWorld = book().pageWorld();
    return pageWorld ? physics_.drag.get(*pageWorld) : nullptr;
}

} // namespace quillon
