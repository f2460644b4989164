#include "Model/Objects/QLNarrativeText.h"

#include "Values/ValueReaders.h"
#include "Values/ValueText.h"

namespace quillon {

namespace {

// Letters as the label counts them: every byte but the continuation bytes of UTF-8 starts one.
std::uint32_t letterCount(const std::string& text) {
    std::uint32_t letters = 0;
    for (const unsigned char byte : text) {
        if ((byte & 0xC0) != 0x80) ++letters;
    }
    return letters;
}

} // namespace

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
