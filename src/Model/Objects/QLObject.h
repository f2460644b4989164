#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Core/Geometry.h"
#include "Engine/Core/Value.h"
#include "Model/QLArchive.h"
#include "Model/Types.h"
#include "Values/VariableBindings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <box2d/b2_body.h>

namespace engine {
class EventCustom;
class EventListenerCustom;
class Layer;
class Node;
} // namespace engine

namespace quillon {

class QLBody;
class QLFixture;
class QLInteraction;
class RunningBook;

// Limits on two axes, in the order minimum x, maximum x, minimum y, maximum y.
struct QLBounds {
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    constexpr bool operator==(const QLBounds&) const = default;
};

// The base of every object on a page. It holds what every kind shares: identity, placement and motion,
// the behaviour read from the book (triggers, interactions, followers, tracked properties, physics
// descriptions) and what the per-frame update remembers between frames. Points are window points;
// fractions are fractions of the stage.
//
// The object does not own its node: the node belongs to its parent (in practice a layer), and the object
// keeps a weak reference to it, so getNode() gives none once the node has left the stage and gone.
// The Box2D body belongs to the page's world; the object only refers to it.
//
// Objects are held by std::shared_ptr (their page, or the loading scene for its progress bar). The
// call-backs that an object binds into its triggers, its interactions and its variable listeners hold it
// weakly, through a token that goes with the object: a trigger that the trigger manager keeps, or a
// listener that the registry keeps for another owner of the same tag, never reaches an object that is
// gone. Objects may read their map inside their constructor, before any shared pointer to them exists,
// which is why the token is the object's own and not taken from the shared pointer.
class QLObject : public QLArchive,
                 public QLTriggerOwnerProtocol,
                 public std::enable_shared_from_this<QLObject> {
public:
    // Runs an action list for the object; set by the owner (the page, the loading scene).
    using ActionsHandler = std::function<void(QLObject& object, const QLActionPtrVector& actions)>;
    // The page objects whose target tag is in the list; set by the page.
    using TargetRequestHandler = std::function<QLObjectPtrArray(std::vector<int> targetTags)>;

    explicit QLObject(RunningBook& book) : book_(book) {}
    ~QLObject() override;
    QLObject(const QLObject&) = delete;
    QLObject& operator=(const QLObject&) = delete;

    void cleanup() override;
    // Every field back to its default, the size excepted; the node and the body are forgotten, not
    // destroyed; triggers, interactions and physics descriptions released; both call-backs emptied.
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    // The book that the object was made for.
    RunningBook& book() const { return book_; }
    // The object's display node, none before the object has been placed or after its node has gone.
    std::shared_ptr<engine::Node> getNode() const { return object_.node.lock(); }
    void setNode(std::shared_ptr<engine::Node> node) { object_.node = node; }
    // Maps of "tag" (the follower's tag) and "delay" (seconds).
    engine::ValueVector getFollowers() const { return object_.followers; }
    void setFollowers(engine::ValueVector followers) { object_.followers = std::move(followers); }
    std::string getType() const { return object_.type; }
    void setType(std::string type) { object_.type = std::move(type); }
    engine::Vec2 getRelativePosition() const { return object_.relativePosition; }
    void setRelativePosition(engine::Vec2 position) { object_.relativePosition = position; }
    engine::ValueMap getPositionMap() const { return object_.positionMap; }
    void setPositionMap(engine::ValueMap map) { object_.positionMap = std::move(map); }
    engine::ValueMap getVelocityMap() const { return object_.velocityMap; }
    void setVelocityMap(engine::ValueMap map) { object_.velocityMap = std::move(map); }
    // In points; applied only when all four are non-zero.
    QLBounds getPositionBounds() const { return object_.positionBounds; }
    void setPositionBounds(QLBounds bounds) { object_.positionBounds = bounds; }
    // Applied only when all four are non-zero.
    QLBounds getScaleBounds() const { return object_.scaleBounds; }
    void setScaleBounds(QLBounds bounds) { object_.scaleBounds = bounds; }
    engine::ValueMap getScaleMap() const { return object_.scaleMap; }
    void setScaleMap(engine::ValueMap map) { object_.scaleMap = std::move(map); }
    engine::ValueMap getGrowthMap() const { return object_.growthMap; }
    void setGrowthMap(engine::ValueMap map) { object_.growthMap = std::move(map); }
    engine::Vec2 getAnchorPoint() const { return object_.anchorPoint; }
    void setAnchorPoint(engine::Vec2 anchor) { object_.anchorPoint = anchor; }
    // The tag of the object and of its node; 0 means untagged.
    int getTag() const { return object_.tag; }
    void setTag(int tag) { object_.tag = tag; }
    int getZorder() const { return object_.zorder; }
    void setZorder(int zorder) { object_.zorder = zorder; }
    // A dynamic object rebuilds its node every update rate seconds.
    bool getDynamic() const { return object_.dynamic; }
    void setDynamic(bool dynamic) { object_.dynamic = dynamic; }
    float getUpdateRate() const { return object_.updateRate; }
    void setUpdateRate(float seconds) { object_.updateRate = seconds; }
    // Engine time of the last dynamic rebuild.
    float getLastUpdate() const { return object_.lastUpdate; }
    void setLastUpdate(float seconds) { object_.lastUpdate = seconds; }
    // The whole map the object was read from.
    virtual engine::ValueMap getobjectMap() const { return object_.objectMap; }
    virtual void setobjectMap(engine::ValueMap map) { object_.objectMap = std::move(map); }
    QLTriggerPtrVector getTriggers() const { return object_.triggers; }
    void setTriggers(QLTriggerPtrVector triggers) { object_.triggers = std::move(triggers); }
    // Points per second.
    engine::Vec2 getVelocity() const { return object_.velocity; }
    void setVelocity(engine::Vec2 velocity) { object_.velocity = velocity; }
    // Change of scale x and y per second.
    engine::Vec2 getGrowth() const { return object_.growth; }
    void setGrowth(engine::Vec2 growth) { object_.growth = growth; }
    // Degrees per second.
    float getSpin() const { return object_.spin; }
    void setSpin(float spin) { object_.spin = spin; }
    // The node lives on the head-up layer instead of the page's layer.
    bool getHud() const { return object_.hud; }
    void setHud(bool hud) { object_.hud = hud; }
    // In fractions of the stage; kept by setup().
    engine::Size getSize() const { return size_; }
    void setSize(engine::Size size) { size_ = size; }
    // File names are used unchanged instead of below the book's resources.
    bool getLocalPath() const { return object_.localPath; }
    void setLocalPath(bool localPath) { object_.localPath = localPath; }
    engine::Color4B getColor() const { return object_.color; }
    void setColor(engine::Color4B color) { object_.color = color; }
    engine::ValueMap getShader() const { return object_.shader; }
    void setShader(engine::ValueMap shader) { object_.shader = std::move(shader); }
    // Positions are measured against the whole window: y is a fraction of the window height.
    bool getForceEdge() const { return object_.forceEdge; }
    void setForceEdge(bool forceEdge) { object_.forceEdge = forceEdge; }
    // Takes part in the collision test without physics.
    bool getSolid() const { return object_.solid; }
    void setSolid(bool solid) { object_.solid = solid; }
    // Points added on every side of the bounding box in the collision test.
    float getCollisionMargin() const { return object_.collisionMargin; }
    void setCollisionMargin(float margin) { object_.collisionMargin = margin; }
    engine::ValueVector getTrack() const { return object_.track; }
    void setTrack(engine::ValueVector track) { object_.track = std::move(track); }
    // The camera follows the object.
    bool getFollow() const { return object_.follow; }
    void setFollow(bool follow) { object_.follow = follow; }
    // Second references to triggers that are also in the trigger list.
    std::shared_ptr<QLTrigger> getCollisionTrigger() const { return object_.collisionTrigger; }
    void setCollisionTrigger(std::shared_ptr<QLTrigger> trigger) { object_.collisionTrigger = trigger; }
    std::shared_ptr<QLTrigger> getSeparateTrigger() const { return object_.separateTrigger; }
    void setSeparateTrigger(std::shared_ptr<QLTrigger> trigger) { object_.separateTrigger = trigger; }
    // Contact category bits that fire the collision and the separate trigger.
    int getCollisionMask() const { return object_.collisionMask; }
    void setCollisionMask(int mask) { object_.collisionMask = mask; }
    int getSeparationMask() const { return object_.separationMask; }
    void setSeparationMask(int mask) { object_.separationMask = mask; }
    // The node's transform as recorded in the last frame.
    engine::Rect getPreviousBoundingBox() const { return object_.previousBoundingBox; }
    void setPreviousBoundingBox(engine::Rect box) { object_.previousBoundingBox = box; }
    engine::Vec2 getPreviousPosition() const { return object_.previousPosition; }
    void setPreviousPosition(engine::Vec2 position) { object_.previousPosition = position; }
    engine::Vec2 getPreviousScale() const { return object_.previousScale; }
    void setPreviousScale(engine::Vec2 scale) { object_.previousScale = scale; }
    float getPreviousRotation() const { return object_.previousRotation; }
    void setPreviousRotation(float degrees) { object_.previousRotation = degrees; }
    // 0 to 255 (the book gives 0 to 1).
    float getOpacity() const { return object_.opacity; }
    void setOpacity(float opacity) { object_.opacity = opacity; }
    float getRotation() const { return object_.rotation; }
    void setRotation(float degrees) { object_.rotation = degrees; }
    engine::Vec2 getScale() const { return object_.scale; }
    void setScale(engine::Vec2 scale) { object_.scale = scale; }
    // The tag under which drag-to-target interactions ask for this object.
    int getTargetTag() const { return object_.targetTag; }
    void setTargetTag(int tag) { object_.targetTag = tag; }
    // Points: the object counts as reached while the dragging touch is closer than this to its node.
    float getTargetRadius() const { return object_.targetRadius; }
    void setTargetRadius(float radius) { object_.targetRadius = radius; }
    // True while the object has a global-variable listener registered.
    bool getHasEventListener() const { return object_.hasEventListener; }
    void setHasEventListener(bool has) { object_.hasEventListener = has; }
    std::shared_ptr<QLBody> getPhysicsBodyDef() const { return object_.physicsBodyDef; }
    void setPhysicsBodyDef(std::shared_ptr<QLBody> body) { object_.physicsBodyDef = body; }
    // The body made by configurePhysics; it belongs to the page's world.
    b2Body* getPhysicsBody() const { return object_.physicsBody; }
    // The object that made the body; none for a body that no object made (the page's ground).
    static QLObject* ownerOf(b2Body& body) { return reinterpret_cast<QLObject*>(body.GetUserData().pointer); }
    void setPhysicsBody(b2Body* body) { object_.physicsBody = body; }
    std::vector<std::shared_ptr<QLFixture>> getPhysicsFixtures() const { return object_.physicsFixtures; }
    void setPhysicsFixtures(std::vector<std::shared_ptr<QLFixture>> fixtures) {
        object_.physicsFixtures = std::move(fixtures);
    }

    // The node that the object's class builds; each class calls this base body first, which only
    // names the object as the camera's target when it follows.
    virtual std::shared_ptr<engine::Node> getDisplayingNode() = 0;
    // Evaluates the bindable keys, builds the node and adds it to `parent` (a layer, or the node of the
    // object whose child this is) with the object's z-order and tag, and attaches the triggers and
    // interactions to it. Returns the node, or none.
    virtual std::shared_ptr<engine::Node> createDisplayingNode(engine::Node* parent);
    // The per-frame work; elapsed is the page time.
    virtual void updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed);
    // The page restarts its clock.
    virtual void resetStarted() {}
    // The page is being left.
    virtual void setOnLeave(engine::Layer& layer);
    void fireTriggersWithName(const QLTriggerNameArray& names) override;
    // Makes the Box2D body and its fixtures in the page's world.
    virtual void configurePhysics();
    // Sets one property by name from a text value; overrides call their base first.
    virtual void trackProperties(std::string name, std::string value);
    // Evaluates the bindable keys of the object map.
    virtual void updateObjectState();
    // The relative position in window points.
    virtual engine::Vec2 getAbsolutePosition() const;

