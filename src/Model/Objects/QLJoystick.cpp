/*
 * Builds the joystick's node and answers its touches. A build clears the per-node fields, lets
 * makeSkin turn the map into a stick with its pictures, has the result finished for display, and
 * only then reads the hold lists and ties the stick's hooks to the object. From there a touch runs
 * the start list and sets a repeating action on the node, and the end of the touch runs the end
 * list and stops that action by its tag. The object keeps only weak references to the stick and
 * pictures, so they live and die with the node.
 */
#include "Model/Objects/QLJoystick.h"

#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Nodes/DrawNode.h"
#include "Engine/Nodes/ThumbJoystick.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/GuardedRead.h"
#include "Model/Objects/QLObjectFactory.h"
#include "Model/RunningBook.h"
#include "Model/TrackedSetters.h"
#include "Values/ValueReaders.h"
#include "Values/ValueText.h"

#include <cmath>

namespace quillon {

using engine::Node;
using engine::ValueMap;

namespace {

// Black at the alpha that the books were made with: a component of 150 on the scale of 1 wraps to 106.
constexpr engine::Color4B fillByte{0, 0, 0, engine::componentToByte(150.0f)};
// The same fill in the float form that the drawing calls below take.
constexpr engine::Color4F fill = engine::toColor4F(fillByte);
constexpr engine::Color4F white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float squareBorderWidth = 2.0f;

// What a build reads of the map besides the pictures, at the defaults of a map without joystick keys.
struct StickSettings {
    float thumbRadius = 50.0f;
    float backgroundRadius = 100.0f;
    bool hideThumb = false;
    bool hideBackground = false;
    bool autoCenter = true;
    float deadRadius = 0.0f;
    bool deadZone = false;
    bool dPad = false;
    int directions = 4;
    bool square = false;
};

// A length in points that a book gives: refused, with a line, when it is not a number from 0 up to the
// limit, so that the stick neither divides by nonsense nor covers the world.
void readLength(const char* key, float value, float& field) {
    // The finite test comes first because it also refuses NaN and infinity. A refused value leaves
    // the field as the caller set it: -5 for a thumb radius that stands at 50 is logged and 50
    // stays.
    if (std::isfinite(value) && value >= 0.0f && value <= engine::limits::maxJoystickRadius) {
        field = value;
        return;
    }
    engine::log("joystick: %s of %g points is refused (0 to %g), %g is kept", key, value,
                engine::limits::maxJoystickRadius, field);
}

// The node of the object that an inner map describes; the object goes once its node is made. A map
// without a "type" stops the build.
std::shared_ptr<Node> pictureOf(RunningBook& book, const ValueMap& map) {
    // The key is checked before the factory is called, so an inner map without it makes no object
    // at all.
    requireKey(map, "type");
    const auto object = QLObjectFactory::createWithValueMap(book, map);
    return object ? object->getDisplayingNode() : nullptr;
}

std::shared_ptr<Node> drawnCircle(float radius) {
    auto circle = engine::DrawNode::create();
    // The dot is centred on the node's origin, and with the anchor at zero that origin is the
    // point the node is placed by. The content size gives the full width: a radius of 50 makes it
    // 100 by 100.
    circle->drawDot({}, radius, fill);
    circle->setContentSize({2.0f * radius, 2.0f * radius});
    circle->setAnchorPoint({0.0f, 0.0f});
    return circle;
}

// A filled square centred on the node's origin, its border centred on its edges.
std::shared_ptr<Node> drawnSquare(float radius) {
    auto square = engine::DrawNode::create();
    // The corners run anticlockwise from the lower left. A radius of 100 spans -100 to 100 on both
    // axes, and the border of 2 adds 1 point outside each edge, so 202 points are painted while
    // the content size stays 200.
    const engine::Vec2 corners[] = {
        {-radius, -radius}, {radius, -radius}, {radius, radius}, {-radius, radius}};
    square->drawPolygon(corners, fill, squareBorderWidth, white);
    square->setContentSize({2.0f * radius, 2.0f * radius});
    square->setAnchorPoint({0.0f, 0.0f});
    return square;
}

// Tracked values arrive as text, so the text is wrapped in a Value for parseBool to read.
bool truth(const std::string& value) { return parseBool(engine::Value(value)); }

// Each acts on the stick of the current node; without one nothing changes.
template <void (*Apply)(engine::ThumbJoystick&, const std::string&)>
void onKit(QLJoystick& joystick, const std::string& value) {
    // The shared pointer keeps the stick alive until Apply returns, even if the node goes
    // meanwhile.
    if (const auto kit = joystick.getJoystick()) Apply(*kit, value);
}

// The entries through onKit change the live stick at once and do nothing before the first build;
// the last four set fields of the object and work without a stick.
const Setter<QLJoystick> trackedNames[] = {
    {"auto_center", onKit<[](engine::ThumbJoystick& k, const std::string& v) { k.setAutoCenter(truth(v)); }>},
    {"dead_radius", onKit<[](engine::ThumbJoystick& k, const std::string& v) {
         // Starting from the present radius makes a refusal harmless: with 10 in force, a value of
         // -3 is logged and 10 is written back.
         float radius = k.getDeadRadius();
         readLength("dead_radius", valuetext::toFloat(v), radius);
         k.setDeadRadius(radius);
     }>},
    {"dpad", onKit<[](engine::ThumbJoystick& k, const std::string& v) { k.setIsDPad(truth(v)); }>},
    {"square", onKit<[](engine::ThumbJoystick& k, const std::string& v) { k.setIsSquare(truth(v)); }>},
    {"directions", onKit<[](engine::ThumbJoystick& k, const std::string& v) {
         // Both ends of the range are allowed, so 1 is the smallest count; a refused count leaves
         // the stick's present one untouched.
         const int directions = valuetext::toInt(v);
         if (directions >= 1 && directions <= engine::limits::maxJoystickDirections) {
             k.setNumberOfDirections(directions);
         } else {
             engine::log("joystick: %d directions are refused (1 to %d)", directions,
                         engine::limits::maxJoystickDirections);
         }
     }>},
    {"thumb_radius", onKit<[](engine::ThumbJoystick& k, const std::string& v) {
         float radius = k.getThumbRadius();
         readLength("thumb_radius", valuetext::toFloat(v), radius);
         k.setThumbRadius(radius);
     }>},
    {"background_radius", onKit<[](engine::ThumbJoystick& k, const std::string& v) {
         float radius = k.getJoystickRadius();
         readLength("background_radius", valuetext::toFloat(v), radius);
         k.setJoystickRadius(radius);
     }>},
    {"hide_thumb", [](QLJoystick& j, const std::string& v) { j.setHideThumb(truth(v)); }},
    {"hide_background", [](QLJoystick& j, const std::string& v) { j.setHideBackground(truth(v)); }},
    {"lock_x", [](QLJoystick& j, const std::string& v) { j.setLockX(truth(v)); }},
    {"lock_y", [](QLJoystick& j, const std::string& v) { j.setLockY(truth(v)); }},
};

} // namespace

// The qualified call names this class's own setup, which is also the furthest override that can
// still run once destruction has reached this class.
QLJoystick::~QLJoystick() { QLJoystick::setup(); }

// Resetting the whole struct drops the weak references and the control list, releases both locks
// and puts the rate back to 1 second.
void QLJoystick::setup() {
    QLObject::setup();
    joystick_ = {};
}

void QLJoystick::cleanup() {
    QLObject::cleanup();
    // An unqualified call, so a derived class that overrides setup has its own version run here.
    setup();
}

void QLJoystick::setOnLeave(engine::Layer& layer) {
    QLObject::setOnLeave(layer);
    finishing_.leave(layer);
}

std::shared_ptr<Node> QLJoystick::getDisplayingNode() {
    DisplayNode::followCamera(*this);
    // Cleared before the map is read, so a key that the map no longer has falls back to its
    // default instead of keeping the value from the last build. Locks set through tracking since
    // then are dropped as well.
    joystick_ = {};
    std::shared_ptr<Node> node;
    // The outer node is assigned as the last step of the closure. If reading stops partway, it is
    // still null, and setNode then records that there is no node rather than a half-built one.
    guardedRead(__PRETTY_FUNCTION__, [&] {
        auto skin = makeSkin();
        const ValueMap map = getobjectMap();
        // What finish returns is kept apart from the skin, because the hooks below need the skin's
        // own stick whichever node is handed out.
        auto finished = finishing_.finish(*this, skin);
        // The hold lists and the hooks hold for a clipped joystick too.
        readHoldLists(map);
        hookUp(*skin->getJoystick());
        node = std::move(finished);
    });
    setNode(node);
    return node;
}

std::shared_ptr<engine::ThumbJoystickSkinnedBase> QLJoystick::makeSkin() {
    const ValueMap map = getobjectMap();
    StickSettings stick;
    std::shared_ptr<Node> background, thumb;
    if (!map.empty()) {
        ValueMap inner;
        if (readValueMap(map, "background", inner)) background = pictureOf(book(), inner);
        inner = {};
        if (readValueMap(map, "thumb", inner)) thumb = pictureOf(book(), inner);
        // The control list, the rate and the locks go straight into the object, since they are
        // needed after the build; the other settings are used up while the stick is made.
        readValueVector(map, "control", joystick_.control);
        readBool(map, "hide_thumb", stick.hideThumb);
        readBool(map, "hide_background", stick.hideBackground);
        readBool(map, "auto_center", stick.autoCenter);
        // Read into a local first, so that a negative or non-finite rate never reaches the field.
        // Zero is accepted.
        float rate = joystick_.rate;
        if (readFloat(map, "rate", rate)) {
            if (std::isfinite(rate) && rate >= 0.0f) {
                joystick_.rate = rate;
            } else {
                engine::log("joystick: a rate of %g seconds is refused, the hold ticks every %g", rate,
                            joystick_.rate);
            }
        }
        float length = 0.0f;
        if (readFloat(map, "dead_radius", length)) readLength("dead_radius", length, stick.deadRadius);
        readBool(map, "dead_zone", stick.deadZone);
        readBool(map, "dpad", stick.dPad);
        readBool(map, "square", stick.square);
        readBool(map, "lock_x", joystick_.lockX);
        readBool(map, "lock_y", joystick_.lockY);
        int directions = stick.directions;
        if (readInt(map, "directions", directions)) {
            if (directions >= 1 && directions <= engine::limits::maxJoystickDirections) {
                stick.directions = directions;
            } else {
                engine::log("joystick: %d directions are refused (1 to %d), %d are kept", directions,
                            engine::limits::maxJoystickDirections, stick.directions);
            }
        }
        ValueMap size;
        if (readValueMap(map, "size", size)) {
            // Sizes are fractions of the stage height for both pictures: on a stage 768 points
            // high, a thumb of 0.125 gets a radius of 96 points. The limit is applied to the
            // product, not to the fraction.
            const float height = book().getBookSize().height;
            float fraction = 0.0f;
            if (readFloat(size, "thumb", fraction)) readLength("thumb", fraction * height, stick.thumbRadius);
            if (readFloat(size, "background", fraction))
                readLength("background", fraction * height, stick.backgroundRadius);
        }
    }

    auto skin = std::make_shared<engine::ThumbJoystickSkinnedBase>();
    auto kit = std::make_shared<engine::ThumbJoystick>();
    // The settings follow the initialisation, so that nothing it sets can replace them.
    kit->initWithRect({});
    kit->setAutoCenter(stick.autoCenter);
    kit->setDeadRadius(stick.deadRadius);
    kit->setHasDeadzone(stick.deadZone);
    kit->setIsDPad(stick.dPad);
    kit->setNumberOfDirections(stick.directions);
    kit->setIsSquare(stick.square);
    DisplayNode::place(*this, *skin, picturePlacement);

    // A drawn shape stands in only where the map gave no picture and the part is not hidden.
    // Square mode changes the background alone; the drawn thumb is round in both modes.
    if (!thumb && !stick.hideThumb) thumb = drawnCircle(stick.thumbRadius);
    if (!background && !stick.hideBackground)
        background = stick.square ? drawnSquare(stick.backgroundRadius) : drawnCircle(stick.backgroundRadius);
    // Hiding wins over a described picture: one made from the map is never given to the skin and
    // goes when this method returns. The radius is then set on the stick directly, as there is no
    // picture to carry a size.
    if (stick.hideBackground) {
        kit->setJoystickRadius(stick.backgroundRadius);
    } else {
        skin->setBackgroundSprite(background);
        joystick_.backgroundImage = background;
    }
    if (stick.hideThumb) {
        kit->setThumbRadius(stick.thumbRadius);
    } else {
        skin->setThumbSprite(thumb);
        joystick_.thumbImage = thumb;
    }
    skin->setJoystick(kit);
    // The field is weak, so the skin that was just given the stick is what has to keep it alive
    // after the local pointer goes.
    joystick_.kit = kit;
    return skin;
}

void QLJoystick::readHoldLists(const ValueMap& map) {
    // A missing key yields an empty list, so each build replaces all three lists and none is left
    // over from an earlier map.
    const auto list = [&](const char* key) {
        const auto found = map.find(key);
        return found == map.end() ? QLActionPtrVector{} : QLActionFactory::createList(book(), found->second);
    };
    startHoldActions_ = list("start_hold_actions");
    whileHoldActions_ = list("while_hold_actions");
    endHoldActions_ = list("end_hold_actions");
}

void QLJoystick::hookUp(engine::ThumbJoystick& kit) {
    // The stick lives on the node, which may outlive this object: the hooks hold it weakly.
    const std::weak_ptr<QLObject> self = weak_from_this();
    // Wraps a handler in a callable without arguments. The locked pointer holds the object for the
    // length of the call, and the static cast is sound because the weak pointer was taken from a
    // QLJoystick.
    const auto to = [self](void (QLJoystick::*handler)()) {
        return [self, handler] {
            if (const auto held = std::static_pointer_cast<QLJoystick>(self.lock())) ((*held).*handler)();
        };
    };
    kit.setTargetForBegan(to(&QLJoystick::joystickStartHandler));
    kit.setTarget(to(&QLJoystick::joystickProgressHandler));
    kit.setTargetForEnded(to(&QLJoystick::joystickEndHandler));
}

void QLJoystick::joystickStartHandler() {
    // Held: the start list may take the joystick off its page.
    const auto self = weak_from_this().lock();
    // The list is passed as a copy, because its actions may cause a new build, which replaces the
    // member while it is being run.
    if (!startHoldActions_.empty()) handleInteractionActions(QLActionPtrVector(startHoldActions_));
    // Fetched after the start list, which may have changed or removed the node; without one there
    // is nothing to tick on.
    const auto node = getNode();
    if (!node) return;
    const std::weak_ptr<QLObject> weak = weak_from_this();
    // The delay stands before the call, so the first run comes one full rate after the touch: at
    // 0.5 the while list runs after 0.5, 1.0 and 1.5 seconds, and a shorter hold never runs it.
    // The rate is taken here, once for the whole hold.
    auto tick = engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(joystick_.rate), engine::CallFunc::create([weak] {
                                     if (const auto held = std::static_pointer_cast<QLJoystick>(weak.lock()))
                                         held->whileHolding();
                                 })));
    // The tag is how joystickEndHandler finds this action again; without it the while list would
    // go on after the finger is lifted.
    tick->setTag(joystickHoldActionTag);
    node->runAction(std::move(tick));
}

void QLJoystick::whileHolding() {
    // Keeps the object alive while its own list runs, as in the start handler.
    const auto self = weak_from_this().lock();
    if (!whileHoldActions_.empty()) handleInteractionActions(QLActionPtrVector(whileHoldActions_));
}

void QLJoystick::joystickEndHandler() {
    const auto self = weak_from_this().lock();
    if (!endHoldActions_.empty()) handleInteractionActions(QLActionPtrVector(endHoldActions_));
    // The end list has already run by now, so the tick is still in place while its actions are
    // handled.
    if (const auto node = getNode()) node->stopActionByTag(joystickHoldActionTag);
}

void QLJoystick::trackProperties(std::string name, std::string value) {
    // The base class sees each name first; a name that the table lacks ends there.
    QLObject::trackProperties(name, value);
    if (const auto* setter = findSetter(trackedNames, name)) setter->apply(*this, value);
}

} // namespace quillon
