/*
 * Keeps the four corners in quad_ ready to draw and hands a transformed copy of them to the
 * renderer. Setters store their value and then refresh the parts of quad_ that depend on it:
 * texture coordinates, positions or colour. A new texture, rectangle or frame ends in the
 * three-argument setTextureRect, which refreshes the coordinates and then, through setContentSize,
 * the positions. That call reads texture_ and offsetFromCenter_, so both have to be set before it.
 */
#include "Engine/Nodes/Sprite.h"

#include "Engine/Core/Log.h"
#include "Engine/Nodes/SpriteFrame.h"
#include "Engine/Nodes/SpriteFrameCache.h"
#include "Engine/Render/ProgramState.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/TextureCache.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace engine {

std::shared_ptr<Sprite> Sprite::create() { return std::make_shared<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& path) {
    auto texture = TextureCache::getInstance().addImage(path);
    return texture ? createWithTexture(std::move(texture)) : nullptr;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& path, const Rect& rect) {
    auto texture = TextureCache::getInstance().addImage(path);
    return texture ? createWithTexture(std::move(texture), rect) : nullptr;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture2D> texture) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setTexture(std::move(texture));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture2D> texture, const Rect& rect) {
    auto sprite = std::make_shared<Sprite>();
    sprite->setTexture(std::move(texture), rect);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(const std::shared_ptr<SpriteFrame>& frame) {
    if (!frame) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->setSpriteFrame(frame);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto frame = SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    if (!frame) {
        log("No sprite frame is named \"%s\"", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
    updateColor();
}

void Sprite::setTexture(std::shared_ptr<Texture2D> texture) {
    // The size is read before the move, which leaves the parameter empty. A null texture gives an
    // empty rectangle, so the content size drops to zero.
    const Size size = texture ? texture->getContentSize() : Size{};
    setTexture(std::move(texture), Rect({0.0f, 0.0f}, size));
}

void Sprite::setTexture(std::shared_ptr<Texture2D> texture, const Rect& rect) {
    texture_ = std::move(texture);
    setTextureRect(rect);
}

bool Sprite::setTexture(const std::string& path) {
    auto texture = TextureCache::getInstance().addImage(path);
    if (!texture) return false;
    setTexture(std::move(texture));
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    // A frame set earlier may have left an offset, which would count as trimming and shift a plain
    // rectangle off centre.
    offsetFromCenter_ = {};
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    // A different size or an offset alone is enough: a 40x30 rectangle in a 64x64 frame is
    // trimmed, a 64x64 one at offset (0, 0) is not. It is settled before setContentSize, whose
    // updatePositions reads it.
    trimmed_ = !(untrimmedSize == rect.size) || !(offsetFromCenter_ == Vec2{});
    updateTexCoords();
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(const std::shared_ptr<SpriteFrame>& frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    offsetFromCenter_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    updateTexCoords();
    // Positions change with a flip just for a trimmed sprite, whose offset is mirrored; otherwise
    // the swapped coordinates do the work.
    updatePositions();
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    updateTexCoords();
    updatePositions();
}

void Sprite::setContentSize(Size size) {
    // The base class goes first because updatePositions reads the size back from it. An untrimmed
    // quad stretches to the new size; a trimmed one keeps the rectangle's size and moves with the
    // centre.
    Node::setContentSize(size);
    updatePositions();
}

void Sprite::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void Sprite::updateDisplayedColor(Color3B parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void Sprite::updateTexCoords() {
    sampled_ = texture_;
    if (!texture_) return;
    // Coordinates past the picture's edge would land on its neighbours in a shared page, so such a
    // rectangle samples a standalone copy. If none can be had, the page stays in use.
    if (texture_->isInPage() && reachesBeyondPicture()) {
        if (auto own = texture_->standalone()) sampled_ = std::move(own);
    }
    fillTexCoords(*sampled_, quad_);
}

bool Sprite::reachesBeyondPicture() const {
    // In pixels, with room for the rounding of a size given in points.
    constexpr float slack = 1.0f / 1024.0f;
    // Content scale turns points into pixels: at scale 2, a rectangle from x 10 with width 50 ends
    // at pixel 120, which fits a picture 120 pixels wide but not one of 119.
    const float scale = texture_->getContentScale();
    const float across = rotated_ ? rect_.size.height : rect_.size.width;
    const float down = rotated_ ? rect_.size.width : rect_.size.height;
    return rect_.getMinX() * scale < -slack || rect_.getMinY() * scale < -slack ||
           (rect_.getMinX() + across) * scale > static_cast<float>(texture_->getPixelsWide()) + slack ||
           (rect_.getMinY() + down) * scale > static_cast<float>(texture_->getPixelsHigh()) + slack;
}

void Sprite::fillTexCoords(const Texture2D& texture, Vertex (&quad)[4]) const {
    // Texture rows run from the top of the picture down.
    const float scale = texture.getContentScale();
    if (rotated_) {
        // Stored turned a quarter clockwise: the sprite's x runs down the texture, its y to the right.
        const Vec2 topLeft = texture.texCoord(rect_.getMinX() * scale, rect_.getMinY() * scale);
        const Vec2 bottomRight = texture.texCoord((rect_.getMinX() + rect_.size.height) * scale,
                                                  (rect_.getMinY() + rect_.size.width) * scale);
        // For a turned 30x50 rectangle at (10, 20) the texture area runs from x 10 to 60 and y 20
        // to 50. A horizontal flip therefore swaps v, and a vertical one swaps u.
        float left = topLeft.x, right = bottomRight.x, top = topLeft.y, bottom = bottomRight.y;
        if (flippedX_) std::swap(top, bottom);
        if (flippedY_) std::swap(left, right);
        quad[0].u = left, quad[0].v = top;
        quad[1].u = left, quad[1].v = bottom;
        quad[2].u = right, quad[2].v = top;
        quad[3].u = right, quad[3].v = bottom;
        return;
    }
    const Vec2 topLeft = texture.texCoord(rect_.getMinX() * scale, rect_.getMinY() * scale);
    const Vec2 bottomRight = texture.texCoord(rect_.getMaxX() * scale, rect_.getMaxY() * scale);
    float left = topLeft.x, right = bottomRight.x, top = topLeft.y, bottom = bottomRight.y;
    if (flippedX_) std::swap(left, right);
    if (flippedY_) std::swap(top, bottom);
    quad[0].u = left, quad[0].v = bottom;
    quad[1].u = right, quad[1].v = bottom;
    quad[2].u = left, quad[2].v = top;
    quad[3].u = right, quad[3].v = top;
}

void Sprite::updatePositions() {
    const Size& size = getContentSize();
    float left = 0.0f, bottom = 0.0f, right = size.width, top = size.height;
    if (trimmed_) {
        // A flipped sprite mirrors where its trimmed rectangle sits, too.
        const float offsetX = flippedX_ ? -offsetFromCenter_.x : offsetFromCenter_.x;
        const float offsetY = flippedY_ ? -offsetFromCenter_.y : offsetFromCenter_.y;
        // Half the spare room centres the rectangle and the offset then moves it. With size
        // 100x80, rectangle 60x40 and offset (10, -5), left is 10 + 20 = 30 and bottom is -5 + 20
        // = 15; flipped in x, left becomes -10 + 20 = 10.
        left = offsetX + (size.width - rect_.size.width) * 0.5f;
        bottom = offsetY + (size.height - rect_.size.height) * 0.5f;
        right = left + rect_.size.width;
        top = bottom + rect_.size.height;
    }
    quad_[0].x = left, quad_[0].y = bottom;
    quad_[1].x = right, quad_[1].y = bottom;
    quad_[2].x = left, quad_[2].y = top;
    quad_[3].x = right, quad_[3].y = top;
}

void Sprite::updateColor() {
    const Color4B premultiplied = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    for (Vertex& corner : quad_)
        corner.color = premultiplied;
}

Texture2D* Sprite::drawnQuad(const ProgramState* programState, Vertex (&quad)[4]) {
    std::copy(std::begin(quad_), std::end(quad_), std::begin(quad));
    if (!sampled_ || !sampled_->isInPage() || !programState ||
        ProgramCache::getInstance().isBuiltin(programState->getProgram().get()))
        return sampled_.get();
    const std::shared_ptr<Texture2D> own = sampled_->standalone();
    if (!own) return sampled_.get();
    // Just u and v are rewritten, so the copied positions and colour stay, and quad_ keeps its
    // page coordinates for the next draw.
    fillTexCoords(*own, quad);
    return own.get(); // kept by the texture it was copied from
}

void Sprite::draw(Renderer& renderer, const Mat4& transform) {
    if (texture_ && !texture_->isValid()) return;
    DrawState state;
    state.programState = getProgramState();
    Vertex world[4];
    state.texture = drawnQuad(state.programState, world);
    // The corners are transformed in the local copy; quad_ stays in node space, so nothing builds
    // up from frame to frame.
    for (Vertex& corner : world)
        transformVertex(transform, corner);
    state.program = texture_ ? BuiltinProgram::PositionTextureColor : BuiltinProgram::PositionColor;
    state.blend = blend_;
    renderer.addQuad(state, world);
}

} // namespace engine
