/*
 * Answers queries about a node by name, as text, and turns the four stage-fraction answers back
 * into points. A table pairs each name with a small reader, which takes the value from the live
 * node at the moment of the call. The position and size readers also fetch the stage's measures
 * from the current ValueScope facts, so these must be set before such a name is asked. The two
 * directions use the same measures and have to change together.
 */
#include "Engine/Scene/Node.h"
#include "Values/BookFacts.h"
#include "Values/ObjectPropertyGroups.h"
#include "Values/PropertyText.h"
#include "Values/ValueReaders.h"
#include "Values/ValueScope.h"

namespace quillon::objectproperties {

namespace {

using engine::Node;
using propertytext::decimalText;
using propertytext::integerText;

// Only asked while a node answers, and a node is only found through the facts.
engine::Size stage() { return ValueScope::facts()->stageSize(); }
// Shifts only the vertical position: position_y takes it off before dividing, and stagePointsOf
// adds it after multiplying.
float stageBottom() { return ValueScope::facts()->stageBottom(); }

// Positions are stage fractions; both sides of the size are fractions of the stage height.
const propertytext::Property<Node> nodeProperties[] = {
    {"position_x", [](const Node& n) { return decimalText(n.getPositionX() / stage().width); }},
    {"position_y",
     [](const Node& n) { return decimalText((n.getPositionY() - stageBottom()) / stage().height); }},
    {"size_w", [](const Node& n) { return decimalText(n.getBoundingBox().size.width / stage().height); }},
    {"size_h", [](const Node& n) { return decimalText(n.getBoundingBox().size.height / stage().height); }},
    {"scale_x", [](const Node& n) { return decimalText(n.getScaleX()); }},
    {"scale_y", [](const Node& n) { return decimalText(n.getScaleY()); }},
    {"rotation", [](const Node& n) { return decimalText(n.getRotation()); }},
    {"opacity", [](const Node& n) { return decimalText(n.getOpacity()); }},
    {"anchor_x", [](const Node& n) { return decimalText(n.getAnchorPoint().x); }},
    {"anchor_y", [](const Node& n) { return decimalText(n.getAnchorPoint().y); }},
    {"tag", [](const Node& n) { return integerText(n.getTag()); }},
    {"zorder", [](const Node& n) { return integerText(n.getLocalZOrder()); }},
    {"color_r", [](const Node& n) { return decimalText(n.getColor().r); }},
    {"color_g", [](const Node& n) { return decimalText(n.getColor().g); }},
    {"color_b", [](const Node& n) { return decimalText(n.getColor().b); }},
    {"skew_x", [](const Node& n) { return decimalText(n.getSkewX()); }},
    {"skew_y", [](const Node& n) { return decimalText(n.getSkewY()); }},
    {"visible", [](const Node& n) { return integerText(n.isVisible() ? 1 : 0); }},
    {"children", [](const Node& n) { return integerText(static_cast<long long>(n.getChildrenCount())); }},
    {"parent",
     [](const Node& n) { return n.getParent() ? integerText(n.getParent()->getTag()) : std::string(); }},
};

} // namespace

std::optional<std::string> nodeProperty(const Node& node, const std::string& name) {
    // An empty text still counts as an answer: "parent" on a node without one ends the query here,
    // and no later group is asked.
    if (const auto* property = propertytext::find(nodeProperties, name)) return property->answer(node);
    return std::nullopt;
}

} // namespace quillon::objectproperties

namespace quillon {

// The inverse of the four stage-fraction names above.
std::optional<float> stagePointsOf(const std::string& name, float fraction) {
    // Has to come first, as stage() and stageBottom() use the facts without a check.
    if (!ValueScope::facts()) return std::nullopt;
    if (name == "position_x") return fraction * objectproperties::stage().width;
    // With a bottom of 100 and a height of 800, 0.5 gives 0.5 * 800 + 100 = 500.
    if (name == "position_y")
        return fraction * objectproperties::stage().height + objectproperties::stageBottom();
    // The width goes by the stage height too: on a stage of 1000 by 800, a size_w of 0.5 is 400
    // points, not 500.
    if (name == "size_w" || name == "size_h") return fraction * objectproperties::stage().height;
    // Names are compared whole, so "parent_position_x", which getProperty understands, ends here.
    return std::nullopt;
}

} // namespace quillon
