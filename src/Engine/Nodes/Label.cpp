/*
 * Turns a string into positioned, textured quads and keeps the parts of the result that callers
 * may have changed. A change of text or layout passes through changeLayout to updateContent, which
 * decodes and lays out the text, measures the ink of its letters, carries over the letter nodes
 * that still fit and warms the atlas. Changes to effects leave the layout alone and go to
 * renderGlyphs. Drawing walks the layers from back to front, groups their quads by atlas page and
 * hands them to the renderer. The font works in pixels and everything else in points, so
 * pixelsPerPoint_ stands at each crossing between the two.
 */
#include "Engine/Nodes/Label.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/FontAtlas.h"
#include "Engine/Render/FontAtlasCache.h"
#include "Engine/Scene/Director.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A side of a box, or a width: a length in points, or 0 for none.
float lengthOrNone(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }

// Only sizes too large to draw are brought down; the caller decides what a size of 0 or less means.
int effectSize(int size, const char* what) {
    // Negative sizes pass through as they are: enableShadow raises them to 0, and fillLayers makes
    // no outline layer from them.
    if (size <= limits::maxTextEffectSize) return size;
    log("A label's %s of %d points is above the %d allowed; it is drawn at %d", what, size,
        limits::maxTextEffectSize, limits::maxTextEffectSize);
    return limits::maxTextEffectSize;
}

// Scales one 8-bit component by another taken as a fraction of 255, rounding down. 255 leaves the
// other value as it was, and 128 with 128 gives 16384 / 255 = 64. The product is computed as an
// int, so it cannot overflow before the division.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a * b / 255); }

// Quads of one atlas page, for one layer of the label.
struct Batch {
    // Borrowed, and compared by address in batchOf. A pointer left over from an earlier layer or
    // frame is not looked at, because the search stops at batchCount.
    AtlasPage* page = nullptr;
    std::vector<Vertex> vertices;
};

// One index list serves every label. 65536 / 4 = 16384 quads use corners 0 to 65535, just what 16
// bits can count. Each quad is the triangles (0, 1, 2) and (2, 1, 3), which share the diagonal
// from corner 1 to corner 2, so draw must emit corners as bottom left, bottom right, top left, top
// right.
const std::vector<std::uint16_t>& quadIndices() {
    static const std::vector<std::uint16_t> indices = [] {
        std::vector<std::uint16_t> all;
        constexpr std::size_t quads = 65536 / 4;
        all.reserve(quads * 6);
        for (std::size_t q = 0; q < quads; ++q) {
            const auto base = static_cast<std::uint16_t>(q * 4);
            all.insert(all.end(),
                       {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                        static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 1),
                        static_cast<std::uint16_t>(base + 3)});
        }
        return all;
    }();
    return indices;
}

} // namespace

// The lists that drawing fills, kept from frame to frame so that a frame allocates nothing once they are
// large enough. Labels draw on one thread, one at a time.
struct Label::DrawScratch {
    std::vector<Label::Layer> layers;
    std::vector<Mat4> letterTransforms;
    std::vector<Batch> batches;
    // Batches in use for the current layer. Entries past it stay in the list so that their vertex
    // storage can be reused.
    std::size_t batchCount = 0;

    // Finds the page's batch by a linear search, or opens one. The reference holds only until the
    // next call, since emplace_back may move the list.
    Batch& batchOf(AtlasPage* page) {
        for (std::size_t i = 0; i < batchCount; ++i) {
            if (batches[i].page == page) return batches[i];
        }
        if (batchCount == batches.size()) batches.emplace_back();
        Batch& batch = batches[batchCount++];
        batch.page = page;
        batch.vertices.clear();
        return batch;
    }
};

Label::DrawScratch& Label::drawScratch() {
    static DrawScratch scratch;
    return scratch;
}

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                                     Size dimensions, TextHAlignment horizontal, TextVAlignment vertical) {
    // Written as a negation so that NaN is refused along with 0 and negative sizes; infinity fails
    // the upper bound.
    if (!(fontSize > 0.0f) || fontSize > limits::maxFontSize) {
        log("A label cannot have a font size of %g points: it must be above 0 and at most %g", fontSize,
            limits::maxFontSize);
        return nullptr;
    }
    auto label = std::make_shared<Label>();
    if (!label->init(text, fontFile, fontSize)) return nullptr;
    // The settings are written directly and laid out once at the end. The setters would set the
    // text once per change, and would skip the layout altogether for values equal to the defaults,
    // leaving the label without letters.
    label->settings_.dimensions = {lengthOrNone(dimensions.width), lengthOrNone(dimensions.height)};
    label->settings_.horizontal = horizontal;
    label->settings_.vertical = vertical;
    label->changeLayout();
    return label;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

Label::~Label() = default;

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize) {
    // The scale is read once, here, and kept for the label's life. A 20 point font at a scale of 2
    // is fetched at 40 pixels, and its metrics are divided by 2 again on the way back to points.
    pixelsPerPoint_ = Director::exists() ? Director::getInstance().getContentScaleFactor() : 1.0f;
    // Catches NaN as well as 0 and below; the scale is a divisor later on.
    if (!(pixelsPerPoint_ > 0.0f)) pixelsPerPoint_ = 1.0f;
    font_ = FontAtlasCache::getInstance().getFont(fontFile, fontSize * pixelsPerPoint_);
    if (!font_) return false;
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize;
    settings_.pixelsPerPoint = pixelsPerPoint_;
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    changeLayout();
}

