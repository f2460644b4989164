/*
 * Turns a string into positioned glyphs. The text is cut into paragraphs at its line breaks, each
 * paragraph is shaped as a whole by the font, and its runs are then dealt out to lines no wider
 * than the wrap width. Only when the lines are known can the box be sized and each line's pen and
 * baseline be placed. Work is done in pixels and divided by the scale at the end. Character
 * indexes count from the start of the whole text at every stage, so shaping, breaks and clusters
 * can be matched by index.
 */
#include "Engine/Nodes/LabelLayout.h"

#include "Engine/Render/FontAtlas.h"

#include <linebreak.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

bool isLineBreak(char32_t c) { return (c >= 0x0a && c <= 0x0d) || c == 0x85 || c == 0x2028 || c == 0x2029; }

// Blanks that may stand past the end of a line: they take no room there and are not aligned.
bool isHangingSpace(char32_t c) {
    return c == 0x20 || c == 0x09 || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) ||
           (c >= 0x2008 && c <= 0x200b) || c == 0x205f || c == 0x3000;
}

// A tab is set as a blank, and other control characters as nothing, rather than as a missing glyph.
char32_t forShaping(char32_t c) {
    if (c == 0x09) return 0x20;
    if (c < 0x20 || c == 0x7f) return 0x200b;
    return c;
}

// Characters shaped together, in reading order.
struct Run {
    std::size_t first = 0, end = 0;
    float advance = 0.0f;
    bool space = true;
};

struct Paragraph {
    std::vector<ShapedGlyph> glyphs;
    std::vector<std::size_t> starts; // of the runs, ascending
    std::vector<Run> runs;
    // Finds the last run that starts at or before the character: with starts 0, 3 and 5, character
    // 4 gives run 1. The character must not lie before the paragraph, or the subtraction wraps.
    std::size_t runOf(std::size_t character) const {
        return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), character) -
                                        starts.begin()) -
               1;
    }
};

struct Line {
    const Paragraph* paragraph = nullptr;
    std::size_t first = 0, end = 0; // characters
    float width = 0.0f;             // pixels, without the blanks at its end
};

Paragraph shapeParagraph(const FontAtlas& font, const std::vector<char32_t>& shaping, std::size_t start,
                         std::size_t end) {
    Paragraph paragraph;
    paragraph.glyphs = font.shape(shaping, start, end - start);
    // The paragraph's own start is always among the starts, so an empty paragraph still has one
    // run and runOf has a valid answer even if no glyph names the first character.
    paragraph.starts.push_back(start);
    for (const ShapedGlyph& glyph : paragraph.glyphs)
        paragraph.starts.push_back(glyph.cluster);
    std::sort(paragraph.starts.begin(), paragraph.starts.end());
    paragraph.starts.erase(std::unique(paragraph.starts.begin(), paragraph.starts.end()),
                           paragraph.starts.end());
    for (std::size_t k = 0; k < paragraph.starts.size(); ++k) {
        Run run;
        run.first = paragraph.starts[k];
        run.end = k + 1 < paragraph.starts.size() ? paragraph.starts[k + 1] : end;
        for (std::size_t c = run.first; c < run.end; ++c)
            run.space = run.space && isHangingSpace(shaping[c]);
        paragraph.runs.push_back(run);
    }
    // Advances are added by cluster, not by position in the list, because glyphs come in visual
    // order while runs are in reading order.
    for (const ShapedGlyph& glyph : paragraph.glyphs)
        paragraph.runs[paragraph.runOf(glyph.cluster)].advance += glyph.advance;
    return paragraph;
}

// Greedy: a line takes runs while they fit, then ends at the last place where a break is allowed, or,
// when there is none since the line began, before the run that does not fit.
void breakIntoLines(const Paragraph& paragraph, std::size_t start, std::size_t end,
                    const std::vector<char>& breaks, float wrapWidth, std::vector<Line>& lines) {
    // Keeps float rounding in the running sum from pushing out a run that fits exactly.
    constexpr float slack = 0.01f;
    std::size_t lineStart = start, breakAt = start;
    float width = 0.0f, widthAtBreak = 0.0f;
    // Ends the current line and begins the next at the same character. Blanks add to the total but
    // not to the visible width until something follows them: advances 10, 10 and a blank of 5 give
    // a width of 20.
    const auto emit = [&](std::size_t lineEnd) {
        Line line{&paragraph, lineStart, lineEnd, 0.0f};
        float visible = 0.0f, total = 0.0f;
        for (std::size_t k = paragraph.runOf(lineStart); k < paragraph.runs.size(); ++k) {
            const Run& run = paragraph.runs[k];
            if (run.first >= lineEnd) break;
            total += run.advance;
            if (!run.space) visible = total;
        }
        line.width = visible;
        lines.push_back(line);
        lineStart = lineEnd;
    };
    for (const Run& run : paragraph.runs) {
        if (run.first >= end) break;
        // Blanks do not start a new line, however wide. A run at the line's start is not moved
        // either, so a run wider than the wrap width still gets a line and the loop goes on.
        if (wrapWidth > 0.0f && !run.space && run.first > lineStart &&
            width + run.advance > wrapWidth + slack) {
            if (breakAt > lineStart) {
                emit(breakAt);
                // What stays in the width is the part carried over to the new line. With a wrap of
                // 50 and advances of 10, "aaa bbb" overflows at the second b: width 50 less 40 at
                // the break leaves 10 for the first b.
                width -= widthAtBreak;
            }
            // Reached with no allowed break, or when the carried part and this run are still too
            // wide together. The test on the line's start avoids an empty line when the break was
            // right before this run.
            if (run.first > lineStart && width + run.advance > wrapWidth + slack) {
                emit(run.first);
                width = 0.0f;
            }
            breakAt = lineStart;
            widthAtBreak = 0.0f;
        }
        width += run.advance;
        // Only the break after a run's last character counts, so a ligature is not split. The
        // length test guards the index for an empty run.
        if (run.end > run.first && breaks[run.end - 1] == LINEBREAK_ALLOWBREAK) {
            breakAt = run.end;
            widthAtBreak = width;
        }
    }
    // Also gives an empty paragraph its line, which is what makes blank lines take up height.
    emit(end);
}

} // namespace

