#include "Model/Actions/QLUpdateAction.h"

#include "Engine/Actions/Composite.h"
#include "Engine/Actions/Fade.h"
#include "Engine/Actions/Instant.h"
#include "Engine/Core/Log.h"
#include "Engine/Nodes/Label.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"
#include "Model/Actions/QLAudioFade.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Model/Sound/QLAudio.h"
#include "Model/Sound/QLAudioManager.h"
#include "Values/ValueReaders.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace quillon {

namespace {

// One run of the action, as its kinds of update read it.
struct UpdateRun {
    RunningBook& book;
    engine::Node* target = nullptr;
    const engine::ValueMap& update;
    SoundFades fades;
    float start = 0.0f;
    int targetTag = 0;
    bool localPath = false;
    float duration = 0.0f;
};

std::shared_ptr<engine::FiniteTimeAction> thenCall(std::shared_ptr<engine::FiniteTimeAction> first,
                                                   std::function<void()> call) {
    return engine::Sequence::create(std::move(first), engine::CallFunc::create(std::move(call)));
}

std::shared_ptr<engine::FiniteTimeAction> after(float seconds, std::function<void()> call) {
    return thenCall(engine::DelayTime::create(seconds), std::move(call));
}

// What the delayed calls of a sound update hold, taken when the action runs.
struct SoundSwap {
    std::weak_ptr<engine::Node> node;
    std::shared_ptr<QLAudio> sound;
    SoundFades fades;
    float volume = 1.0f;
    std::string name;
};

void stopRunningSoundsNamed(QLAudioManager& player, const std::string& name) {
    for (const auto& running : player.getRunningAudio()) {
        if (!running || running->getName() != name) continue;
        player.stopAudio(running->getSoundID());
        player.removeAudio(running);
    }
}

// The new sound takes the place of the running sounds of its name.
void startNewSound(const SoundSwap& swap) {
    RunningBook& book = swap.sound->book();
    stopRunningSoundsNamed(book.sounds(), swap.name);
    book.sounds().playAudio(swap.sound, swap.volume);
    if (swap.fades.in > 0.0f) {
        if (auto node = swap.node.lock()) {
            node->runAction(QLAudioFade::create(book, swap.fades.in, swap.volume, false,
                                                swap.sound->getAudioType(), true));
        }
    }
}

// At the update's start: the new sound at once, or after its channel has faded out. The fade and the
// start are one sequence, so that the channel is paused before the new sound starts, not after.
void swapSound(const SoundSwap& swap) {
    if (!(swap.fades.out > 0.0f)) {
        startNewSound(swap);
        return;
    }
    if (auto node = swap.node.lock()) {
        auto fade = QLAudioFade::create(swap.sound->book(), swap.fades.out, 0.0f, true,
                                        swap.sound->getAudioType(), false);
        node->runAction(thenCall(std::move(fade), [swap] { startNewSound(swap); }));
    }
}

void scheduleSound(const UpdateRun& run) {
    const engine::ValueMap& update = run.update;
    const auto path = update.find("audio_path");
    if (path == update.end()) return;
    // Run by a page trigger or a start action without a target, it goes with the book layer.
    engine::Node* host = run.target ? run.target : soundActionNode(false);
    if (!host) return;
    SoundSwap swap;
    std::string audioType = "background";
    readFloat(update, "volume", swap.volume);
    readString(update, "audio_name", swap.name);
    readString(update, "audio_type", audioType);
    bool repeat = isMusicType(audioType);
    readBool(update, "repeat", repeat);
    const engine::ValueMap soundMap{
        {"audio_path", parseString(path->second)},
        {"volume", swap.volume},
        {"audio_name", swap.name},
        {"audio_type", audioType},
        {"duration", run.duration},
        {"repeat", repeat},
    };
    swap.sound = QLAudio::createWithValueMap(run.book, soundMap);
    if (!swap.sound) return;
    swap.node = host->weak_from_this();
    swap.fades = run.fades;
    host->runAction(after(run.start, [swap] { swapSound(swap); }));
}

// What the delayed calls of a picture or text update hold: the swap itself, and the opacity that the
// node had when the action ran, which it gets back after the swap.
struct LookSwap {
    std::weak_ptr<engine::Node> node;
    std::function<void(engine::Node&)> change;
    SoundFades fades;
    std::uint8_t opacity = 255;
};

void changeLook(const LookSwap& swap) {
    auto node = swap.node.lock();
    if (!node) return;
    swap.change(*node);
    if (swap.fades.in > 0.0f) {
        node->runAction(engine::FadeTo::create(swap.fades.in, swap.opacity));
    } else {
        node->setOpacity(swap.opacity);
    }
}

// At the update's start: the swap at once, or after the node has faded out.
void swapLook(const LookSwap& swap) {
    auto node = swap.node.lock();
    if (!node) return;
    if (swap.fades.out > 0.0f) {
        node->runAction(thenCall(engine::FadeOut::create(swap.fades.out), [swap] { changeLook(swap); }));
    } else {
        changeLook(swap);
    }
}

void scheduleLook(const UpdateRun& run, std::function<void(engine::Node&)> change) {
    LookSwap swap{run.target->weak_from_this(), std::move(change), run.fades, run.target->getOpacity()};
    run.target->runAction(after(run.start, [swap] { swapLook(swap); }));
}

void schedulePicture(const UpdateRun& run) {
    const auto name = run.update.find("image_path");
    if (!run.target || name == run.update.end()) return;
    // A name that the gate refuses is logged there, and the picture stays.
    const std::string path = engine::PathGate::resolve(parseString(name->second), run.localPath);
    scheduleLook(run, [path](engine::Node& node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(&node);
        if (!sprite) {
            engine::log("%s, the target of a picture update is not a picture", __PRETTY_FUNCTION__);
            return;
        }
        if (!path.empty()) sprite->setTexture(path);
    });
}

// Only an object with a tag of its own has a text to change.
void scheduleText(const UpdateRun& run) {
    const auto text = run.update.find("text");
    if (!run.target || run.targetTag < 1 || text == run.update.end()) return;
    scheduleLook(run, [text = parseString(text->second)](engine::Node& node) {
        auto* label = dynamic_cast<engine::Label*>(&node);
        if (!label) {
            engine::log("%s, the target of a text update is not a text", __PRETTY_FUNCTION__);
            return;
        }
        label->setString(text);
    });
}

using Scheduler = void (*)(const UpdateRun& run);

// The kinds of "update", in the order they are compared.
constexpr std::pair<std::string_view, Scheduler> updateKinds[] = {
    {"audio", scheduleSound},
    {"image", schedulePicture},
    {"text", scheduleText},
};

} // namespace

