/*
 * Translates the text settings of a book map into fonts, alignments, colours and effects, and
 * applies the effects to a label. In the shadow and outline readers a null colour means that the
 * effect is off, and showShadowAndOutline() relies on the same convention. The functions keep no
 * state; results go into the caller's variables.
 */
#include "Model/Objects/LabelStyle.h"

#include "Engine/Nodes/Label.h"
#include "Engine/Services/FileUtils.h"
#include "Model/GuardedRead.h"
#include "Values/ValueReaders.h"

#include <algorithm>

namespace quillon::labelstyle {

using engine::ValueMap;

std::string fontFile(const std::string& fontName, bool local) {
    if (fontName.empty()) return builtInFontFiles.front();
    // Tested before any path is resolved, so a book's own file with exactly the same name as a
    // built-in font is not reached.
    if (std::find(builtInFontFiles.begin(), builtInFontFiles.end(), fontName) != builtInFontFiles.end())
        return fontName;
    return engine::PathGate::resolve(fontName, local);
}

engine::TextHAlignment horizontalAlignment(const std::string& name) {
    if (name == "center") return engine::TextHAlignment::Center;
    if (name == "right") return engine::TextHAlignment::Right;
    return engine::TextHAlignment::Left;
}

engine::TextVAlignment verticalAlignment(const std::string& name) {
    if (name == "center") return engine::TextVAlignment::Center;
    if (name == "bottom") return engine::TextVAlignment::Bottom;
    return engine::TextVAlignment::Top;
}

std::shared_ptr<engine::Color4B> colorOf(const engine::Value& value) {
    engine::Color4B color;
    if (!parseRGBAstring(parseString(value), color)) return nullptr;
    return std::make_shared<engine::Color4B>(color);
}

engine::Color4B readTextColor(const ValueMap& map) {
    const auto found = map.find("text_color");
    if (found == map.end()) return defaultTextColor;
    engine::Color4B color = defaultTextColor;
    // Returns the constant and not the local colour, so the result does not depend on what a
    // failed parse left in it.
    if (!parseRGBAstring(parseString(found->second), color)) return defaultTextColor;
    return color;
}

void readShadow(const ValueMap& map, std::shared_ptr<engine::Color4B>& color, engine::Size& offset,
                float& blurRadius) {
    // All three results are reset first, so reading a map without a shadow clears the values of an
    // earlier one.
    color = nullptr;
    offset = defaultShadowOffset;
    blurRadius = 0.0f;
    const auto found = map.find("shadow");
    if (found == map.end()) return;
    const ValueMap shadow = parseValueMap(found->second);
    const auto colorEntry = shadow.find("shadow_color");
    if (colorEntry == shadow.end()) return;
    color = colorOf(colorEntry->second);
    // Without a valid colour the offset and blur entries are not looked at and stay at their
    // defaults.
    if (!color) return;
    if (const auto sides = shadow.find("shadow_offset"); sides != shadow.end()) {
        const ValueMap offsetMap = parseValueMap(sides->second);
        // Both sides are read before the offset is assigned: with "right" but no "up" the
        // exception leaves it at (2, -2), not half changed.
        const float right = parseFloat(requireKey(offsetMap, "right"));
        const float up = parseFloat(requireKey(offsetMap, "up"));
        offset = {right, up};
    }
    readFloat(shadow, "shadow_blur_radius", blurRadius);
}

void readOutline(const ValueMap& map, std::shared_ptr<engine::Color4B>& color, int& size) {
    color = nullptr;
    size = -1;
    const auto found = map.find("outline_color");
    if (found == map.end()) return;
    color = colorOf(found->second);
    // The size is read only along with a valid colour; a colour without "outline_size" leaves it
    // at -1.
    if (color) readInt(map, "outline_size", size);
}

// Each effect is either set or explicitly disabled, so a label that is styled again loses an
// effect its new settings lack. The blur is truncated: 2.9 becomes 2.
void showShadowAndOutline(engine::Label& label, const engine::Color4B* shadowColor, engine::Size shadowOffset,
                          float blurRadius, const engine::Color4B* outlineColor, int outlineSize) {
    if (shadowColor) {
        label.enableShadow(*shadowColor, shadowOffset, static_cast<int>(blurRadius));
    } else {
        label.disableEffect(engine::LabelEffect::Shadow);
    }
    if (outlineColor) {
        label.enableOutline(*outlineColor, outlineSize);
    } else {
        label.disableEffect(engine::LabelEffect::Outline);
    }
}

} // namespace quillon::labelstyle
