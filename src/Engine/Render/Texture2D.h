#pragma once

#include "Engine/Core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Image;

enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444 };

// A GL texture with linear filtering, clamped at its edges. Colours are premultiplied by alpha.
//
// A picture may also live in a part of a larger texture that it shares with others (a page of the texture
// cache's atlas): it then has its own size, and samples the page where it was placed. Whoever turns pixels
// of a picture into texture coordinates asks texCoord(); whoever needs the picture whole in a texture of
// its own (a shader of a program state, a tile set, anything that samples beyond its edges) asks
// standalone().
class Texture2D : public std::enable_shared_from_this<Texture2D> {
public:
    // Uploads the picture, premultiplying its colours on the way. Empty when no context is current (logged).
    static std::shared_ptr<Texture2D> create(const Image& image, float contentScale = 1.0f);
    // Uninitialised pixels, to be drawn into.
    static std::shared_ptr<Texture2D> createEmpty(int pixelsWide, int pixelsHigh, PixelFormat format,
                                                  float contentScale = 1.0f);
    // A picture of the given size whose pixels lie in the page from (x, y) on, rows top first.
    static std::shared_ptr<Texture2D> createInPage(std::shared_ptr<Texture2D> page, int x, int y,
                                                   int pixelsWide, int pixelsHigh, float contentScale);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // The GL texture that draws it: the page's for a picture in a page.
    unsigned getName() const { return page_ ? page_->name_ : name_; }
    // What GL samples: the page for a picture in one, else the texture itself. Pictures of one page
    // draw together.
    Texture2D& getSampled() { return page_ ? *page_ : *this; }
    bool isInPage() const { return page_ != nullptr; }
    // The texture coordinates of a point of the picture, in pixels from its top left.
    Vec2 texCoord(float pixelX, float pixelY) const;
    // The picture in a texture of its own: itself, or for a picture in a page a copy made from the page
    // on first use and kept. Empty when the copy cannot be made (logged).
    std::shared_ptr<Texture2D> standalone();

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    PixelFormat getPixelFormat() const { return format_; }
    // Pixels per point of the texture's content.
    float getContentScale() const { return contentScale_; }
    Size getContentSize() const { return {pixelsWide_ / contentScale_, pixelsHigh_ / contentScale_}; }
    bool hasPremultipliedAlpha() const { return true; }
    // What the texture takes on the GPU, for the cache's budget; a picture in a page counts its own pixels.
    std::size_t getBytes() const;
    // False once the context it was made in has gone.
    bool isValid() const;
    // The position of a picture in its page, in pixels from the page's top left.
    int getPageX() const { return pageX_; }
    int getPageY() const { return pageY_; }

    // Writes a picture of the texture's own size over it (a texture of its own only); false, logged, when
    // it does not fit.
    bool upload(const Image& image);

    // After a lost context, a texture marked here is made again in the new context, in place, so that
    // whoever holds it draws on: it gets a new GL texture of its size and format, clear, and then its
    // refill (if any) puts its pixels back; a picture in a page only refills. An unmarked texture stays
    // invalid, and its owner makes another when it needs one.
    using Refill = std::function<void(Texture2D&)>;
    void keepAcrossContexts(Refill refill = {});
    // Called once the new context is current: every marked texture, in the order they were marked.
    static void restoreAll();

private:
    Texture2D() = default;
    static std::shared_ptr<Texture2D> make(int pixelsWide, int pixelsHigh, PixelFormat format,
                                           float contentScale, const void* pixels);
    // A new GL texture of the size and format, with the pixels or uninitialised.
    bool allocate(const void* pixels);
    // Copies a picture in a page into a texture of its size.
    bool copyInto(Texture2D& copy) const;

    unsigned name_ = 0;
    unsigned generation_ = 0;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    float contentScale_ = 1.0f;
    // A picture in a page: the page, where the picture starts in it, and its copy once one was asked for.
    std::shared_ptr<Texture2D> page_;
    int pageX_ = 0;
    int pageY_ = 0;
    std::shared_ptr<Texture2D> standalone_;
    Refill refill_;
    std::uint64_t kept_ = 0; // its place among the kept textures, 0 when it is not one
};

// The picture's pixels as textures hold them: RGBA, colours premultiplied by alpha (an RGB picture is
// opaque).
std::vector<std::uint8_t> premultipliedPixels(const Image& image);

} // namespace engine
