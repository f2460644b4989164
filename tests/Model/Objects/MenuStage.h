#pragma once

#include "Engine/Nodes/Label.h"
#include "Engine/Nodes/Menu.h"
#include "Engine/Render/FontAtlasCache.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Model/Actions/QLNodeAction.h"
#include "Model/Objects/ImageStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace displaytest {

inline void expectNearPoint(engine::Vec2 actual, engine::Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// An action map that the handler writes down by its mark.
inline engine::ValueMap marked(const std::string& mark) {
    return {{"type", "move_by"}, {"mark", mark}, {"delta", point(0.0f, 0.0f)}, {"duration", 0}};
}

inline engine::ValueMap textItem(const std::string& text, engine::ValueMap look = {},
                                 engine::ValueVector actions = {}) {
    look["text"] = text;
    engine::ValueMap entry{{"type", "text"}, {"text", std::move(look)}};
    if (!actions.empty()) entry["actions"] = std::move(actions);
    return entry;
}

inline engine::ValueMap pictureItem(const std::string& file, engine::ValueMap look = {},
                                    engine::ValueVector actions = {}) {
    look["image_path"] = file;
    engine::ValueMap entry{{"type", "image"}, {"image", std::move(look)}};
    if (!actions.empty()) entry["actions"] = std::move(actions);
    return entry;
}

// The display stage with menus on it: the objects placed here hand what they run to a journal of the
// actions' marks, and a finger taps through the director's event dispatcher.
class MenuStage : public ImageStage {
protected:
    void SetUp() override {
        ImageStage::SetUp();
        // Property queries find objects on the book layer.
        book().setBookLayerNode(layer.get());
    }
    void TearDown() override {
        engine::FontAtlasCache::getInstance().removeAllFonts();
        ImageStage::TearDown();
    }

    // An object of the factory, its actions written down, put on the layer; with `start` the page's
    // start comes first, as it does for the objects of a page.
    std::shared_ptr<quillon::QLObject> stage(const engine::ValueMap& map, bool start = false) {
        auto object = quillon::QLObjectFactory::createWithValueMap(book(), map);
        if (!object) return nullptr;
        object->actionsHandler = [this](quillon::QLObject& from, const quillon::QLActionPtrVector& actions) {
            // The page runs an object's actions only on a node on its layer.
            const auto node = from.getNode();
            onLayer.push_back(node && node->getParent() == layer.get());
            for (const auto& action : actions)
                ran.push_back(action->getActionMap().at("mark").asString());
        };
        objects.push_back(object);
        if (start) object->resetStarted();
        object->createDisplayingNode(layer.get());
        return object;
    }

    static engine::Menu& menuOf(const std::shared_ptr<quillon::QLObject>& object) {
        auto* menu = dynamic_cast<engine::Menu*>(object->getNode().get());
        if (!menu) throw std::runtime_error("the object has no menu");
        return *menu;
    }
    static std::vector<engine::MenuItem*> itemsOf(const std::shared_ptr<quillon::QLObject>& object) {
        std::vector<engine::MenuItem*> items;
        for (const auto& child : menuOf(object).getChildren())
            items.push_back(dynamic_cast<engine::MenuItem*>(child.get()));
        return items;
    }
    // The label of a text item.
    static engine::Label& labelOf(engine::MenuItem* item) {
        auto* labelItem = dynamic_cast<engine::MenuItemLabel*>(item);
        if (!labelItem || !labelItem->getLabel()) throw std::runtime_error("not a text item");
        return *labelItem->getLabel();
    }
    // The item's box on the stage; items are not turned here.
    static engine::Rect stageBox(const engine::Node& item) {
        const engine::Vec2 low = item.convertToWorldSpace({0.0f, 0.0f});
        const engine::Vec2 high =
            item.convertToWorldSpace({item.getContentSize().width, item.getContentSize().height});
        return {low, {high.x - low.x, high.y - low.y}};
    }
    static engine::Vec2 middleOf(const engine::Node& item) {
        const engine::Rect box = stageBox(item);
        return {box.getMidX(), box.getMidY()};
    }

    static void tap(engine::Vec2 at) {
        engine::Touch finger(0, at);
        auto& dispatcher = engine::Director::getInstance().getEventDispatcher();
        dispatcher.dispatchTouches(engine::EventTouch::Code::Began, {&finger});
        dispatcher.dispatchTouches(engine::EventTouch::Code::Ended, {&finger});
    }

    std::vector<std::string> ran;
    std::vector<bool> onLayer;
};

} // namespace displaytest