LabelLayout layOutText(const FontAtlas& font, std::vector<char32_t> characters,
                       const LayoutSettings& settings) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { init_linebreak(); });

    LabelLayout layout;
    layout.characters = std::move(characters);
    const std::vector<char32_t>& text = layout.characters;
    const std::size_t n = text.size();
    const float scale = settings.pixelsPerPoint > 0.0f ? settings.pixelsPerPoint : 1.0f;
    // The setting is in points and is scaled; the font's own height is used as pixels already.
    const float lineHeight = settings.lineHeight > 0.0f ? settings.lineHeight * scale : font.getLineHeight();
    layout.lineHeight = lineHeight / scale;
    layout.clusterOfCharacter.assign(n, -1);
    layout.size = settings.dimensions;
    if (n == 0) return layout;

    std::vector<char> breaks(n);
    static_assert(sizeof(char32_t) == sizeof(utf32_t));
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(text.data()), n, nullptr, breaks.data());
    // One character replaces one character, so indexes in this copy fit the text and the breaks,
    // which were found on the unchanged text.
    std::vector<char32_t> shaping(n);
    std::transform(text.begin(), text.end(), shaping.begin(), forShaping);

    const Size& box = settings.dimensions;
    // The narrower of the two limits wins, and 0 means no limit: 200 and a box of 150 give 150
    // points, or 300 pixels at a scale of 2.
    float wrap = settings.maxLineWidth;
    if (box.width > 0.0f) wrap = wrap > 0.0f ? std::min(wrap, box.width) : box.width;
    wrap *= scale;

    // A paragraph ends at each line break; CR LF is one break.
    std::vector<Paragraph> paragraphs;
    // Lines keep pointers into this vector, so it must not reallocate while paragraphs are added.
    // One per line break character plus one is the most there can be.
    paragraphs.reserve(std::count_if(text.begin(), text.end(), isLineBreak) + 1);
    std::vector<Line> lines;
    // Runs one step past the text to close the last paragraph.
    for (std::size_t i = 0, start = 0; i <= n; ++i) {
        if (i < n && !(isLineBreak(text[i]) && breaks[i] == LINEBREAK_MUSTBREAK)) continue;
        // The CR of a CR LF pair is no mandatory break by itself, so it is still in the range here
        // and is stepped over before shaping.
        std::size_t end = i;
        while (end > start && isLineBreak(text[end - 1]))
            --end;
        paragraphs.push_back(shapeParagraph(font, shaping, start, end));
        breakIntoLines(paragraphs.back(), start, end, breaks, wrap, lines);
        start = i + 1;
    }

    float widest = 0.0f;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    const float boxWidth = box.width > 0.0f ? box.width * scale : widest;
    const float textHeight = static_cast<float>(lines.size()) * lineHeight;
    const float boxHeight = box.height > 0.0f ? box.height * scale : textHeight;
    // The upper edge of the text block, with y pointing up. A text 40 high centred in a box of 100
    // has its top at 70 and its bottom at 30.
    float top = boxHeight;
    if (settings.vertical == TextVAlignment::Center) top = (boxHeight + textHeight) / 2.0f;
    if (settings.vertical == TextVAlignment::Bottom) top = textHeight;
    // The font's ascent and descent stand in the middle of each line's height.
    const float ascent = font.getAscender(), descent = font.getDescender();
    const float lead = (lineHeight - (ascent - descent)) / 2.0f;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float pen = 0.0f;
        if (settings.horizontal == TextHAlignment::Center) pen = (boxWidth - line.width) / 2.0f;
        if (settings.horizontal == TextHAlignment::Right) pen = boxWidth - line.width;
        // Each baseline is worked out from the top rather than from the line before, so rounding
        // does not add up down the text.
        const float baseline = std::round(top - static_cast<float>(l) * lineHeight - lead - ascent);
        // No character has index n, so the first glyph of a line opens a cluster.
        std::size_t current = n;
        for (const ShapedGlyph& glyph : line.paragraph->glyphs) {
            if (glyph.cluster < line.first || glyph.cluster >= line.end) continue;
            if (glyph.cluster != current) {
                current = glyph.cluster;
                const Run& run = line.paragraph->runs[line.paragraph->runOf(current)];
                layout.clusters.push_back({run.first, run.end - run.first, layout.glyphs.size(), 0});
                const int cluster = static_cast<int>(layout.clusters.size() - 1);
                // Every character of the run gets the same cluster, as both letters of a ligature
                // do. Line breaks lie in no run and keep -1.
                std::fill(layout.clusterOfCharacter.begin() + static_cast<std::ptrdiff_t>(run.first),
                          layout.clusterOfCharacter.begin() + static_cast<std::ptrdiff_t>(run.end), cluster);
            }
            // Only the stored position is rounded; the pen itself keeps its fraction. Advances of
            // 7.4 put glyphs at 0, 7 and 15, where a rounded pen would drift to 14.
            const Vec2 at{std::round(pen + glyph.offsetX), baseline + std::round(glyph.offsetY)};
            layout.glyphs.push_back({glyph.index, at / scale});
            ++layout.clusters.back().glyphCount;
            pen += glyph.advance;
        }
    }
    layout.lineCount = lines.size();
    layout.size = {boxWidth / scale, boxHeight / scale};
    return layout;
}

} // namespace engine
