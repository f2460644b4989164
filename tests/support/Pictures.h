#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Render/Image.h"

#include <cstdint>
#include <utility>
#include <vector>

// Pictures that tests draw and look for.
namespace pictures {

inline constexpr engine::Color4B red{255, 0, 0, 255};
inline constexpr engine::Color4B green{0, 255, 0, 255};
inline constexpr engine::Color4B blue{0, 0, 255, 255};
inline constexpr engine::Color4B white{255, 255, 255, 255};
inline constexpr engine::Color4B black{0, 0, 0, 255};

// A picture of one colour, rows top first.
inline engine::Image solidImage(int w, int h, engine::Color4B color) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < w * h; ++i)
        pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    engine::Image image;
    image.initWithRawData(std::move(pixels), w, h, engine::Image::Format::RGBA8);
    return image;
}

// side x side: top left red, top right green, bottom left blue, bottom right white.
inline engine::Image quadrantImage(int side) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const bool top = y < side / 2, left = x < side / 2;
            const engine::Color4B c = top ? (left ? red : green) : (left ? blue : white);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    engine::Image image;
    image.initWithRawData(std::move(pixels), side, side, engine::Image::Format::RGBA8);
    return image;
}

} // namespace pictures
