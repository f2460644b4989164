#pragma once

#include "Engine/Core/Value.h"
#include "Model/QLArchive.h"
#include "Model/Types.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>

namespace engine {
class Node;
} // namespace engine

namespace quillon {

class RunningBook;

// The rigid body of a page object, read from the "body" map of its "physics" map: its type, where it
// stands and how it moves, in the physics world's units (metres, radians, seconds). It makes the Box2D
// body definition; the body itself belongs to the page's world.
//
// Books let bodies start asleep and damp them by half, unlike Box2D's defaults.
class QLBody : public QLArchive {
public:
    explicit QLBody(RunningBook& book) : book_(book) {}
    ~QLBody() override;
    QLBody(const QLBody&) = delete;
    QLBody& operator=(const QLBody&) = delete;

    void cleanup() override;
    // Every field back to its default; the definition built last stays.
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    RunningBook& book() const { return book_; }
    // The definition that the last getBody() built; Box2D's default before the first.
    b2BodyDef getBody() const { return body_; }
    void setBody(b2BodyDef body) { body_ = body; }
    engine::ValueMap getBodyMap() const { return fields_.bodyMap; }
    void setBodyMap(engine::ValueMap map) { fields_.bodyMap = std::move(map); }
    // "dynamic", "kinematic", or anything else for a static body.
    std::string getType() const { return fields_.type; }
    void setType(std::string type) { fields_.type = std::move(type); }
    // Metres; both coordinates unsetPhysicsValue when the book gives none: the object's own is used.
    b2Vec2 getPosition() const { return fields_.position; }
    void setPosition(b2Vec2 position) { fields_.position = position; }
    engine::Node* getUserData() const { return fields_.userData; }
    void setUserData(engine::Node* node) { fields_.userData = node; }
    bool getActive() const { return fields_.active; }
    void setActive(bool active) { fields_.active = active; }
    bool getAllowSleep() const { return fields_.allowSleep; }
    void setAllowSleep(bool allow) { fields_.allowSleep = allow; }
    // Radians, counter-clockwise: the book's clockwise degrees negated.
    float getAngle() const { return fields_.angle; }
    void setAngle(float radians) { fields_.angle = radians; }
    float getAngularDamping() const { return fields_.angularDamping; }
    void setAngularDamping(float damping) { fields_.angularDamping = damping; }
    // Radians per second, counter-clockwise, as the book gives it in degrees.
    float getAngularVelocity() const { return fields_.angularVelocity; }
    void setAngularVelocity(float radians) { fields_.angularVelocity = radians; }
    bool getAwake() const { return fields_.awake; }
    void setAwake(bool awake) { fields_.awake = awake; }
    bool getBullet() const { return fields_.bullet; }
    void setBullet(bool bullet) { fields_.bullet = bullet; }
    bool getFixedRotation() const { return fields_.fixedRotation; }
    void setFixedRotation(bool fixed) { fields_.fixedRotation = fixed; }
    float getGravityScale() const { return fields_.gravityScale; }
    void setGravityScale(float scale) { fields_.gravityScale = scale; }
    float getLinearDamping() const { return fields_.linearDamping; }
    void setLinearDamping(float damping) { fields_.linearDamping = damping; }
    // Metres per second.
    b2Vec2 getLinearVelocity() const { return fields_.linearVelocity; }
    void setLinearVelocity(b2Vec2 velocity) { fields_.linearVelocity = velocity; }

    // Builds the definition from the fields, keeps it and returns it. An unset position is passed on as
    // it is: the caller puts the object's own in its place.
    b2BodyDef getBody();
    // The body in the world from a new definition, standing at `ownPosition` (metres) when the book
    // gives no position; none when the world refuses a value (logged).
    b2Body* createBody(b2World& world, b2Vec2 ownPosition);

private:
    // Every field that setup() puts back, with its default.
    struct BodyFields {
        engine::ValueMap bodyMap;
        std::string type = "static";
        b2Vec2 position{unsetPhysicsValue, unsetPhysicsValue};
        engine::Node* userData = nullptr;
        bool active = true;
        bool allowSleep = true;
        float angle = 0.0f;
        float angularDamping = 0.5f;
        float angularVelocity = 0.0f;
        bool awake = false;
        bool bullet = false;
        bool fixedRotation = false;
        float gravityScale = 1.0f;
        float linearDamping = 0.5f;
        b2Vec2 linearVelocity{0.0f, 0.0f};
    };

    RunningBook& book_;
    BodyFields fields_;
    b2BodyDef body_;
};

// Makes the body description of a "body" map.
class QLBodyFactory {
public:
    // A new description read from the map (also when its reading failed: it then holds its defaults),
    // or none when the map has no "type".
    static std::shared_ptr<QLBody> createWithValueMap(RunningBook& book, const engine::ValueMap& map);
};

} // namespace quillon
