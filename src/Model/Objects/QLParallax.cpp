/*
 * Builds an endless scrolling background from a book's map and moves it frame by frame. Reading
 * the map stores the layers, objects and direction; getDisplayingNode then makes the scroll node,
 * takes speed and vertical offset from the map, binds them to variables, and fills the node with
 * strips and single pictures. From then on updateOnLayer turns the stored speed and offset into
 * movement, so bound changes and tracked values need only set those numbers. The node is held
 * weakly, and updateOnLayer does nothing once it has gone.
 */
#include "Model/Objects/QLParallax.h"

#include "Engine/Core/Log.h"
#include "Engine/Nodes/ParallaxScrollNode.h"
#include "Engine/Scene/Director.h"
#include "Model/GuardedRead.h"
#include "Model/Objects/DisplayNode.h"
#include "Model/Objects/QLImage.h"
#include "Model/Objects/QLObjectFactory.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"
#include "Values/ValueText.h"
#include "Values/VariableStore.h"

#include <cmath>
#include <vector>

namespace quillon {

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

constexpr std::size_t maxStripPictures = 10;
constexpr float defaultSpeed = 0.5f;

// "x" and "y" one component each, then "xy" both; the default is (i + 1) x 0.1 on both.
Vec2 pointOf(const ValueMap& entry, const char* key, int index) {
    // The defaults spread entries out: index 0 gets 0.1 and index 2 gets 0.3. A map with only "x"
    // keeps the default on y.
    const auto fallback = static_cast<float>((index + 1) * 0.1);
    Vec2 point{fallback, fallback};
    const auto found = entry.find(key);
    if (found == entry.end()) return point;
    const ValueMap map = parseValueMap(found->second);
    readFloat(map, "x", point.x);
    readFloat(map, "y", point.y);
    // Read last, so it wins: {"x": 0.2, "xy": 0.5} gives 0.5 on both axes.
    if (const auto both = map.find("xy"); both != map.end()) point.x = point.y = parseFloat(both->second);
    return point;
}

// Without "zorder" the index itself is the z. Layers and objects count separately, so the first of
// each defaults to 0.
int zOrderOf(const ValueMap& entry, int index) {
    int z = index;
    readInt(entry, "zorder", z);
    return z;
}

// A speed or offset that is not a number would take every picture off the stage for good.
float sound(float value, const char* what) {
    if (std::isfinite(value)) return value;
    engine::log("parallax %s %g is not finite: 0 instead", what, value);
    return 0.0f;
}

} // namespace

// A virtual call in a destructor does not reach an overriding class; the qualified name makes that
// plain.
QLParallax::~QLParallax() { QLParallax::setup(); }

std::shared_ptr<QLParallax> QLParallax::createWithValueMap(RunningBook& book, const ValueMap& map) {
    return createFromValueMap<QLParallax>(map, book);
}

void QLParallax::setup() {
    QLObject::setup();
    // The node of the last build stays known: it is the stage's.
    const auto node = parallax_.node;
    // Speed falls back to 0.1 here, not to the 0.5 that a build starts from.
    parallax_ = {};
    parallax_.node = node;
}

void QLParallax::cleanup() {
    QLObject::cleanup();
    setup();
}

void QLParallax::setSpeed(float speed) { parallax_.speed = sound(speed, "speed"); }
void QLParallax::setVertical(float offset) { parallax_.vertical = sound(offset, "vertical offset"); }

// Speed and "vertical" are left for getDisplayingNode, which also binds them. The three fields are
// reset first, so a second reading keeps nothing of the first.
bool QLParallax::parseAndUpdateFromValueMap(const ValueMap& map) {
    if (!QLObject::parseAndUpdateFromValueMap(map)) return false;
    parallax_.layers = {};
    parallax_.objects = {};
    parallax_.direction = horizontal;
    bool known = true;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        readValueVector(map, "layers", parallax_.layers);
        readValueVector(map, "objects", parallax_.objects);
        std::string direction;
        // Leaves the lambda, not the method: a missing direction counts as horizontal and does not
        // fail the reading.
        if (!readString(map, "direction", direction) || direction == "horizontal") return;
        if (direction == "vertical") {
            parallax_.direction = vertical;
            return;
        }
        engine::log("%s, incorrect direction value: %s", __PRETTY_FUNCTION__, direction.c_str());
        // The layers and objects read above stay stored although the method returns false.
        known = false;
    });
    return read && known;
}

std::shared_ptr<engine::Node> QLParallax::pictureNode(const Value& map) {
    const auto object = QLObjectFactory::createWithValueMap(book(), parseValueMap(map));
    // A null object casts to null, so one test covers a failed creation as well as an object that
    // is no QLImage.
    const auto picture = std::dynamic_pointer_cast<QLImage>(object);
    if (!picture) return nullptr;
    // Its own scale, opacity and turn stay on the node; its place is the strip's.
    picture->updateObjectState();
    return picture->getDisplayingNode();
}

