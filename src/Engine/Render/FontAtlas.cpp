/*
 * Turns a font file's bytes into shaped runs of glyphs and into coverage bitmaps packed in square
 * pages. load opens the face and its shaper; shape then gives glyph indices and pen moves, and
 * getGlyph takes such an index, draws it on first use and remembers where it lies. Drawing goes
 * through render, which strokes, rasterises and blurs, then finds room with place and copies the
 * bitmap into the page's own memory. No GL call is made until getTexture uploads the changed rows,
 * so it has to be asked again after new glyphs were drawn.
 */
#include "Engine/Render/FontAtlas.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/GL.h"
#include "Engine/Render/Texture2D.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Pages grow to fit a glyph, up to this side; a bigger glyph is not drawn.
constexpr int maxPageSide = 4096;

// The one FreeType library, shared by every face; it goes when the last face has gone.
std::shared_ptr<FT_LibraryRec_> freeTypeLibrary() {
    // Weak, so this variable alone does not keep the library open; each FaceData holds a strong
    // reference. After the last one goes, the next call starts FreeType again.
    static std::weak_ptr<FT_LibraryRec_> shared;
    if (auto library = shared.lock()) return library;
    FT_Library raw = nullptr;
    if (const FT_Error error = FT_Init_FreeType(&raw); error != 0) {
        log("Fonts cannot be read: FreeType does not start (error %d)", error);
        return nullptr;
    }
    std::shared_ptr<FT_LibraryRec_> library(raw, [](FT_Library library) { FT_Done_FreeType(library); });
    shared = library;
    return library;
}

// The smallest power of two not below the value: 100 gives 128. Doubling ends at 8192, so 4097 or
// anything larger gives 8192, which FontAtlas::place recognises as too big, and the side cannot
// overflow.
int nextPowerOfTwo(int value) {
    int side = 1;
    while (side < value && side < maxPageSide * 2)
        side *= 2;
    return side;
}

// Index in the top 32 bits, stroke in the next 16, blur in the lowest 16: index 5 with stroke 2
// and blur 3 is 0x0000000500020003. Strokes or blurs that differ only above 16 bits would share a
// key.
std::uint64_t glyphKey(std::uint32_t index, GlyphForm form) {
    return (static_cast<std::uint64_t>(index) << 32) |
           (static_cast<std::uint64_t>(form.stroke & 0xffff) << 16) |
           static_cast<std::uint64_t>(form.blur & 0xffff);
}

// A coverage bitmap with its place relative to the pen.
struct Coverage {
    int width = 0, height = 0, left = 0, top = 0;
    std::vector<std::uint8_t> pixels;
};

// A Gaussian of about the radius (two standard deviations), one direction at a time; the bitmap grows
// by the radius on every side.
Coverage blurred(const Coverage& source, int radius) {
    Coverage out;
    out.width = source.width + 2 * radius;
    out.height = source.height + 2 * radius;
    out.left = source.left - radius;
    // y runs up from the baseline, so the added rows above raise the top, while the added columns
    // move the left edge down in x.
    out.top = source.top + radius;
    const float sigma = static_cast<float>(radius) / 2.0f;
    std::vector<float> kernel(static_cast<std::size_t>(2 * radius + 1));
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        const float weight = std::exp(-static_cast<float>(i * i) / (2.0f * sigma * sigma));
        kernel[static_cast<std::size_t>(i + radius)] = weight;
        sum += weight;
    }
    // Weights that sum to 1 keep solid areas at full coverage. For radius 2 sigma is 1, the raw
    // sum is about 2.48 and the middle weight ends near 0.40.
    for (float& weight : kernel)
        weight /= sum;

    const auto index = [&](int x, int y) { return static_cast<std::size_t>(y) * out.width + x; };
    // The source sits in the middle of a zeroed bitmap of the final size, so ink can spread by the
    // full radius without being cut off.
    std::vector<float> padded(static_cast<std::size_t>(out.width) * out.height, 0.0f);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x)
            padded[index(x + radius, y + radius)] =
                source.pixels[static_cast<std::size_t>(y) * source.width + x] / 255.0f;
    }
    // Rows first, then columns over that result: a Gaussian splits this way, and each pixel costs
    // two runs of 2 * radius + 1 samples instead of their square. Samples beyond the edge count as
    // zero.
    std::vector<float> across(padded.size(), 0.0f);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            float value = 0.0f;
            for (int k = -radius; k <= radius; ++k) {
                const int from = x + k;
                if (from >= 0 && from < out.width)
                    value += padded[index(from, y)] * kernel[static_cast<std::size_t>(k + radius)];
            }
            across[index(x, y)] = value;
        }
    }
    out.pixels.resize(padded.size());
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            float value = 0.0f;
            for (int k = -radius; k <= radius; ++k) {
                const int from = y + k;
                if (from >= 0 && from < out.height)
                    value += across[index(x, from)] * kernel[static_cast<std::size_t>(k + radius)];
            }
            out.pixels[index(x, y)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
        }
    }
    return out;
}

} // namespace

