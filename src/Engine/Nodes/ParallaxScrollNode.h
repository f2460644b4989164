#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Scene/Scene.h"

#include <memory>
#include <vector>

namespace engine {

// A layer of children that scroll at speeds of their own, for endless backgrounds. Each child moves by
// its ratio of a common velocity (times 32), plus a relative velocity of its own, and once it has left
// the range on the side it moves towards it jumps back by its scroll offset: a strip of pictures laid end
// to end, each with the strip's length as its offset, repeats without end. A second step places every
// child vertically by an offset shared by all, times its ratio.
//
// "Travelled" is a running value that every scroll step changes by the velocity, whatever the step's
// time; the property queries answer it.
//
// Both steps touch each child once and allocate nothing. Children are ordinary children of the layer;
// the records refer to them without holding them.
class ParallaxScrollNode : public Layer {
public:
    // The range is the stage: a child moving right wraps once its x is past the range's width, one moving
    // up once its y is past its height.
    static std::shared_ptr<ParallaxScrollNode> create(Size range);
    explicit ParallaxScrollNode(Size range);

    using Layer::addChild;
    // Anchors the sprite at its lower left corner, places it and adds it with the z-order.
    void addChild(const std::shared_ptr<Node>& sprite, int z, Vec2 ratio, Vec2 position, Vec2 scrollOffset,
                  Vec2 relativeVelocity = {});
    // Lays the sprites end to end along the direction from the position, each step the sprite's scaled
    // size plus the gap; every sprite of the strip gets the strip's whole length as its scroll offset.
    void addInfiniteScroll(const std::vector<std::shared_ptr<Node>>& sprites, int z, Vec2 ratio,
                           Vec2 position, Vec2 direction, Vec2 relativeVelocity = {},
                           Vec2 gap = {-1.0f, -1.0f});
    // Strips along x and along y, neighbours overlapping by one point.
    void addInfiniteScrollX(int z, Vec2 ratio, Vec2 position,
                            const std::vector<std::shared_ptr<Node>>& sprites) {
        addInfiniteScroll(sprites, z, ratio, position, {1.0f, 0.0f});
    }
    void addInfiniteScrollY(int z, Vec2 ratio, Vec2 position,
                            const std::vector<std::shared_ptr<Node>>& sprites) {
        addInfiniteScroll(sprites, z, ratio, position, {0.0f, 1.0f});
    }
    // A child taken out stops scrolling too.
    void removeChild(Node* child, bool cleanup = true) override;

    // Moves every child by (velocity x 32 + its relative velocity x 32) x dt x its ratio and wraps it.
    void updateWithVelocity(Vec2 velocity, float dt);
    // Every child's y becomes its initial y + its ratio's y x the offset; x stays.
    void updateWithYPosition(float y);

    Vec2 getTravelled() const { return travelled_; }
    Size getRange() const { return range_; }
    std::size_t getScrollingCount() const { return records_.size(); }

private:
    struct Record {
        std::weak_ptr<Node> child;
        Vec2 ratio;
        Vec2 origin;
        Vec2 scrollOffset;
        Vec2 relativeVelocity;
    };

    Size range_;
    Vec2 travelled_;
    std::vector<Record> records_;
};

} // namespace engine
