#include "Engine/Nodes/Label.h"
#include "Values/ObjectPropertyGroups.h"
#include "Values/PropertyText.h"

namespace quillon::objectproperties {

namespace {

using engine::Label;
using propertytext::decimalText;
using propertytext::integerText;

// The box is the one the label lays its text out in (0 for a side that follows the text), not the size
// it is drawn at. Alignments count from the top and from the left: 0, 1 and 2.
const propertytext::Property<Label> labelProperties[] = {
    {"max_line_width", [](const Label& l) { return decimalText(l.getMaxLineWidth()); }},
    {"line_height", [](const Label& l) { return decimalText(l.getLineHeight()); }},
    {"string_length",
     [](const Label& l) { return integerText(static_cast<long long>(l.getStringLength())); }},
    {"num_lines", [](const Label& l) { return integerText(static_cast<long long>(l.getStringNumLines())); }},
    {"width", [](const Label& l) { return decimalText(l.getWidth()); }},
    {"height", [](const Label& l) { return decimalText(l.getHeight()); }},
    {"text_color_r", [](const Label& l) { return decimalText(l.getTextColor().r); }},
    {"text_color_g", [](const Label& l) { return decimalText(l.getTextColor().g); }},
    {"text_color_b", [](const Label& l) { return decimalText(l.getTextColor().b); }},
    {"text_color_a", [](const Label& l) { return decimalText(l.getTextColor().a); }},
    {"vertical_alignment",
     [](const Label& l) { return integerText(static_cast<int>(l.getVerticalAlignment())); }},
    {"horizontal_alignment",
     [](const Label& l) { return integerText(static_cast<int>(l.getHorizontalAlignment())); }},
    {"string", [](const Label& l) { return l.getString(); }},
};

} // namespace

std::optional<std::string> labelProperty(const Label& label, const std::string& name) {
    if (const auto* property = propertytext::find(labelProperties, name)) return property->answer(label);
    return std::nullopt;
}

} // namespace quillon::objectproperties