void Label::setAlignment(TextHAlignment horizontal, TextVAlignment vertical) {
    if (horizontal == settings_.horizontal && vertical == settings_.vertical) return;
    settings_.horizontal = horizontal;
    settings_.vertical = vertical;
    changeLayout();
}

void Label::setDimensions(float width, float height) {
    // Cleaned before the comparison: a raw NaN would differ from any stored value and force a new
    // layout on every call.
    const Size dimensions{lengthOrNone(width), lengthOrNone(height)};
    if (dimensions == settings_.dimensions) return;
    settings_.dimensions = dimensions;
    changeLayout();
}

void Label::setMaxLineWidth(float width) {
    const float value = lengthOrNone(width);
    if (value == settings_.maxLineWidth) return;
    settings_.maxLineWidth = value;
    changeLayout();
}

void Label::setLineHeight(float height) {
    // This keeps what was asked for, while getLineHeight reads the height that the last layout
    // settled on.
    const float value = lengthOrNone(height);
    if (value == settings_.lineHeight) return;
    settings_.lineHeight = value;
    changeLayout();
}

void Label::enableShadow(Color4B color, Size offset, int blurRadius) {
    effects_.shadow = true;
    effects_.shadowColor = color;
    // The offset goes into a matrix when drawing, where one non-finite component would spoil the
    // corners of the whole layer.
    effects_.shadowOffset = {std::isfinite(offset.width) ? offset.width : 0.0f,
                             std::isfinite(offset.height) ? offset.height : 0.0f};
    effects_.shadowBlur = std::max(effectSize(blurRadius, "shadow blur"), 0);
    renderGlyphs();
}

void Label::enableOutline(Color4B color, int size) {
    // The flag goes up whatever the size. With the default of -1 isOutlineEnabled answers true,
    // yet fillLayers adds no layer.
    effects_.outline = true;
    effects_.outlineColor = color;
    effects_.outlineSize = effectSize(size, "outline");
    renderGlyphs();
}

void Label::enableGlow(Color4B color) {
    effects_.glow = true;
    effects_.glowColor = color;
    renderGlyphs();
}

void Label::disableEffect(LabelEffect effect) {
    // Only the flags go down; the getters still give the last colours and sizes.
    if (effect == LabelEffect::Shadow || effect == LabelEffect::All) effects_.shadow = false;
    if (effect == LabelEffect::Outline || effect == LabelEffect::All) effects_.outline = false;
    if (effect == LabelEffect::Glow || effect == LabelEffect::All) effects_.glow = false;
}

// Every change of the text or its layout sets the text again at once, so that the content size is
// always that of what will be drawn.
void Label::changeLayout() {
    // Must be set before the call, since updateContent returns at once without it.
    layoutPending_ = true;
    updateContent();
}

