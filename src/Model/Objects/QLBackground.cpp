/*
 * Shows one picture file centred in the window. updateObjectState replaces placement and motion
 * with fixed values and takes opacity alone from the map, and getDisplayingNode then builds,
 * places and finishes the sprite.
 */
#include "Model/Objects/QLBackground.h"

#include "Engine/Nodes/Sprite.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLBackgroundImage::~QLBackgroundImage() { QLBackgroundImage::setup(); }

std::shared_ptr<QLBackgroundImage> QLBackgroundImage::createWithValueMap(RunningBook& book,
                                                                         const engine::ValueMap& map) {
    return createFromValueMap<QLBackgroundImage>(map, book);
}

void QLBackgroundImage::setup() { QLImage::setup(); }

void QLBackgroundImage::cleanup() {
    QLImage::cleanup();
    setup();
}

// The base version is not called, which is what keeps the map's other keys from taking effect.
void QLBackgroundImage::updateObjectState() {
    setRelativePosition({0.0f, 0.0f});
    setAnchorPoint({0.5f, 0.5f});
    setVelocity({0.0f, 0.0f});
    setScale({1.0f, 1.0f});
    setGrowth({0.0f, 0.0f});
    const engine::ValueMap map = getobjectMap();
    // The map holds a fraction: 0.5 becomes 127.5. Without the key the present opacity stays.
    if (const auto opacity = map.find("opacity"); opacity != map.end())
        setOpacity(parseFloat(opacity->second) * 255.0f);
}

engine::Vec2 QLBackgroundImage::getAbsolutePosition() const {
    return book().getAbsolutePosition({0.5f, 0.5f}, true);
}

std::shared_ptr<engine::Node> QLBackgroundImage::getDisplayingNode() {
    DisplayNode::followCamera(*this);
    // Only a picture file: no screenshot, sheet frame, skeleton or rectangle.
    const std::string imagePath = getImagePath();
    auto sprite = imagePath.empty() ? nullptr : pictureSprite(imagePath);
    // An empty path or a failed sprite ends the build before anything is placed.
    if (!sprite) return nullptr;
    DisplayNode::place(*this, *sprite, backgroundPlacement);
    return finishing_.finish(*this, std::move(sprite));
}

} // namespace quillon
