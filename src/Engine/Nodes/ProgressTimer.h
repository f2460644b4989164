#pragma once

#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"

#include <memory>
#include <vector>

namespace engine {

class Sprite;

// Shows part of a sprite, as much as a percentage from 0 to 100 says: a bar that grows, or a sweep
// around a midpoint that starts at the top and runs clockwise (reversed: the other way). It draws with
// the sprite's texture, rectangle, colour, opacity, blending and program state (the timer's own program
// state, when it has one, comes first); its content size is the sprite's. The sprite is held, not a child.
//
// A bar grows from its midpoint (fractions of the sprite) along the axes whose rate is 1 and reaches
// both ends together: midpoint (0, 0) and rate (1, 0) grow left to right, midpoint (0.5, 0.5) and rate
// (1, 1) from the centre outwards. Reversed, it closes in from the ends towards the midpoint instead,
// showing the same share of the sprite.
//
// Without a sprite it draws nothing and keeps its percentage.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);
    ProgressTimer();

    const std::shared_ptr<Sprite>& getSprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite);
    Type getType() const { return type_; }
    void setType(Type type) { type_ = type; }
    float getPercentage() const { return percentage_; }
    // Kept within 0..100.
    void setPercentage(float percentage);
    bool isReverseDirection() const { return reverse_; }
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    Vec2 getMidpoint() const { return midpoint_; }
    // Each within 0..1, as is the rate.
    void setMidpoint(Vec2 midpoint);
    Vec2 getBarChangeRate() const { return rate_; }
    void setBarChangeRate(Vec2 rate);

    // Colour and opacity are the sprite's.
    void setColor(Color3B color) override;
    void setOpacity(std::uint8_t opacity) override;
    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    // Points of the sprite's drawn quad in fractions of it (0..1 both ways) to vertices in world space.
    Vertex vertexAt(Vec2 fraction, const Mat4& transform) const;
    void addBar(Renderer& renderer, const DrawState& state, const Mat4& transform) const;
    void addRadial(Renderer& renderer, const DrawState& state, const Mat4& transform) const;
    void addRect(Renderer& renderer, const DrawState& state, const Mat4& transform, Vec2 min, Vec2 max) const;

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0.0f;
    bool reverse_ = false;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1.0f, 1.0f};
    // The sprite's quad as it draws this frame.
    Vertex quad_[4];
};

} // namespace engine
