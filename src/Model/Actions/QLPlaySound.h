#pragma once

#include "Model/Actions/QLNodeAction.h"

#include <string>

namespace quillon {

// Plays one sound file of the book at once, as an effect or as background music, with an optional
// fade-in and a fade-out before its end. It needs no node and builds no engine action, so "delay",
// "repeat" (here the sound's loop), "reverse" and the action tag do not apply. The sound's name is the
// action's name.
class QLPlaySound : public QLNodeAction {
public:
    explicit QLPlaySound(RunningBook& book) : QLNodeAction(book) {}
    QLPlaySound(RunningBook& book, const engine::ValueMap& map);
    ~QLPlaySound() override;

    void cleanup() override;
    // The base's defaults, then an empty path and name and an effect that plays once.
    void setup() override;
    // The base's keys, then "audio_path"; false without it.
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    void runAction(engine::Layer* layer, engine::Node* node) override;
    using QLNodeAction::createFromActionMap;
    // Reads this run's keys and plays the sound; returns no engine action.
    std::shared_ptr<engine::ActionInterval> createFromActionMap(engine::Layer* layer,
                                                                engine::Node* node) override;

    // Relative to the book's assets.
    std::string getSoundPath() const { return sound_.soundPath; }
    void setSoundPath(std::string path) { sound_.soundPath = std::move(path); }
    float getVolume() const { return sound_.volume; }
    void setVolume(float volume) { sound_.volume = volume; }
    // Seconds: the end of the fade-out, and how long a named effect stays findable.
    float getDuration() const { return sound_.duration; }
    void setDuration(float seconds) { sound_.duration = seconds; }
    bool getRepeat() const { return sound_.repeat; }
    void setRepeat(bool repeat) { sound_.repeat = repeat; }
    std::string getAudioType() const { return sound_.audioType; }
    void setAudioType(std::string type) { sound_.audioType = std::move(type); }

private:
    // Every field that setup() puts back, with its default.
    struct SoundFields {
        std::string soundPath;
        float volume = 1.0f;
        float duration = 0.0f;
        bool repeat = false;
        std::string audioType = "effect";
    };
    SoundFields sound_;
};

} // namespace quillon
