#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Core/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FontAtlas;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// How a text is to be set: sizes in points, 0 for none.
struct LayoutSettings {
    float pixelsPerPoint = 1.0f;
    Size dimensions;
    float maxLineWidth = 0.0f;
    float lineHeight = 0.0f; // 0: the font's own
    TextHAlignment horizontal = TextHAlignment::Left;
    TextVAlignment vertical = TextVAlignment::Top;
};

// A text set in lines: shaped, broken between words where that is allowed (and inside a word that is
// wider than the box, where it must be), and each line aligned in the box. Positions are in points in
// the label's space, origin bottom left; pens sit on whole pixels.
struct LabelLayout {
    struct Glyph {
        std::uint32_t index = 0;
        Vec2 pen;
    };
    // Characters shaped together into glyphs: a letter, a ligature, a letter with its marks, a blank.
    struct Cluster {
        std::size_t firstCharacter = 0, characterCount = 0;
        std::size_t firstGlyph = 0, glyphCount = 0;
    };

    std::vector<char32_t> characters;
    // Line by line, in visual order; the glyphs of a cluster stand together.
    std::vector<Glyph> glyphs;
    std::vector<Cluster> clusters;
    // The cluster that each character belongs to; -1 for a line break.
    std::vector<int> clusterOfCharacter;
    std::size_t lineCount = 0;
    // The box when the settings give one, otherwise the extent of the text (the widest line, and one
    // line height per line); each side on its own.
    Size size;
    float lineHeight = 0.0f;
};

LabelLayout layOutText(const FontAtlas& font, std::vector<char32_t> characters,
                       const LayoutSettings& settings);

} // namespace engine
