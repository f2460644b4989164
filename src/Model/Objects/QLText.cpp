/*
 * Makes a text label from an object map and routes later changes by name. Parsing stores the font
 * name and the alignments; each build rereads the other keys into text_, then creates, places,
 * styles, boxes, aligns and finishes the label in that order. A tracked change goes to the base
 * first, then either to the live label, leaving text_ alone, or to a field that waits for the next
 * build.
 */
#include "Model/Objects/QLText.h"

#include "Engine/Nodes/Label.h"
#include "Model/GuardedRead.h"
#include "Model/Objects/QLNarrativeText.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"
#include "Values/ValueText.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace quillon {

using engine::Label;
using engine::ValueMap;

namespace {

bool has(const ValueMap& map, const char* key) { return map.count(key) != 0; }

// The whole part of the number in its low eight bits; a negative number is 0.
std::uint8_t componentOf(const std::string& text) {
    // "12.9" gives 12, "-5" gives 0, and "300" gives 44, since 300 & 0xff is 44. The test is
    // written as a negation so that a NaN also ends as 0. The cap keeps the conversion to a 64-bit
    // integer within its range.
    const float number = valuetext::toFloat(text);
    if (!(number > 0.0f)) return 0;
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(std::min(number, 1e18f)) & 0xff);
}

// Property names that act on the label at once. Numbers are plain: no reference is resolved.
struct LabelProperty {
    std::string_view name;
    void (*apply)(Label& label, const std::string& value);
};

// Reads the whole colour, changes one component and writes it back, so the other three keep what
// the label shows now. The field text_.textColor does not follow.
void setComponent(Label& label, std::uint8_t engine::Color4B::*component, const std::string& value) {
    engine::Color4B color = label.getTextColor();
    color.*component = componentOf(value);
    label.setTextColor(color);
}

const LabelProperty labelProperties[] = {
    {"max_line_width",
     [](Label& label, const std::string& v) { label.setMaxLineWidth(valuetext::toFloat(v)); }},
    {"line_height", [](Label& label, const std::string& v) { label.setLineHeight(valuetext::toFloat(v)); }},
    {"string", [](Label& label, const std::string& v) { label.setString(v); }},
    {"width", [](Label& label, const std::string& v) { label.setWidth(valuetext::toFloat(v)); }},
    {"height", [](Label& label, const std::string& v) { label.setHeight(valuetext::toFloat(v)); }},
    {"text_color_r", [](Label& label, const std::string& v) { setComponent(label, &engine::Color4B::r, v); }},
    {"text_color_g", [](Label& label, const std::string& v) { setComponent(label, &engine::Color4B::g, v); }},
    {"text_color_b", [](Label& label, const std::string& v) { setComponent(label, &engine::Color4B::b, v); }},
    {"text_color_a", [](Label& label, const std::string& v) { setComponent(label, &engine::Color4B::a, v); }},
};

// Property names that change a field, shown from the next build of the label.
struct FieldProperty {
    std::string_view name;
    void (*apply)(QLText& text, const std::string& value);
};

// These names are not all map keys: the map says "alignment" and "alignment_vertical" where
// tracking says "alignment_h" and "alignment_v". The font and the alignments are not reread at a
// build, so a tracked value holds; the blur radius and the outline size pass through the map
// reading again first.
const FieldProperty fieldProperties[] = {
    {"font_name", [](QLText& text, const std::string& v) { text.setFontName(v); }},
    {"blur_radius", [](QLText& text, const std::string& v) { text.setBlurRadius(valuetext::toFloat(v)); }},
    {"outline_size", [](QLText& text, const std::string& v) { text.setOutlineSize(valuetext::toInt(v)); }},
    {"alignment_h", [](QLText& text, const std::string& v) { text.setAlignmentH(v); }},
    {"alignment_v", [](QLText& text, const std::string& v) { text.setAlignmentV(v); }},
};

} // namespace

QLText::~QLText() { QLText::setup(); }

std::shared_ptr<QLText> QLText::createWithValueMap(RunningBook& book, const ValueMap& map) {
    return createFromValueMap<QLText>(map, book);
}

void QLText::setup() {
    QLObject::setup();
    // Puts every field back to the default in TextFields. The alignments are empty there and get
    // their named defaults in the parsing.
    text_ = {};
    finishing_.release();
}

void QLText::cleanup() {
    QLObject::cleanup();
    // A virtual call, so a derived class that overrides setup() has its own fields reset here too.
    setup();
}

