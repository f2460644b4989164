/*
 * Builds frame descriptions, with the short create passing on to the full one so that the texture
 * check stands in one place.
 */
#include "Engine/Nodes/SpriteFrame.h"

#include "Engine/Core/Log.h"

#include <utility>

namespace engine {

std::shared_ptr<SpriteFrame> SpriteFrame::create(std::shared_ptr<Texture2D> texture, const Rect& rect) {
    // An untrimmed, upright frame: no offset, and the rectangle's own size as the original size,
    // which a sprite takes as not trimmed.
    return create(std::move(texture), rect, false, {}, rect.size);
}

std::shared_ptr<SpriteFrame> SpriteFrame::create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                                 bool rotated, Vec2 offset, Size originalSize) {
    if (!texture) {
        log("A sprite frame needs a texture");
        return nullptr;
    }
    return std::make_shared<SpriteFrame>(std::move(texture), rect, rotated, offset, originalSize);
}

SpriteFrame::SpriteFrame(std::shared_ptr<Texture2D> texture, const Rect& rect, bool rotated, Vec2 offset,
                         Size originalSize)
    : texture_(std::move(texture)), rect_(rect), rotated_(rotated), offset_(offset),
      originalSize_(originalSize) {}

} // namespace engine
