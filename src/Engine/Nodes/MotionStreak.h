#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Core/Geometry.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// A ribbon that trails the node: every frame, once the node has moved at least the minimum segment
// from the last point of the ribbon, its position (in its parent's space) becomes a new point, and each
// point fades out over the fade time and then leaves. The ribbon is the stroke wide, tinted with the
// colour, and takes the picture along its length from its tail to its head. It is drawn in the parent's
// space, so the node's own rotation and scale do not bend it, and its children stay at the head.
//
// The points live in a ring made when the streak is: as many as the fade time holds at 60 frames a
// second, within the limit; a faster frame rate drops the oldest points early. Drawing reuses the same
// vertices every frame.
class MotionStreak : public Node {
public:
    // A fade time that is not a number or below 0 counts as 0; a stroke that is not a number, below 0 or
    // past the limit is held with a line, as is a fade whose points the limit cannot hold. Empty
    // without a texture.
    static std::shared_ptr<MotionStreak> create(float fade, float minSegment, float stroke, Color3B color,
                                                std::shared_ptr<Texture2D> texture);
    // The same with the part of the texture in pixels from its top left (a frame of a sprite sheet),
    // turned a quarter when rotated.
    static std::shared_ptr<MotionStreak> create(float fade, float minSegment, float stroke, Color3B color,
                                                std::shared_ptr<Texture2D> texture, Rect pixels,
                                                bool rotated);
    // The picture file through the texture cache; empty when it cannot be read.
    static std::shared_ptr<MotionStreak> create(float fade, float minSegment, float stroke, Color3B color,
                                                const std::string& path);

    float getStroke() const { return stroke_; }
    void setStroke(float stroke);
    float getFade() const { return fade_; }
    float getMinSegment() const { return minSegment_; }
    const std::shared_ptr<Texture2D>& getTexture() const { return texture_; }
    // Points of the ribbon now, and the most it can hold.
    std::size_t getPointCount() const { return count_; }
    std::size_t getCapacity() const { return samples_.size(); }
    // The newest point, in the parent's space; the node's position before the first.
    Vec2 getHead() const;
    // Forgets every point: the ribbon starts again from where the node stands.
    void reset() { count_ = 0; }

    void update(float delta) override;
    void visit(Renderer& renderer, const Mat4& parentTransform) override;
    void draw(Renderer& renderer, const Mat4& transform) override;

    MotionStreak(float fade, float minSegment, float stroke, std::shared_ptr<Texture2D> texture, Rect pixels,
                 bool rotated);

private:
    struct Sample {
        Vec2 position;
        float age = 0.0f;
    };
    const Sample& sample(std::size_t index) const { return samples_[(first_ + index) % samples_.size()]; }

    float fade_;
    float minSegment_;
    float stroke_ = 0.0f;
    std::shared_ptr<Texture2D> texture_;
    // Texture coordinates of the picture's corners, and whether its length runs down the texture.
    Vec2 texTopLeft_, texBottomRight_;
    bool rotated_;
    std::vector<Sample> samples_;
    std::size_t first_ = 0, count_ = 0;
    Mat4 parentTransform_{1.0f};
    std::vector<Vertex> vertices_;
    std::vector<std::uint16_t> indices_;
};

} // namespace engine
