#include "Engine/Nodes/Label.h"
#include "Engine/Nodes/MenuItem.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Services/FileUtils.h"
#include "Model/GuardedRead.h"
#include "Model/Objects/DisplayNode.h"
#include "Model/Objects/LabelStyle.h"
#include "Model/Objects/ObjectMaps.h"
#include "Model/Objects/QLMenu.h"
#include "Model/RunningBook.h"
#include "Values/ValueReaders.h"

// The items of a menu, each read from its text map or picture map at every build of the menu.
namespace quillon {

using engine::ValueMap;
using engine::Vec2;

namespace {

// What every item reads alike: where it stands in the menu (stage fractions from the menu's position),
// its turn and scale, and how its label or sprite is drawn inside it.
struct ItemLook {
    Vec2 position;
    Vec2 anchor{0.5f, 0.5f};
    float rotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
    float opacity = 1.0f;
    int zorder = 0;
};

// "x" and "y" each set their axis; then, where "xy" counts (a position, not a scale), "xy" both.
Vec2 eachAxis(const engine::Value& value, Vec2 point, bool withBoth) {
    const ValueMap map = parseValueMap(value);
    readFloat(map, "x", point.x);
    readFloat(map, "y", point.y);
    if (float both = 0.0f; withBoth && readFloat(map, "xy", both)) point = {both, both};
    return point;
}

ItemLook readLook(const ValueMap& map) {
    ItemLook look;
    readFloat(map, "opacity", look.opacity);
    readFloat(map, "rotation", look.rotation);
    if (const auto scale = map.find("scale"); scale != map.end())
        look.scale = eachAxis(scale->second, look.scale, false);
    if (const auto position = map.find("position"); position != map.end())
        look.position = eachAxis(position->second, look.position, true);
    if (const auto anchor = map.find("anchor"); anchor != map.end())
        objectmaps::readPoint(parseValueMap(anchor->second), look.anchor);
    readInt(map, "zorder", look.zorder);
    return look;
}

// The item stands, turns and scales as the look says; its label or sprite takes the rest.
void place(engine::MenuItem& item, engine::Node* content, const ItemLook& look, engine::Size stage) {
    item.setPosition(look.position.x * stage.width, look.position.y * stage.height);
    item.setAnchorPoint(look.anchor);
    item.setRotation(look.rotation);
    item.setScale(look.scale.x, look.scale.y);
    if (!content) return;
    content->setLocalZOrder(look.zorder);
    content->setOpacity(DisplayNode::opacityByte(look.opacity * 255.0f));
}

// Every text item glows blue behind its letters.
constexpr engine::Color4B itemGlow{0, 0, 255, 255};

} // namespace

std::shared_ptr<engine::MenuItem> QLMenu::makeTextItem(const ValueMap& map, int index, int& itemTag) {
    std::shared_ptr<engine::MenuItem> item;
    guardedRead(__PRETTY_FUNCTION__, [&] {
        std::string text;
        readString(map, "text", text);
        float fontSize = 24.0f;
        readFloat(map, "font_size", fontSize);
        const ItemLook look = readLook(map);
        const engine::Color4B textColor = labelstyle::readTextColor(map);
        engine::Size box;
        if (const auto size = map.find("size"); size != map.end())
            box = objectmaps::readSize(parseValueMap(size->second), book().getBookSize());
        std::shared_ptr<engine::Color4B> shadowColor, outlineColor;
        engine::Size shadowOffset;
        float blurRadius = 0.0f;
        int outlineSize = -1;
        labelstyle::readShadow(map, shadowColor, shadowOffset, blurRadius);
        labelstyle::readOutline(map, outlineColor, outlineSize);
        itemTag = firstItemTag + index;
        readInt(map, "tag", itemTag);
        std::string alignmentH = "left", alignmentV = "top", fontName;
        readString(map, "alignment", alignmentH);
        readString(map, "alignment_vertical", alignmentV);
        readString(map, "font_name", fontName);

        const std::string file = labelstyle::fontFile(fontName, getLocalPath());
        // A font that cannot be loaded makes no item, as an entry of an unknown type.
        auto label = file.empty() ? nullptr : engine::Label::create(text, file, fontSize);
        if (!label) return;
        label->setTextColor(textColor);
        labelstyle::showShadowAndOutline(*label, shadowColor.get(), shadowOffset, blurRadius,
                                         outlineColor.get(), outlineSize);
        label->enableGlow(itemGlow);
        const engine::Size stage = book().getBookSize();
        if (box != engine::Size(0.0f, 0.0f))
            label->setDimensions(box.width * stage.width, box.height * stage.height);
        label->setAlignment(labelstyle::horizontalAlignment(alignmentH),
                            labelstyle::verticalAlignment(alignmentV));
        auto labelItem = engine::MenuItemLabel::create(label, tapHandler());
        place(*labelItem, label.get(), look, stage);
        item = std::move(labelItem);
    });
    return item;
}

std::shared_ptr<engine::MenuItem> QLMenu::makePictureItem(const ValueMap& map, int index, int& itemTag) {
    std::shared_ptr<engine::MenuItem> item;
    guardedRead(__PRETTY_FUNCTION__, [&] {
        const std::string imagePath = parseString(requireKey(map, "image_path"));
        const ItemLook look = readLook(map);
        itemTag = firstItemTag + index;
        readInt(map, "tag", itemTag);

        // A picture that cannot be loaded still gives its item, which shows nothing and keeps its place.
        const std::string path = engine::PathGate::resolve(imagePath, getLocalPath());
        const auto sprite = path.empty() ? nullptr : engine::Sprite::create(path);
        auto pictureItem = engine::MenuItemSprite::create(sprite, sprite, tapHandler());
        place(*pictureItem, sprite.get(), look, book().getBookSize());
        item = std::move(pictureItem);
    });
    return item;
}

} // namespace quillon
