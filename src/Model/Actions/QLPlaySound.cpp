/*
 * Turns one action map into a sound that plays at once. Parsing takes the required "audio_path"
 * and resets the other sound values; a run reads volume, name, duration, loop, type and fades
 * again from the kept action map, packs them into a new map and hands the QLAudio made from it to
 * playSoundWithFades. So the path stays as parsed or as set later, while the other keys are read
 * anew at each run.
 */
#include "Model/Actions/QLPlaySound.h"

#include "Engine/Actions/ActionInterval.h"
#include "Model/GuardedRead.h"
#include "Model/Sound/QLAudio.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLPlaySound::QLPlaySound(RunningBook& book, const engine::ValueMap& map) : QLPlaySound(book) {
    initWithValueMap(map);
}

QLPlaySound::~QLPlaySound() { QLPlaySound::setup(); }

void QLPlaySound::cleanup() {
    QLNodeAction::cleanup();
    setup();
}

void QLPlaySound::setup() {
    QLNodeAction::setup();
    sound_ = {};
    name_.clear();
}

bool QLPlaySound::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLNodeAction::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        // A missing "audio_path" raises here: the guard logs it, the action is cleaned up and
        // parsing reports false.
        sound_.soundPath = parseString(requireKey(map, "audio_path"));
        name_.clear();
        sound_.duration = 0.0f;
        sound_.repeat = false;
        sound_.audioType = "effect";
    });
    if (!read) cleanup();
    return read;
}

void QLPlaySound::runAction(engine::Layer* layer, engine::Node* node) { createFromActionMap(layer, node); }

std::shared_ptr<engine::ActionInterval> QLPlaySound::createFromActionMap(engine::Layer*, engine::Node*) {
    // Each run starts from full volume, whatever the last run used; "volume" in the map then
    // replaces it.
    sound_.volume = 1.0f;
    SoundFades fades;
    const engine::ValueMap& map = action_.actionMap;
    if (!map.empty()) {
        // If one key raises, the keys after it are skipped, yet the sound call below still runs
        // with what was read before it.
        guardedRead(__PRETTY_FUNCTION__, [&] {
            readFloat(map, "volume", sound_.volume);
            readString(map, "audio_name", name_);
            readFloat(map, "duration", sound_.duration);
            readBool(map, "repeat", sound_.repeat);
            sound_.audioType = "effect";
            readString(map, "audio_type", sound_.audioType);
            if (const auto fade = map.find("fade"); fade != map.end())
                fades = readSoundFades(parseValueMap(fade->second));
        });
    }
    // The book's own file: the action passes no "local_path".
    const engine::ValueMap soundMap{
        {"audio_path", sound_.soundPath}, {"volume", sound_.volume},     {"audio_name", name_},
        {"audio_type", sound_.audioType}, {"duration", sound_.duration}, {"repeat", sound_.repeat},
    };
    playSoundWithFades(QLAudio::createWithValueMap(book(), soundMap), fades);
    return nullptr;
}

} // namespace quillon