// ---- AtlasPage

AtlasPage::AtlasPage(int side) : side_(side), coverage_(static_cast<std::size_t>(side) * side, 0) {}

// Shelves fill left to right and stack downwards. On a fresh page a 20 x 30 bitmap takes a 22 x 32
// cell and lands at (1, 1); the next one lands at x = 23. The blank border keeps filtered sampling
// from picking up a neighbour. x and y are set only on success.
bool AtlasPage::place(int width, int height, int& x, int& y) {
    const int w = width + 2, h = height + 2;
    if (w > side_ || h > side_) return false;
    // The open shelf is closed for good here: the next starts below its tallest cell, and space
    // left at its end is not used again.
    if (shelfX_ + w > side_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > side_) return false;
    x = shelfX_ + 1;
    y = shelfY_ + 1;
    shelfX_ += w;
    // The open shelf is the lowest one, so a taller bitmap may still deepen it without running
    // into anything.
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// The rectangle must come from place; nothing here checks it against the page.
void AtlasPage::write(int x, int y, int width, int height, const std::uint8_t* coverage, int pitch) {
    for (int row = 0; row < height; ++row) {
        std::copy_n(coverage + static_cast<std::ptrdiff_t>(row) * pitch, width,
                    coverage_.begin() + static_cast<std::ptrdiff_t>(y + row) * side_ + x);
    }
    // An empty range takes the new rows as they are; otherwise the range widens to cover both.
    // Rows [1, 31) and then [40, 50) become [1, 50), so the rows between are uploaded again too.
    if (dirtyBottom_ <= dirtyTop_) {
        dirtyTop_ = y;
        dirtyBottom_ = y + height;
    } else {
        dirtyTop_ = std::min(dirtyTop_, y);
        dirtyBottom_ = std::max(dirtyBottom_, y + height);
    }
}

// Needs a current GL context whenever there is something to make or upload. The page keeps
// ownership of the texture, and on failure the dirty rows stay marked for the next call.
Texture2D* AtlasPage::getTexture() {
    if (!texture_ || !texture_->isValid()) {
        texture_ = Texture2D::createEmpty(side_, side_, PixelFormat::RGBA8888);
        if (!texture_) return nullptr;
        // A new texture holds none of the earlier glyphs, so the whole page is sent from the
        // coverage kept in memory.
        dirtyTop_ = 0;
        dirtyBottom_ = side_;
    }
    if (dirtyBottom_ > dirtyTop_) {
        // White, premultiplied by the coverage: the vertex colour gives the letter its colour.
        const std::size_t first = static_cast<std::size_t>(dirtyTop_) * side_;
        // Full-width rows are sent because GLES 2.0 cannot skip bytes between the rows of an
        // upload.
        const std::size_t count = static_cast<std::size_t>(dirtyBottom_ - dirtyTop_) * side_;
        std::vector<std::uint8_t> rgba(count * 4);
        for (std::size_t i = 0; i < count; ++i)
            std::fill_n(rgba.begin() + static_cast<std::ptrdiff_t>(i * 4), 4, coverage_[first + i]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture_->getName());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, side_, dirtyBottom_ - dirtyTop_, GL_RGBA,
                        GL_UNSIGNED_BYTE, rgba.data());
        // Texture unit 0 is left active with no 2D texture bound, so a caller has to bind its own
        // before drawing.
        glBindTexture(GL_TEXTURE_2D, 0);
        dirtyTop_ = dirtyBottom_ = 0;
    }
    return texture_.get();
}

