#pragma once

#include "Engine/Core/Geometry.h"
#include "Model/Objects/QLObject.h"

#include <memory>
#include <string>

namespace engine {
class ParallaxScrollNode;
} // namespace engine

namespace quillon {

class RunningBook;

// The page object of type "parallax": an endless scrolling background. Its "layers" are strips of one to
// ten pictures laid end to end along the direction, each strip scrolling at its ratio of the speed and
// repeating; its "objects" are single pictures with a wrap distance and a velocity of their own. Every
// frame the node scrolls at "speed" stage widths a second towards -x (or -y with "direction"
// "vertical") and every picture stands at its ratio of the "vertical" offset, in stage heights, above its
// place. Speed and vertical offset follow variables and tracked values at once.
//
// The node stands at its parent's origin: "position" is not read. The pictures come from picture
// objects of the factory; only their nodes are kept, placed by their strip or entry.
class QLParallax : public QLObject {
public:
    enum Direction { horizontal = 1, vertical = 2 };

    explicit QLParallax(RunningBook& book) : QLObject(book) {}
    ~QLParallax() override;

    static std::shared_ptr<QLParallax> createWithValueMap(RunningBook& book, const engine::ValueMap& map);

    void cleanup() override;
    void setup() override;
    // A "direction" other than "horizontal" or "vertical" fails the reading.
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    void updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) override;
    // "direction" (2 vertical, any other number horizontal), "speed" and "vertical", at once.
    void trackProperties(std::string name, std::string value) override;
    void onBoundVariableChanged(engine::EventCustom* event, const std::string& variable,
                                const std::string& property) override;

    engine::ValueVector getLayers() const { return parallax_.layers; }
    void setLayers(engine::ValueVector layers) { parallax_.layers = std::move(layers); }
    engine::ValueVector getObjects() const { return parallax_.objects; }
    void setObjects(engine::ValueVector objects) { parallax_.objects = std::move(objects); }
    int getDirection() const { return parallax_.direction; }
    void setDirection(int direction) { parallax_.direction = direction; }
    // Stage widths per second.
    float getSpeed() const { return parallax_.speed; }
    void setSpeed(float speed);
    // Stage heights.
    float getVertical() const { return parallax_.vertical; }
    void setVertical(float offset);
    std::shared_ptr<engine::ParallaxScrollNode> getParallaxNode() const { return parallax_.node.lock(); }

private:
    void addLayers(engine::ParallaxScrollNode& node);
    void addObjects(engine::ParallaxScrollNode& node);
    // The node of the picture object that the map makes; none for anything else.
    std::shared_ptr<engine::Node> pictureNode(const engine::Value& map);

    struct ParallaxFields {
        engine::ValueVector layers;
        engine::ValueVector objects;
        int direction = horizontal;
        float speed = 0.1f;
        float vertical = 0.0f;
        std::weak_ptr<engine::ParallaxScrollNode> node;
    };
    ParallaxFields parallax_;
};

} // namespace quillon
