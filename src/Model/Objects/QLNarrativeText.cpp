#include "Model/Objects/QLNarrativeText.h"

#include "Engine/Nodes/Label.h"
#include "Engine/Nodes/LabelLayout.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Model/Sound/QLAudio.h"
#include "Model/Sound/QLAudioManager.h"
#include "Values/ValueReaders.h"
#include "Values/ValueText.h"

#include <string_view>

namespace quillon {

using engine::ValueMap;

namespace {

// Letters as the label counts them: a byte that is not UTF-8 is one letter of its own there too.
std::uint32_t letterCount(const std::string& text) {
    return static_cast<std::uint32_t>(engine::decodeUtf8(text).size());
}

// Property names of the read-along text. Numbers are plain, as the times of the word list are.
struct NarrativeProperty {
    std::string_view name;
    void (*apply)(QLNarrativeText& text, const std::string& value);
};

bool switchOf(const std::string& value) { return parseBool(engine::Value(value)); }

const NarrativeProperty narrativeProperties[] = {
    {"audio_path", [](QLNarrativeText& text, const std::string& v) { text.setAudioPath(v); }},
    {"audio_name", [](QLNarrativeText& text, const std::string& v) { text.setAudioName(v); }},
    {"start", [](QLNarrativeText& text, const std::string& v) { text.setStart(valuetext::toFloat(v)); }},
    {"duration",
     [](QLNarrativeText& text, const std::string& v) { text.setDuration(valuetext::toFloat(v)); }},
    {"volume", [](QLNarrativeText& text, const std::string& v) { text.setVolume(valuetext::toFloat(v)); }},
    {"start_time",
     [](QLNarrativeText& text, const std::string& v) { text.setStartTime(valuetext::toFloat(v)); }},
    {"started", [](QLNarrativeText& text, const std::string& v) { text.setStarted(switchOf(v)); }},
    {"repeat", [](QLNarrativeText& text, const std::string& v) { text.setRepeat(switchOf(v)); }},
};

} // namespace

QLNarrativeText::~QLNarrativeText() { QLNarrativeText::setup(); }

std::shared_ptr<QLNarrativeText> QLNarrativeText::createWithValueMap(RunningBook& book, const ValueMap& map) {
    return createFromValueMap<QLNarrativeText>(map, book);
}

void QLNarrativeText::setup() {
    QLText::setup();
    narrative_ = {};
}

bool QLNarrativeText::parseAndUpdateFromValueMap(const ValueMap& map) {
    if (!QLText::parseAndUpdateFromValueMap(map)) return false;
    readString(map, "audio_path", narrative_.audioPath);
    readString(map, "audio_name", narrative_.audioName);
    if (const auto color = map.find("highlighted_text_color"); color == map.end()) {
        narrative_.highlightedTextColor = defaultHighlightedTextColor;
    } else {
        // A colour that cannot be read keeps the one there is.
        parseRGBAstring(parseString(color->second), narrative_.highlightedTextColor);
    }
    return true;
}

void QLNarrativeText::readNarrationKeys(const ValueMap& map) {
    readFloat(map, "start", narrative_.startTime);
    narrative_.volume = 1.0f;
    readFloat(map, "volume", narrative_.volume);
    narrative_.duration = 0.0f;
    readFloat(map, "duration", narrative_.duration);
    narrative_.repeat = false;
    readBool(map, "repeat", narrative_.repeat);
    narrative_.narrativeText.clear();
    readString(map, "narrative_text", narrative_.narrativeText);
    narrative_.narrativeEventInfos =
        extractNarrativeEventInfos(narrative_.narrativeText, narrative_.startTime);
    setText(compileTextValue(narrative_.narrativeEventInfos));
}

std::shared_ptr<engine::Node> QLNarrativeText::getDisplayingNode() {
    const ValueMap map = getobjectMap();
    // What is read before a failure keeps its new value, and the label is built all the same.
    if (!map.empty()) guardedRead(__PRETTY_FUNCTION__, [&] { readNarrationKeys(map); });
    // A "text" of the map, which the label reads first, is shown instead of the words; the letters lit
    // are still those of the words' positions.
    auto node = composeLabel();
    if (node) node->setVisible(narrative_.started);
    return node;
}

void QLNarrativeText::updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) {
    QLObject::updateOnLayer(layer, elapsed);
    if (!narrative_.started && narrative_.startTime < elapsed) startNarration();

    // The object's own node, wherever it stands: on the page's layer, on the head-up layer, or inside the
    // clipping node that holds the label. Untagged read-along texts share tag 0 with every untagged
    // object of the page, so a look-up by tag could find another's node.
    const auto node = getNode();
    engine::Label* label = getLabel();
    if (!node || !label) return;
    node->setVisible(narrative_.started);
    // Between two spans nothing is lit anew, so the last word lit stays lit; of two spans that overlap,
    // the later word in the list is the one shown.
    for (const auto& info : narrative_.narrativeEventInfos) {
        const QLNarrativeEvent& event = *std::get<0>(info);
        if (event.getStartTime() < elapsed && elapsed < event.getEndTime())
            highlightNarrativeEvent(*label, info);
    }
}

