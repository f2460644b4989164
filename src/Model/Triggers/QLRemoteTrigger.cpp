/*
 * Maps one named remote key to a firing. Construction runs the shared reading and then looks up
 * "key" in a small table, placing registers a keyboard listener on the node, and each press is
 * compared with the stored code before the base's fire() takes over.
 */
#include "Model/Triggers/QLRemoteTrigger.h"

#include "Engine/Scene/EventListener.h"
#include "Model/GuardedRead.h"
#include "Model/Triggers/TriggerListening.h"
#include "Values/ValueReaders.h"

#include <string_view>
#include <utility>

namespace quillon {

namespace {
// The key names of a book, in the order they are compared.
constexpr std::pair<std::string_view, engine::KeyCode> remoteKeys[] = {
    {"left", engine::KeyCode::Left}, {"right", engine::KeyCode::Right},   {"up", engine::KeyCode::Up},
    {"down", engine::KeyCode::Down}, {"center", engine::KeyCode::Center},
};
} // namespace

QLRemoteTrigger::QLRemoteTrigger(RunningBook& book, const engine::ValueMap& map) : QLRemoteTrigger(book) {
    initWithValueMap(map);
    guardedRead(__PRETTY_FUNCTION__, [&] {
        const std::string name = parseString(requireKey(map, "key"));
        for (const auto& [keyName, code] : remoteKeys) {
            if (keyName == name) {
                keyCode_ = code;
                break;
            }
        }
    });
}

void QLRemoteTrigger::setOnNode(engine::Node& node) {
    QLTrigger::setOnNode(node);
    auto listener = engine::EventListenerKeyboard::create();
    // The callback holds the trigger weakly, so a press that arrives after the trigger is gone
    // does nothing; the lock keeps it alive while the press is handled.
    listener->onKeyPressed = [self = weakTrigger(*this)](engine::KeyCode code, engine::Event* event) {
        if (const auto trigger = self.lock()) trigger->onKeyPressed(code, event);
    };
    listenOnNode(listener_, listener, node);
}

void QLRemoteTrigger::onKeyPressed(engine::KeyCode code, engine::Event*) {
    // Without the None test, a trigger that has no key would fire on a press reported with the
    // code None.
    if (keyCode_ != engine::KeyCode::None && code == keyCode_) fire();
}

} // namespace quillon
