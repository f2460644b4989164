#pragma once

#include "Engine/Core/Geometry.h"

#include <cstddef>
#include <memory>

namespace engine {

class Image;

enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444 };

// A GL texture with linear filtering, clamped at its edges. Colours are premultiplied by alpha.
class Texture2D : public std::enable_shared_from_this<Texture2D> {
public:
    // Uploads the picture, premultiplying its colours on the way. Empty when no context is current (logged).
    static std::shared_ptr<Texture2D> create(const Image& image, float contentScale = 1.0f);
    // Uninitialised pixels, to be drawn into.
    static std::shared_ptr<Texture2D> createEmpty(int pixelsWide, int pixelsHigh, PixelFormat format,
                                                  float contentScale = 1.0f);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    unsigned getName() const { return name_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    PixelFormat getPixelFormat() const { return format_; }
    // Pixels per point of the texture's content.
    float getContentScale() const { return contentScale_; }
    Size getContentSize() const { return {pixelsWide_ / contentScale_, pixelsHigh_ / contentScale_}; }
    bool hasPremultipliedAlpha() const { return true; }
    // What the texture takes on the GPU, for the cache's budget.
    std::size_t getBytes() const;
    // False once the context it was made in has gone.
    bool isValid() const;

private:
    Texture2D() = default;
    static std::shared_ptr<Texture2D> make(int pixelsWide, int pixelsHigh, PixelFormat format,
                                           float contentScale, const void* pixels);

    unsigned name_ = 0;
    unsigned generation_ = 0;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    float contentScale_ = 1.0f;
};

} // namespace engine
