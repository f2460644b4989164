#include "Model/Objects/QLMenu.h"

#include "Engine/Nodes/Menu.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Objects/DisplayNode.h"
#include "Model/RunningBook.h"
#include "Model/TrackedSetters.h"
#include "Values/ValueReaders.h"
#include "Values/ValueText.h"

#include <vector>

namespace quillon {

using engine::ValueMap;

namespace {

// "enabled" acts on the menu at once; the layout takes the other two at its next build.
const Setter<QLMenu> trackedNames[] = {
    {"enabled",
     [](QLMenu& menu, const std::string& v) {
         if (engine::Menu* node = menu.getMenu()) node->setEnabled(parseBool(engine::Value(v)));
     }},
    {"alignment", [](QLMenu& menu, const std::string& v) { menu.setAlignment(v); }},
    {"padding", [](QLMenu& menu, const std::string& v) { menu.setPadding(valuetext::toFloat(v)); }},
};

} // namespace

QLMenu::~QLMenu() { QLMenu::setup(); }

std::shared_ptr<QLMenu> QLMenu::createWithValueMap(RunningBook& book, const ValueMap& map) {
    return createFromValueMap<QLMenu>(map, book);
}

void QLMenu::setup() {
    QLObject::setup();
    menu_ = {};
}

void QLMenu::cleanup() {
    QLObject::cleanup();
    setup();
}

bool QLMenu::parseAndUpdateFromValueMap(const ValueMap& map) {
    if (!QLObject::parseAndUpdateFromValueMap(map)) return false;
    menu_.items = {};
    readValueVector(map, "items", menu_.items);
    // Kept when the map has none: a tracked alignment outlives a new reading.
    readString(map, "alignment", menu_.alignment);
    return true;
}

std::shared_ptr<engine::Node> QLMenu::getDisplayingNode() {
    DisplayNode::followCamera(*this);
    updateObjectState();
    readFloat(getobjectMap(), "padding", menu_.padding);
    menu_.menuActions.clear();

    std::vector<std::shared_ptr<engine::MenuItem>> items;
    for (const engine::Value& entry : engine::ValueVector(menu_.items)) {
        if (auto item = makeItem(parseValueMap(entry), static_cast<int>(items.size())))
            items.push_back(std::move(item));
    }
    // Without items the menu shows nothing, and is left where the engine puts a new one.
    if (items.empty()) {
        auto empty = engine::Menu::create();
        setNode(empty);
        return empty;
    }

    auto menu = engine::Menu::createWithArray(items);
    DisplayNode::place(*this, *menu, labelPlacement);
    const engine::Size stage = book().getBookSize();
    if (menu_.alignment == "vertical") {
        menu->alignItemsVerticallyWithPadding(menu_.padding * stage.height);
    } else if (menu_.alignment == "horizontal") {
        menu->alignItemsHorizontallyWithPadding(menu_.padding * stage.width);
    }
    setNode(menu);
    return menu;
}

std::shared_ptr<engine::MenuItem> QLMenu::makeItem(const ValueMap& entry, int index) {
    std::string type = "text";
    readString(entry, "type", type);
    int itemTag = 0;
    std::shared_ptr<engine::MenuItem> item;
    if (type == "text") {
        if (const auto text = entry.find("text"); text != entry.end())
            item = makeTextItem(parseValueMap(text->second), index, itemTag);
    } else if (type == "image" || type == "image_selected") {
        // Both make the same kind of item, each from the map under its own name.
        if (const auto picture = entry.find(type); picture != entry.end())
            item = makePictureItem(parseValueMap(picture->second), index, itemTag);
    }
    if (!item) return nullptr;
    item->setTag(isTriggerCounter() ? getTag() : itemTag);
    fileActions(entry, itemTag);
    return item;
}

void QLMenu::fileActions(const ValueMap& entry, int itemTag) {
    const auto found = entry.find("actions");
    if (found == entry.end()) return;
    QLActionPtrVector actions = QLActionFactory::createListWithValue(book(), found->second);
    // Of two items with one tag, the later list is the one both run.
    menu_.menuActions[std::to_string(itemTag)] = std::move(actions);
}

std::function<void(engine::MenuItem*)> QLMenu::tapHandler() {
    // The items live on with their node after the object may have gone.
    return [self = weak_from_this()](engine::MenuItem* sender) {
        if (const auto object = self.lock()) static_cast<QLMenu&>(*object).itemTapped(sender);
    };
}

void QLMenu::itemTapped(engine::MenuItem* sender) {
    if (!sender) return;
    const auto found = menu_.menuActions.find(std::to_string(sender->getTag()));
    if (found == menu_.menuActions.end()) return;
    // A copy: the actions may build the node again, which files the lists anew.
    const QLActionPtrVector actions = found->second;
    handleTriggerActions(actions);
}

engine::Menu* QLMenu::getMenu() const { return dynamic_cast<engine::Menu*>(getNode().get()); }

void QLMenu::trackProperties(std::string name, std::string value) {
    QLObject::trackProperties(name, value);
    if (const auto* setter = findSetter(trackedNames, name)) setter->apply(*this, value);
}

} // namespace quillon