// ---- FontAtlas

struct FontAtlas::FaceData {
    std::shared_ptr<FT_LibraryRec_> library;
    std::shared_ptr<const std::vector<unsigned char>> bytes;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    FT_Stroker stroker = nullptr;

    ~FaceData() {
        if (shaper) hb_font_destroy(shaper);
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
    }
};

std::shared_ptr<FontAtlas> FontAtlas::load(const std::string& path,
                                           std::shared_ptr<const std::vector<unsigned char>> bytes,
                                           float pixelSize) {
    auto data = std::make_unique<FaceData>();
    data->library = freeTypeLibrary();
    if (!data->library || !bytes) return nullptr;
    data->bytes = std::move(bytes);
    if (const FT_Error error = FT_New_Memory_Face(data->library.get(), data->bytes->data(),
                                                  static_cast<FT_Long>(data->bytes->size()), 0, &data->face);
        error != 0) {
        log("Cannot read the font %s: not a font that FreeType knows (error %d)", path.c_str(), error);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(data->face)) {
        log("Cannot use the font %s: it has no outlines", path.c_str());
        return nullptr;
    }
    // Sizes are in 64ths of a point, and at 72 dpi a point is a pixel: 24.5 pixels is 1568. The
    // zero width means the same as the height. This comes before the shaper is made, because
    // HarfBuzz takes its scale from the face at that moment.
    if (const FT_Error error = FT_Set_Char_Size(data->face, 0, std::lround(pixelSize * 64.0f), 72, 72);
        error != 0) {
        log("Cannot set the font %s to %g pixels (error %d)", path.c_str(), pixelSize, error);
        return nullptr;
    }
    FT_Select_Charmap(data->face, FT_ENCODING_UNICODE);
    // The shaper takes its own reference to the face, so both the shaper's release and
    // FT_Done_Face are needed to free it.
    data->shaper = hb_ft_font_create_referenced(data->face);

    std::shared_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->path_ = path;
    atlas->pixelSize_ = pixelSize;
    const FT_Size_Metrics& metrics = data->face->size->metrics;
    atlas->ascender_ = static_cast<float>(metrics.ascender) / 64.0f;
    atlas->descender_ = static_cast<float>(metrics.descender) / 64.0f;
    atlas->lineHeight_ = static_cast<float>(metrics.height) / 64.0f;
    // About eight ems a side: 24 pixels gives 192, so 256; 48 gives 384, so 512; 300 gives 4096,
    // cut to 2048. A single large glyph can still get a bigger page in place.
    atlas->pageSide_ = std::clamp(nextPowerOfTwo(static_cast<int>(pixelSize * 8.0f)), 256, 2048);
    atlas->face_ = std::move(data);
    return atlas;
}

// Defined here, where FaceData is complete, as the unique_ptr to it needs for deletion.
FontAtlas::~FontAtlas() = default;

std::vector<ShapedGlyph> FontAtlas::shape(const std::vector<char32_t>& text, std::size_t start,
                                          std::size_t count) const {
    std::vector<ShapedGlyph> glyphs;
    // An empty or overlong range gives no glyphs.
    if (count == 0 || start + count > text.size()) return glyphs;
    hb_buffer_t* buffer = hb_buffer_create();
    static_assert(sizeof(char32_t) == sizeof(std::uint32_t));
    // HarfBuzz gets the whole text plus the range, so letters at the range's ends join as their
    // neighbours require, and clusters count from the start of the text: a range from 4 has
    // clusters from 4 on.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(text.data()),
                        static_cast<int>(text.size()), static_cast<unsigned>(start), static_cast<int>(count));
    // Direction and script are guessed once from the run's characters, so the caller should pass
    // runs of a single script.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face_->shaper, buffer, nullptr, 0);
    unsigned length = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &length);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &length);
    glyphs.reserve(length);
    for (unsigned i = 0; i < length; ++i) {
        // After shaping, codepoint holds the glyph's index in the font and no longer a character.
        // Positions are in 64ths of a pixel.
        glyphs.push_back({infos[i].codepoint, infos[i].cluster,
                          static_cast<float>(positions[i].x_advance) / 64.0f,
                          static_cast<float>(positions[i].x_offset) / 64.0f,
                          static_cast<float>(positions[i].y_offset) / 64.0f});
    }
    hb_buffer_destroy(buffer);
    return glyphs;
}

