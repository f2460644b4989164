/*
 * Holds colours as bytes or floats, converts between the two, and names the blend factor pairs
 * used for drawing. Bytes map to floats by division by 255, while the way back truncates and wraps
 * instead of rounding and clamping.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    constexpr bool operator==(const Color4F&) const = default;
};

constexpr Color4F toColor4F(Color4B c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }
constexpr Color4F toColor4F(Color3B c, std::uint8_t opacity = 255) {
    return toColor4F(Color4B{c.r, c.g, c.b, opacity});
}

// A float component turns into 8 bits as the low eight bits of the whole part of 255 x the component,
// so a component above 1.0 wraps.
constexpr std::uint8_t componentToByte(float c) {
    // 0.5 gives 127.5, hence 127; 1.5 gives 382, which wraps to 126.
    return static_cast<std::uint8_t>(static_cast<int>(c * 255.0f) & 0xff);
}
constexpr Color4B toColor4B(Color4F c) {
    return {componentToByte(c.r), componentToByte(c.g), componentToByte(c.b), componentToByte(c.a)};
}

struct BlendFunc {
    unsigned src = 1;      // GL_ONE
    unsigned dst = 0x0303; // GL_ONE_MINUS_SRC_ALPHA
    constexpr bool operator==(const BlendFunc&) const = default;
    // Colours already multiplied by their alpha are added whole; straight() has the blender
    // multiply them first.
    static constexpr BlendFunc premultiplied() { return {1, 0x0303}; }
    static constexpr BlendFunc straight() { return {0x0302, 0x0303}; } // GL_SRC_ALPHA
    // The destination is kept in full, so overlapping pictures only brighten.
    static constexpr BlendFunc additive() { return {0x0302, 1}; }
    static constexpr BlendFunc disabled() { return {1, 0}; }
};

} // namespace engine