void Label::updateContent() {
    // Without a font the flag stays up, so the work remains pending instead of being lost.
    if (!layoutPending_ || !font_) return;
    layoutPending_ = false;

    std::vector<char32_t> characters = decodeUtf8(text_);
    if (characters.size() > limits::maxLabelCharacters) {
        log("A label's text of %zu characters is above the %zu allowed; the rest is not shown",
            characters.size(), limits::maxLabelCharacters);
        // Only the decoded copy is cut: getString still gives the whole text, while
        // getStringLength counts what is left here.
        characters.resize(limits::maxLabelCharacters);
    }
    // Letters are kept where the text is the same: its beginning, and its end counted from the end.
    const std::vector<char32_t>& old = layout_.characters;
    // From "abcd" to "abXcd" the prefix is 2 and the suffix 2. The comparison has to come before
    // layOutText, which takes the characters away, and before layout_ is replaced, which `old`
    // refers to.
    const std::size_t oldCount = old.size(), newCount = characters.size();
    const std::size_t common = std::min(oldCount, newCount);
    std::size_t prefix = 0, suffix = 0;
    while (prefix < common && old[prefix] == characters[prefix])
        ++prefix;
    // The bound keeps the suffix from claiming characters that the prefix already has. From "aa"
    // to "aaa" the prefix is 2 and the suffix 0, so the third letter counts as new.
    while (suffix < common - prefix && old[oldCount - 1 - suffix] == characters[newCount - 1 - suffix])
        ++suffix;
    // Maps a run of new characters to where it began in the old text, or -1 if it touches a
    // changed one. In "abXcd", made from "abcd", the c at 3 came from 3 + 4 - 5 = 2, and the X
    // gives -1. A run that starts in the prefix and reaches beyond it also gives -1.
    const auto oldPosition = [&](std::size_t first, std::size_t count) -> std::ptrdiff_t {
        if (first + count <= prefix) return static_cast<std::ptrdiff_t>(first);
        if (first >= newCount - suffix)
            return static_cast<std::ptrdiff_t>(first + oldCount) - static_cast<std::ptrdiff_t>(newCount);
        return -1;
    };

    LabelLayout layout = layOutText(*font_, std::move(characters), settings_);
    std::vector<Letter> letters;
    // -1 marks a character without a letter, which getLetter answers with null.
    std::vector<int> letterOfCharacter(layout.characters.size(), -1);
    for (std::size_t c = 0; c < layout.clusters.size(); ++c) {
        const LabelLayout::Cluster& cluster = layout.clusters[c];
        // The letter's ink is the union of its glyphs' boxes, with y growing upwards. The first
        // glyph with ink sets the bounds, so the zeros they start from do not stretch the box
        // towards the origin.
        bool inked = false;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (std::size_t g = cluster.firstGlyph; g < cluster.firstGlyph + cluster.glyphCount; ++g) {
            const LabelLayout::Glyph& glyph = layout.glyphs[g];
            const AtlasGlyph& drawn = font_->getGlyph(glyph.index);
            if (drawn.isEmpty()) continue;
            const float left = glyph.pen.x + static_cast<float>(drawn.left) / pixelsPerPoint_;
            const float top = glyph.pen.y + static_cast<float>(drawn.top) / pixelsPerPoint_;
            const float right = left + static_cast<float>(drawn.width) / pixelsPerPoint_;
            const float bottom = top - static_cast<float>(drawn.height) / pixelsPerPoint_;
            minX = inked ? std::min(minX, left) : left;
            maxX = inked ? std::max(maxX, right) : right;
            minY = inked ? std::min(minY, bottom) : bottom;
            maxY = inked ? std::max(maxY, top) : top;
            inked = true;
        }
        // Blanks leave here: they have a cluster but no letter.
        if (!inked) continue;
        Letter letter;
        letter.ink = Rect(minX, minY, maxX - minX, maxY - minY);
        letter.cluster = c;
        if (const std::ptrdiff_t before = oldPosition(cluster.firstCharacter, cluster.characterCount);
            before >= 0) {
            const int kept = letterOfCharacter_[static_cast<std::size_t>(before)];
            if (kept >= 0) {
                const std::shared_ptr<LabelLetter>& node = letters_[static_cast<std::size_t>(kept)].node;
                // Unchanged characters may still be shaped into other groups. If a ligature of two
                // characters now falls apart, its node fails on the count for the first character
                // and on the start for the second, and is not carried over.
                if (node && node->getFirstCharacter() == static_cast<std::size_t>(before) &&
                    node->getCharacterCount() == cluster.characterCount) {
                    letter.node = node;
                    node->firstCharacter_ = cluster.firstCharacter;
                }
            }
        }
        // Every character of a cluster gets the same letter. The index is the current size, so
        // this has to happen before the push.
        std::fill_n(letterOfCharacter.begin() + static_cast<std::ptrdiff_t>(cluster.firstCharacter),
                    cluster.characterCount, static_cast<int>(letters.size()));
        letters.push_back(std::move(letter));
    }
    // These three are replaced together, as letters hold indices into the layout's clusters and
    // letterOfCharacter_ holds indices into the letters.
    layout_ = std::move(layout);
    letters_ = std::move(letters);
    letterOfCharacter_ = std::move(letterOfCharacter);
    for (Letter& letter : letters_) {
        // Overwrites any position given to the node from outside; its colour, opacity, scale and
        // rotation are not touched.
        if (letter.node) placeLetter(letter);
    }
    renderGlyphs();
    setContentSize(layout_.size);
}

