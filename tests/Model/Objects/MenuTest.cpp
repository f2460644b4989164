/*
 * Builds menu objects from value maps, puts them on the test layer and compares the resulting menu
 * nodes with numbers worked out by hand. A map made by menu() goes through stage(), which has the
 * factory create the object and build its node; itemsOf() then reads the items back from that
 * node. Actions are not carried out: the handler set in stage() appends their marks to `ran`, so a
 * tap is judged by what that journal holds. Tests that stage several menus clear the layer in
 * between, since all of them stand at the same spot.
 */
#include "Engine/Nodes/Sprite.h"
#include "Model/Objects/MenuStage.h"
#include "Model/Objects/QLMenu.h"
#include "Values/ValueReaders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;
using namespace displaytest;

namespace {

// The stage measures 1136 x 639 points inside a window 640 high, so a fraction of 0.5 gives (568,
// 319.5) here, not 320. Most expected numbers below come from those two sides.
class Menus : public MenuStage {
protected:
    void SetUp() override {
        MenuStage::SetUp();
        // Both pictures have the same size, so layout numbers hold for either; the colour tells
        // them apart in a rendered frame.
        savePicture("red.png", solidImage(40, 20, red));
        savePicture("blue.png", solidImage(40, 20, blue));
    }
    // A menu object at the stage's middle.
    static ValueMap menu(ValueVector items, ValueMap keys = {}) {
        // These three keys are written last and win over the same keys passed in `keys`; a test
        // can't move the menu through that argument.
        keys["type"] = "menu";
        keys["position"] = point(0.5f, 0.5f);
        keys["items"] = std::move(items);
        return keys;
    }
    // "T" or "P" and the tag, for each item.
    static std::vector<std::string> kinds(const std::shared_ptr<quillon::QLObject>& object) {
        std::vector<std::string> found;
        for (engine::MenuItem* item : itemsOf(object)) {
            const char* kind = dynamic_cast<engine::MenuItemLabel*>(item)    ? "T"
                               : dynamic_cast<engine::MenuItemSprite*>(item) ? "P"
                                                                             : "?";
            // A text item with tag 1000 gives "T1000". The tag is part of the string, so one
            // comparison covers kind, number and order.
            found.push_back(kind + std::to_string(item->getTag()));
        }
        return found;
    }
};

TEST_F(Menus, EntriesMakeItemsOfTheirKindNumberedFromAThousandOverTheItemsMade) {
    struct Case {
        const char* what;
        ValueVector entries;
        std::vector<std::string> items;
    };
    // An item's number is 1000 plus the count of items made before it. In the last case "a" keeps
    // its own tag 7 but still counts as made, the button does not, so "b" becomes 1001 and the
    // picture 1002.
    const Case cases[] = {
        {"no entries", {}, {}},
        {"entries that make no item",
         {ValueMap{{"type", "button"}, {"text", ValueMap{{"text", "a"}}}}, ValueMap{{"type", "text"}},
          ValueMap{{"type", "image"}, {"image_selected", ValueMap{{"image_path", "red.png"}}}}},
         {}},
        {"a text without a type, a picture selected",
         {ValueMap{{"text", ValueMap{{"text", "a"}}}},
          ValueMap{{"type", "image_selected"}, {"image_selected", ValueMap{{"image_path", "red.png"}}}}},
         {"T1000", "P1001"}},
        {"an own tag takes no number; an entry that makes no item takes none either",
         {textItem("a", {{"tag", 7}}), ValueMap{{"type", "button"}}, textItem("b"), pictureItem("red.png")},
         {"T7", "T1001", "P1002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer->removeAllChildren();
        // The rotation is there to show whether the map reached the node: 30 when there are items,
        // 0 when the menu is empty.
        const auto object = stage(menu(c.entries, {{"tag", 5}, {"rotation", 30}}));
        ASSERT_TRUE(object);
        EXPECT_EQ(kinds(object), c.items);
        // The node is on the layer either way; an empty menu is left where a new menu stands.
        const engine::Menu& node = menuOf(object);
        EXPECT_EQ(node.getParent(), layer.get());
        if (c.items.empty()) {
            // 320 is half the window's height, while the map's 0.5 of the stage would give 319.5.
            // The half point tells an untouched menu from a placed one.
            EXPECT_EQ(node.getPosition(), Vec2(568.0f, 320.0f));
            EXPECT_EQ(node.getRotation(), 0.0f);
        } else {
            EXPECT_EQ(node.getPosition(), Vec2(568.0f, 319.5f));
            EXPECT_EQ(node.getRotation(), 30.0f);
        }
    }
}

// Three pictures of 40 x 20 points: in a column 63.9 points apart (0.1 of 639), in a row 113.6 (0.1 of
// 1136), both centred on the menu's position; with another word each at its own position.
TEST_F(Menus, ItemsLieInAColumnOrARowWithThePaddingBetweenThem) {
    // The positions count only in the "diagonal" case; column and row ignore them. A missing axis
    // is 0, and "xy" wins over "x": the last item lands at -0.1 * 1136 = -113.6, not at 0.2 * 1136
    // = 227.2.
    const ValueVector items{pictureItem("red.png", {{"position", point(0.1f, 0.0f)}}),
                            pictureItem("blue.png", {{"position", ValueMap{{"y", 0.1f}}}}),
                            pictureItem("red.png", {{"position", ValueMap{{"x", 0.2f}, {"xy", -0.1f}}}})};
    struct Case {
        const char* alignment;
        Vec2 offsets[3]; // of each item's middle from the menu's position, in points
    };
    // Padding is the gap between edges, so middles lie one picture side further apart: 63.9 + 20 =
    // 83.9 in the column, 113.6 + 40 = 153.6 in the row. The first item is the topmost or the
    // leftmost.
    const Case cases[] = {
        {"vertical", {{0.0f, 83.9f}, {0.0f, 0.0f}, {0.0f, -83.9f}}},
        {"horizontal", {{-153.6f, 0.0f}, {0.0f, 0.0f}, {153.6f, 0.0f}}},
        {"diagonal", {{113.6f, 0.0f}, {0.0f, 63.9f}, {-113.6f, -63.9f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        layer->removeAllChildren();
        const auto object = stage(menu(items, {{"alignment", c.alignment}, {"padding", 0.1f}}));
        const auto placed = itemsOf(object);
        ASSERT_EQ(placed.size(), 3u);
        for (int i = 0; i < 3; ++i)
            expectNearPoint(middleOf(*placed[i]) - Vec2(568.0f, 319.5f), c.offsets[i]);
    }

    // And on the screen: the column's pictures 63.9 points apart, the middle one on the stage's middle.
    layer->removeAllChildren();
    // No alignment is given here, which lays the items out as a column.
    stage(menu(items, {{"padding", 0.1f}}));
    const engine::Image image = frame();
    snapshot("menu-column");
    // Only the middle picture is blue. Centred on (568, 319.5), its 40 x 20 box starts at x 548
    // and y 309.5, which the tolerance of 1 covers.
    const Box middle = boxOf(image, blue, 2);
    EXPECT_NEAR(middle.minX, 548, 1);
    EXPECT_NEAR(middle.minY, 310, 1);
    EXPECT_NEAR(middle.height(), 20, 1);
}

TEST_F(Menus, ATextItemIsALabelAsItsMapSaysStandingWhereItsItemStands) {
    // Two keys named "alignment" meet here: the one in the item's look aligns the text within its
    // label, the one on the menu arranges the items. "none" on the menu lets the item's own
    // position stand.
    const auto object = stage(menu({textItem("Go", {{"font_size", 30},
                                                    {"font_name", "Impact.ttf"},
                                                    {"text_color", "255 0 0"},
                                                    {"opacity", 0.5f},
                                                    {"zorder", 3},
                                                    {"shadow", ValueMap{{"shadow_color", "0 0 0"}}},
                                                    {"outline_color", "0 255 0"},
                                                    {"alignment", "center"},
                                                    {"alignment_vertical", "bottom"},
                                                    {"size", ValueMap{{"width", 0.5f}}},
                                                    {"position", point(0.1f, 0.2f)},
                                                    {"anchor", point(0.0f, 1.0f)},
                                                    {"rotation", 10},
                                                    {"scale", ValueMap{{"x", 2}}}})},
                                   {{"alignment", "none"}}));
    engine::MenuItem* item = itemsOf(object).at(0);
    const engine::Label& label = labelOf(item);
    EXPECT_EQ(label.getString(), "Go");
    EXPECT_EQ(label.getFontFile(), "Impact.ttf");
    EXPECT_FLOAT_EQ(label.getFontSize(), 30.0f);
    EXPECT_EQ(label.getTextColor(), engine::Color4B(255, 0, 0, 255));
    // 0.5 * 255 is 127.5, cut down to 127 rather than rounded up.
    EXPECT_EQ(label.getOpacity(), 127);
    EXPECT_EQ(label.getLocalZOrder(), 3);
    EXPECT_TRUE(label.isShadowEnabled());
    // The shadow map names a colour only; the offset of (2, -2) and the blur of 0 are what a
    // shadow gets without those keys.
    EXPECT_EQ(label.getShadowOffset(), engine::Size(2.0f, -2.0f));
    EXPECT_EQ(label.getShadowBlurRadius(), 0);
    EXPECT_TRUE(label.isOutlineEnabled());
    // The map has neither an outline size nor a glow key: -1 and the blue glow come along with the
    // rest of the look.
    EXPECT_EQ(label.getOutlineSize(), -1);
    EXPECT_TRUE(label.isGlowEnabled());
    EXPECT_EQ(label.getGlowColor(), blue);
    EXPECT_EQ(label.getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(label.getVerticalAlignment(), engine::TextVAlignment::Bottom);
    // 0.5 of the stage's width, and as much again upwards.
    EXPECT_FLOAT_EQ(label.getDimensions().width, 568.0f);
    EXPECT_NEAR(label.getDimensions().height, 568.0f, 1e-3f);
    // Position, anchor, rotation and scale go to the item, while font, colours, opacity and
    // z-order go to the label inside it. The position is 0.1 * 1136 by 0.2 * 639.
    expectNearPoint(item->getPosition(), {113.6f, 127.8f});
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.0f, 1.0f));
    EXPECT_EQ(item->getRotation(), 10.0f);
    EXPECT_EQ(item->getScaleX(), 2.0f);
    EXPECT_EQ(item->getScaleY(), 1.0f);
    // The item is the label's box.
    EXPECT_EQ(item->getContentSize(), label.getContentSize());

    // An item's scale reads "x" and "y" only: "xy" is for its position.
    layer->removeAllChildren();
    const auto scaled = stage(menu({textItem("Go", {{"scale", ValueMap{{"xy", 3}, {"y", 2}}}})}));
    EXPECT_EQ(itemsOf(scaled).at(0)->getScaleX(), 1.0f);
    EXPECT_EQ(itemsOf(scaled).at(0)->getScaleY(), 2.0f);
}

TEST_F(Menus, TextItemKeysThatDecideByRule) {
    // copy_file does not create missing directories, so the target folder has to exist first.
    std::filesystem::create_directories(folder.file("fonts"));
    std::filesystem::copy_file(QUILLON_BINARY_DIR "/assets/Impact.ttf", folder.file("fonts/mine.ttf"));
    struct Case {
        const char* what;
        ValueMap look;
        engine::Size dimensions;
        std::string fontFile;
        bool shadow;
    };
    // A lone height is used for both sides: 0.16 * 639 = 102.24. A radius is doubled and taken of
    // each side of the stage: 2 * 0.1 * 1136 = 227.2 by 2 * 0.1 * 639 = 127.8. A font file found
    // in the book's folder is used by its full path.
    const Case cases[] = {
        {"a height alone",
         {{"size", ValueMap{{"height", 0.16f}}}},
         {102.24f, 102.24f},
         "Wobbleton Bold.ttf",
         false},
        {"a radius", {{"size", ValueMap{{"radius", 0.1f}}}}, {227.2f, 127.8f}, "Wobbleton Bold.ttf", false},
        {"a size of none of the keys",
         {{"size", ValueMap{{"depth", 0.1f}}}},
         {0.0f, 0.0f},
         "Wobbleton Bold.ttf",
         false},
        {"a font of the book", {{"font_name", "fonts/mine.ttf"}}, {}, folder.file("fonts/mine.ttf"), false},
        {"a shadow without a colour",
         {{"shadow", ValueMap{{"shadow_blur_radius", 3}}}},
         {},
         "Wobbleton Bold.ttf",
         false},
        {"a shadow colour that is none",
         {{"shadow", ValueMap{{"shadow_color", "dark"}}}},
         {},
         "Wobbleton Bold.ttf",
         false},
        {"a shadow with both sides and a blur",
         {{"shadow", ValueMap{{"shadow_color", "0 0 0"},
                              {"shadow_offset", ValueMap{{"right", 4}, {"up", 5}}},
                              {"shadow_blur_radius", 2.7f}}}},
         {},
         "Wobbleton Bold.ttf",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layer->removeAllChildren();
        const auto object = stage(menu({textItem("x", c.look)}));
        const engine::Label& label = labelOf(itemsOf(object).at(0));
        EXPECT_NEAR(label.getDimensions().width, c.dimensions.width, 1e-3f);
        EXPECT_NEAR(label.getDimensions().height, c.dimensions.height, 1e-3f);
        EXPECT_EQ(label.getFontFile(), c.fontFile);
        EXPECT_EQ(label.isShadowEnabled(), c.shadow);
        // The offset and blur are fixed for the one case that has a shadow, with 2.7 cut down to
        // 2. Another case with a shadow needs the same numbers or fields of its own.
        if (c.shadow) {
            EXPECT_EQ(label.getShadowOffset(), engine::Size(4.0f, 5.0f));
            EXPECT_EQ(label.getShadowBlurRadius(), 2);
        }
    }
}

TEST_F(Menus, ATapRunsTheActionsOfTheItemUnderItAndATapBetweenItemsNone) {
    // The items are tagged 1000, 1001, 1002 and again 1000. Actions are kept by tag, so the list
    // of "again" replaces that of the first picture.
    const auto object = stage(menu({pictureItem("red.png", {}, {marked("first")}),
                                    pictureItem("blue.png", {}, {marked("second")}), textItem("quiet"),
                                    // The same tag as the first: the later list is the one both run.
                                    textItem("again", {{"tag", 1000}}, {marked("third")})},
                                   {{"padding", 0.1f}}));
    const auto items = itemsOf(object);
    ASSERT_EQ(items.size(), 4u);

    tap(middleOf(*items[1]));
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
    EXPECT_EQ(onLayer, (std::vector<bool>{true}));
    ran.clear();
    // Half way between the first two pictures, and on the item without actions.
    tap((middleOf(*items[0]) + middleOf(*items[1])) * 0.5f);
    tap(middleOf(*items[2]));
    EXPECT_TRUE(ran.empty());
    tap(middleOf(*items[0]));
    tap(middleOf(*items[3]));
    EXPECT_EQ(ran, (std::vector<std::string>{"third", "third"}));
}

TEST_F(Menus, TrackedEnabledActsAtOnceAndTheLayoutWaitsForTheNextBuild) {
    const auto object = stage(menu({pictureItem("red.png", {}, {marked("red")}), pictureItem("blue.png")},
                                   {{"tag", 5}, {"padding", 0.1f}}));
    // Taken before anything is tracked: it is both the spot to tap and the mark that the layout
    // has not moved.
    const Vec2 red = middleOf(*itemsOf(object).at(0));

    // The menu needs its tag 5, as getProperty looks the object up by tag.
    object->trackProperties("enabled", "0");
    EXPECT_EQ(quillon::getProperty("enabled", 5), "0");
    tap(red);
    EXPECT_TRUE(ran.empty());
    object->trackProperties("enabled", "1");
    EXPECT_EQ(quillon::getProperty("enabled", 5), "1");
    tap(red);
    EXPECT_EQ(ran, (std::vector<std::string>{"red"}));

    object->trackProperties("alignment", "horizontal");
    object->trackProperties("padding", "0.2 of the stage");
    EXPECT_EQ(middleOf(*itemsOf(object).at(0)), red);
    // Built again: in a row, and the map's padding is read again over the tracked one.
    object->reset();
    // The items are fetched again because the rebuilt menu has items of its own.
    const auto row = itemsOf(object);
    EXPECT_NEAR(stageBox(*row[1]).getMinX() - stageBox(*row[0]).getMaxX(), 113.6f, 1e-3f);
    // Without a padding in the map, the tracked one shows at the next build.
    layer->removeAllChildren();
    const auto unpadded = stage(menu({pictureItem("red.png"), pictureItem("blue.png")}));
    unpadded->trackProperties("alignment", "horizontal");
    // 0.2 * 1136 = 227.2, the gap expected after the reset.
    unpadded->trackProperties("padding", "0.2");
    unpadded->reset();
    const auto spaced = itemsOf(unpadded);
    EXPECT_NEAR(stageBox(*spaced[1]).getMinX() - stageBox(*spaced[0]).getMaxX(), 227.2f, 1e-3f);
}

TEST_F(Menus, WhatCannotBeShown) {
    const auto object = stage(menu({pictureItem("missing.png", {}, {marked("missing")}),
                                    ValueMap{{"type", "image"}, {"image", ValueMap{}}},
                                    textItem("no font", {{"font_name", "nowhere.ttf"}}, {marked("no font")}),
                                    pictureItem("red.png")},
                                   {{"padding", 0.1f}}));
    // The picture that cannot be loaded keeps its place, its number and its actions; the entries without
    // a picture file or a font make no item.
    EXPECT_THAT(kinds(object), testing::ElementsAre("P1000", "P1001"));
    const auto items = itemsOf(object);
    EXPECT_EQ(items[0]->getContentSize(), engine::Size(0.0f, 0.0f));
    EXPECT_TRUE(logged("makePictureItem"));
    auto* sender = items[0];
    // The item has no extent to aim a finger at, so the tap handler is called directly with the
    // item as its sender.
    static_cast<quillon::QLMenu&>(*object).itemTapped(sender);
    EXPECT_EQ(ran, (std::vector<std::string>{"missing"}));
    // The text item that was not made would have been number 1001, which "red.png" now has. Had
    // its actions been stored, a tap on that picture would run them.
    EXPECT_EQ(static_cast<quillon::QLMenu&>(*object).getMenuActions().count("1001"), 0u);
}

} // namespace
