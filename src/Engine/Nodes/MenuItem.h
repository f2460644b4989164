#pragma once

#include "Engine/Scene/Node.h"

#include <functional>
#include <memory>

namespace engine {

class Label;

// Something in a menu that a tap runs: its call-back runs when a touch that the menu follows ends on
// it. The item's box is its content size in its own space, so its scale, rotation and anchor (the
// middle unless set) count. Opacity and colour reach its children, as they reach the menu's items.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    // A plain item: a box of its content size that shows nothing of its own.
    static std::shared_ptr<MenuItem> create(Callback callback = {});
    MenuItem();

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Runs the call-back of an enabled item.
    void activate();

    // While a touch is on the item.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }

    // A disabled item is not touched, and its call-back does not run.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Whether the point of the scene lies inside the item's box.
    bool contains(Vec2 worldPoint) const;

protected:
    // An item whose look is a child takes that child's size, at once whenever the look's size changes,
    // so that the box never waits for a frame to be drawn.
    virtual void fitContent() {}
    void onChildResized(Node&) override { fitContent(); }

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// An item that shows a label, standing in the item's box; the item is as large as the label.
class MenuItemLabel : public MenuItem {
public:
    static std::shared_ptr<MenuItemLabel> create(std::shared_ptr<Label> label, Callback callback = {});

    Label* getLabel() const { return label_.get(); }
    void setLabel(std::shared_ptr<Label> label);

protected:
    void fitContent() override;

private:
    std::shared_ptr<Label> label_;
};

// An item that shows its normal image, or its selected one while a touch is on it. Both are children
// standing in the item's box, usually sprites, and may be the same node; the item is as large as the
// normal image. Without a selected image the normal one shows throughout.
class MenuItemSprite : public MenuItem {
public:
    static std::shared_ptr<MenuItemSprite>
    create(std::shared_ptr<Node> normalImage, std::shared_ptr<Node> selectedImage, Callback callback = {});

    Node* getNormalImage() const { return normalImage_.get(); }
    void setNormalImage(std::shared_ptr<Node> image);
    Node* getSelectedImage() const { return selectedImage_.get(); }
    void setSelectedImage(std::shared_ptr<Node> image);

    void selected() override;
    void unselected() override;

protected:
    void fitContent() override;

private:
    // Puts the new image in the box in place of the old one, which goes unless the other image is it.
    void replaceImage(std::shared_ptr<Node>& image, std::shared_ptr<Node> replacement,
                      const std::shared_ptr<Node>& other);
    void showImages();

    std::shared_ptr<Node> normalImage_;
    std::shared_ptr<Node> selectedImage_;
};

} // namespace engine