void Label::fillLayers(std::vector<Layer>& layers) const {
    layers.clear();
    // Rounds to the nearest pixel, halves away from zero: 3 points at a scale of 1.5 are 4.5, so 5
    // pixels. A small outline at a scale below 0.5 can round to 0 and then gets no layer.
    const auto pixels = [&](int points) { return static_cast<int>(std::lround(points * pixelsPerPoint_)); };
    const int outline = effects_.outline && effects_.outlineSize > 0 ? pixels(effects_.outlineSize) : 0;
    if (effects_.shadow) {
        // The shadow's form includes the outline's size, so that an outlined letter casts a shadow
        // of its full width.
        layers.push_back({{outline, pixels(effects_.shadowBlur)},
                          effects_.shadowColor,
                          {effects_.shadowOffset.width, effects_.shadowOffset.height}});
    }
    if (effects_.glow && font_) {
        // A soft halo about an eighth of the em wide.
        const int reach = std::max(2, static_cast<int>(std::lround(font_->getPixelSize() / 8.0f)));
        layers.push_back({{reach, reach}, effects_.glowColor, {}});
    }
    if (outline > 0) layers.push_back({{outline, 0}, effects_.outlineColor, {}});
    // The letters come last, on top, and are the one layer that takes the label's tint and the
    // letters' own colours.
    layers.push_back({{0, 0}, textColor_, {}, true});
}

void Label::renderGlyphs() {
    if (!font_) return;
    std::vector<Layer> layers;
    fillLayers(layers);
    for (const Layer& layer : layers) {
        for (const Letter& letter : letters_) {
            const LabelLayout::Cluster& cluster = layout_.clusters[letter.cluster];
            // The glyph returned is dropped: the call is made for its effect on the atlas. The
            // forms must be those that draw asks for, which is why both take them from fillLayers.
            for (std::size_t g = cluster.firstGlyph; g < cluster.firstGlyph + cluster.glyphCount; ++g)
                font_->getGlyph(layout_.glyphs[g].index, layer.form);
        }
    }
}

void Label::placeLetter(Letter& letter) const {
    letter.node->setContentSize(letter.ink.size);
    // The middle of the ink goes with the centred anchor that getLetter sets.
    letter.node->setPosition({letter.ink.getMidX(), letter.ink.getMidY()});
}

std::shared_ptr<LabelLetter> Label::getLetter(std::size_t position) {
    updateContent();
    if (position >= letterOfCharacter_.size() || letterOfCharacter_[position] < 0) return nullptr;
    Letter& letter = letters_[static_cast<std::size_t>(letterOfCharacter_[position])];
    if (!letter.node) {
        const LabelLayout::Cluster& cluster = layout_.clusters[letter.cluster];
        // Nodes are made on request, so a label whose letters are never asked for carries none.
        // Later calls for any character of the same cluster return this node.
        letter.node = std::make_shared<LabelLetter>(cluster.firstCharacter, cluster.characterCount);
        letter.node->setAnchorPoint({0.5f, 0.5f});
        placeLetter(letter);
    }
    return letter.node;
}