    // Reads "size" of the map into the size and binds it when it names a variable.
    void parseAndUpdateSize(const engine::ValueMap& map);
    // The size in window points.
    engine::Size getAbsoluteSize() const;
    // Bound into the triggers and the interactions: hand what they fire to the owner.
    void handleTriggerActions(const QLActionPtrVector& actions);
    void handleInteractionActions(const QLActionPtrVector& actions);
    QLObjectPtrArray handleTargetRequestCallback(std::vector<int> targetTags);
    // Re-reads the object map and rebuilds the node in the same parent.
    void reset();
    // Builds the node anew, as the class builds it, and puts it in the parent in the old node's place
    // (none: nowhere): it is the same object, with the old node's tag and z-order and the object's
    // triggers on it, and its body goes on moving it. The old node leaves its parent with its actions.
    void rebuildNode(engine::Node* parent);
    // Binds the property to the global variable; an empty name does nothing.
    void addListener(std::string variable, std::string property);
    // Applies a variable change event to the bound property; a class with properties of its own to bind
    // handles them and passes the others to its base.
    virtual void onBoundVariableChanged(engine::EventCustom* event, const std::string& variable,
                                        const std::string& property);
    // True when the solid object's grown bounding box touches that of another solid object of the page.
    bool checkCollision();
    // Evaluates the track list and applies each value through trackProperties(name, value).
    void trackProperties();

