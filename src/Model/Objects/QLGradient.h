#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Core/Geometry.h"
#include "Model/Objects/DisplayNode.h"
#include "Model/Objects/QLObject.h"

#include <memory>
#include <string>

namespace engine {
class LayerGradient;
} // namespace engine

namespace quillon {

class RunningBook;

// The page object of type "gradient": a rectangle of the object's "size" filled with a linear gradient
// from "start_color" to "end_color" (colour and opacity) along "vector", of which only the direction
// counts. The three settings may be bound to global variables: a change reaches the layer at once. A
// bound vector is read in stage units (x times the stage width, y times its height), while the book's
// own "vector" numbers are taken as they stand, in points. Tracking sets single components of the
// layer's colours and vector.
//
// Listeners and tracking act on the gradient layer itself, also when "clipping_node" wraps it; the
// object's own fields keep what was read, so that a rebuild shows the book's settings again.
class QLGradient : public QLObject {
public:
    explicit QLGradient(RunningBook& book) : QLObject(book) {}
    ~QLGradient() override;

    static std::shared_ptr<QLGradient> createWithValueMap(RunningBook& book, const engine::ValueMap& map);

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    void setOnLeave(engine::Layer& layer) override;
    // "start_color_r/g/b/a", "end_color_r/g/b/a" (whole numbers, their low eight bits; a negative one
    // gives 0), "vector_x" and "vector_y" (points) on the layer.
    void trackProperties(std::string name, std::string value) override;
    void onBoundVariableChanged(engine::EventCustom* event, const std::string& variable,
                                const std::string& property) override;

    engine::Color4B getStartColor() const { return gradient_.startColor; }
    void setStartColor(engine::Color4B color) { gradient_.startColor = color; }
    engine::Color4B getEndColor() const { return gradient_.endColor; }
    void setEndColor(engine::Color4B color) { gradient_.endColor = color; }
    engine::Vec2 getVector() const { return gradient_.vector; }
    void setVector(engine::Vec2 vector) { gradient_.vector = vector; }
    // The layer of the last build, inside its clipping node when it has one; none once it has gone.
    std::shared_ptr<engine::LayerGradient> getGradientLayer() const { return layer_.lock(); }

private:
    struct GradientFields {
        engine::Color4B startColor{0, 0, 0, 255};
        engine::Color4B endColor{0, 0, 0, 0};
        engine::Vec2 vector{1.0f, 0.0f};
    };
    GradientFields gradient_;
    std::weak_ptr<engine::LayerGradient> layer_;
    DisplayNode finishing_;
};

} // namespace quillon
