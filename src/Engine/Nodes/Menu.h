#pragma once

#include "Engine/Nodes/MenuItem.h"
#include "Engine/Scene/Scene.h"

#include <memory>
#include <vector>

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

// A window-sized layer whose children are items that a tap runs. It stands at the window's centre
// unless moved, and its anchor is only a pivot, so its items stand around its position. Opacity and
// colour reach the items.
//
// The menu claims a touch that begins inside an enabled, visible item (the front one where items
// overlap) and swallows it; a touch that begins elsewhere is left to the listeners below. The item
// under the claimed touch is the selected one, none while it is off every item, and the item under it
// when it ends runs its call-back. One touch at a time.
class Menu : public Layer {
public:
    static std::shared_ptr<Menu> create();
    static std::shared_ptr<Menu> createWithArray(const std::vector<std::shared_ptr<MenuItem>>& items);
    Menu();

    // A disabled menu claims no touch, and a touch that it follows runs nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The items in a column, the first on top, or in a row, the first on the left: centred on the
    // menu's position, with the padding in points between the boxes of neighbouring items as the menu
    // sees them (scaled and turned). Items take new positions; the others stay where they are.
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontallyWithPadding(float padding);

    void onExit() override;

private:
    std::vector<MenuItem*> items();
    void alignItems(float padding, bool inColumn);
    // The front item that a touch there would run; null when there is none.
    MenuItem* itemAt(Vec2 worldPoint);
    bool isShown() const;
    void select(MenuItem* item);

    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(int touchId);

    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    bool enabled_ = true;
    // The touch that the menu follows, and the item under it.
    bool tracking_ = false;
    int touchId_ = 0;
    std::weak_ptr<MenuItem> selectedItem_;
};

} // namespace engine
