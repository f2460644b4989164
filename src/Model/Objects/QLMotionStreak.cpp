/*
 * Builds a ribbon node from a value map and moves it along with another node of the layer. Parsing
 * here stores just the texture's source, while the follow tag, fade, sizes and tint are read again
 * at each build. The build keeps a weak reference to the ribbon and passes it through finishing_,
 * which leaving the page and setup use again. Between builds, updateOnLayer copies the leader's
 * position, and tracking can change the width or the tag.
 */
#include "Model/Objects/QLMotionStreak.h"

#include "Engine/Core/Log.h"
#include "Engine/Nodes/MotionStreak.h"
#include "Engine/Nodes/SpriteFrame.h"
#include "Engine/Nodes/SpriteFrameCache.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"
#include "Model/GuardedRead.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"
#include "Values/ValueText.h"

namespace quillon {

using engine::ValueMap;

namespace {

constexpr float defaultFade = 0.5f;
constexpr float defaultMinSegment = 0.01f;
constexpr float defaultStroke = 0.1f;

} // namespace

QLMotionStreak::~QLMotionStreak() { QLMotionStreak::setup(); }

std::shared_ptr<QLMotionStreak> QLMotionStreak::createWithValueMap(RunningBook& book, const ValueMap& map) {
    return createFromValueMap<QLMotionStreak>(map, book);
}

// Back to empty paths and a follow tag of -1. node_ is weak, so resetting it forgets the ribbon
// without destroying it.
void QLMotionStreak::setup() {
    QLObject::setup();
    streak_ = {};
    node_.reset();
    finishing_.release();
}

void QLMotionStreak::cleanup() {
    QLObject::cleanup();
    setup();
}

bool QLMotionStreak::parseAndUpdateFromValueMap(const ValueMap& map) {
    if (!QLObject::parseAndUpdateFromValueMap(map)) return false;
    // Cleared first, so that a map without "sprite_sheet_plist" does not keep the sheet of an
    // earlier read.
    streak_ = {};
    return guardedRead(__PRETTY_FUNCTION__, [&] {
        streak_.imagePath = parseString(requireKey(map, "image_path"));
        readString(map, "sprite_sheet_plist", streak_.spriteSheetPlist);
    });
}

std::shared_ptr<engine::MotionStreak> QLMotionStreak::makeStreak(float fade, float minSegment, float stroke,
                                                                 engine::Color3B colour) const {
    if (streak_.spriteSheetPlist.empty()) {
        const std::string path = engine::PathGate::resolve(streak_.imagePath, getLocalPath());
        if (path.empty()) return nullptr;
        return engine::MotionStreak::create(fade, minSegment, stroke, colour, path);
    }
    const std::string sheetPath = engine::PathGate::resolve(streak_.spriteSheetPlist, getLocalPath());
    if (sheetPath.empty()) return nullptr;
    auto& frames = engine::SpriteFrameCache::getInstance();
    // The sheet is loaded on first use only; later builds find it in the cache.
    if (!frames.isSpriteFramesWithFileLoaded(sheetPath) && !frames.addSpriteFramesWithFile(sheetPath))
        return nullptr;
    // The frame goes by its bare name, the sheet's file below the book's resources.
    const auto frame = frames.getSpriteFrameByName(streak_.imagePath);
    if (!frame) {
        engine::log("%s, sprite sheet %s has no frame %s", __PRETTY_FUNCTION__,
                    streak_.spriteSheetPlist.c_str(), streak_.imagePath.c_str());
        return nullptr;
    }
    const engine::Rect& rect = frame->getRect();
    const float scale = frame->getTexture()->getContentScale();
    // A rotated frame lies on its side in the sheet, so its width and height swap before scaling
    // to pixels. At scale 2, a rotated 40 by 20 frame at (10, 6) gives origin (20, 12) and size 40
    // by 80.
    const engine::Size stored =
        frame->isRotated() ? engine::Size{rect.size.height, rect.size.width} : rect.size;
    const engine::Rect pixels{rect.origin * scale, stored * scale};
    return engine::MotionStreak::create(fade, minSegment, stroke, colour, frame->getTexture(), pixels,
                                        frame->isRotated());
}

std::shared_ptr<engine::Node> QLMotionStreak::getDisplayingNode() {
    DisplayNode::followCamera(*this);
    const ValueMap map = getobjectMap();
    // A tag set by tracking or by the setter lasts until here: each build goes back to the map's
    // tag, or to -1.
    streak_.followTag = -1;
    readInt(map, "follow_tag", streak_.followTag);
    float fade = defaultFade, minSegment = defaultMinSegment, stroke = defaultStroke;
    readFloat(map, "fade", fade);
    readFloat(map, "min_seg", minSegment);
    readFloat(map, "stroke", stroke);
    engine::Color4B colour{255, 255, 255, 255};
    // A colour that fails to parse is set to white again, in case some channels were already
    // written. Alpha is not passed on.
    if (const auto found = map.find("color");
        found != map.end() && !parseRGBAstring(parseString(found->second), colour))
        colour = {255, 255, 255, 255};

    const float stageHeight = book().getBookSize().height;
    // On a stage 800 high the defaults give segments of 8 and a width of 80.
    auto streak =
        makeStreak(fade, minSegment * stageHeight, stroke * stageHeight, {colour.r, colour.g, colour.b});
    if (!streak) return nullptr;
    // The object's opacity does not reach the ribbon: only its fade does.
    DisplayNode::place(*this, *streak, {true, false, false});
    // Taken before finishing, whose result may be a clipping node around the ribbon.
    node_ = streak;
    return finishing_.finish(*this, streak);
}

void QLMotionStreak::updateOnLayer(engine::Layer& layer, const QLSecondDuration& elapsed) {
    QLObject::updateOnLayer(layer, elapsed);
    if (streak_.followTag == -1) return;
    const auto node = getNode();
    if (!node) return;
    // The position is copied unconverted. With no such child, the node stays where it is.
    if (const engine::Node* leader = layer.getChildByTag(streak_.followTag))
        node->setPosition(leader->getPosition());
}

void QLMotionStreak::setOnLeave(engine::Layer& layer) {
    QLObject::setOnLeave(layer);
    finishing_.leave(layer);
}

void QLMotionStreak::trackProperties(std::string name, std::string value) {
    QLObject::trackProperties(name, value);
    if (name == "stroke") {
        // The width goes to the live ribbon alone and is not stored, so the next build takes the
        // map's "stroke" again.
        if (const auto streak = getStreak()) streak->setStroke(static_cast<float>(valuetext::toInt(value)));
    } else if (name == "speed") {
        // The tag to follow, under the name that books use for it.
        streak_.followTag = valuetext::toInt(value);
    }
}

} // namespace quillon
