#pragma once

#include "Engine/Actions/Flippable.h"
#include "Engine/Nodes/LabelLayout.h"
#include "Engine/Render/FontAtlas.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LabelEffect { Shadow, Outline, Glow, All };

// One letter of a label: what its characters were shaped into. Its colour, opacity, place, scale,
// rotation and visibility are the label's to draw; it is not itself on the stage. Its content is the
// letter's ink, and it turns about the middle of it.
class LabelLetter : public Node {
public:
    LabelLetter(std::size_t firstCharacter, std::size_t characterCount)
        : firstCharacter_(firstCharacter), characterCount_(characterCount) {}
    // Characters of the label's text that the letter shows (more than one for a ligature).
    std::size_t getFirstCharacter() const { return firstCharacter_; }
    std::size_t getCharacterCount() const { return characterCount_; }

private:
    friend class Label; // which moves it along when text before it changes
    std::size_t firstCharacter_, characterCount_;
};

// Text in a TrueType or OpenType font: shaped (kerning, ligatures), broken into lines between words,
// and aligned in a box, or as large as the text when there is no box. A shadow, a glow and an outline
// may stand behind the letters, drawn in that order. Opacity and colour reach the letters and the
// label's children. A flip mirrors the letters and their effects inside the content size; a shadow
// keeps its offset.
//
// Letters are counted as characters of the text, so that a position in the text names its letter; a
// blank or a line break has none.
class Label : public Node, public Flippable {
public:
    // The font file is a path, or the name of a font that ships with the app. Empty (logged) when the font
    // cannot be loaded or its size is out of bounds; a label without its font is not made.
    static std::shared_ptr<Label> create(const std::string& text, const std::string& fontFile, float fontSize,
                                         Size dimensions = {},
                                         TextHAlignment horizontal = TextHAlignment::Left,
                                         TextVAlignment vertical = TextVAlignment::Top);
    Label();
    ~Label() override;

    const std::string& getString() const { return text_; }
    void setString(const std::string& text);
    const std::string& getFontFile() const { return fontFile_; }
    float getFontSize() const { return fontSize_; }

    // The colour of the letters; the label's own colour and opacity tint it further.
    const Color4B& getTextColor() const { return textColor_; }
    void setTextColor(Color4B color) { textColor_ = color; }

    TextHAlignment getHorizontalAlignment() const { return settings_.horizontal; }
    TextVAlignment getVerticalAlignment() const { return settings_.vertical; }
    void setAlignment(TextHAlignment horizontal) { setAlignment(horizontal, settings_.vertical); }
    void setAlignment(TextHAlignment horizontal, TextVAlignment vertical);
    void setHorizontalAlignment(TextHAlignment horizontal) { setAlignment(horizontal, settings_.vertical); }
    void setVerticalAlignment(TextVAlignment vertical) { setAlignment(settings_.horizontal, vertical); }

    // The box that the text wraps and aligns in, in points; a side of 0 follows the text.
    Size getDimensions() const { return settings_.dimensions; }
    void setDimensions(float width, float height);
    float getWidth() const { return settings_.dimensions.width; }
    void setWidth(float width) { setDimensions(width, settings_.dimensions.height); }
    float getHeight() const { return settings_.dimensions.height; }
    void setHeight(float height) { setDimensions(settings_.dimensions.width, height); }
    // Lines wrap at this width (points) when there is no box, or when it is narrower; 0 for none.
    float getMaxLineWidth() const { return settings_.maxLineWidth; }
    void setMaxLineWidth(float width);
    // Points between baselines; 0 gives back the font's own.
    float getLineHeight() const { return layout_.lineHeight; }
    void setLineHeight(float height);

    // Offset in points (right, up); the blur in whole points.
    void enableShadow(Color4B color = {0, 0, 0, 255}, Size offset = {2, -2}, int blurRadius = 0);
    // The outline grows outwards by its size in points; a size of 0 or less draws none.
    void enableOutline(Color4B color, int size = -1);
    void enableGlow(Color4B color);
    void disableEffect(LabelEffect effect = LabelEffect::All);
    bool isShadowEnabled() const { return effects_.shadow; }
    const Color4B& getShadowColor() const { return effects_.shadowColor; }
    Size getShadowOffset() const { return effects_.shadowOffset; }
    int getShadowBlurRadius() const { return effects_.shadowBlur; }
    bool isOutlineEnabled() const { return effects_.outline; }
    const Color4B& getOutlineColor() const { return effects_.outlineColor; }
    int getOutlineSize() const { return effects_.outlineSize; }
    bool isGlowEnabled() const { return effects_.glow; }
    const Color4B& getGlowColor() const { return effects_.glowColor; }

    // Characters of the text; each position from 0 below this may have a letter.
    std::size_t getStringLength() const { return layout_.characters.size(); }
    std::size_t getStringNumLines() const { return layout_.lineCount; }
    // The letter that shows the character at the position; empty for a blank, a line break or a position
    // past the end. Characters shaped together share their letter.
    std::shared_ptr<LabelLetter> getLetter(std::size_t position);
    // Sets the text anew after changes to the text or its layout. Letters keep what was done to them
    // (colour, opacity, scale, rotation, visibility) where the text around them did not change; their
    // places follow the new layout.
    void updateContent();

    void setFlippedX(bool flipped) override { flippedX_ = flipped; }
    bool isFlippedX() const override { return flippedX_; }
    void setFlippedY(bool flipped) override { flippedY_ = flipped; }
    bool isFlippedY() const override { return flippedY_; }

    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    struct Letter {
        std::shared_ptr<LabelLetter> node; // made when first asked for
        Rect ink;                          // in the label's space, points
        std::size_t cluster = 0;
    };
    struct Effects {
        bool shadow = false;
        Color4B shadowColor{0, 0, 0, 255};
        Size shadowOffset{2, -2};
        int shadowBlur = 0;
        bool outline = false;
        Color4B outlineColor{0, 0, 0, 255};
        int outlineSize = 0;
        bool glow = false;
        Color4B glowColor{0, 0, 0, 255};
    };

    // One pass of the drawing: the letters in one form and colour, shifted by the offset in points.
    struct Layer {
        GlyphForm form;
        Color4B color;
        Vec2 offset;
        bool letterColor = false;
    };

    bool init(const std::string& text, const std::string& fontFile, float fontSize);
    void changeLayout();
    void placeLetter(Letter& letter) const;
    // The lists that drawing fills, kept from frame to frame.
    struct DrawScratch;
    static DrawScratch& drawScratch();
    // The shadow, glow, outline and letters, in the order they are drawn.
    void fillLayers(std::vector<Layer>& layers) const;
    // Puts every glyph of the text into the font's pages in every form that the label draws, when the
    // text or the effects change: what the pages hold, and where, then never depends on which frames
    // were drawn.
    void renderGlyphs();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 0.0f;
    float pixelsPerPoint_ = 1.0f;
    std::shared_ptr<FontAtlas> font_;
    Color4B textColor_{255, 255, 255, 255};
    LayoutSettings settings_;
    Effects effects_;
    LabelLayout layout_;
    std::vector<Letter> letters_;
    std::vector<int> letterOfCharacter_;
    bool layoutPending_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

} // namespace engine
