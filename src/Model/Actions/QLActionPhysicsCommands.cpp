#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Fade.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Engine/Scene/Scene.h"
#include "Model/Actions/QLActionPhysics.h"
#include "Model/Objects/QLObject.h"
#include "Model/QLPage.h"
#include "Model/RunningBook.h"
#include "Physics/Behaviour.h"
#include "Physics/PhysicsChecks.h"
#include "Values/ValueReaders.h"

#include <box2d/box2d.h>

namespace quillon {

void QLActionPhysics::destroyBody(const engine::ValueMap& map, b2World& world) {
    b2Body* body = target(world);
    if (!body) return;
    book().removeBodyAfterStep(body);
    QLObject* owner = QLObject::ownerOf(*body);
    const auto node = owner->getNode();
    float fade = 0.0f;
    if (readFloat(map, "fade_out", fade) && physics::checkNotNegative("fade_out", fade)) {
        node->runAction(engine::FadeOut::create(fade));
        if (auto* scene = engine::Director::getInstance().getRunningScene()) {
            // Neither the object nor its node is kept for the fade: the page may go first.
            const std::weak_ptr<QLObject> ownerRef = owner->weak_from_this();
            const std::weak_ptr<engine::Node> nodeRef = node;
            scene->runAction(engine::Sequence::create(engine::DelayTime::create(fade),
                                                      engine::CallFunc::create([ownerRef, nodeRef] {
                                                          const auto heldOwner = ownerRef.lock();
                                                          const auto heldNode = nodeRef.lock();
                                                          if (heldOwner && heldNode)
                                                              fadeOutRemoveCallback(*heldOwner, *heldNode);
                                                      })));
        }
        return;
    }
    fadeOutRemoveCallback(*owner, *node);
}

void QLActionPhysics::fadeOutRemoveCallback(QLObject& owner, engine::Node& node) {
    // The node is held while it leaves: the object's weak reference is all that keeps track of it.
    const auto held = node.shared_from_this();
    owner.cleanup();
    held->removeFromParent();
}

void QLActionPhysics::resetMassData(const engine::ValueMap&, b2World& world) {
    if (b2Body* body = target(world)) physics::resetMassData(*body);
}

void QLActionPhysics::destroyJoint(const engine::ValueMap& map, b2World& world) {
    int number = 0;
    if (!readInt(map, "user_data", number)) return;
    b2Body* body = target(world);
    // 0 is no number: the joints that drag bodies carry it.
    if (!body || number == 0) return;
    for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
        if (physics::jointNumber(*edge->joint) == number) book().removeJointAfterStep(edge->joint);
    }
}

void QLActionPhysics::addJoint(const engine::ValueMap& map, b2World& world) {
    engine::ValueMap joint;
    if (!readValueMap(map, "joint", joint)) return;
    const auto numberEntry = joint.find("user_data");
    if (numberEntry == joint.end()) return;
    const int number = parseInt(numberEntry->second);
    const auto page = book().currentPage();
    if (!page) return;
    // A contact's trigger runs inside the step, where the world takes no new joint: it waits for the
    // step's end, and is looked for only then, so that two runs in one step add it once.
    const std::weak_ptr<QLPage> pageRef = page;
    b2World* pageWorld = &world;
    physics::edit(world, [pageRef, pageWorld, number, joint] {
        if (number != 0) {
            for (const b2Joint* each = pageWorld->GetJointList(); each; each = each->GetNext()) {
                if (physics::jointNumber(*each) == number) return;
            }
        }
        if (const auto held = pageRef.lock()) held->createJointFromValueMap(joint);
    });
}

void QLActionPhysics::setProperty(const engine::ValueMap& map, b2World& world) {
    std::string name;
    std::string value;
    if (!readString(map, "property", name) || !readString(map, "value", value)) return;
    b2Body* body = target(world);
    if (!body) return;
    QLObject::ownerOf(*body)->trackProperties(name, value);
}

} // namespace quillon
