#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Core/Geometry.h"
#include "Engine/Core/Value.h"
#include "Engine/Nodes/LabelLayout.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class Label;
} // namespace engine

// What a text object and a menu's text items read alike of a text map, and how their labels take it.
namespace quillon {

// The fonts that ship with the app, used by their bare names; an empty font name means the first.
inline const std::array<std::string, 3> builtInFontFiles{"Wobbleton Bold.ttf", "Impact.ttf",
                                                         "Marker Felt.ttf"};

namespace labelstyle {

inline constexpr engine::Color4B defaultTextColor{255, 255, 255, 255};
inline constexpr engine::Size defaultShadowOffset{2.0f, -2.0f};

// The file a label loads: a built-in font by its bare name, else below the book's folder (or of the
// app's assets when local); empty when the name leaves its folder.
std::string fontFile(const std::string& fontName, bool local);
// "center" and "right", anything else left; "center" and "bottom", anything else top.
engine::TextHAlignment horizontalAlignment(const std::string& name);
engine::TextVAlignment verticalAlignment(const std::string& name);
// A colour of the book, or nothing when the text is not one.
std::shared_ptr<engine::Color4B> colorOf(const engine::Value& value);

// "text_color"; white without it or when it is not a colour.
engine::Color4B readTextColor(const engine::ValueMap& map);
// "shadow": a shadow only with a "shadow_color" that is a colour; then "shadow_offset" {"right", "up"},
// both required (a missing one raises std::out_of_range, with the colour already read), and
// "shadow_blur_radius". Each field starts from its default.
void readShadow(const engine::ValueMap& map, std::shared_ptr<engine::Color4B>& color, engine::Size& offset,
                float& blurRadius);
// "outline_color", and with a colour "outline_size"; no outline without a colour.
void readOutline(const engine::ValueMap& map, std::shared_ptr<engine::Color4B>& color, int& size);

// The shadow and the outline on the label, each switched off without its colour; the blur in whole
// points.
void showShadowAndOutline(engine::Label& label, const engine::Color4B* shadowColor, engine::Size shadowOffset,
                          float blurRadius, const engine::Color4B* outlineColor, int outlineSize);

} // namespace labelstyle
} // namespace quillon
