#include "Engine/Nodes/Sprite.h"

#include "Engine/Render/Texture2D.h"
#include "Engine/Render/TextureCache.h"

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

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
    updateColor();
}

void Sprite::setTexture(std::shared_ptr<Texture2D> texture) {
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
    rect_ = rect;
    updateTexCoords();
    setContentSize(rect.size);
}

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    updateTexCoords();
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    updateTexCoords();
}

void Sprite::setContentSize(Size size) {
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
    if (!texture_) return;
    // Texture rows run from the top of the picture down.
    const float scale = texture_->getContentScale();
    const float wide = static_cast<float>(texture_->getPixelsWide());
    const float high = static_cast<float>(texture_->getPixelsHigh());
    float left = rect_.getMinX() * scale / wide, right = rect_.getMaxX() * scale / wide;
    float top = rect_.getMinY() * scale / high, bottom = rect_.getMaxY() * scale / high;
    if (flippedX_) std::swap(left, right);
    if (flippedY_) std::swap(top, bottom);
    quad_[0].u = left, quad_[0].v = bottom;
    quad_[1].u = right, quad_[1].v = bottom;
    quad_[2].u = left, quad_[2].v = top;
    quad_[3].u = right, quad_[3].v = top;
}

void Sprite::updatePositions() {
    const Size& size = getContentSize();
    quad_[0].x = 0.0f, quad_[0].y = 0.0f;
    quad_[1].x = size.width, quad_[1].y = 0.0f;
    quad_[2].x = 0.0f, quad_[2].y = size.height;
    quad_[3].x = size.width, quad_[3].y = size.height;
}

void Sprite::updateColor() {
    const Color4B premultiplied = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    for (Vertex& corner : quad_)
        corner.color = premultiplied;
}

void Sprite::draw(Renderer& renderer, const Mat4& transform) {
    if (texture_ && !texture_->isValid()) return;
    Vertex world[4] = {quad_[0], quad_[1], quad_[2], quad_[3]};
    for (Vertex& corner : world)
        transformVertex(transform, corner);
    DrawState state;
    state.programState = getProgramState();
    state.program = texture_ ? BuiltinProgram::PositionTextureColor : BuiltinProgram::PositionColor;
    state.texture = texture_.get();
    state.blend = blend_;
    renderer.addQuad(state, world);
}

} // namespace engine
