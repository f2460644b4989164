#pragma once

#include "Engine/Nodes/LayerColor.h"

#include <memory>

namespace engine {

// A layer whose colour and opacity blend linearly from a start to an end along a direction: the start
// stands at the corner that lies furthest against the direction, the end at the one furthest along it.
// Only the direction of the vector counts, not its length; a vector of no length (or not a number)
// has no direction, and the layer shows its start colour throughout. The layer's own opacity scales
// both ends.
class LayerGradient : public LayerColor {
public:
    static std::shared_ptr<LayerGradient> create(Color4B start, Color4B end, Vec2 vector);

    Color3B getStartColor() const { return startColor_; }
    void setStartColor(Color3B color) { startColor_ = color; }
    Color3B getEndColor() const { return endColor_; }
    void setEndColor(Color3B color) { endColor_ = color; }
    std::uint8_t getStartOpacity() const { return startOpacity_; }
    void setStartOpacity(std::uint8_t opacity) { startOpacity_ = opacity; }
    std::uint8_t getEndOpacity() const { return endOpacity_; }
    void setEndOpacity(std::uint8_t opacity) { endOpacity_ = opacity; }
    Vec2 getVector() const { return vector_; }
    void setVector(Vec2 vector) { vector_ = vector; }

    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    Color3B startColor_ = Color3B::black();
    Color3B endColor_ = Color3B::black();
    std::uint8_t startOpacity_ = 255;
    std::uint8_t endOpacity_ = 0;
    Vec2 vector_{1.0f, 0.0f};
};

} // namespace engine
