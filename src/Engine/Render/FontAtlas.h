#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture2D;
class AtlasPage;

// One glyph as shaping places it: its index in the font, the character (from 0) that its cluster starts
// at, and its advance and offset from the pen, in pixels.
struct ShapedGlyph {
    std::uint32_t index = 0;
    std::uint32_t cluster = 0;
    float advance = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// A glyph drawn into an atlas page, in one of its forms. The bitmap's top left stands at (left, top) from
// the pen on the baseline, y up; x and y are its place in the page, from the page's top left, in pixels.
struct AtlasGlyph {
    std::shared_ptr<AtlasPage> page;
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, top = 0;
    bool isEmpty() const { return width == 0 || height == 0; }
};

// The forms a glyph is drawn in: the letter itself, grown outwards by a stroke, and blurred, in whole
// pixels.
struct GlyphForm {
    int stroke = 0;
    int blur = 0;
    bool operator==(const GlyphForm&) const = default;
};

// A square of glyph coverage, filled shelf by shelf. The coverage is kept here, and the texture (white,
// premultiplied by the coverage) is made, or brought up to date with what was added since, when asked
// for; so glyphs can be laid out with no drawing context, and a lost context costs only an upload.
class AtlasPage {
public:
    explicit AtlasPage(int side);
    AtlasPage(const AtlasPage&) = delete;
    AtlasPage& operator=(const AtlasPage&) = delete;

    int getSide() const { return side_; }
    // Finds room for a bitmap (with a blank pixel around it); false when the page is full.
    bool place(int width, int height, int& x, int& y);
    // Rows of 8-bit coverage, pitch bytes apart.
    void write(int x, int y, int width, int height, const std::uint8_t* coverage, int pitch);
    std::uint8_t coverageAt(int x, int y) const { return coverage_[static_cast<std::size_t>(y) * side_ + x]; }
    // Empty when no texture can be made (logged by the texture).
    Texture2D* getTexture();

private:
    int side_;
    std::vector<std::uint8_t> coverage_;
    int shelfY_ = 0, shelfHeight_ = 0, shelfX_ = 0;
    // Rows written since the last upload: [dirtyTop_, dirtyBottom_).
    int dirtyTop_ = 0, dirtyBottom_ = 0;
    std::shared_ptr<Texture2D> texture_;
};

// One font file at one size: a FreeType face, its shaper, its metrics and its glyphs in atlas pages.
// The size is the em in pixels. Made only by the font cache; shared by the labels that use it, which may
// keep it after the cache has let it go.
class FontAtlas {
public:
    // Reads the face from the file's bytes, which it shares. Empty when FreeType cannot (logged).
    static std::shared_ptr<FontAtlas>
    load(const std::string& path, std::shared_ptr<const std::vector<unsigned char>> bytes, float pixelSize);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    const std::string& getPath() const { return path_; }
    float getPixelSize() const { return pixelSize_; }
    // Pixels; the descender is below the baseline, so negative.
    float getAscender() const { return ascender_; }
    float getDescender() const { return descender_; }
    float getLineHeight() const { return lineHeight_; }

    // Shapes characters [start, start + count) of the text, read in the context of the whole text; the
    // clusters count characters of the whole text. The glyphs come in visual order.
    std::vector<ShapedGlyph> shape(const std::vector<char32_t>& text, std::size_t start,
                                   std::size_t count) const;
    // The glyph in that form, rendered into a page on first use. Empty (no page) when it has no ink.
    const AtlasGlyph& getGlyph(std::uint32_t index, GlyphForm form = {});
    std::size_t getPageCount() const { return pages_.size(); }

private:
    struct FaceData;
    FontAtlas() = default;
    AtlasGlyph render(std::uint32_t index, GlyphForm form);
    bool place(int width, int height, AtlasGlyph& glyph);

    std::string path_;
    float pixelSize_ = 0.0f;
    float ascender_ = 0.0f, descender_ = 0.0f, lineHeight_ = 0.0f;
    std::unique_ptr<FaceData> face_;
    std::vector<std::shared_ptr<AtlasPage>> pages_;
    int pageSide_ = 256;
    // By glyph index and form; the map's nodes stay where they are, so references to them hold.
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
};

} // namespace engine