void Label::draw(Renderer& renderer, const Mat4& transform) {
    updateContent();
    if (!font_ || letters_.empty()) return;

    DrawScratch& scratch = drawScratch();
    std::vector<Layer>& layers = scratch.layers;
    fillLayers(layers);
    const Color3B& tint = getDisplayedColor();
    const std::uint8_t opacity = getDisplayedOpacity();
    const float ppp = pixelsPerPoint_;
    std::vector<Mat4>& letterTransforms = scratch.letterTransforms;
    letterTransforms.resize(letters_.size());
    for (std::size_t l = 0; l < letters_.size(); ++l) {
        const Letter& letter = letters_[l];
        // Both cases map the letter's own space, with its origin at the bottom left of the ink,
        // into the label's. They are worked out once here, since every layer uses them.
        letterTransforms[l] =
            letter.node ? letter.node->getNodeToParentTransform()
                        : glm::translate(Mat4(1.0f), {letter.ink.origin.x, letter.ink.origin.y, 0.0f});
    }

    // A flip turns the content box over about its middle.
    const Size& box = getContentSize();
    Mat4 mirror(1.0f);
    // Sends x to width - x: in a box 100 wide, 10 lands on 90.
    if (flippedX_) mirror = glm::scale(glm::translate(mirror, {box.width, 0.0f, 0.0f}), {-1.0f, 1.0f, 1.0f});
    if (flippedY_) mirror = glm::scale(glm::translate(mirror, {0.0f, box.height, 0.0f}), {1.0f, -1.0f, 1.0f});

    for (const Layer& layer : layers) {
        // Batches start over for each layer; sharing them between layers would mix the drawing
        // order of shadow, glow, outline and letters.
        scratch.batchCount = 0;
        // The offset is applied outside the mirror, so a flip turns the shapes over but leaves the
        // shadow on its side.
        const Mat4 shifted = glm::translate(transform, {layer.offset.x, layer.offset.y, 0.0f}) * mirror;
        for (std::size_t l = 0; l < letters_.size(); ++l) {
            const Letter& letter = letters_[l];
            Color3B color{layer.color.r, layer.color.g, layer.color.b};
            std::uint8_t alpha = multiply(layer.color.a, opacity);
            if (letter.node) {
                if (!letter.node->isVisible()) continue;
                // A letter's opacity fades its shadow, glow and outline too, while its colour
                // reaches the letter layer alone.
                alpha = multiply(alpha, letter.node->getDisplayedOpacity());
                if (layer.letterColor) {
                    const Color3B& own = letter.node->getDisplayedColor();
                    color = {multiply(color.r, own.r), multiply(color.g, own.g), multiply(color.b, own.b)};
                }
            }
            if (layer.letterColor)
                color = {multiply(color.r, tint.r), multiply(color.g, tint.g), multiply(color.b, tint.b)};
            if (alpha == 0) continue;
            const Color4B premultiplied = premultipliedColor(color, alpha);
            // Read from right to left: letter to label, then the flip, the layer's offset and the
            // world.
            const Mat4 m = shifted * letterTransforms[l];
            const LabelLayout::Cluster& cluster = layout_.clusters[letter.cluster];
            for (std::size_t g = cluster.firstGlyph; g < cluster.firstGlyph + cluster.glyphCount; ++g) {
                const LabelLayout::Glyph& glyph = layout_.glyphs[g];
                const AtlasGlyph& drawn = font_->getGlyph(glyph.index, layer.form);
                if (drawn.isEmpty()) continue;
                Batch& batch = scratch.batchOf(drawn.page.get());
                // Corners in the letter's space, whose origin is the bottom left of its ink.
                const float left = glyph.pen.x + static_cast<float>(drawn.left) / ppp - letter.ink.origin.x;
                // The pen is in label space; taking off the ink's origin makes up for the
                // translation in letterTransforms, which would otherwise count it twice.
                const float top = glyph.pen.y + static_cast<float>(drawn.top) / ppp - letter.ink.origin.y;
                const float right = left + static_cast<float>(drawn.width) / ppp;
                const float bottom = top - static_cast<float>(drawn.height) / ppp;
                const float side = static_cast<float>(drawn.page->getSide());
                const float u0 = static_cast<float>(drawn.x) / side,
                            u1 = static_cast<float>(drawn.x + drawn.width) / side;
                // Rows of the page run downwards, so v0 belongs to the top corners. A glyph at y
                // 64, 32 high, on a page of side 512 spans 0.125 to 0.1875.
                const float v0 = static_cast<float>(drawn.y) / side,
                            v1 = static_cast<float>(drawn.y + drawn.height) / side;
                Vertex corners[4] = {{left, bottom, 0.0f, premultiplied, u0, v1},
                                     {right, bottom, 0.0f, premultiplied, u1, v1},
                                     {left, top, 0.0f, premultiplied, u0, v0},
                                     {right, top, 0.0f, premultiplied, u1, v0}};
                for (Vertex& corner : corners) {
                    transformVertex(m, corner);
                    batch.vertices.push_back(corner);
                }
            }
        }
        for (std::size_t b = 0; b < scratch.batchCount; ++b) {
            const Batch& batch = scratch.batches[b];
            DrawState state;
            state.programState = getProgramState();
            state.program = BuiltinProgram::PositionTextureColor;
            state.texture = batch.page->getTexture();
            // A page without a texture is skipped, and its quads are not drawn.
            if (!state.texture) continue;
            const std::vector<std::uint16_t>& indices = quadIndices();
            constexpr std::size_t quadsPerDraw = 65536 / 4;
            const std::size_t quads = batch.vertices.size() / 4;
            // 20000 quads go out as 16384 and then 3616. The vertex pointer moves on while the
            // indices start again from 0, as they count from the first corner of each call.
            for (std::size_t first = 0; first < quads; first += quadsPerDraw) {
                const std::size_t count = std::min(quadsPerDraw, quads - first);
                renderer.addTriangles(state, batch.vertices.data() + first * 4, count * 4, indices.data(),
                                      count * 6);
            }
        }
    }
}

} // namespace engine
