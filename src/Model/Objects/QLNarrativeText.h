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

// The read-along text, the page object of type "narrative_text" while the host has narration on: a text
// label whose words light up one after another in time with a narration clip. Its timed word list (the
// book key "narrative_text") has one line per word, lines ending in line feeds, each line three
// tab-separated fields: start time and end time in seconds, then the word. Any other line is no word.
//
// The label shows the words joined (each followed by one blank) and stays hidden until the narration
// starts: on the first frame whose page time is past "start", the clip plays as a sound effect, once per
// visit of the page. From then on the label shows, and in every frame the word whose span holds the page
// time takes the highlight colour while every other letter takes the text colour; between two words the
// last one lit stays lit. Every word's span is its line's times plus "start".
//
// The narration keys ("start", "volume", "duration", "repeat", "narrative_text") are read again at every
// build of the node, so that references in them are evaluated then; the clip's file and name and the
// highlight colour once, when the object is read.
class QLNarrativeText : public QLText {
public:
    static constexpr engine::Color4B defaultHighlightedTextColor{255, 0, 0, 255};

    explicit QLNarrativeText(RunningBook& book) : QLText(book) {}
    ~QLNarrativeText() override;

    static std::shared_ptr<QLNarrativeText> createWithValueMap(RunningBook& book,
                                                               const engine::ValueMap& map);

    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    // The label of the joined words, hidden until the narration has started.
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    // Starts the narration once the page time passes its start, then shows the label and lights the words
    // whose span holds the page time (elapsed).
    void updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) override;
    // The page is put on the stage again: the narration starts again at its time.
    void resetStarted() override;
    // "audio_path", "audio_name", "start", "duration", "volume", "start_time" (which moves the start of the
    // narration but not the words' spans until the next build), "started" and "repeat".
    void trackProperties(std::string name, std::string value) override;

    // The clip, below the book's folder.
    std::string getAudioPath() const { return narrative_.audioPath; }
    void setAudioPath(std::string path) { narrative_.audioPath = std::move(path); }
    // The name by which the running clip is found.
    std::string getAudioName() const { return narrative_.audioName; }
    void setAudioName(std::string name) { narrative_.audioName = std::move(name); }
    // Handed to the clip's sound map as its "start"; only tracking sets it.
    float getStart() const { return narrative_.start; }
    void setStart(float start) { narrative_.start = start; }
    // Seconds; the clip is kept among the running sounds, by its name, that long.
    float getDuration() const { return narrative_.duration; }
    void setDuration(float seconds) { narrative_.duration = seconds; }
    // Page time at which the narration starts (the book key "start"); also added to the words' times.
    QLSecondDuration getStartTime() const { return narrative_.startTime; }
    void setStartTime(QLSecondDuration time) { narrative_.startTime = time; }
    // 0 to 1.
    float getVolume() const { return narrative_.volume; }
    void setVolume(float volume) { narrative_.volume = volume; }
    // Whether the narration has started on this visit of the page.
    bool getStarted() const { return narrative_.started; }
    void setStarted(bool started) { narrative_.started = started; }
    // The clip loops; the lighting follows the page time only.
    bool getRepeat() const { return narrative_.repeat; }
    void setRepeat(bool repeat) { narrative_.repeat = repeat; }
    // The colour of the letters of the word being read; its alpha is not used.
    engine::Color4B getHighlightedTextColor() const { return narrative_.highlightedTextColor; }
    void setHighlightedTextColor(engine::Color4B color) { narrative_.highlightedTextColor = color; }

    // The words of the list in the order of its lines; offset (seconds) is added to every time.
    static QLNarrativeEventInfos extractNarrativeEventInfos(const std::string& text, QLSecondDuration offset);
    // The text of every word, joined with nothing between (each already ends in a blank).
    static std::string compileTextValue(const QLNarrativeEventInfos& infos);
    // The label text of a word list.
    static std::string extractTextValue(const std::string& text, QLSecondDuration offset);

private:
    // The keys read again at every build of the node, and the words with them.
    void readNarrationKeys(const engine::ValueMap& map);
    // Marks the narration started and plays its clip as a sound effect.
    void startNarration();
    // Gives the word's letters the highlight colour and every other letter the text colour.
    void highlightNarrativeEvent(engine::Label& label, const QLNarrativeEventInfo& info) const;

    struct NarrativeFields {
        std::string audioPath;
        std::string audioName;
        float start = 0.0f;
        float duration = 0.0f;
        QLSecondDuration startTime = 0.0f;
        float volume = 1.0f;
        bool started = false;
        bool repeat = false;
        engine::Color4B highlightedTextColor = defaultHighlightedTextColor;
        std::string narrativeText;
        QLNarrativeEventInfos narrativeEventInfos;
    };
    NarrativeFields narrative_;
};

} // namespace quillon
