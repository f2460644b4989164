#pragma once

#include "Engine/Core/Color.h"
#include "Model/Objects/DisplayNode.h"
#include "Model/Objects/LabelStyle.h"
#include "Model/Objects/QLObject.h"

#include <memory>
#include <string>

namespace engine {
class Label;
} // namespace engine

namespace quillon {

class RunningBook;

// The page object of type "text" (and of "narrative_text" while narration is off, which shows the words of
// its timed word list): a TTF label with a font, a size, a text colour, an optional drop shadow and
// outline, an optional box in which the text wraps, and a horizontal and vertical alignment.
//
// The font and the two alignments are read once, when the object is made. The text, the font size, the
// colours, the size, the shadow and the outline are read from the object map again at every build of the
// label, so a dynamic object shows the current values of what these keys refer to.
class QLText : public QLObject {
public:
    static constexpr engine::Color4B defaultTextColor = labelstyle::defaultTextColor;
    static constexpr engine::Size defaultShadowOffset = labelstyle::defaultShadowOffset;
    static constexpr const char* defaultAlignmentH = "left";
    static constexpr const char* defaultAlignmentV = "top";

    explicit QLText(RunningBook& book) : QLObject(book) {}
    ~QLText() override;

    static std::shared_ptr<QLText> createWithValueMap(RunningBook& book, const engine::ValueMap& map);

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    void setOnLeave(engine::Layer& layer) override;
    // The label's "max_line_width", "line_height", "string", "width", "height" and "text_color_r" to
    // "text_color_a" at once; "font_name", "blur_radius", "outline_size", "alignment_h" and "alignment_v"
    // from the next build.
    void trackProperties(std::string name, std::string value) override;

    // Points.
    float getFontSize() const { return text_.fontSize; }
    void setFontSize(float size) { text_.fontSize = size; }
    // A font file of the book, or one of the built-in fonts; empty means the first built-in font.
    std::string getFontName() const { return text_.fontName; }
    void setFontName(std::string name) { text_.fontName = std::move(name); }
    // "left", "center" or "right"; any other name is left.
    std::string getAlignmentH() const { return text_.alignmentH; }
    void setAlignmentH(std::string alignment) { text_.alignmentH = std::move(alignment); }
    // "top", "center" or "bottom"; any other name is top.
    std::string getAlignmentV() const { return text_.alignmentV; }
    void setAlignmentV(std::string alignment) { text_.alignmentV = std::move(alignment); }
    engine::Color4B getTextColor() const { return text_.textColor; }
    void setTextColor(engine::Color4B color) { text_.textColor = color; }
    // None: no shadow.
    std::shared_ptr<engine::Color4B> getShadowColor() const { return text_.shadowColor; }
    void setShadowColor(std::shared_ptr<engine::Color4B> color) { text_.shadowColor = std::move(color); }
    // Points to the right and upwards.
    engine::Size getShadowOffset() const { return text_.shadowOffset; }
    void setShadowOffset(engine::Size offset) { text_.shadowOffset = offset; }
    // The label takes it cut toward zero.
    float getBlurRadius() const { return text_.blurRadius; }
    void setBlurRadius(float radius) { text_.blurRadius = radius; }
    // None: no outline.
    std::shared_ptr<engine::Color4B> getOutlineColor() const { return text_.outlineColor; }
    void setOutlineColor(std::shared_ptr<engine::Color4B> color) { text_.outlineColor = std::move(color); }
    int getOutlineSize() const { return text_.outlineSize; }
    void setOutlineSize(int size) { text_.outlineSize = size; }
    std::string getText() const { return text_.text; }
    void setText(const std::string& text) { text_.text = text; }

    // Builds the label from the object map and the fields, finishes it and makes the result (the label, or
    // the clipping node that holds it) the object's node; none when the font cannot be loaded.
    std::shared_ptr<engine::Node> composeLabel();
    // One group of keys of the map into the fields.
    void parseAndUpdateTextColor(const engine::ValueMap& map);
    void parseAndUpdateShadow(const engine::ValueMap& map);
    void parseAndUpdateOutlineColor(const engine::ValueMap& map);

protected:
    // The label the node is, or holds when it is clipped; none without a node.
    engine::Label* getLabel() const;

    DisplayNode finishing_;

private:
    // The keys read again at every build; a missing required key raises std::out_of_range.
    void readLabelKeys(const engine::ValueMap& map);

    struct TextFields {
        float fontSize = 24.0f;
        std::string fontName;
        std::string alignmentH;
        std::string alignmentV;
        engine::Color4B textColor = defaultTextColor;
        std::shared_ptr<engine::Color4B> shadowColor;
        engine::Size shadowOffset = defaultShadowOffset;
        float blurRadius = 0.0f;
        std::shared_ptr<engine::Color4B> outlineColor;
        int outlineSize = -1;
        std::string text;
    };
    TextFields text_;
};

} // namespace quillon
