#pragma once

#include "Physics/Held.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

// Box2D as the books expect it. Books were tuned on Box2D 2.3 and we link 2.4, which behaves otherwise
// in a few places; each of them is made good here, and nowhere else: bodies without density, new contacts,
// two-sided chains and edges, springs given in hertz, the rope, the values that 2.4 stops the program on,
// and a world that may not be changed while it steps.
//
// Everything that the book engine makes or destroys in a world goes through these functions, so that the
// numbers that fixtures and joints carry are released with them, and no Box2D check is ever reached.
// Makers refuse, logged, while the world steps; changers and destroyers apply at once, or right after
// the step (see PhysicsWorld), and then only to what is still in the world.
namespace quillon::physics {

// A dynamic body whose fixtures give it no mass weighs one kilogram at its origin and is not turned by
// contacts, as in 2.3 (2.4 leaves it without mass, so that nothing moves it). Everything below that makes
// Box2D weigh the body again runs this after it.
void keepUnitMass(b2Body& body);
// The new body; none when the definition holds a value that Box2D refuses, or the world is stepping.
b2Body* createBody(b2World& world, const b2BodyDef& definition);
void setType(b2Body& body, b2BodyType type);
void setFixedRotation(b2Body& body, bool fixed);
void resetMassData(b2Body& body);
void setEnabled(b2Body& body, bool enabled);
// Moves the body to a position in metres and an angle in radians; refused values change nothing.
void setTransform(b2Body& body, b2Vec2 position, float angle);
// The same for the parts given, each of the others kept as the body has it when the change is applied.
void setTransformPart(b2Body& body, std::optional<float> x, std::optional<float> y,
                      std::optional<float> angle);
// Any other change of the body, made now, or after the step or the change under way, in the order
// asked for, and only while the body is still the world's. What the change reads of the body it reads
// then.
void editBody(b2Body& body, std::function<void(b2Body&)> change);
// Destroys the body with its joints (gear joints first) and its fixtures.
void destroyBody(b2World& world, b2Body& body);
// Whether the body is still one of the world's: what was handed out before a step may be gone after it.
bool hasBody(const b2World& world, const b2Body* body);
// A number of the body's own, given as createBody makes it in a PhysicsWorld and never again to another
// body: Box2D makes a new body in the memory of one destroyed, so a pointer kept from one frame to the
// next cannot tell by itself whether its body is still there. 0 for a body of a world of its own.
std::uint64_t bodySerial(const b2Body& body);
// Whether the body with that serial is still one of the world's.
bool hasBody(const b2World& world, const b2Body* body, std::uint64_t serial);
HeldBody hold(b2Body& body);
HeldJoint hold(b2Joint& joint);
// The body or joint, while it is still the world's; none once it is gone.
b2Body* find(const b2World& world, const HeldBody& held);
b2Joint* find(const b2World& world, const HeldJoint& held);

// An edge from `start` to `end`. With a ghost point before or after it, it meets its neighbours
// smoothly; 2.4 makes such an edge one-sided, so a missing ghost becomes the end's own neighbour (a free
// end) and createFixture gives the edge its other side. Without ghosts the edge is two-sided as it is.
b2EdgeShape makeEdge(b2Vec2 start, b2Vec2 end, const b2Vec2* before, const b2Vec2* after);
// A chain through points that passed checkChain; its free ends as in 2.3 (2.4 asks for ghost points).
void makeChain(b2ChainShape& chain, const std::vector<b2Vec2>& points, bool loop);

// Creates the fixture carrying the book's number; none when the definition holds a value that Box2D
// refuses. A chain, and an edge with ghost points, get a twin fixture of the other side, since 2.4
// collides with their one side only; sensors need no twin until setSensor makes them push. The twin is
// hidden from the functions below.
b2Fixture* createFixture(b2Body& body, const b2FixtureDef& definition, int number);
void destroyFixture(b2Body& body, b2Fixture& fixture);
bool isTwin(const b2Fixture& fixture);
// The body's fixtures as the book counts them: in Box2D's order (the newest first), without twins.
std::vector<b2Fixture*> fixturesOf(b2Body& body);
// The fixture at that place of fixturesOf; none, and logged, for a place that does not exist.
b2Fixture* fixtureAt(b2Body& body, int index);
// The book's number of the fixture; 0 for none.
int fixtureNumber(const b2Fixture& fixture);
// Setters that keep a twin the same as its fixture; a refused value changes nothing.
void setDensity(b2Fixture& fixture, float density);
void setFriction(b2Fixture& fixture, float friction);
void setRestitution(b2Fixture& fixture, float restitution);
void setSensor(b2Fixture& fixture, bool sensor);
void setFilter(b2Fixture& fixture, const b2Filter& filter);

// Box2D's filtering rule. A contact that it lets through wakes both bodies unless one fixture is a sensor,
// as in 2.3: bodies start asleep in books, and would otherwise hang in the air over what they fall on.
// A twin never meets a sensor: its line already does, from either side.
bool shouldCollide(b2Fixture& fixtureA, b2Fixture& fixtureB);

// A spring as the books give it: its frequency in hertz and its damping ratio (1 is critical damping).
struct Spring {
    float frequency = 0.0f;
    float dampingRatio = 0.0f;
};
// 2.3's own springs of the mouse and wheel joints, which 2.4 leaves at 0.
inline constexpr Spring mouseSpring{5.0f, 0.7f};
inline constexpr Spring wheelSpring{2.0f, 0.7f};

// Creates the joint carrying the book's number (0 for none); none when the definition holds a value
// that Box2D refuses or the world is stepping. For the kinds below, use their own functions.
b2Joint* createJoint(b2World& world, const b2JointDef& definition, int number);
// At frequency 0 the distance is rigid; otherwise it springs about its length.
b2Joint* createDistanceJoint(b2World& world, b2DistanceJointDef definition, Spring spring, int number);
// A rope: slack until the bodies are `maxLength` apart, never longer (2.4 has no rope joint).
b2Joint* createRopeJoint(b2World& world, b2DistanceJointDef definition, float maxLength, int number);
b2Joint* createWheelJoint(b2World& world, b2WheelJointDef definition, Spring spring, int number);
// At frequency 0 the angle is rigid; otherwise it springs about the reference angle.
b2Joint* createWeldJoint(b2World& world, b2WeldJointDef definition, Spring spring, int number);
// Also the joints that drag bodies, which carry no number.
b2Joint* createMouseJoint(b2World& world, b2MouseJointDef definition, Spring spring = mouseSpring,
                          int number = 0);
// The book's number of the joint; 0 for none.
int jointNumber(const b2Joint& joint);
// A number of the joint's own, given as it is made and never again to another joint: Box2D hands a
// destroyed joint's memory to the next one, so a pointer kept from one frame to the next cannot tell by
// itself whether its joint is still there.
std::uint64_t jointSerial(const b2Joint& joint);
// Whether the joint with that serial is still one of the world's.
bool hasJoint(const b2World& world, const b2Joint* joint, std::uint64_t serial);
// Whether the joint is one of the world's: a pointer kept from an earlier frame may name one gone.
bool hasJoint(const b2World& world, const b2Joint* joint);
// Destroys the joint; first the gear joints that couple it, which Box2D would leave pointing at it.
void destroyJoint(b2World& world, b2Joint& joint);

// A page's world. While Box2D steps it (and so inside every contact call-back) nothing may be created,
// destroyed or changed in type or enabled state; such changes wait in a queue and are applied in the
// order they were asked for, right after the step. Changes asked for while one is being applied (a
// destroyed body ends its contacts, whose triggers ask for more) wait for it the same way.
//
// The world owns the call-backs that are set on it, and tears itself down while they are still set: every
// joint, then every body, so that touching contacts end and their separations are heard.
class PhysicsWorld {
public:
    explicit PhysicsWorld(b2Vec2 gravity);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Set no contact listener on it directly: the world's own is how a body finds its PhysicsWorld.
    b2World& world() { return world_; }
    // The world that `world` belongs to; none for a Box2D world that is not a PhysicsWorld's.
    static PhysicsWorld* of(const b2World& world);

