#pragma once

#include "Engine/Core/Geometry.h"

#include <memory>

namespace engine {

class Texture2D;

// A named rectangle of a texture, as a sprite sheet describes it. The rectangle is in points from the top
// left of the texture and has the size the frame shows; a rotated frame is stored turned a quarter
// clockwise, so it covers its height across the texture and its width down. A trimmed frame lost its
// transparent border in the sheet: the original size is the picture's before trimming, and the offset
// (y up) is where the centre of the rectangle lies from the centre of the original picture.
class SpriteFrame {
public:
    // Empty without a texture.
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture2D> texture, const Rect& rect);
    static std::shared_ptr<SpriteFrame> create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                               bool rotated, Vec2 offset, Size originalSize);
    SpriteFrame(std::shared_ptr<Texture2D> texture, const Rect& rect, bool rotated, Vec2 offset,
                Size originalSize);

    const std::shared_ptr<Texture2D>& getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace engine
