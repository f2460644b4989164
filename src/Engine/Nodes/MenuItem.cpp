/*
 * Gives menu items their behaviour on a tap and their looks. The looks are child nodes pinned to
 * the item's bottom left corner, and the item copies its size from the label or the normal image,
 * so the area that contains() tests matches what is seen. Replacing a look detaches the old node,
 * attaches the new one and then updates size or visibility.
 */
#include "Engine/Nodes/MenuItem.h"

#include "Engine/Nodes/Label.h"

#include <utility>

namespace engine {

namespace {

// A look stands in the item's box, its bottom left at the box's.
void putInBox(Node& item, const std::shared_ptr<Node>& look) {
    look->setAnchorPoint({0.0f, 0.0f});
    look->setPosition(0.0f, 0.0f);
    // The node may be a child already, when one node serves as both the normal and the selected
    // image; it must not be added twice.
    if (look->getParent() != &item) item.addChild(look);
}

// With no look the size becomes zero. An unchanged size is not set again.
void takeSizeOf(Node& item, const Node* look) {
    const Size size = look ? look->getContentSize() : Size{};
    if (!(size == item.getContentSize())) item.setContentSize(size);
}

} // namespace

std::shared_ptr<MenuItem> MenuItem::create(Callback callback) {
    auto item = std::make_shared<MenuItem>();
    item->setCallback(std::move(callback));
    return item;
}

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The call-back may remove the item, or give it another call-back, while it runs.
    const std::shared_ptr<Node> keep = sharedFromThis();
    // A copy is run because giving the item another call-back would destroy the stored function in
    // the middle of its own call.
    const Callback callback = callback_;
    callback(this);
}

bool MenuItem::contains(Vec2 worldPoint) const {
    // The point is brought into the item's own space, so a scaled or turned item is hit by its
    // real shape and not by its bounding box.
    return Rect({}, getContentSize()).containsPoint(convertToNodeSpace(worldPoint));
}

std::shared_ptr<MenuItemLabel> MenuItemLabel::create(std::shared_ptr<Label> label, Callback callback) {
    auto item = std::make_shared<MenuItemLabel>();
    item->setLabel(std::move(label));
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemLabel::setLabel(std::shared_ptr<Label> label) {
    if (label == label_) return;
    // The old label must be detached while label_ still points to it.
    if (label_) removeChild(label_.get());
    label_ = std::move(label);
    if (label_) putInBox(*this, label_);
    fitContent();
}

void MenuItemLabel::fitContent() { takeSizeOf(*this, label_.get()); }

std::shared_ptr<MenuItemSprite> MenuItemSprite::create(std::shared_ptr<Node> normalImage,
                                                       std::shared_ptr<Node> selectedImage,
                                                       Callback callback) {
    auto item = std::make_shared<MenuItemSprite>();
    item->setNormalImage(std::move(normalImage));
    item->setSelectedImage(std::move(selectedImage));
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemSprite::setNormalImage(std::shared_ptr<Node> image) {
    replaceImage(normalImage_, std::move(image), selectedImage_);
    fitContent();
}

// The item's size follows the normal image alone, so it is not fitted again here.
void MenuItemSprite::setSelectedImage(std::shared_ptr<Node> image) {
    replaceImage(selectedImage_, std::move(image), normalImage_);
}

void MenuItemSprite::replaceImage(std::shared_ptr<Node>& image, std::shared_ptr<Node> replacement,
                                  const std::shared_ptr<Node>& other) {
    if (replacement == image) return;
    // A node that is still in use as the other image has to stay a child.
    if (image && image != other) removeChild(image.get());
    image = std::move(replacement);
    if (image) putInBox(*this, image);
    showImages();
}

void MenuItemSprite::selected() {
    // The base class comes first because showImages() reads the selected state.
    MenuItem::selected();
    showImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemSprite::showImages() {
    // Without a selected image the normal one stays visible even while the item is selected.
    const bool showSelected = isSelected() && selectedImage_;
    // When both looks are the same node it stays visible, and the next line leaves it alone;
    // otherwise that line would hide it again in an unselected item.
    if (normalImage_) normalImage_->setVisible(!showSelected || normalImage_ == selectedImage_);
    if (selectedImage_ && selectedImage_ != normalImage_) selectedImage_->setVisible(showSelected);
}

void MenuItemSprite::fitContent() { takeSizeOf(*this, normalImage_.get()); }

} // namespace engine
