/*
 * Swaps the tagged follow action on the book layer; with no node it only ends the current one.
 */
#include "Model/CameraFollow.h"

#include "Engine/Actions/Follow.h"
#include "Engine/Scene/Scene.h"
#include "Model/Types.h"

namespace quillon {

void followWithCamera(engine::Layer& bookLayer, const std::shared_ptr<engine::Node>& node) {
    bookLayer.stopActionByTag(cameraFollowActionTag);
    if (!node) return;
    auto follow = engine::Follow::create(node);
    // The next call finds this follow by its tag; untagged, it would keep running beside the new
    // one.
    follow->setTag(cameraFollowActionTag);
    bookLayer.runAction(follow);
}

} // namespace quillon
