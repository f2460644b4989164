#pragma once

#include "Model/Objects/QLObject.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Menu;
class MenuItem;
} // namespace engine

namespace quillon {

class RunningBook;

// The page object of type "menu": tappable items held by one engine menu and laid out in a column or a
// row. A text item is a label, a picture item a sprite; each item may carry actions, which a tap on it
// hands to the object's owner as a trigger's actions are handed.
//
// The item maps and "padding" are read at every build of the node, so references in them follow;
// "items" and "alignment" are read once, when the object is read. An item's "position",
// "anchor", "rotation" and "scale" place the item in the menu (the engine's item holds its label or
// sprite at its own bottom left corner, so the item's box is what a tap and the layout see).
//
// Also the base of the trigger counter, whose items all carry the object's tag.
class QLMenu : public QLObject {
public:
    static constexpr const char* defaultAlignment = "vertical";
    // Items without a tag of their own are numbered from here, in the order they are made.
    static constexpr int firstItemTag = 1000;

    explicit QLMenu(RunningBook& book) : QLObject(book) {}
    ~QLMenu() override;

    static std::shared_ptr<QLMenu> createWithValueMap(RunningBook& book, const engine::ValueMap& map);

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    // The menu of the items; an empty menu, placed nowhere in particular, when no entry makes an item.
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    // "enabled" at once; "alignment" and "padding" from the next build.
    void trackProperties(std::string name, std::string value) override;

    // The raw "items" list: one map an item.
    engine::ValueVector getItems() const { return menu_.items; }
    void setItems(engine::ValueVector items) { menu_.items = std::move(items); }
    // Each item's actions under the decimal text of its item tag; filled at every build.
    std::map<std::string, QLActionPtrVector> getMenuActions() const { return menu_.menuActions; }
    void setMenuActions(std::map<std::string, QLActionPtrVector> actions) {
        menu_.menuActions = std::move(actions);
    }
    // "vertical" or "horizontal"; any other word leaves the items where their positions put them.
    std::string getAlignment() const { return menu_.alignment; }
    void setAlignment(std::string alignment) { menu_.alignment = std::move(alignment); }
    // Between neighbouring items: a fraction of the stage height in a column, of its width in a row.
    float getPadding() const { return menu_.padding; }
    void setPadding(float padding) { menu_.padding = padding; }
    // Whether every item takes the object's tag instead of its own.
    virtual bool isTriggerCounter() const { return false; }

    // The call-back of every item: runs the actions filed under the item's tag.
    void itemTapped(engine::MenuItem* sender);
    // The object's node as the menu it is; none without a node.
    engine::Menu* getMenu() const;

private:
    // One entry of "items" as the index-th item, its actions filed under its item tag; none, with no
    // actions filed, for an entry that makes no item (logged when a required key is missing).
    std::shared_ptr<engine::MenuItem> makeItem(const engine::ValueMap& entry, int index);
    // The item of a text map or a picture map; `itemTag` gets its item tag.
    std::shared_ptr<engine::MenuItem> makeTextItem(const engine::ValueMap& map, int index, int& itemTag);
    std::shared_ptr<engine::MenuItem> makePictureItem(const engine::ValueMap& map, int index, int& itemTag);
    // What every item's tap runs: this object's itemTapped, while the object lives.
    std::function<void(engine::MenuItem*)> tapHandler();
    void fileActions(const engine::ValueMap& entry, int itemTag);

    struct MenuFields {
        engine::ValueVector items;
        std::map<std::string, QLActionPtrVector> menuActions;
        std::string alignment = defaultAlignment;
        float padding = 0.0f;
    };
    MenuFields menu_;
};

} // namespace quillon
