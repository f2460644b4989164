/*
 * Plays a numbered run of sprite frames on a node. parseAndUpdateFromValueMap fills frames_, and
 * runAction has createFromActionMap turn them into an Animate, which the base then runs with the
 * default flag. Building does more than return an action: it can also add a batch node to the
 * layer and load the sheet into the shared frame cache.
 */
#include "Model/Actions/QLActionFrameAnimation.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Nodes/Animation.h"
#include "Engine/Nodes/SpriteBatchNode.h"
#include "Engine/Nodes/SpriteFrameCache.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"
#include "Values/ValueReaders.h"

#include <cstdio>

namespace quillon {

namespace {

// How long each frame shows when the action gives no duration.
constexpr float defaultFrameDelay = 0.2f;

} // namespace

// Delegating completes construction first, so if initWithValueMap throws, the destructor still
// runs.
QLActionFrameAnimation::QLActionFrameAnimation(RunningBook& book, const engine::ValueMap& map)
    : QLActionFrameAnimation(book) {
    initWithValueMap(map);
}

QLActionFrameAnimation::~QLActionFrameAnimation() { QLActionFrameAnimation::setup(); }

void QLActionFrameAnimation::cleanup() {
    QLAnimatedAction::cleanup();
    setup();
}

void QLActionFrameAnimation::setup() {
    QLAnimatedAction::setup();
    frames_ = {};
}

bool QLActionFrameAnimation::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLAnimatedAction::parseAndUpdateFromValueMap(map)) return false;
    // Cleared on every read, so a key absent from the new map does not keep its former value; a
    // map without "loops" gets 1. A refusal by the base comes earlier and leaves these fields
    // untouched.
    frames_ = {};
    frames_.loops = 1;
    readString(map, "batch_image", frames_.batchImageFile);
    readString(map, "batch_plist", frames_.batchPlist);
    readString(map, "frame_name_template", frames_.frameNameTemplate);
    readInt(map, "start_index", frames_.frameStartIndex);
    readInt(map, "end_index", frames_.frameEndIndex);
    readInt(map, "loops", frames_.loops);
    readString(map, "frame_name_extension", frames_.frameNameExtension);
    return true;
}

std::string QLActionFrameAnimation::frameName(const std::string& nameTemplate, long long index,
                                              const std::string& extension) {
    char digits[24];
    // At least two digits: index 3 gives "03" and 120 gives "120", so "walk_" and ".png" make
    // "walk_03.png". The buffer has room for any long long, sign included.
    std::snprintf(digits, sizeof digits, "%02lld", index);
    return nameTemplate + digits + extension;
}

void QLActionFrameAnimation::runAction(engine::Layer* layer, engine::Node* node) {
    auto action = createFromActionMap(layer, node);
    // A null layer or node gives no action, so this test also guards the dereferences below.
    if (!action) return;
    action->setFlags(getDefaultActionFlag());
    QLAnimatedAction::runAction(*layer, *node, std::move(action));
}

std::shared_ptr<engine::ActionInterval> QLActionFrameAnimation::createFromActionMap(engine::Layer* layer,
                                                                                    engine::Node* node) {
    QLAnimatedAction::createFromActionMap(layer, node);
    if (!layer || !node) return nullptr;
    const FrameFields& f = frames_;
    if (f.batchImageFile.empty() || f.batchPlist.empty() || f.frameNameTemplate.empty() ||
        f.frameNameExtension.empty())
        return nullptr;
    // Widened before subtracting, so that far-apart indices cannot overflow an int. A start above
    // the end passes the limit and gives no frames, as the loop then makes no pass.
    const long long first = f.frameStartIndex, last = f.frameEndIndex;
    if (last - first + 1 > engine::limits::maxAnimationFrames) {
        engine::log("%s, %lld frames from %s are more than the %d of one animation", __PRETTY_FUNCTION__,
                    last - first + 1, f.frameNameTemplate.c_str(), engine::limits::maxAnimationFrames);
        return nullptr;
    }

    // The gate has said why when it refuses a name.
    const std::string imagePath = engine::PathGate::resolve(f.batchImageFile, action_.localPath);
    const std::string sheetPath = engine::PathGate::resolve(f.batchPlist, action_.localPath);
    // An empty path skips only its own step; frames already in the cache can still be used.
    if (!imagePath.empty()) {
        if (auto batch = engine::SpriteBatchNode::create(imagePath)) {
            batch->setPosition(node->getPosition());
            layer->addChild(batch);
        }
    }
    auto& cache = engine::SpriteFrameCache::getInstance();
    if (!sheetPath.empty() && !cache.isSpriteFramesWithFileLoaded(sheetPath))
        cache.addSpriteFramesWithFile(sheetPath);

    engine::Animation::Frames frames;
    for (long long index = first; index <= last; ++index) {
        if (auto frame =
                cache.getSpriteFrameByName(frameName(f.frameNameTemplate, index, f.frameNameExtension)))
            frames.push_back(std::move(frame));
    }
    // The end index, not the count of frames, divides the duration.
    const float duration = getDuration();
    // Frames 5 to 10 over 2 seconds show for 2 / 10 = 0.2 each, 1.2 in all. An end index of 0 or
    // less takes the default delay, which also avoids dividing by 0.
    const float delay = duration > 0.0f && last > 0 ? duration / static_cast<float>(last) : defaultFrameDelay;
    return engine::Animate::create(engine::Animation::create(std::move(frames), delay, f.loops));
}

} // namespace quillon
