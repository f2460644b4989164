#pragma once

// Reading the player's snapshots: where the pixels of a colour lie, and what is drawn around a point.

#include "support/TestSupport.h"

#include "Engine/Core/Color.h"
#include "Engine/Render/Image.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace player_test {

// The stage on the player's 1136 x 640 surface, from its bottom: 1136 x 639 points.
inline constexpr float stageWidth = 1136, stageHeight = 639;

// A box of pixels in points from the bottom left of the surface; empty when nothing was found.
struct PixelBox {
    int left = 0, right = -1, bottom = 0, top = -1;
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return top - bottom + 1; }
};

inline bool alike(engine::Color4B a, engine::Color4B b, int tolerance = 40) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The pixel at (x, y) from the bottom left.
inline engine::Color4B pixelAt(const engine::Image& image, int x, int y) {
    return image.getPixel(x, image.getHeight() - 1 - y);
}

// The box of the pixels inside the area that pass the test.
template <class Test> PixelBox boxWhere(const engine::Image& image, PixelBox area, Test&& test) {
    PixelBox box{area.right + 1, area.left - 1, area.top + 1, area.bottom - 1};
    for (int y = std::max(area.bottom, 0); y <= std::min(area.top, image.getHeight() - 1); ++y) {
        for (int x = std::max(area.left, 0); x <= std::min(area.right, image.getWidth() - 1); ++x) {
            if (!test(pixelAt(image, x, y))) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.bottom = std::min(box.bottom, y);
            box.top = std::max(box.top, y);
        }
    }
    if (box.right < box.left) return {};
    return box;
}

inline PixelBox wholeImage(const engine::Image& image) {
    return {0, image.getWidth() - 1, 0, image.getHeight() - 1};
}

inline PixelBox boxOfColour(const engine::Image& image, engine::Color4B colour, PixelBox area) {
    return boxWhere(image, area, [&](engine::Color4B pixel) { return alike(pixel, colour); });
}
inline PixelBox boxOfColour(const engine::Image& image, engine::Color4B colour) {
    return boxOfColour(image, colour, wholeImage(image));
}

// What is drawn, anything not black, within half a width and half a height of a point of the stage.
inline PixelBox drawnAround(const engine::Image& image, float x, float y, int halfWidth, int halfHeight) {
    const int cx = static_cast<int>(x * stageWidth), cy = static_cast<int>(y * stageHeight);
    return boxWhere(image, {cx - halfWidth, cx + halfWidth, cy - halfHeight, cy + halfHeight},
                    [](engine::Color4B pixel) { return pixel.r > 40 || pixel.g > 40 || pixel.b > 40; });
}

// Whether two boxes of the image hold the same picture: the same size, and almost every pixel alike.
inline bool samePicture(const engine::Image& image, const PixelBox& one, const PixelBox& other) {
    if (one.empty() || one.width() != other.width() || one.height() != other.height()) return false;
    int different = 0;
    for (int dy = 0; dy < one.height(); ++dy) {
        for (int dx = 0; dx < one.width(); ++dx) {
            if (!alike(pixelAt(image, one.left + dx, one.bottom + dy),
                       pixelAt(image, other.left + dx, other.bottom + dy)))
                ++different;
        }
    }
    return different * 50 <= one.width() * one.height();
}

// The snapshot the player saved; with QUILLON_SNAPSHOT_DIR set, a copy is kept there to look at.
inline engine::Image snapshotAt(const std::string& path) {
    engine::Image image;
    image.initWithImageFile(path);
    const char* folder = std::getenv("QUILLON_SNAPSHOT_DIR");
    if (folder && *folder) image.saveToFile(std::string(folder) + "/" + path.substr(path.rfind('/') + 1));
    return image;
}

} // namespace player_test