QLUpdateAction::QLUpdateAction(RunningBook& book, const engine::ValueMap& map) : QLUpdateAction(book) {
    initWithValueMap(map);
}

QLUpdateAction::~QLUpdateAction() { QLUpdateAction::setup(); }

void QLUpdateAction::cleanup() {
    QLAnimatedAction::cleanup();
    setup();
}

void QLUpdateAction::setup() {
    QLAnimatedAction::setup();
    update_ = {};
}

bool QLUpdateAction::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLAnimatedAction::parseAndUpdateFromValueMap(map)) return false;
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        update_.updateMap.clear();
        readValueMap(map, "update", update_.updateMap);
    });
    if (!read) cleanup();
    return read;
}

void QLUpdateAction::runAction(engine::Layer* layer, engine::Node* node) { createFromActionMap(layer, node); }

std::shared_ptr<engine::ActionInterval> QLUpdateAction::createFromActionMap(engine::Layer* layer,
                                                                            engine::Node* node) {
    QLAnimatedAction::createFromActionMap(layer, node);
    engine::Node* target = node;
    if (action_.targetTag > 0 && layer) {
        target = layer->getChildByTag(action_.targetTag);
        if (!target) return nullptr;
    }
    const engine::ValueMap& update = update_.updateMap;
    const auto typeEntry = update.find("type");
    if (typeEntry == update.end()) return nullptr;
    const std::string type = parseString(typeEntry->second);
    UpdateRun run{book(), target, update, {}, 0.0f, action_.targetTag, action_.localPath, timed_.duration};
    if (const auto fade = update.find("fade"); fade != update.end())
        run.fades = readSoundFades(parseValueMap(fade->second));
    readFloat(update, "start", run.start);
    for (const auto& [name, schedule] : updateKinds) {
        if (name == type) {
            schedule(run);
            break;
        }
    }
    return nullptr;
}

} // namespace quillon
