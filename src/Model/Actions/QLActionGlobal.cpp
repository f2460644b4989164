/*
 * Carries out one book-wide command per call. Parsing keeps the whole map; a run copies it,
 * compares its "action" word with a table and calls the matching free function with the map, the
 * page and the book. Those functions keep no state of their own: they act through the page's
 * call-backs and objects, the director, or the book's sounds, triggers and variables. The ones
 * that need a page do nothing when it is null, and the ones that work on the book ignore it. The
 * result is null for every word, known or not.
 */
#include "Model/Actions/QLActionGlobal.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/UserDefaults.h"
#include "Model/CameraFollow.h"
#include "Model/GuardedRead.h"
#include "Model/Objects/DrawnChildren.h"
#include "Model/Objects/QLObject.h"
#include "Model/QLPage.h"
#include "Model/RunningBook.h"
#include "Model/Sound/QLAudioManager.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Values/ValueReaders.h"
#include "Values/VariableStore.h"

#include <cstdlib>
#include <memory>
#include <string_view>

namespace quillon {

namespace {

using Keys = engine::ValueMap;

// Tests presence only: a key whose value is false or 0 still counts as given.
bool has(const Keys& keys, const char* key) { return keys.count(key) != 0; }

// The call-backs take the transition as a raw map, which stays empty when the command names none.
engine::ValueMap transitionOf(const Keys& keys) {
    engine::ValueMap transition;
    readValueMap(keys, "transition", transition);
    return transition;
}

// The first page object with the tag; later ones with the same tag are left alone.
std::shared_ptr<QLObject> firstObjectTagged(const QLPage& page, int tag) {
    // The list may hold null entries, so each is tested before its tag is read.
    for (const auto& object : page.objects) {
        if (object && object->getTag() == tag) return object;
    }
    return nullptr;
}

engine::Director& director() { return engine::Director::getInstance(); }

// Navigation: the page scene decides the change and its transition.
void next(const Keys& keys, QLPage* page, RunningBook&) {
    // A page without this call-back set ignores the command; the other navigation commands test
    // theirs in the same way.
    if (page && page->onNextPage) page->onNextPage(transitionOf(keys));
}
void previous(const Keys& keys, QLPage* page, RunningBook&) {
    if (page && page->onPreviousPage) page->onPreviousPage(transitionOf(keys));
}
void close(const Keys&, QLPage* page, RunningBook&) {
    if (page && page->onCloseBook) page->onCloseBook();
}
void restart(const Keys& keys, QLPage* page, RunningBook&) {
    if (page && page->onRestartBook) page->onRestartBook(transitionOf(keys));
}
void refresh(const Keys& keys, QLPage* page, RunningBook&) {
    if (page && page->onRefreshPage) page->onRefreshPage(transitionOf(keys));
}
void jump(const Keys& keys, QLPage* page, RunningBook&) {
    if (!page) return;
    // "page" wins over "scene": with both keys only the page index is used, and the scene name is
    // not tried even if the page has no index call-back.
    if (const auto index = keys.find("page"); index != keys.end()) {
        if (page->onJumpPage) page->onJumpPage(parseInt(index->second), transitionOf(keys));
    } else if (const auto name = keys.find("scene"); name != keys.end()) {
        if (page->onJumpScene) page->onJumpScene(parseString(name->second), transitionOf(keys));
    }
}

// Time, pause and sound.
void timeScale(const Keys& keys, QLPage*, RunningBook& book) {
    const auto rate = keys.find("rate");
    if (rate != keys.end()) book.setGlobalTimeScale(parseFloat(rate->second));
}
void pause(const Keys&, QLPage*, RunningBook& book) {
    // A second pause must not reach the sounds again, so the director's state decides for both.
    if (director().isPaused()) return;
    book.sounds().pauseAllAudio();
    director().pause();
}
void resume(const Keys&, QLPage*, RunningBook& book) {
    if (!director().isPaused()) return;
    // The reverse order of pause: the director runs again before the sounds do.
    director().resume();
    book.sounds().resumeAllAudio();
}
void pauseResume(const Keys& keys, QLPage* page, RunningBook& book) {
    // Goes through the two commands above, so the sounds and the director change together here
    // too.
    if (director().isPaused()) {
        resume(keys, page, book);
    } else {
        pause(keys, page, book);
    }
}
void mute(const Keys&, QLPage*, RunningBook& book) { book.sounds().muteAllAudio(); }
void unmute(const Keys&, QLPage*, RunningBook& book) { book.sounds().unmuteAllAudio(); }
void muteUnmute(const Keys&, QLPage*, RunningBook& book) {
    auto& sounds = book.sounds();
    // The sound manager's own flag decides, so the toggle also follows a mute set by the plain
    // mute command.
    if (sounds.getIsMuted()) {
        sounds.unmuteAllAudio();
    } else {
        sounds.muteAllAudio();
    }
}
void stopAudio(const Keys& keys, QLPage*, RunningBook& book) {
    auto& sounds = book.sounds();
    std::string kind;
    // Without "audio_type" everything stops. "background" stops the background only, and any other
    // word, a misspelt one included, stops the effects.
    if (!readString(keys, "audio_type", kind)) {
        sounds.stopAllAudio();
    } else if (kind == "background") {
        sounds.stopBackgroundAudio();
    } else {
        sounds.stopEffectsAudio();
    }
}

// The camera: the book layer follows one of its children.
void follow(const Keys& keys, QLPage*, RunningBook& book) {
    int tag = 0;
    if (!readInt(keys, "tag", tag)) return;
    // The tag is stored before the layer is looked up, so the book remembers whom to follow even
    // when there is no layer at this moment.
    book.setCameraFollowTag(tag);
    const auto layer = book.bookLayerNode().lock();
    if (!layer) return;
    followWithCamera(*layer, layer->getChildByTagShared(tag));
}
void unfollow(const Keys&, QLPage*, RunningBook& book) {
    // Both halves are needed: tag 0 clears the remembered target, and stopping by tag ends the
    // follow action already running on the layer.
    book.setCameraFollowTag(0);
    if (const auto layer = book.bookLayerNode().lock()) layer->stopActionByTag(cameraFollowActionTag);
}

// Takes off an object's node the children that books draw on it (plain nodes and draw nodes, the
// strokes of drawing among them); its pictures and labels stay.
void clear(const Keys& keys, QLPage* page, RunningBook&) {
    int tag = 0;
    if (!page || !readInt(keys, "tag", tag)) return;
    engine::Layer* layer = page->getLayer();
    if (!layer) return;
    // The shared pointer keeps the node alive while its children are taken off.
    const auto node = layer->getChildByTagShared(tag);
    if (!node) return;
    removeDrawnChildren(*node);
}

void trigger(const Keys& keys, QLPage*, RunningBook& book) {
    std::string name;
    // The presence of "reset" is enough; its value is not read, so "reset" false resets the count
    // too.
    if (!readString(keys, "trigger_name", name) || !has(keys, "reset")) return;
    book.triggers().resetFiredTriggerCount(name);
}

void time(const Keys& keys, QLPage*, RunningBook& book) {
    RunningBook& state = book;
    // The book time and the scene time go back to 0 together. "max_time" is read independently, so
    // one command can reset the clocks and set a new limit.
    if (has(keys, "reset")) {
        state.setBookTime(0.0f);
        state.setCurrentSceneTime(0.0f);
    }
    float maxTime = 0.0f;
    if (readFloat(keys, "max_time", maxTime)) state.setBookMaxTime(maxTime);
}

void dynamic(const Keys& keys, QLPage* page, RunningBook&) {
    int tag = 0;
    bool isDynamic = false;
    // Both "tag" and "dynamic" must be readable before the object is touched; an "update_rate"
    // alone changes nothing.
    if (!page || !readInt(keys, "tag", tag) || !readBool(keys, "dynamic", isDynamic)) return;
    const auto object = firstObjectTagged(*page, tag);
    if (!object) return;
    object->setDynamic(isDynamic);
    float rate = 0.0f;
    if (readFloat(keys, "update_rate", rate)) object->setUpdateRate(rate);
}

void reset(const Keys& keys, QLPage* page, RunningBook&) {
    int tag = 0;
    if (!page || !readInt(keys, "tag", tag)) return;
    // The returned pointer shares ownership, so the object outlives its own reset even if the page
    // drops it meanwhile.
    if (const auto object = firstObjectTagged(*page, tag)) object->reset();
}

void screenshot(const Keys& keys, QLPage*, RunningBook& book) {
    std::string name = "screenshot.png";
    // The default name stays when the command gives none.
    readString(keys, "name", name);
    book.takeScreenshot(name);
}
void flash(const Keys&, QLPage*, RunningBook& book) { book.flashScreen(); }

// Changes a global variable and announces it, whether or not anything changed: bound owners read it
// again, animated over "duration" after "delay" where they can.
void variable(const Keys& keys, QLPage*, RunningBook& book) {
    std::string name;
    if (!readString(keys, "variable", name)) return;
    RunningBook& state = book;
    // The edits below are made on a copy of all the variables, which is put back whole once the
    // change is complete.
    VariableStore::VariableMap variables = state.variables().getGlobalVariables();

    float duration = 0.0f, delay = 0.0f;
    readFloat(keys, "duration", duration);
    readFloat(keys, "delay", delay);
    // Listeners get the timing in this map; both numbers are 0 when the command leaves them out.
    engine::ValueMap change{{"duration", duration}, {"delay", delay}};
    bool remove = false;
    readBool(keys, "remove", remove);

    engine::ValueVector values;
    // "values" wins over "remove": with both keys the variable is set and not erased.
    if (readValueVector(keys, "values", values)) {
        std::string how;
        if (readString(keys, "change", how) && how == "add") {
            // Indexing creates an empty list for an unknown name, so adding also works as the
            // first assignment. With 1, 2 stored, adding 3 gives 1, 2, 3, while without "change"
            // the list becomes just 3.
            engine::ValueVector& list = variables[name];
            list.insert(list.end(), values.begin(), values.end());
        } else {
            variables[name] = std::move(values);
        }
    } else if (remove) {
        variables.erase(name);
    }
    // The new values must be in the store before the event goes out, because listeners read the
    // variable again when they receive it.
    state.variables().setGlobalVariables(std::move(variables));

    // The trigger event's listeners take its data for a list of trigger names.
    if (name == triggerEventName) {
        engine::log("%s, the variable %s is not announced: its name is the trigger event's",
                    __PRETTY_FUNCTION__, name.c_str());
        // Only the announcement is skipped; the variable itself has already been changed above.
        return;
    }
    // The event carries a pointer to a local map, so a listener may use it only during the
    // dispatch and must copy what it wants to keep.
    director().getEventDispatcher().dispatchCustomEvent(name, &change);
}

void achievement(const Keys& keys, QLPage*, RunningBook& book) {
    std::string name, goal;
    if (!readString(keys, "achievement", name) || !readString(keys, "goal", goal)) return;
    book.markAchievementGoalCompleted(name, goal);
}

// Stored settings: a global variable's value under its name in the user-defaults store, and back.
void storeDefault(const RunningBook& book, const std::string& name, const std::string& type) {
    const auto variables = book.variables().getGlobalVariables();
    const auto found = variables.find(name);
    // A variable that does not exist leaves an earlier stored entry as it was.
    if (found == variables.end()) return;
    const engine::ValueVector& values = found->second;
    auto& store = engine::UserDefaults::getInstance();
    // The type word picks the setter, and a single value of the list is stored, not the whole
    // list. An unknown type stores nothing.
    if (type == "int") {
        store.setIntegerForKey(name, getRandomIntValueFromVector(values));
    } else if (type == "float") {
        store.setFloatForKey(name, getRandomFloatValueFromVector(values));
    } else if (type == "bool") {
        store.setBoolForKey(name, getRandomBoolValueFromVector(values));
    } else if (type == "string") {
        store.setStringForKey(name, getRandomStringValueFromVector(values));
    }
}

void loadDefault(RunningBook& book, const std::string& name, const std::string& type) {
    auto& store = engine::UserDefaults::getInstance();
    RunningBook& state = book;
    // The type is checked before the store is asked, so an unknown type returns without the log
    // line, and the last branch below can only mean "string".
    if (type != "int" && type != "float" && type != "bool" && type != "string") return;
    // The store tells a missing entry apart, so that every value, -100000 too, can be stored and read.
    if (!store.hasKey(name)) {
        engine::log("User Default: %s Not Available", name.c_str());
        return;
    }
    if (type == "int") {
        state.variables().setGlobalVariable(name, store.getIntegerForKey(name));
    } else if (type == "float") {
        state.variables().setGlobalVariable(name, store.getFloatForKey(name));
    } else if (type == "bool") {
        state.variables().setGlobalVariable(name, store.getBoolForKey(name));
    } else {
        state.variables().setGlobalVariable(name, store.getStringForKey(name));
    }
}

void defaults(const Keys& keys, QLPage*, RunningBook& book) {
    const auto set = keys.find("set");
    // "set" wins: "get" is looked up only when "set" is absent, so one command never does both.
    const auto get = set == keys.end() ? keys.find("get") : keys.end();
    const auto entry = set != keys.end() ? set : get;
    if (entry == keys.end()) return;
    // The entry holds a map of its own. {"set": {"variable": "score", "type": "int"}} stores score
    // as an integer, and the same map under "get" loads it.
    const engine::ValueMap what = parseValueMap(entry->second);
    std::string name, type;
    if (!readString(what, "variable", name) || !readString(what, "type", type)) return;
    if (set != keys.end()) {
        storeDefault(book, name, type);
    } else {
        loadDefault(book, name, type);
    }
}

using Command = void (*)(const Keys& keys, QLPage* page, RunningBook& book);

// Every command word, in the order they are compared.
constexpr std::pair<std::string_view, Command> commands[] = {
    {"next", next},
    {"previous", previous},
    {"close", close},
    {"restart", restart},
    {"refresh", refresh},
    {"jump", jump},
    {"timescale", timeScale},
    {"pause", pause},
    {"resume", resume},
    {"pauseresume", pauseResume},
    {"mute", mute},
    {"unmute", unmute},
    {"stop_audio", stopAudio},
    {"follow", follow},
    {"unfollow", unfollow},
    {"muteunmute", muteUnmute},
    {"clear", clear},
    {"trigger", trigger},
    {"time", time},
    {"dynamic", dynamic},
    {"screenshot", screenshot},
    {"flash", flash},
    {"reset", reset},
    {"variable", variable},
    {"achievement", achievement},
    {"defaults", defaults},
};

} // namespace

void QLActionGlobal::cleanup() {
    QLNodeAction::cleanup();
    // The call is virtual, so a subclass's defaults would be restored here as well.
    setup();
}

void QLActionGlobal::setup() {
    QLNodeAction::setup();
    pageActionMap_.clear();
}

bool QLActionGlobal::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    // When the base refuses the map, the command kept from an earlier reading stays in place.
    if (!QLNodeAction::parseAndUpdateFromValueMap(map)) return false;
    pageActionMap_.clear();
    // The map is kept whole because each command reads its own keys from it at run time. One
    // without "action" leaves the kept map empty, and running it then does nothing.
    if (has(map, "action")) pageActionMap_ = map;
    return true;
}

std::shared_ptr<engine::ActionInterval> QLActionGlobal::createFromActionMap(QLPage* page) {
    QLNodeAction::createFromActionMap(page);
    // A copy: the command may clean this action up (a reset of its object, say) while it runs.
    const Keys keys = pageActionMap_;
    const auto word = keys.find("action");
    if (word == keys.end()) return nullptr;
    const std::string command = parseString(word->second);
    // The comparison is exact, case included; an unknown word falls through without effect.
    for (const auto& [name, run] : commands) {
        if (name == command) {
            run(keys, page, book());
            break;
        }
    }
    return nullptr;
}

} // namespace quillon