void QLNarrativeText::startNarration() {
    narrative_.started = true;
    const ValueMap clip{
        {"repeat", narrative_.repeat},     {"audio_path", narrative_.audioPath},
        {"volume", narrative_.volume},     {"audio_name", narrative_.audioName},
        {"audio_type", "effect"},          {"start", narrative_.start},
        {"duration", narrative_.duration},
    };
    // The player keeps the clip while it is to be found by name; the object does not keep it.
    if (const auto sound = QLAudio::createWithValueMap(book(), clip)) book().sounds().playAudio(sound);
}

void QLNarrativeText::highlightNarrativeEvent(engine::Label& label, const QLNarrativeEventInfo& info) const {
    const std::uint32_t first = std::get<1>(info), last = std::get<2>(info);
    // The letters take their colours whole: the text colour's alpha no longer applies once words light.
    label.setTextColor({255, 255, 255, 255});
    const engine::Color4B lit = narrative_.highlightedTextColor;
    const engine::Color4B plain = getTextColor();
    for (std::size_t position = 0; position < label.getStringLength(); ++position) {
        const auto letter = label.getLetter(position);
        // A blank or a line break has no letter.
        if (!letter) continue;
        const engine::Color4B& color = first <= position && position <= last ? lit : plain;
        letter->setColor({color.r, color.g, color.b});
    }
    label.updateContent();
}

void QLNarrativeText::resetStarted() {
    QLText::resetStarted();
    narrative_.started = false;
}

void QLNarrativeText::trackProperties(std::string name, std::string value) {
    QLText::trackProperties(name, value);
    for (const auto& property : narrativeProperties) {
        if (property.name == name) return property.apply(*this, value);
    }
}

QLNarrativeEventInfos QLNarrativeText::extractNarrativeEventInfos(const std::string& text,
                                                                  QLSecondDuration offset) {
    QLNarrativeEventInfos infos;
    std::uint32_t position = 0;
    for (const std::string& line : split(text, '\n')) {
        // Times are plain numbers: a reference in them is not resolved and reads as 0.
        const std::vector<std::string> fields = split(line, '\t');
        if (fields.size() != 3) continue;
        auto event = std::make_shared<QLNarrativeEvent>();
        event->setStartTime(valuetext::toFloat(fields[0]) + offset);
        event->setEndTime(valuetext::toFloat(fields[1]) + offset);
        event->setText(fields[2] + " ");
        const std::uint32_t first = position;
        const std::uint32_t last = first + letterCount(event->getText()) - 1;
        position = last + 1;
        infos.emplace_back(std::move(event), first, last);
    }
    return infos;
}

std::string QLNarrativeText::compileTextValue(const QLNarrativeEventInfos& infos) {
    std::string text;
    for (const auto& info : infos)
        text += std::get<0>(info)->getText();
    return text;
}

std::string QLNarrativeText::extractTextValue(const std::string& text, QLSecondDuration offset) {
    return compileTextValue(extractNarrativeEventInfos(text, offset));
}

} // namespace quillon