    // Installs the book's call-backs, any of which may be none. Until then (and with no filter) the
    // filter is shouldCollide.
    void setCallbacks(std::unique_ptr<b2ContactFilter> filter, std::unique_ptr<b2ContactListener> listener,
                      std::unique_ptr<b2DestructionListener> destruction);
    // One step of Box2D, then the changes asked for during it.
    void step(float seconds, int velocityIterations, int positionIterations);
    // Applies the change now, or after the step or the change under way. Changes asked for while the
    // world is torn down are dropped.
    void edit(std::function<void()> change);
    // While it steps, applies a change or is torn down, the world cannot be torn down under that.
    bool busy() const { return applying_ || closing_ || world_.IsLocked(); }

    // The serials of the world's bodies, kept by createBody and the destruction of each body.
    void bodyMade(const b2Body& body);
    void bodyGone(const b2Body& body);
    // 0 for an address that holds no body that createBody made, or none any more.
    std::uint64_t serialOf(const b2Body* body) const;

private:
    // Set on the world as its contact listener, so that the world can be found from any of its bodies;
    // it passes every call on to the book's listener.
    class Relay : public b2ContactListener {
    public:
        explicit Relay(PhysicsWorld& owner) : owner_(owner) {}
        PhysicsWorld& owner() const { return owner_; }
        void BeginContact(b2Contact* contact) override;
        void EndContact(b2Contact* contact) override;
        void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
        void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    private:
        PhysicsWorld& owner_;
    };
    class Filter : public b2ContactFilter {
    public:
        bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override {
            return shouldCollide(*fixtureA, *fixtureB);
        }
    };

    void applyEdits();

    b2World world_;
    Relay relay_{*this};
    Filter defaultFilter_;
    std::unique_ptr<b2ContactFilter> filter_;
    std::unique_ptr<b2ContactListener> listener_;
    std::unique_ptr<b2DestructionListener> destruction_;
    std::deque<std::function<void()>> edits_;
    std::unordered_map<const b2Body*, std::uint64_t> bodySerials_;
    bool applying_ = false;
    bool closing_ = false;
    // Goes with the world: a change that ends the page ends the world under the loop that applies it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A change of the world, through its PhysicsWorld when it has one. A Box2D world of its own (a test's)
// takes the change at once, or refuses it, logged, while it steps.
void edit(b2World& world, std::function<void()> change);

} // namespace quillon::physics
