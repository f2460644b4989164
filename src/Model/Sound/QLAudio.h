#pragma once

#include "Engine/Core/Value.h"
#include "Model/QLArchive.h"
#include "Model/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
} // namespace engine

namespace quillon {

class RunningBook;

// One sound of a book: the book's music, a page's sound started by page time, the sound of a play-sound
// or update action, a narration clip. It keeps its sound map and reads it again each time it plays, so
// that references, expressions and random picks give fresh values at every playback. It plays through
// the sound player, as music ("background") or as an effect (any other type), with optional fades.
//
// Sounds are held by shared pointer: the page keeps its own, and the player keeps those it tracks.
class QLAudio : public QLArchive, public std::enable_shared_from_this<QLAudio> {
public:
    explicit QLAudio(RunningBook& book) : book_(book) {}
    QLAudio(RunningBook& book, const engine::ValueMap& map);
    ~QLAudio() override;
    QLAudio(const QLAudio&) = delete;
    QLAudio& operator=(const QLAudio&) = delete;

    // A new sound read from the map, or none when the map has no "audio_path".
    static std::shared_ptr<QLAudio> createWithValueMap(RunningBook& book, const engine::ValueMap& map) {
        return createFromValueMap<QLAudio>(map, book);
    }

    // A failed reading cleans the sound up.
    bool initWithValueMap(const engine::ValueMap& map) override;
    void cleanup() override;
    void setup() override;
    // The defaults, then "local_path" and every key of the map; false without "audio_path".
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    // The book that the sound was made for.
    RunningBook& book() const { return book_; }
    // Page time in seconds at which a page sound starts.
    float getStartTime() const { return audio_.startTime; }
    void setStartTime(float seconds) { audio_.startTime = seconds; }
    // The full path, through the book's path gate; empty when the gate refused the name.
    std::string getFilePath() const { return audio_.filePath; }
    void setFilePath(std::string path) { audio_.filePath = std::move(path); }
    // Whether the page has started the sound since its clock last started.
    bool getStarted() const { return audio_.started; }
    void setStarted(bool started) { audio_.started = started; }
    // 0 to 1.
    float getVolume() const { return audio_.volume; }
    void setVolume(float volume) { audio_.volume = volume; }
    // "background" plays as music; any other text as an effect.
    std::string getAudioType() const { return audio_.audioType; }
    void setAudioType(std::string type) { audio_.audioType = std::move(type); }
    // The player's id of the effect last played; 0 for music.
    std::uint32_t getSoundID() const { return audio_.soundID; }
    void setSoundID(std::uint32_t id) { audio_.soundID = id; }
    engine::ValueMap getAudioMap() const { return audio_.audioMap; }
    void setAudioMap(engine::ValueMap map) { audio_.audioMap = std::move(map); }
    // Running sounds are found and stopped by name.
    std::string getName() const { return audio_.name; }
    void setName(std::string name) { audio_.name = std::move(name); }
    // Seconds; -1 when the map gives none.
    float getDuration() const { return audio_.duration; }
    void setDuration(float seconds) { audio_.duration = seconds; }
    float getPitch() const { return audio_.pitch; }
    void setPitch(float pitch) { audio_.pitch = pitch; }
    // -1 (left) to 1 (right).
    float getPan() const { return audio_.pan; }
    void setPan(float pan) { audio_.pan = pan; }
    bool getRepeat() const { return audio_.repeat; }
    void setRepeat(bool repeat) { audio_.repeat = repeat; }
    // Whether "audio_path" names a file of the app instead of the book.
    bool getLocalPath() const { return audio_.localPath; }
    void setLocalPath(bool local) { audio_.localPath = local; }

    // Reads the keys of the sound map again; a key that is missing leaves its field as it is.
    void setVariables();
    // Plays the sound once, with the fade-in and fade-out of its map. The sound must be held by a
    // shared pointer.
    void playAudio();

    // Plays, in order, each sound of the list that has not started and whose start time lies before
    // the elapsed page time (unscaled seconds), and marks it started, also when it cannot be heard.
    static void playDueSounds(const std::vector<std::shared_ptr<QLAudio>>& sounds, QLSecondDuration elapsed);
    // The delayed start of a fade-out: a fade of the type's channel to silence, paused at its end.
    static void fadeOutCallback(RunningBook& book, float fadeOut, const std::string& audioType);

private:
    // Every field that setup() puts back, with its default.
    struct AudioFields {
        float startTime = 0.0f;
        std::string filePath;
        bool started = false;
        float volume = 1.0f;
        std::string audioType = "effect";
        std::uint32_t soundID = 0;
        engine::ValueMap audioMap;
        std::string name;
        float duration = -1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        bool repeat = false;
        bool localPath = false;
    };
    AudioFields audio_;
    RunningBook& book_;
};

// Whether a sound of the type plays on the music channel; every other type is an effect.
inline bool isMusicType(const std::string& audioType) { return audioType == "background"; }

// Where the fades and delayed calls of sounds run, so that they go with the page: the running scene's
// first child (the book layer of a page scene). Without children, the running scene itself when
// `orScene` is set, else none; none without a running scene.
engine::Node* soundActionNode(bool orScene);

// The fade-in and fade-out seconds of a "fade" map: "in" and "out", or half of "cross" for both.
struct SoundFades {
    float in = 0.0f;
    float out = 0.0f;
};
SoundFades readSoundFades(const engine::ValueMap& fade);

// Plays the sound at its volume with its fades: the fade-in raises its channel from silence to that
// volume, and the fade-out takes the channel to silence, and pauses it, by the end of the sound's
// duration (none without a duration longer than the fade-out). The fades run on soundActionNode.
void playSoundWithFades(const std::shared_ptr<QLAudio>& sound, SoundFades fades);

} // namespace quillon
