#pragma once

#include "Model/Objects/QLText.h"
#include "Model/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace quillon {

// One timed word of a read-along text: the span of page time in which it is read, and the word followed
// by one blank.
class QLNarrativeEvent {
public:
    QLSecondDuration getStartTime() const { return startTime_; }
    void setStartTime(QLSecondDuration time) { startTime_ = time; }
    QLSecondDuration getEndTime() const { return endTime_; }
    void setEndTime(QLSecondDuration time) { endTime_ = time; }
    std::string getText() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

private:
    QLSecondDuration startTime_ = 0.0f;
    QLSecondDuration endTime_ = 0.0f;
    std::string text_;
};

// One word of the list, with the positions of its first letter and of its last (the appended blank) in
// the label text. Positions count the letters as the label shows them, not the bytes of their encoding.
using QLNarrativeEventInfo = std::tuple<std::shared_ptr<QLNarrativeEvent>, std::uint32_t, std::uint32_t>;
using QLNarrativeEventInfos = std::vector<QLNarrativeEventInfo>;

// The read-along text: a text label whose words light up in time with its narration. Its timed word list
// (the book key "narrative_text") has one line per word, lines ending in line feeds, each line three
// tab-separated fields: start time and end time in seconds, then the word. Any other line is no word.
//
// The class holds, for now, the reading of the word list, which the plain text label also uses to show
// the words of a read-along text while narration is off.
class QLNarrativeText : public QLText {
public:
    // The words of the list in the order of its lines; offset (seconds) is added to every time.
    static QLNarrativeEventInfos extractNarrativeEventInfos(const std::string& text, QLSecondDuration offset);
    // The text of every word, joined with nothing between (each already ends in a blank).
    static std::string compileTextValue(const QLNarrativeEventInfos& infos);
    // The label text of a word list.
    static std::string extractTextValue(const std::string& text, QLSecondDuration offset);
};

} // namespace quillon
