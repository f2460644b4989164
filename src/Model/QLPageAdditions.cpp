#include "Model/QLPage.h"

#include "Model/GuardedRead.h"
#include "Model/Objects/QLObject.h"
#include "Model/RunningBook.h"
#include "Model/Sound/QLAudio.h"
#include "Model/Sound/QLAudioManager.h"
#include "Model/Triggers/QLTrigger.h"
#include "Model/Triggers/QLTriggerManager.h"
#include "Values/ValueReaders.h"

#include <algorithm>
#include <vector>

namespace quillon {

namespace {

// A follower's tag; a follower without one is not a follower, and the edit stops there.
int followerTag(const engine::ValueMap& follower) { return parseInt(requireKey(follower, "tag")); }

// The object's followers without those of the tag, in order, each as a map.
engine::ValueVector followersWithout(const QLObject& object, int tag) {
    engine::ValueVector kept;
    for (const engine::Value& entry : object.getFollowers()) {
        engine::ValueMap follower = parseValueMap(entry);
        if (followerTag(follower) != tag) kept.emplace_back(std::move(follower));
    }
    return kept;
}

} // namespace

void QLPage::addNewFollowers(const engine::ValueVector& entries) {
    for (const engine::Value& entry : entries) {
        const engine::ValueMap map = parseValueMap(entry);
        const auto tagEntry = map.find("tag");
        const auto followersEntry = map.find("followers");
        if (tagEntry == map.end() || followersEntry == map.end()) continue;
        const int tag = parseInt(tagEntry->second);
        const engine::ValueVector followers = parseValueVector(followersEntry->second);
        // Copies: an object may do anything when its followers are set.
        for (const auto& object : QLObjectPtrArray(objects)) {
            if (!object || object->getTag() != tag) continue;
            for (const engine::Value& followerEntry : followers) {
                engine::ValueMap follower = parseValueMap(followerEntry);
                const int newTag = followerTag(follower);
                // The new follower goes first, in place of one with the same tag.
                engine::ValueVector updated{engine::Value(std::move(follower))};
                for (engine::Value& kept : followersWithout(*object, newTag))
                    updated.push_back(std::move(kept));
                object->setFollowers(std::move(updated));
            }
        }
    }
}

void QLPage::dropWaitingObjects(const engine::ValueVector& tags) {
    std::vector<int> removed;
    for (const engine::Value& value : tags)
        removed.push_back(parseInt(value));
    const auto listed = [&](const std::shared_ptr<QLObject>& object) {
        return object && std::find(removed.begin(), removed.end(), object->getTag()) != removed.end();
    };
    for (const auto& object : QLObjectPtrArray(newObjects)) {
        if (listed(object)) std::erase(objects, object);
    }
    std::erase_if(newObjects, listed);
}

void QLPage::removeObjects(const engine::ValueMap& removals) {
    // Replaced, not added to: the page's next frame on the stage takes these off. Objects added before
    // and still waiting for that frame never reach the stage; those added after are spared by it.
    if (const auto tags = removals.find("object_tags"); tags != removals.end()) {
        objectsToRemove_ = parseValueVector(tags->second);
        dropWaitingObjects(objectsToRemove_);
    }

    if (const auto tags = removals.find("follower_tags"); tags != removals.end()) {
        for (const engine::Value& entry : parseValueVector(tags->second)) {
            // -1, which "all" reads as, takes every follower.
            const int tag = parseInt(entry);
            for (const auto& object : QLObjectPtrArray(objects)) {
                if (object)
                    object->setFollowers(tag == -1 ? engine::ValueVector() : followersWithout(*object, tag));
            }
        }
    }

    if (const auto names = removals.find("trigger_names"); names != removals.end()) {
        for (const engine::Value& entry : parseValueVector(names->second)) {
            const std::string name = parseString(entry);
            // Only running triggers, whoever owns them; a copy, since cancelling may change the list.
            for (const auto& trigger : book().triggers().getRunningTriggers()) {
                if (trigger && (name == "all" || trigger->getTriggerName() == name)) trigger->cancel();
            }
        }
    }

    if (const auto names = removals.find("audio_names"); names != removals.end()) {
        auto& player = book().sounds();
        for (const engine::Value& entry : parseValueVector(names->second)) {
            const std::string name = parseString(entry);
            for (const auto& sound : player.getRunningAudio()) {
                if (!sound || sound->getName() != name) continue;
                player.stopAudio(sound->getSoundID());
                player.removeAudio(sound);
            }
            // The page lets go of it; a sound that is playing stays with the player until stopped.
            std::erase_if(audios, [&](const std::shared_ptr<QLAudio>& sound) {
                return sound && sound->getName() == name;
            });
        }
    }
}

} // namespace quillon
