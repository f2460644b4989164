#pragma once

#include "Engine/Render/RenderFixture.h"

#include <vector>

// Pictures whose every part tells where it came from, for the tests of frames and of nodes that draw a
// part of a sprite.

// 100 x 40 in four columns of 25: red, green, blue, white; the top 10 rows of the red column are yellow,
// so that a picture turned or flipped shows it.
inline engine::Image columnsImage() {
    std::vector<std::uint8_t> pixels;
    const engine::Color4B columns[] = {red, green, blue, white};
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            const engine::Color4B c = x < 25 && y < 10 ? engine::Color4B{255, 255, 0, 255} : columns[x / 25];
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    engine::Image image;
    image.initWithRawData(std::move(pixels), 100, 40, engine::Image::Format::RGBA8);
    return image;
}

inline constexpr engine::Color4B yellow{255, 255, 0, 255};

// The picture turned a quarter clockwise, as a sheet stores a rotated frame: its top row becomes the
// right column.
inline engine::Image turnedClockwise(const engine::Image& picture) {
    const int w = picture.getWidth(), h = picture.getHeight();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const engine::Color4B c = picture.getPixel(x, y);
            const std::size_t to = (static_cast<std::size_t>(x) * h + (h - 1 - y)) * 4;
            pixels[to] = c.r, pixels[to + 1] = c.g, pixels[to + 2] = c.b, pixels[to + 3] = c.a;
        }
    }
    engine::Image turned;
    turned.initWithRawData(std::move(pixels), h, w, engine::Image::Format::RGBA8);
    return turned;
}
