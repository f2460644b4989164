/*
 * Reads a "body" map into fields held in world units, copies them into a Box2D definition and
 * creates bodies from it. Each creation builds the definition anew, so a changed field shows in
 * the next body made, not in one that already stands in the world. The node pointer is the one
 * field that does not come from the map.
 */
#include "Model/Physics/QLBody.h"

#include "Model/GuardedRead.h"
#include "Model/Physics/PhysicsUnits.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

#include <cstdint>

namespace quillon {

QLBody::~QLBody() { QLBody::setup(); }

void QLBody::cleanup() {
    QLArchive::cleanup();
    setup();
}

void QLBody::setup() {
    QLArchive::setup();
    fields_ = {};
}

bool QLBody::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        // The node is carried across the reset because the map cannot supply it. The reset itself
        // makes a key missing from a second map fall back to its default instead of keeping the
        // first map's value.
        engine::Node* const userData = fields_.userData;
        fields_ = {};
        fields_.userData = userData;
        fields_.bodyMap = map;
        readString(map, "type", fields_.type);
        readBool(map, "active", fields_.active);
        readBool(map, "allow_sleep", fields_.allowSleep);
        // Only the angle changes its sign: 90 gives about -1.571 here, while an "angular_velocity"
        // of 90 gives about +1.571. The negation stays inside the condition with the conversion,
        // as both apply to a value just read.
        if (readFloat(map, "angle", fields_.angle)) fields_.angle = -physicsunits::radians(fields_.angle);
        if (readFloat(map, "angular_velocity", fields_.angularVelocity))
            fields_.angularVelocity = physicsunits::radians(fields_.angularVelocity);
        readFloat(map, "angular_damping", fields_.angularDamping);
        readBool(map, "awake", fields_.awake);
        readBool(map, "bullet", fields_.bullet);
        readBool(map, "fixed_rotation", fields_.fixedRotation);
        readFloat(map, "gravity_scale", fields_.gravityScale);
        readFloat(map, "linear_damping", fields_.linearDamping);
        // Velocity is scaled without the stage's origin, position with it. Both are fixed in
        // metres at this moment, so a later change of the stage's size does not reach them until
        // the map is read again.
        if (const auto velocity = physicsunits::pointAt(map, "linear_velocity"))
            fields_.linearVelocity = physicsunits::stageVector(book(), *velocity);
        if (const auto position = physicsunits::pointAt(map, "position"))
            fields_.position = physicsunits::stagePosition(book(), *position);
    });
    // After a failed read the node pointer is gone as well, unlike after a successful one.
    if (!read) cleanup();
    return read;
}

b2BodyDef QLBody::getBody() {
    b2BodyDef body;
    if (fields_.type == "dynamic") body.type = b2_dynamicBody;
    if (fields_.type == "kinematic") body.type = b2_kinematicBody;
    body.position = fields_.position;
    body.angle = fields_.angle;
    body.linearVelocity = fields_.linearVelocity;
    body.angularVelocity = fields_.angularVelocity;
    body.linearDamping = fields_.linearDamping;
    body.angularDamping = fields_.angularDamping;
    body.allowSleep = fields_.allowSleep;
    body.awake = fields_.awake;
    body.fixedRotation = fields_.fixedRotation;
    body.bullet = fields_.bullet;
    body.enabled = fields_.active;
    body.gravityScale = fields_.gravityScale;
    // Box2D stores the node as a bare integer and does not own it; code that reads it back must
    // cast to engine::Node*.
    body.userData.pointer = reinterpret_cast<std::uintptr_t>(fields_.userData);
    body_ = body;
    return body;
}

b2Body* QLBody::createBody(b2World& world, b2Vec2 ownPosition) {
    // This is a copy, so the fallback position reaches neither fields_ nor body_, and the next
    // call can fall back to a different place.
    b2BodyDef body = getBody();
    // Exactly the marker: a book position that converts to it is taken as unset too.
    if (body.position.x == unsetPhysicsValue && body.position.y == unsetPhysicsValue)
        body.position = ownPosition;
    return physics::createBody(world, body);
}

std::shared_ptr<QLBody> QLBodyFactory::createWithValueMap(RunningBook& book, const engine::ValueMap& map) {
    if (map.find("type") == map.end()) return nullptr;
    auto body = std::make_shared<QLBody>(book);
    body->initWithValueMap(map);
    return body;
}

} // namespace quillon
