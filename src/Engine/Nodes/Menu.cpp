/*
 * Follows one touch at a time and turns it into selection and activation of the menu's items. The
 * listener set up in the constructor feeds the touch handlers: a claimed touch sets the tracking
 * state, moves change the selection, and an end or cancel clears both. All changes of selection go
 * through one method, which keeps the items' selected and unselected calls paired. Alignment is
 * separate and only moves items.
 */
#include "Engine/Nodes/Menu.h"

#include "Engine/Scene/Director.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Scene/EventListener.h"

namespace engine {

std::shared_ptr<Menu> Menu::create() { return std::make_shared<Menu>(); }

std::shared_ptr<Menu> Menu::createWithArray(const std::vector<std::shared_ptr<MenuItem>>& items) {
    auto menu = create();
    for (const auto& item : items)
        menu->addChild(item);
    return menu;
}

Menu::Menu() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    const Size window = getContentSize();
    setPosition(window.width / 2.0f, window.height / 2.0f);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The listener lives as long as the menu: the dispatcher forgets it when the menu goes.
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch* touch, Event*) { onTouchCancelled(touch->getId()); };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, this);
}

void Menu::alignItemsVerticallyWithPadding(float padding) { alignItems(padding, true); }

void Menu::alignItemsHorizontallyWithPadding(float padding) { alignItems(padding, false); }

void Menu::alignItems(float padding, bool inColumn) {
    const std::vector<MenuItem*> line = items();
    if (line.empty()) return;
    // Starts one padding short because there is one gap fewer than items: three boxes of 20 with a
    // padding of 10 give 80.
    float length = -padding;
    for (MenuItem* item : line) {
        const Size size = item->getBoundingBox().size;
        length += (inColumn ? size.height : size.width) + padding;
    }
    // The far side of the next box: the top of a column, the left of a row.
    float edge = inColumn ? length / 2.0f : -length / 2.0f;
    // Each item is moved by the distance from its present box to its place, so its anchor and
    // scale need no special care. In a column 80 long the tops of those three boxes land at 40, 10
    // and -20.
    for (MenuItem* item : line) {
        const Rect box = item->getBoundingBox();
        if (inColumn) {
            item->setPosition(item->getPosition() + Vec2{-box.getMidX(), edge - box.getMaxY()});
            edge -= box.size.height + padding;
        } else {
            item->setPosition(item->getPosition() + Vec2{edge - box.getMinX(), -box.getMidY()});
            edge += box.size.width + padding;
        }
    }
}

std::vector<MenuItem*> Menu::items() {
    std::vector<MenuItem*> found;
    for (const auto& child : getChildren()) {
        if (auto* item = dynamic_cast<MenuItem*>(child.get())) found.push_back(item);
    }
    return found;
}

MenuItem* Menu::itemAt(Vec2 worldPoint) {
    const std::vector<MenuItem*> all = items();
    // Goes from the last child to the first, so that the front item wins. Hidden and disabled
    // items are passed over and do not cover those behind them.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        MenuItem* item = *it;
        if (!item->isVisible() || !item->isEnabled()) continue;
        if (item->contains(worldPoint)) return item;
    }
    return nullptr;
}

// A hidden ancestor hides the menu too, so the whole chain up to the root is asked.
bool Menu::isShown() const {
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

void Menu::select(MenuItem* item) {
    const std::shared_ptr<MenuItem> current = selectedItem_.lock();
    if (current.get() == item) return;
    // Cleared before the item is told, so that code run by unselected() already finds nothing
    // selected. An item destroyed meanwhile locks to null and is simply skipped.
    selectedItem_.reset();
    if (current) current->unselected();
    if (!item) return;
    selectedItem_ = std::static_pointer_cast<MenuItem>(item->sharedFromThis());
    item->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
    // A touch whose end never came (input was off meanwhile) is over once the dispatcher has let it go.
    if (tracking_ && !listener_->hasClaimed(touchId_)) onTouchCancelled(touchId_);
    if (tracking_ || !enabled_ || !isShown()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    tracking_ = true;
    touchId_ = touch->getId();
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    // A menu disabled during the touch drops its selection but goes on following the touch.
    select(enabled_ ? itemAt(touch->getLocation()) : nullptr);
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    // Tracking ends before the call-back runs, so if that takes the menu off the scene, onExit
    // finds no touch left to cancel.
    tracking_ = false;
    MenuItem* item = enabled_ ? itemAt(touch->getLocation()) : nullptr;
    // Holds the item through select(nullptr), which runs the item's own code, until activate() has
    // returned.
    const std::shared_ptr<Node> keep = item ? item->sharedFromThis() : nullptr;
    select(nullptr);
    if (item) item->activate();
}

void Menu::onTouchCancelled(int touchId) {
    if (!tracking_ || touchId != touchId_) return;
    tracking_ = false;
    select(nullptr);
}

void Menu::onExit() {
    // The base class goes first. The menu then passes its own touch id, so the cancel does
    // something only while a touch is being followed.
    Layer::onExit();
    // A touch that the menu followed ends with it.
    onTouchCancelled(touchId_);
}

} // namespace engine
