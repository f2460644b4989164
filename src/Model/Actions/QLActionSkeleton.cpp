/*
 * Finds a picture on the current page by its tag and passes it one skeleton command at the moment
 * the action runs. Parsing adds only the target tag to the base's fields; the command and its
 * argument come from the action map at run time.
 */
#include "Model/Actions/QLActionSkeleton.h"

#include "Engine/Scene/Node.h"
#include "Model/Objects/QLImage.h"
#include "Model/QLPage.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

namespace quillon {

bool QLActionSkeleton::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLNodeAction::parseAndUpdateFromValueMap(map)) return false;
    readInt(map, "target_tag", action_.targetTag);
    return true;
}

std::shared_ptr<engine::ActionInterval> QLActionSkeleton::createFromActionMap(engine::Layer* layer,
                                                                              engine::Node* node) {
    QLNodeAction::createFromActionMap(layer, node);
    const engine::ValueMap& map = action_.actionMap;
    if (map.empty() || !book().getSkeletonsEnabled() || !node) return nullptr;
    const int tag = action_.targetTag != 0 ? action_.targetTag : node->getTag();
    const auto page = book().currentPage();
    if (!page) return nullptr;
    std::shared_ptr<QLImage> picture;
    for (const auto& object : page->objects) {
        if (!object || object->getTag() != tag) continue;
        // The search ends at the first object with the tag, whatever its kind: if a non-picture
        // with tag 5 precedes a picture with tag 5, nothing is commanded.
        picture = std::dynamic_pointer_cast<QLImage>(object);
        break;
    }
    if (!picture) return nullptr;

    std::string command;
    if (!readString(map, "action", command)) return nullptr;
    if (command == "update") {
        engine::ValueVector animations;
        if (readValueVector(map, "animations", animations) && !animations.empty())
            picture->skeletonUpdateAnimation(std::move(animations));
    } else if (command == "skin") {
        std::string skin;
        if (readString(map, "skin", skin) && !skin.empty()) picture->skeletonSetSkin(std::move(skin));
    } else if (command == "clear") {
        int track = 0;
        // A missing "track" differs from track 0: 0 clears that one track, no key clears them all.
        if (readInt(map, "track", track)) {
            picture->skeletonClearTrack(track);
        } else {
            picture->skeletonClearTracks();
        }
    }
    return nullptr;
}

} // namespace quillon
