/*
 * Reads a sound from a value map and plays it once its start time has passed, with optional fades.
 * The map is kept with the sound, and playAudio reads it again before handing over to
 * playSoundWithFades. That passes the sound to the book's player and runs the fades as actions on
 * a node of the running scene, so without a scene the sound plays unfaded.
 */
#include "Model/Sound/QLAudio.h"

#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"
#include "Model/Actions/QLAudioFade.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Model/Sound/QLAudioManager.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLAudio::QLAudio(RunningBook& book, const engine::ValueMap& map) : QLAudio(book) { initWithValueMap(map); }

QLAudio::~QLAudio() { QLAudio::setup(); }

// On failure the fields read so far are wiped, so a half-read sound never remains.
bool QLAudio::initWithValueMap(const engine::ValueMap& map) {
    if (parseAndUpdateFromValueMap(map)) return true;
    cleanup();
    return false;
}

void QLAudio::cleanup() {
    QLArchive::cleanup();
    setup();
}

void QLAudio::setup() {
    QLArchive::setup();
    audio_ = {};
}

// Cleared first, so a key absent from the new map cannot keep its old value. The map must not be
// this sound's own audioMap, which the clearing empties.
bool QLAudio::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    cleanup();
    return guardedRead(__PRETTY_FUNCTION__, [&] {
        readBool(map, "local_path", audio_.localPath);
        audio_.audioMap = map;
        // Raises for a map without "audio_path".
        setVariables();
    });
}

void QLAudio::setVariables() {
    const engine::ValueMap& map = audio_.audioMap;
    audio_.filePath = engine::PathGate::resolve(parseString(requireKey(map, "audio_path")), audio_.localPath);
    readFloat(map, "start", audio_.startTime);
    readFloat(map, "volume", audio_.volume);
    readString(map, "audio_type", audio_.audioType);
    readString(map, "audio_name", audio_.name);
    readFloat(map, "duration", audio_.duration);
    readFloat(map, "pitch", audio_.pitch);
    readFloat(map, "pan", audio_.pan);
    // The type sets the default and an explicit "repeat" overrides it, so the type has to be read
    // before this: music with "repeat" false plays once.
    audio_.repeat = isMusicType(audio_.audioType);
    readBool(map, "repeat", audio_.repeat);
}

void QLAudio::playAudio() {
    const std::shared_ptr<QLAudio> self = weak_from_this().lock();
    if (!self) {
        engine::log("%s, a sound plays only while held by a shared pointer", __PRETTY_FUNCTION__);
        return;
    }
    SoundFades fades;
    guardedRead(__PRETTY_FUNCTION__, [&] {
        const engine::ValueMap& map = audio_.audioMap;
        if (map.count("audio_path")) setVariables();
        if (const auto fade = map.find("fade"); fade != map.end())
            fades = readSoundFades(parseValueMap(fade->second));
    });

    // Outside the guarded read, so a bad fade entry does not keep the sound from playing.
    playSoundWithFades(self, fades);
}

// Works by audio type and holds no sound, since the sound may be gone when the delay ends.
void QLAudio::fadeOutCallback(RunningBook& book, float fadeOut, const std::string& audioType) {
    if (!(fadeOut > 0.0f)) return;
    if (auto* node = soundActionNode(true))
        node->runAction(QLAudioFade::create(book, fadeOut, 0.0f, true, audioType, false));
}

void QLAudio::playDueSounds(const std::vector<std::shared_ptr<QLAudio>>& sounds, QLSecondDuration elapsed) {
    // A copy: a sound that starts may run actions that change the page's list.
    for (const auto& sound : std::vector<std::shared_ptr<QLAudio>>(sounds)) {
        // Strictly less: a start of 2 waits for the first frame past 2 seconds, and a start of 0
        // is not due at 0.
        if (!sound || sound->getStarted() || !(sound->getStartTime() < elapsed)) continue;
        sound->playAudio();
        // Also when it could not be heard: it is not tried again at every frame.
        sound->setStarted(true);
    }
}

void playSoundWithFades(const std::shared_ptr<QLAudio>& sound, SoundFades fades) {
    if (!sound) return;
    const float volume = sound->getVolume();
    const std::string type = sound->getAudioType();
    // Played first, so that the silence of the fade-in holds from the sound's first sample: the player
    // sets the channel's volume as it starts a sound.
    RunningBook& book = sound->book();
    book.sounds().playAudio(sound, volume);
    if (fades.in > 0.0f) {
        if (auto* node = soundActionNode(true))
            node->runAction(QLAudioFade::create(book, fades.in, volume, false, type, true));
    }
    // Duration 10 with a fade-out of 3 starts fading at 7 seconds. An unset duration of 0 gives
    // -3, and then there is no fade-out.
    const float fadeOutStart = sound->getDuration() - fades.out;
    if (fades.out > 0.0f && fadeOutStart > 0.0f) {
        if (auto* node = soundActionNode(true)) {
            const float fadeOut = fades.out;
            // The action goes with the running scene, which leaves the stage before the book closes.
            RunningBook* running = &book;
            node->runAction(engine::Sequence::create(engine::DelayTime::create(fadeOutStart),
                                                     engine::CallFunc::create([running, fadeOut, type] {
                                                         QLAudio::fadeOutCallback(*running, fadeOut, type);
                                                     })));
        }
    }
}

// The scene's first child is preferred; the scene itself stands in only when it has no children
// and orScene is set. The caller does not own the result.
engine::Node* soundActionNode(bool orScene) {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    const auto& children = scene->getChildren();
    if (!children.empty()) return children.front().get();
    return orScene ? scene : nullptr;
}

SoundFades readSoundFades(const engine::ValueMap& fade) {
    SoundFades fades;
    readFloat(fade, "in", fades.in);
    readFloat(fade, "out", fades.out);
    // Read last, so it replaces both "in" and "out": a cross of 4 gives 2 seconds each.
    if (const auto cross = fade.find("cross"); cross != fade.end()) {
        fades.in = parseFloat(cross->second) / 2.0f;
        fades.out = fades.in;
    }
    return fades;
}

} // namespace quillon