void QLParallax::addLayers(engine::ParallaxScrollNode& node) {
    int index = 0;
    for (const Value& value : parallax_.layers) {
        const ValueMap layer = parseValueMap(value);
        std::vector<std::shared_ptr<engine::Node>> pictures;
        if (const auto images = layer.find("images"); images != layer.end()) {
            for (const Value& image : parseValueVector(images->second)) {
                if (auto picture = pictureNode(image)) pictures.push_back(std::move(picture));
            }
        }
        // Skipped before ++index: if the first layer yields no picture, the second takes index 0,
        // and with it z 0 and ratio 0.1 by default.
        if (pictures.empty()) continue;
        const int z = zOrderOf(layer, index);
        const Vec2 ratio = pointOf(layer, "ratio", index);
        const Vec2 position = book().getAbsolutePosition(pointOf(layer, "position", index), false);
        // Counts the pictures made, not the entries listed: twelve images of which two fail still
        // pass as ten.
        if (pictures.size() > maxStripPictures) {
            // It keeps its place in the count, so the layers after it keep their defaults.
            engine::log("parallax layer %d has %zu pictures, more than %zu: left out", index, pictures.size(),
                        maxStripPictures);
        } else if (parallax_.direction == horizontal) {
            node.addInfiniteScrollX(z, ratio, position, pictures);
        } else {
            node.addInfiniteScrollY(z, ratio, position, pictures);
        }
        ++index;
    }
}

void QLParallax::addObjects(engine::ParallaxScrollNode& node) {
    int index = 0;
    for (const Value& value : parallax_.objects) {
        const ValueMap entry = parseValueMap(value);
        const auto image = entry.find("image");
        if (image == entry.end()) continue;
        const auto picture = pictureNode(image->second);
        if (!picture) continue;
        // A missing key does not mean zero: the third counted object without "velocity" gets 0.3
        // on both axes, converted as a position is. The index is captured by reference, so the
        // calls must come before ++index.
        const auto placed = [&](const char* key) {
            return book().getAbsolutePosition(pointOf(entry, key, index), false);
        };
        node.addChild(picture, zOrderOf(entry, index), pointOf(entry, "ratio", index), placed("position"),
                      placed("offset"), placed("velocity"));
        ++index;
    }
}

// Each build makes a fresh node and takes speed and offset from the map again, replacing whatever
// was set since the last build.
std::shared_ptr<engine::Node> QLParallax::getDisplayingNode() {
    DisplayNode::followCamera(*this);
    auto node = engine::ParallaxScrollNode::create(book().getBookSize());
    parallax_.node = node;
    const ValueMap map = getobjectMap();
    parallax_.speed = defaultSpeed;
    if (const auto found = map.find("speed"); found != map.end()) {
        float speed = defaultSpeed;
        // parseBindableFloat fills speed and gives the name to listen for, so it has to run before
        // setSpeed. The property "speed" is what onBoundVariableChanged tests for.
        addListener(parseBindableFloat(found->second, speed), "speed");
        setSpeed(speed);
    }
    parallax_.vertical = 0.0f;
    if (const auto found = map.find("vertical"); found != map.end()) {
        float offset = 0.0f;
        addListener(parseBindableFloat(found->second, offset), "vertical");
        setVertical(offset);
    }
    // Direction must be settled by now: it decides whether the strips repeat along x or y.
    addLayers(*node);
    addObjects(*node);
    // Its position stays at the parent's origin.
    const Vec2 position = node->getPosition();
    // The common placement may move the node, so the position taken before it is put back after
    // it.
    DisplayNode::place(*this, *node, picturePlacement);
    node->setPosition(position);
    setNode(node);
    return node;
}

void QLParallax::updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) {
    QLObject::updateOnLayer(layer, elapsed);
    const auto node = getParallaxNode();
    if (!node || !getNode()) return;
    // The engine's own frame time: the page's time scale does not slow the background.
    const float dt = engine::Director::getInstance().getDeltaTime();
    const engine::Size stage = book().getBookSize();
    // The node takes velocities in metres, as the world does: it moves by 32 times the number.
    const float velocity = -(parallax_.speed * stage.width) / pointsPerMetre;
    // The size comes from the stage width on either axis. With speed 0.5, a width of 1024 and 32
    // points to the metre, velocity is -16, which moves the node 512 points a second.
    node->updateWithVelocity(parallax_.direction == horizontal ? Vec2{velocity, 0.0f} : Vec2{0.0f, velocity},
                             dt);
    // An absolute offset, not a step that adds up: 0.25 on a stage 768 high passes 192 in every
    // frame.
    node->updateWithYPosition(parallax_.vertical * stage.height);
}

void QLParallax::onBoundVariableChanged(engine::EventCustom* event, const std::string& variable,
                                        const std::string& property) {
    if (property != "speed" && property != "vertical")
        return QLObject::onBoundVariableChanged(event, variable, property);
    // Nothing is stored without a node; the next build sets both numbers itself.
    if (!getNode()) return;
    const auto& variables = book().variables().globalVariables();
    const auto found = variables.find(variable);
    // A copy: picking a value may evaluate book values, which must not see the list change under them.
    const engine::ValueVector values = found == variables.end() ? engine::ValueVector() : found->second;
    // At once, whatever delay or duration the change carries.
    const float value = getRandomFloatValueFromVector(values);
    if (property == "speed") {
        setSpeed(value);
    } else {
        setVertical(value);
    }
}

void QLParallax::trackProperties(std::string name, std::string value) {
    QLObject::trackProperties(name, value);
    if (name == "direction") {
        parallax_.direction = valuetext::toInt(value) == vertical ? vertical : horizontal;
    } else if (name == "speed") {
        setSpeed(valuetext::toFloat(value));
    } else if (name == "vertical") {
        setVertical(valuetext::toFloat(value));
    }
}

} // namespace quillon