bool QLText::parseAndUpdateFromValueMap(const ValueMap& map) {
    if (!QLObject::parseAndUpdateFromValueMap(map)) return false;
    readString(map, "font_name", text_.fontName);
    // An alignment returns to its default before the key is read, so one from an earlier map
    // cannot linger; the font name has no such step.
    text_.alignmentH = defaultAlignmentH;
    readString(map, "alignment", text_.alignmentH);
    text_.alignmentV = defaultAlignmentV;
    readString(map, "alignment_vertical", text_.alignmentV);
    return true;
}

std::shared_ptr<engine::Node> QLText::getDisplayingNode() { return composeLabel(); }

void QLText::parseAndUpdateTextColor(const ValueMap& map) {
    // Replaces the whole colour, so one given through setTextColor() lasts only until the next
    // build that reads a map.
    text_.textColor = labelstyle::readTextColor(map);
}

void QLText::parseAndUpdateShadow(const ValueMap& map) {
    // Both sides of an offset are needed: a missing one leaves the reading here, with the default offset.
    labelstyle::readShadow(map, text_.shadowColor, text_.shadowOffset, text_.blurRadius);
}

void QLText::parseAndUpdateOutlineColor(const ValueMap& map) {
    labelstyle::readOutline(map, text_.outlineColor, text_.outlineSize);
}

void QLText::readLabelKeys(const ValueMap& map) {
    // "text" wins whenever the key is present, even if its value is empty. With neither key
    // usable, the field keeps its text, such as one given through setText().
    if (const auto text = map.find("text"); text != map.end()) {
        text_.text = parseString(text->second);
    } else if (!book().getNarrationEnabled() && has(map, "narrative_text")) {
        text_.text = QLNarrativeText::extractTextValue(parseString(map.at("narrative_text")), 0.0f);
    }
    // The order decides what a failing key leaves behind: if the size raises, the text, font size
    // and colour are already new, while the shadow and outline are still the old ones.
    readFloat(map, "font_size", text_.fontSize);
    parseAndUpdateTextColor(map);
    parseAndUpdateSize(map);
    parseAndUpdateShadow(map);
    parseAndUpdateOutlineColor(map);
}

std::shared_ptr<engine::Node> QLText::composeLabel() {
    DisplayNode::followCamera(*this);
    const ValueMap map = getobjectMap();
    // What is read before a key that fails keeps its new value; the rest keeps its old one.
    if (!map.empty()) guardedRead(__PRETTY_FUNCTION__, [&] { readLabelKeys(map); });

    const std::string file = labelstyle::fontFile(text_.fontName, getLocalPath());
    auto label = file.empty() ? nullptr : Label::create(getText(), file, text_.fontSize);
    // An empty font path and a failed creation both end here, before anything is placed or
    // finished.
    if (!label) return nullptr;

    DisplayNode::place(*this, *label, labelPlacement);
    label->setTextColor(getTextColor());
    labelstyle::showShadowAndOutline(*label, text_.shadowColor.get(), text_.shadowOffset, text_.blurRadius,
                                     text_.outlineColor.get(), text_.outlineSize);
    // A size of 0 by 0 means no box. One zero side still sets the dimensions: 200 by 0 passes this
    // test and goes through the absolute size like any other.
    if (getSize() != engine::Size(0.0f, 0.0f)) {
        const engine::Size box = getAbsoluteSize();
        label->setDimensions(box.width, box.height);
    }
    label->setAlignment(labelstyle::horizontalAlignment(text_.alignmentH),
                        labelstyle::verticalAlignment(text_.alignmentV));
    return finishing_.finish(*this, std::move(label));
}

Label* QLText::getLabel() const {
    const auto node = getNode();
    if (!node) return nullptr;
    // The plain pointer owns nothing: it is good only while the object's node tree holds the
    // label.
    if (auto* label = dynamic_cast<Label*>(node.get())) return label;
    // A clipped label stands inside its clipping node.
    for (const auto& child : node->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child.get())) return label;
    }
    return nullptr;
}

void QLText::setOnLeave(engine::Layer& layer) {
    QLObject::setOnLeave(layer);
    finishing_.leave(layer);
}

void QLText::trackProperties(std::string name, std::string value) {
    QLObject::trackProperties(name, value);
    for (const auto& property : labelProperties) {
        // A name from this table ends the search even when there is no label; the value is then
        // dropped, not kept for the next build.
        if (property.name != name) continue;
        if (Label* label = getLabel()) property.apply(*label, value);
        return;
    }
    for (const auto& property : fieldProperties) {
        if (property.name == name) return property.apply(*this, value);
    }
}

} // namespace quillon
