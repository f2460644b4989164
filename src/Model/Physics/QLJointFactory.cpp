/*
 * Picks a joint class by the map's type name, and makes the Box2D joint between the bodies of
 * tagged page objects. The table of names and makers serves both the lookup and the list of type
 * names, so a new kind needs one new entry there. Making a joint goes from description to bodies
 * to the description's own createJoint; a description without a usable body B is logged and
 * dropped.
 */
#include "Model/Physics/QLJointFactory.h"

#include "Engine/Core/Log.h"
#include "Model/KindTable.h"
#include "Model/Objects/QLObject.h"
#include "Model/Physics/QLDistanceJoint.h"
#include "Model/Physics/QLFrictionJoint.h"
#include "Model/Physics/QLGearJoint.h"
#include "Model/Physics/QLMotorJoint.h"
#include "Model/Physics/QLMouseJoint.h"
#include "Model/Physics/QLPrismaticJoint.h"
#include "Model/Physics/QLPulleyJoint.h"
#include "Model/Physics/QLRevoluteJoint.h"
#include "Model/Physics/QLRopeJoint.h"
#include "Model/Physics/QLWeldJoint.h"
#include "Model/Physics/QLWheelJoint.h"
#include "Values/ValueReaders.h"

namespace quillon {

namespace {

// Every joint type of a book, in the order they are compared.
constexpr Kind<QLJoint> kinds[] = {
    {"distance", makeKind<QLDistanceJoint, QLJoint>},   {"revolute", makeKind<QLRevoluteJoint, QLJoint>},
    {"prismatic", makeKind<QLPrismaticJoint, QLJoint>}, {"pulley", makeKind<QLPulleyJoint, QLJoint>},
    {"gear", makeKind<QLGearJoint, QLJoint>},           {"mouse", makeKind<QLMouseJoint, QLJoint>},
    {"wheel", makeKind<QLWheelJoint, QLJoint>},         {"weld", makeKind<QLWeldJoint, QLJoint>},
    {"rope", makeKind<QLRopeJoint, QLJoint>},           {"friction", makeKind<QLFrictionJoint, QLJoint>},
    {"motor", makeKind<QLMotorJoint, QLJoint>},
};

} // namespace

std::shared_ptr<QLJoint> QLJointFactory::createWithValueMap(RunningBook& book, const engine::ValueMap& map) {
    return createKind(kinds, book, map);
}

const std::vector<std::string>& QLJointFactory::typeNames() {
    // Built once, at the first call, so the returned reference stays valid for later callers.
    static const std::vector<std::string> names = kindNames(kinds);
    return names;
}

b2Joint* QLJointFactory::createJoint(RunningBook& book, b2World& world, const engine::ValueMap& map,
                                     const QLObjectPtrArray& objects, b2Body* ground) {
    const auto joint = createWithValueMap(book, map);
    if (!joint) {
        std::string type;
        // There is no description to ask for its type here, so the name comes straight from the
        // map.
        readString(map, "type", type);
        engine::log("physics: a joint of type \"%s\", which is none of the joint kinds; left out",
                    type.c_str());
        return nullptr;
    }
    const int tagA = joint->getBodyATag();
    const int tagB = joint->getBodyBTag();
    b2Body* bodyA = nullptr;
    b2Body* bodyB = nullptr;
    // Without a tag for body B there is nothing to join, so the scan is skipped.
    if (tagB != 0) {
        for (const auto& object : objects) {
            if (!object) continue;
            // The check against 0 keeps untagged objects from being taken as body A. When both
            // tags are equal, matches go to body A only and body B stays null. A later match
            // overwrites an earlier one even if getPhysicsBody gives null, so the last object with
            // a tag decides.
            if (tagA != 0 && object->getTag() == tagA) {
                bodyA = object->getPhysicsBody();
            } else if (object->getTag() == tagB) {
                bodyB = object->getPhysicsBody();
            }
        }
    }
    // The ground also steps in when body A's tag is set but matches no object with a body.
    if (!bodyA) bodyA = ground;
    // A joint that the page cannot make is said once, as the page makes its joints once a visit.
    if (!bodyB) {
        // Tag 0 is tested before equality, because two missing tags are equal too: 0 and 0 should
        // be logged as a missing body_b_tag. A description whose reading failed is back at its
        // defaults and ends here as well.
        if (tagB == 0) {
            engine::log("physics: a %s joint without a body_b_tag; left out", joint->getType().c_str());
        } else if (tagB == tagA) {
            engine::log("physics: a %s joint with %d for both bodies; left out", joint->getType().c_str(),
                        tagB);
        } else {
            engine::log("physics: a %s joint's body_b_tag %d names no object with a body; left out",
                        joint->getType().c_str(), tagB);
        }
        return nullptr;
    }
    // Still null when the caller passed no ground; this case returns without a log.
    if (!bodyA) return nullptr;
    // The description goes away when this function returns, while the Box2D joint lives on in the
    // world.
    return joint->createJoint(world, *bodyA, *bodyB);
}

} // namespace quillon
