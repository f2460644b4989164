#pragma once

#include "Engine/Core/Color.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: 8-bit RGBA or RGB, rows top first, alpha straight (not premultiplied).
class Image {
public:
    enum class Format { RGBA8, RGB8 };

    // PNG or JPEG, told apart by their signatures. The size is checked from the header against the
    // picture limits before any pixel is allocated. Any failure is logged and leaves the image empty.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* data, std::size_t size, const std::string& name = "picture");
    // Takes pixels as they are; false when their count does not match the size.
    bool initWithRawData(std::vector<std::uint8_t> pixels, int width, int height, Format format);

    // PNG for ".png", JPEG for ".jpg" or ".jpeg" (alpha dropped). Written through a temporary file and
    // a rename; missing folders are made.
    bool saveToFile(const std::string& path) const;

    bool isEmpty() const { return pixels_.empty(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Format getFormat() const { return format_; }
    int getBytesPerPixel() const { return format_ == Format::RGBA8 ? 4 : 3; }
    const std::vector<std::uint8_t>& getData() const { return pixels_; }
    // x from the left, y from the top; an RGB picture reads as opaque.
    Color4B getPixel(int x, int y) const;

    void flipVertically();

private:
    void clear();

    std::vector<std::uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::RGBA8;
};

} // namespace engine
