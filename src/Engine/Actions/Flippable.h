#pragma once

namespace engine {

// What a node that can be drawn mirrored offers the flip actions; nodes that draw a picture take it on.
class Flippable {
public:
    virtual ~Flippable() = default;
    virtual void setFlippedX(bool flipped) = 0;
    virtual void setFlippedY(bool flipped) = 0;
    virtual bool isFlippedX() const = 0;
    virtual bool isFlippedY() const = 0;
};

} // namespace engine