    // Set directly by the owner; emptied by setup().
    ActionsHandler actionsHandler;
    TargetRequestHandler targetRequestHandler;
    // The object's interactions, in book order.
    std::vector<std::shared_ptr<QLInteraction>> interactions;

protected:
    // Takes out exactly the listeners that this object registered; hasEventListener becomes false.
    void removeListeners();

    // Every field that setup() puts back, with its default.
    struct ObjectFields {
        std::weak_ptr<engine::Node> node;
        engine::ValueVector followers;
        std::string type;
        engine::Vec2 relativePosition;
        engine::ValueMap positionMap;
        engine::ValueMap velocityMap;
        QLBounds positionBounds;
        QLBounds scaleBounds;
        engine::ValueMap scaleMap;
        engine::ValueMap growthMap;
        engine::Vec2 anchorPoint{0.5f, 0.5f};
        int tag = 0;
        int zorder = 0;
        bool dynamic = false;
        float updateRate = 1.0f;
        float lastUpdate = 0.0f;
        engine::ValueMap objectMap;
        QLTriggerPtrVector triggers;
        engine::Vec2 velocity;
        engine::Vec2 growth;
        float spin = 0.0f;
        bool hud = false;
        bool localPath = false;
        engine::Color4B color{255, 255, 255, 255};
        engine::ValueMap shader;
        bool forceEdge = false;
        bool solid = false;
        float collisionMargin = 2.0f;
        engine::ValueVector track;
        bool follow = false;
        std::shared_ptr<QLTrigger> collisionTrigger;
        std::shared_ptr<QLTrigger> separateTrigger;
        int collisionMask = 0xffff;
        int separationMask = 0xffff;
        engine::Rect previousBoundingBox;
        engine::Vec2 previousPosition;
        engine::Vec2 previousScale{1.0f, 1.0f};
        float previousRotation = 0.0f;
        float opacity = 255.0f;
        float rotation = 0.0f;
        engine::Vec2 scale{1.0f, 1.0f};
        int targetTag = 0;
        float targetRadius = 0.0f;
        bool hasEventListener = false;
        std::shared_ptr<QLBody> physicsBodyDef;
        b2Body* physicsBody = nullptr;
        std::vector<std::shared_ptr<QLFixture>> physicsFixtures;
    };
    ObjectFields object_;
    engine::Size size_;
    RunningBook& book_;

private:
    // The trigger hands what it fires to handleTriggerActions while the object lives.
    void bindTrigger(QLTrigger& trigger);
    // The interaction's two call-backs reach this object while it lives; it gets the object's tag.
    void bindInteraction(QLInteraction& interaction);
    // Lets go of the triggers; a trigger that the object no longer holds is cancelled, so that one that
    // stays registered elsewhere does not go on firing for it.
    void releaseTriggers();
    // The body and fixture descriptions of "physics"; fixtures only with a "body" map.
    void readPhysics(const engine::ValueMap& map);

    // Lives and dies with the object; the call-backs bound elsewhere hold it weakly.
    std::shared_ptr<QLObject* const> lifetime_ = std::make_shared<QLObject* const>(this);
    // Not put back by setup(): only removeListeners() lets them go.
    VariableBindings bindings_;
};

} // namespace quillon