const AtlasGlyph& FontAtlas::getGlyph(std::uint32_t index, GlyphForm form) {
    const std::uint64_t key = glyphKey(index, form);
    if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
    // Glyphs without ink, and those that failed to load or fit, are stored as well, so they are
    // not tried again on every call.
    return glyphs_.emplace(key, render(index, form)).first->second;
}

AtlasGlyph FontAtlas::render(std::uint32_t index, GlyphForm form) {
    AtlasGlyph result;
    FT_Face face = face_->face;
    // Embedded bitmaps are refused because the stroker works on outlines only.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return result;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return result;
    if (form.stroke > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (!face_->stroker) FT_Stroker_New(face_->library.get(), &face_->stroker);
        if (face_->stroker) {
            // The radius is in 64ths of a pixel: a stroke of 2 is 128 and moves the edge out by
            // two pixels.
            FT_Stroker_Set(face_->stroker, static_cast<FT_Fixed>(form.stroke) * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            // The outer border alone: the letter grown outwards by the stroke, its inside filled.
            FT_Glyph_StrokeBorder(&glyph, face_->stroker, false, true);
        }
    }
    // On success the outline glyph is freed and replaced by the bitmap glyph; on failure the
    // pointer still holds the old one. Either way exactly one glyph is left to release.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) != 0) {
        FT_Done_Glyph(glyph);
        return result;
    }
    const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    Coverage coverage;
    coverage.width = static_cast<int>(bitmap.width);
    coverage.height = static_cast<int>(bitmap.rows);
    coverage.left = bitmapGlyph->left;
    coverage.top = bitmapGlyph->top;
    coverage.pixels.resize(static_cast<std::size_t>(coverage.width) * coverage.height);
    for (int y = 0; y < coverage.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < coverage.width; ++x) {
            // One-bit rows hold eight pixels a byte, leftmost in the highest bit: x = 10 is byte
            // 1, shifted by 5.
            const std::uint8_t value = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                           ? ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0)
                                           : row[x];
            coverage.pixels[static_cast<std::size_t>(y) * coverage.width + x] = value;
        }
    }
    FT_Done_Glyph(glyph);

    // Blurring follows stroking, so a form with both is a soft edge around the grown letter.
    if (coverage.width > 0 && coverage.height > 0 && form.blur > 0) coverage = blurred(coverage, form.blur);
    result.left = coverage.left;
    result.top = coverage.top;
    if (coverage.width == 0 || coverage.height == 0 || !place(coverage.width, coverage.height, result)) {
        return result;
    }
    result.page->write(result.x, result.y, coverage.width, coverage.height, coverage.pixels.data(),
                       coverage.width);
    return result;
}

bool FontAtlas::place(int width, int height, AtlasGlyph& glyph) {
    // Only the newest page is tried; gaps in earlier ones stay empty.
    if (!pages_.empty() && pages_.back()->place(width, height, glyph.x, glyph.y)) {
        glyph.page = pages_.back();
    } else {
        // The 2 is the blank border AtlasPage::place adds: a 255-pixel glyph needs 257, hence a
        // page of 512. The largest side that fits is 4094, since 4095 needs 4097 and the side
        // becomes 8192.
        const int side = std::max(pageSide_, nextPowerOfTwo(std::max(width, height) + 2));
        if (side > maxPageSide) {
            log("A glyph of %d x %d pixels of the font %s is too big to draw", width, height, path_.c_str());
            return false;
        }
        auto page = std::make_shared<AtlasPage>(side);
        if (!page->place(width, height, glyph.x, glyph.y)) return false;
        pages_.push_back(page);
        glyph.page = std::move(page);
    }
    glyph.width = width;
    glyph.height = height;
    return true;
}

} // namespace engine
