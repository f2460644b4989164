#pragma once

#include "Engine/Actions/Flippable.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"

#include <memory>
#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

// A picture, or a rectangle of one, drawn as one quad. Colour and opacity multiply the texture; the
// content size is the rectangle's, and the quad covers the content size. A frame of a sheet may be stored
// turned and trimmed: the content size is then the frame's untrimmed size, and the quad covers the trimmed
// rectangle where the frame's offset puts it. A flip mirrors the picture inside the content size, and
// stays through changes of texture, rectangle and frame.
class Sprite : public Node, public Flippable {
public:
    // Without a texture the quad is drawn in the sprite's colour.
    static std::shared_ptr<Sprite> create();
    // Through the texture cache; empty when the picture cannot be read (logged).
    static std::shared_ptr<Sprite> create(const std::string& path);
    static std::shared_ptr<Sprite> create(const std::string& path, const Rect& rect);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture2D> texture);
    static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture2D> texture, const Rect& rect);
    // Empty without a frame.
    static std::shared_ptr<Sprite> createWithSpriteFrame(const std::shared_ptr<SpriteFrame>& frame);
    // Through the sprite-frame cache; empty when no frame has the name (logged).
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);
    Sprite();

    // The rectangle becomes the whole texture.
    void setTexture(std::shared_ptr<Texture2D> texture);
    void setTexture(std::shared_ptr<Texture2D> texture, const Rect& rect);
    // False, with the sprite unchanged, when the picture cannot be read.
    bool setTexture(const std::string& path);
    const std::shared_ptr<Texture2D>& getTexture() const { return texture_; }

    // In points, from the top left of the texture; sets the content size.
    void setTextureRect(const Rect& rect);
    // A rectangle stored turned a quarter clockwise covers rect.size.height x rect.size.width of the
    // texture. The content size becomes the untrimmed size.
    void setTextureRect(const Rect& rect, bool rotated, Size untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }
    // The texture, rectangle, turn, offset and untrimmed size of the frame. A sprite without a frame keeps
    // what it has.
    void setSpriteFrame(const std::shared_ptr<SpriteFrame>& frame);
    // The quad (bottom left, bottom right, top left, top right, in node space, with texture coordinates
    // and the premultiplied colour) as it is drawn with the program state (none: the engine's own program),
    // and the texture that its coordinates are in. A picture that shares a texture with others draws from the
    // shared one; a program state's own shader sees it whole in a texture of its own, with the coordinates it
    // would have there, and so does a rectangle that reaches beyond the picture's edges.
    Texture2D* drawnQuad(const ProgramState* programState, Vertex (&quad)[4]);

    void setFlippedX(bool flipped) override;
    bool isFlippedX() const override { return flippedX_; }
    void setFlippedY(bool flipped) override;
    bool isFlippedY() const override { return flippedY_; }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void setContentSize(Size size) override;
    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;
    void updateDisplayedColor(Color3B parentColor) override;
    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    void updateTexCoords();
    // The texture coordinates of the rectangle in the texture, for the four corners.
    void fillTexCoords(const Texture2D& texture, Vertex (&quad)[4]) const;
    bool reachesBeyondPicture() const;
    void updatePositions();
    void updateColor();

    std::shared_ptr<Texture2D> texture_;
    // What quad_'s coordinates are in: the texture, or its own copy when the rectangle reaches beyond it.
    std::shared_ptr<Texture2D> sampled_;
    Rect rect_;
    bool rotated_ = false;
    // Where the centre of the trimmed rectangle lies from the centre of the untrimmed one, y up, unflipped.
    Vec2 offsetFromCenter_;
    bool trimmed_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::premultiplied();
    // Bottom left, bottom right, top left, top right, in node space.
    Vertex quad_[4];
};

} // namespace engine
