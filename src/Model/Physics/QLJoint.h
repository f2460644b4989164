#pragma once

#include "Engine/Core/Value.h"
#include "Model/QLArchive.h"

#include <box2d/box2d.h>

#include <string>

namespace quillon {

class RunningBook;

// One joint of a page's "joints" (or of the physics action's "add_joint"): the keys that every kind
// shares, in the physics world's units. Each of the eleven kinds reads its own keys after these and
// makes its Box2D joint between two bodies that the page finds by the tags.
//
// A description is read from its map, used once to make its joint and dropped: the joint never follows
// later changes of the book's values.
class QLJoint : public QLArchive {
public:
    explicit QLJoint(RunningBook& book) : book_(book) {}
    ~QLJoint() override;
    QLJoint(const QLJoint&) = delete;
    QLJoint& operator=(const QLJoint&) = delete;

    void cleanup() override;
    // The shared fields back to their defaults; the Box2D definition stays.
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    RunningBook& book() const { return book_; }
    engine::ValueMap getJointMap() const { return joint_.jointMap; }
    void setJointMap(engine::ValueMap map) { joint_.jointMap = std::move(map); }
    // The tags of the page objects whose bodies the joint joins; 0 names none.
    int getBodyATag() const { return joint_.bodyATag; }
    void setBodyATag(int tag) { joint_.bodyATag = tag; }
    int getBodyBTag() const { return joint_.bodyBTag; }
    void setBodyBTag(int tag) { joint_.bodyBTag = tag; }
    bool getCollideConnected() const { return joint_.collideConnected; }
    void setCollideConnected(bool collide) { joint_.collideConnected = collide; }
    std::string getType() const { return joint_.type; }
    void setType(std::string type) { joint_.type = std::move(type); }
    // The joint's number, by which gear joints and the physics action find it; 0 is none.
    int getUserData() const { return joint_.userData; }
    void setUserData(int number) { joint_.userData = number; }
    // Offsets from each body's origin, in metres.
    b2Vec2 getAnchorA() const { return joint_.anchorA; }
    void setAnchorA(b2Vec2 anchor) { joint_.anchorA = anchor; }
    b2Vec2 getAnchorB() const { return joint_.anchorB; }
    void setAnchorB(b2Vec2 anchor) { joint_.anchorB = anchor; }

    // Makes the kind's joint between the two bodies in the world, carrying the joint's number; none,
    // logged, when the world refuses one of its values.
    virtual b2Joint* createJoint(b2World& world, b2Body& bodyA, b2Body& bodyB) const = 0;

protected:
    // The kind's definition with the shared fields filled: the bodies, whether they collide and, for the
    // kinds that have them, the local anchors.
    template <class Definition> Definition definition(b2Body& bodyA, b2Body& bodyB) const {
        Definition made;
        made.bodyA = &bodyA;
        made.bodyB = &bodyB;
        made.collideConnected = joint_.collideConnected;
        if constexpr (requires { made.localAnchorA; }) {
            made.localAnchorA = joint_.anchorA;
            made.localAnchorB = joint_.anchorB;
        }
        return made;
    }

private:
    // Every field that setup() puts back, with its default.
    struct JointFields {
        engine::ValueMap jointMap;
        int bodyATag = 0;
        int bodyBTag = 0;
        bool collideConnected = false;
        std::string type;
        int userData = 0;
        b2Vec2 anchorA{0.0f, 0.0f};
        b2Vec2 anchorB{0.0f, 0.0f};
    };

    RunningBook& book_;
    JointFields joint_;
};

} // namespace quillon
