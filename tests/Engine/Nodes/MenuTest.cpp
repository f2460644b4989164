/*
 * Drives Menu and its items by synthetic touches and checks their layout, touch handling and drawn
 * pixels. Each test adds items to the menu that SetUp puts on the scene, sends touches through the
 * director's event dispatcher, and then compares the journals that the call-backs filled. Touch
 * helpers work in stage coordinates, while items are placed relative to the menu, whose origin for
 * them is the stage centre. A finger has to go down before it can move or end. Tests that look at
 * pixels run a frame first, because a change to a node shows on the surface after the next
 * drawing.
 */
#include "Engine/Render/RenderFixture.h"

#include "Engine/Nodes/Label.h"
#include "Engine/Nodes/Menu.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/FontAtlasCache.h"
#include "Engine/Scene/EventDispatcher.h"
#include "Engine/Services/FileUtils.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A menu on a 1136 x 639 stage drawn off screen, fingers that touch it through the director's event
// dispatcher, and a journal of the call-backs that ran.
class MenuTest : public ::testing::Test {
protected:
    // The odd height puts the centre at 568, 319.5, so expected vertical edges in the tests below
    // end in .5 when an item's height is even.
    static constexpr int stageWidth = 1136;
    static constexpr int stageHeight = 639;
    static constexpr Vec2 centre{stageWidth / 2.0f, stageHeight / 2.0f};

    void SetUp() override {
        // The sink goes in first so that the reason for a failed surface creation is already in
        // logs when the assertion below prints its last line.
        previousSink_ = setLogSink([this](const std::string& line) { logs.push_back(line); });
        previousAssets_ = FileUtils::getInstance().getAppAssetsPath();
        FileUtils::getInstance().setAppAssetsPath(QUILLON_BINARY_DIR "/assets");
        surface_ = HeadlessSurface::create(stageWidth, stageHeight);
        ASSERT_TRUE(surface_) << (logs.empty() ? "" : logs.back());
        director().setDesignResolutionSize(stageWidth, stageHeight);
        director().setSurface(surface_);
        scene = Scene::create();
        director().runWithScene(scene);
        // One frame is run with the scene before the menu is added, so every test starts from a
        // scene the director has already taken through its loop.
        director().mainLoop(1.0f / 60.0f);
        menu = Menu::create();
        // Order 1 puts the menu above the node that listenBelow adds at order 0.
        scene->addChild(menu, 1);
    }
    // GoogleTest calls this even when the assertion in SetUp has stopped it, so each step has to
    // work with a null scene, menu or surface. Nodes and the director are let go before the
    // surface they draw on.
    void TearDown() override {
        fingers_.clear();
        menu.reset();
        scene.reset();
        Director::reset();
        FontAtlasCache::getInstance().removeAllFonts();
        FileUtils::getInstance().setAppAssetsPath(previousAssets_);
        surface_.reset();
        // The installed sink captures this fixture, so it must be replaced before the fixture is
        // destroyed. It comes last so that messages logged during the steps above still have a
        // live logs vector to go to.
        setLogSink(std::move(previousSink_));
    }

    static Director& director() { return Director::getInstance(); }
    static EventDispatcher& dispatcher() { return director().getEventDispatcher(); }

    // An item of an untextured sprite in the colour, with another sprite as its selected image; its
    // call-back writes its name.
    std::shared_ptr<MenuItemSprite> boxItem(const std::string& name, Size size, Color3B color = {255, 0, 0},
                                            Color3B selectedColor = {0, 0, 255}) {
        // The item keeps its default position, which is the menu's origin: without a layout call a
        // 200 x 50 item covers 468..668 by 294.5..344.5 and a tap at the centre hits it. Several
        // items added without a layout lie on top of each other.
        auto item = MenuItemSprite::create(coloured(size, color), coloured(size, selectedColor),
                                           [this, name](MenuItem* sender) {
                                               ran.push_back(name);
                                               senders.push_back(sender);
                                           });
        menu->addChild(item);
        return item;
    }
    static std::shared_ptr<Sprite> coloured(Size size, Color3B color) {
        auto sprite = Sprite::create();
        sprite->setContentSize(size);
        sprite->setColor(color);
        return sprite;
    }
    // A listener on a node behind the menu that claims every touch and writes what it hears.
    void listenBelow() {
        auto below = Node::create();
        scene->addChild(below, 0);
        auto listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            heardBelow.push_back("began");
            // Claiming the touch is what brings its end here as well, so a touch that gets past
            // the menu leaves the pair "began", "ended".
            return true;
        };
        listener->onTouchEnded = [this](Touch*, Event*) { heardBelow.push_back("ended"); };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, below.get());
    }

    // The middle of a node's box on the stage.
    static Vec2 middleOf(const Node& node) {
        const Size& size = node.getContentSize();
        // The point goes through the node's whole transform, so the result is right for turned,
        // scaled or corner-anchored nodes too.
        return node.convertToWorldSpace({size.width / 2.0f, size.height / 2.0f});
    }
    // A node's box on the stage, for nodes that are not turned.
    static Rect stageBox(const Node& node) {
        // Two opposite corners are enough while the sides stay parallel to the stage. Scale is
        // included: a 100 x 30 node at scale 2 gives 200 x 60. Turned by 90 degrees, the corners
        // would swap sides and a side could come out negative.
        const Vec2 low = node.convertToWorldSpace({0, 0});
        const Vec2 high =
            node.convertToWorldSpace({node.getContentSize().width, node.getContentSize().height});
        return {low, {high.x - low.x, high.y - low.y}};
    }

    void down(Vec2 at, int finger = 0) {
        // A finger that is already down gets a fresh Touch in place of its old one, with no end
        // sent for the old one.
        fingers_[finger] = std::make_unique<Touch>(finger, at);
        dispatch(EventTouch::Code::Began, finger);
    }
    void move(Vec2 to, int finger = 0) {
        // A finger that is not down makes at() throw std::out_of_range; the same holds for up and
        // cancel through dispatch.
        fingers_.at(finger)->moveTo(to);
        dispatch(EventTouch::Code::Moved, finger);
    }
    void up(int finger = 0) {
        // The dispatcher gets a raw pointer to the Touch, so it is sent before the map entry that
        // owns it is erased. The entry goes even if no listener hears the end.
        dispatch(EventTouch::Code::Ended, finger);
        fingers_.erase(finger);
    }
    void cancel(int finger = 0) {
        dispatch(EventTouch::Code::Cancelled, finger);
        fingers_.erase(finger);
    }
    void tap(Vec2 at) {
        down(at);
        up();
    }

    Image frame() {
        director().mainLoop(1.0f / 60.0f);
        return readSurfacePixels(*surface_);
    }
    static Color4B at(const Image& image, Vec2 point) {
        // Stage heights count from the bottom and image rows from the top. With 639 rows, a point
        // at height 291 is read from row 639 - 1 - 291 = 347. Fractions are cut off, so 319.5
        // reads row 319.
        return image.getPixel(static_cast<int>(point.x), image.getHeight() - 1 - static_cast<int>(point.y));
    }

    std::shared_ptr<Scene> scene;
    // A second owner beside the scene: a test can take the menu off the stage and add it again,
    // and the menu lives until this pointer is let go as well.
    std::shared_ptr<Menu> menu;
    std::vector<std::string> ran;
    std::vector<MenuItem*> senders;
    std::vector<std::string> heardBelow;
    std::vector<std::string> logs;

private:
    void dispatch(EventTouch::Code code, int finger) {
        dispatcher().dispatchTouches(code, {fingers_.at(finger).get()});
    }

    std::shared_ptr<HeadlessSurface> surface_;
    // Keyed by finger number; an entry lasts from down to up or cancel, so the same Touch object
    // carries a finger through its moves.
    std::map<int, std::unique_ptr<Touch>> fingers_;
    std::string previousAssets_;
    LogSink previousSink_;
};

} // namespace

// ---- Place and layout

TEST_F(MenuTest, StandsWindowSizedAtTheCentreAndItsAnchorDoesNotMoveIt) {
    EXPECT_EQ(menu->getContentSize(), Size(stageWidth, stageHeight));
    EXPECT_EQ(menu->getPosition(), centre);
    auto item = boxItem("a", {40, 20});
    item->setPosition(0, 0);
    // Position 0, 0 in the menu is the middle of the stage, not the low left corner of the menu's
    // window-sized box.
    EXPECT_EQ(middleOf(*item), centre);
    // If the anchor counted, 0, 0 and 1, 1 would shift the items by half a stage in opposite
    // directions.
    for (const Vec2 anchor : {Vec2{0, 0}, Vec2{1, 1}}) {
        menu->setAnchorPoint(anchor);
        EXPECT_EQ(middleOf(*item), centre) << anchor.x;
    }
}

TEST_F(MenuTest, AlignsItemsInAColumnOrARowWithThePaddingBetweenTheirBoxes) {
    struct Case {
        const char* name;
        bool column;
        std::vector<Rect> expected; // on the stage, first item first
    };
    // Boxes 200 x 50, 200 x 60 (100 x 30 at scale 2) and 150 x 40 (anchored at its corner), 10 apart.
    const std::vector<Case> cases{
        {"column, first on top",
         true,
         {{468, 354.5f, 200, 50}, {468, 284.5f, 200, 60}, {493, 234.5f, 150, 40}}},
        {"row, first on the left",
         false,
         {{283, 294.5f, 200, 50}, {493, 289.5f, 200, 60}, {703, 299.5f, 150, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu->removeAllChildren();
        auto first = boxItem("a", {200, 50});
        auto second = boxItem("b", {100, 30});
        second->setScale(2);
        auto third = boxItem("c", {150, 40});
        // Makes the item's position differ from its box's middle: in the column its position must
        // become -75, -85 for the box to be centred, where a default anchor would need -0, -65.
        third->setAnchorPoint({0, 0});
        // Old positions are replaced.
        first->setPosition(400, -90);
        third->setPosition(-30, 700);
        if (c.column) {
            menu->alignItemsVerticallyWithPadding(10);
        } else {
            menu->alignItemsHorizontallyWithPadding(10);
        }
        const std::vector<MenuItem*> items{first.get(), second.get(), third.get()};
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Rect box = stageBox(*items[i]);
            EXPECT_NEAR(box.getMinX(), c.expected[i].getMinX(), 0.01f) << "item " << i;
            EXPECT_NEAR(box.getMinY(), c.expected[i].getMinY(), 0.01f) << "item " << i;
            EXPECT_NEAR(box.size.width, c.expected[i].size.width, 0.01f) << "item " << i;
            EXPECT_NEAR(box.size.height, c.expected[i].size.height, 0.01f) << "item " << i;
        }
    }
}

TEST_F(MenuTest, TurnedItemsAreSpacedByTheBoxTheyTakeInTheMenu) {
    auto first = boxItem("a", {100, 20});
    auto turned = boxItem("b", {100, 20});
    turned->setRotation(90); // stands 20 wide and 100 high
    // The heights in the menu are 20 and 100, together 120, so the column runs from 60 down to -60
    // and the two boxes meet at 40. Spacing by the unturned height of 20 would make them overlap.
    menu->alignItemsVerticallyWithPadding(0);
    const Rect firstBox = first->getBoundingBox(), turnedBox = turned->getBoundingBox();
    EXPECT_NEAR(firstBox.getMaxY(), 60, 0.01f);
    EXPECT_NEAR(turnedBox.getMaxY(), firstBox.getMinY(), 0.01f);
    EXPECT_NEAR(turnedBox.getMinY(), -60, 0.01f);
    EXPECT_NEAR(turnedBox.getMidX(), 0, 0.01f);
}

// ---- Touches

TEST_F(MenuTest, EachItemRunsItsOwnCallbackOnATap) {
    auto a = boxItem("a", {200, 50});
    auto b = boxItem("b", {200, 50});
    auto c = boxItem("c", {200, 50});
    menu->alignItemsVerticallyWithPadding(20);
    // Tapped in another order than the items were added, so the journal can't match by counting
    // alone.
    tap(middleOf(*c));
    tap(middleOf(*a));
    tap(middleOf(*b));
    EXPECT_EQ(ran, (std::vector<std::string>{"c", "a", "b"}));
    // The sender given to the call-back is the very item that was hit.
    EXPECT_EQ(senders, (std::vector<MenuItem*>{c.get(), a.get(), b.get()}));
}

TEST_F(MenuTest, ATouchBetweenItemsIsLeftToTheListenersBelowAndATouchOnOneIsSwallowed) {
    listenBelow();
    auto a = boxItem("a", {200, 50});
    auto b = boxItem("b", {200, 50});
    menu->alignItemsVerticallyWithPadding(20);
    // The items are 20 apart, so this point is 10 from either box.
    const Vec2 gap = (middleOf(*a) + middleOf(*b)) / 2.0f;
    tap(gap);
    tap({5, 5}); // inside the menu's window-sized box, on no item
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(heardBelow, (std::vector<std::string>{"began", "ended", "began", "ended"}));

    heardBelow.clear();
    tap(middleOf(*a));
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(heardBelow.empty());
}

TEST_F(MenuTest, WhatTakesNoTouch) {
    struct Case {
        const char* name;
        std::function<void(Menu&, MenuItem&, Node& holder)> change;
    };
    const std::vector<Case> cases{
        {"a disabled menu", [](Menu& m, MenuItem&, Node&) { m.setEnabled(false); }},
        {"a disabled item", [](Menu&, MenuItem& i, Node&) { i.setEnabled(false); }},
        {"a hidden item", [](Menu&, MenuItem& i, Node&) { i.setVisible(false); }},
        {"a menu whose parent is hidden", [](Menu&, MenuItem&, Node& h) { h.setVisible(false); }},
    };
    listenBelow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The changes are not undone, so each case gets a new holder, menu and item. The member is
        // replaced because boxItem adds to it.
        menu->removeFromParent();
        auto holder = Node::create();
        scene->addChild(holder, 1);
        menu = Menu::create();
        holder->addChild(menu);
        auto item = boxItem("a", {200, 50});
        ran.clear();
        heardBelow.clear();
        c.change(*menu, *item, *holder);
        tap(centre);
        EXPECT_TRUE(ran.empty());
        // A touch that is refused must also go on to the listener below; an empty journal alone
        // would not show that it was not swallowed.
        EXPECT_EQ(heardBelow, (std::vector<std::string>{"began", "ended"}));
        holder->removeFromParent();
    }
}

TEST_F(MenuTest, TheItemIsSelectedOnlyWhileTheTouchIsOnIt) {
    auto a = boxItem("a", {200, 50});
    auto b = boxItem("b", {200, 50});
    menu->alignItemsHorizontallyWithPadding(40);
    // The boxes reach 25 above their middle, so 100 up is well clear of both.
    const Vec2 onA = middleOf(*a), onB = middleOf(*b), off = onA + Vec2{0, 100};

    down(onA);
    EXPECT_TRUE(a->isSelected());
    // Selection swaps the two images by their visibility.
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    move(off);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    EXPECT_FALSE(a->getSelectedImage()->isVisible());
    up();
    EXPECT_TRUE(ran.empty()) << "ended off the item";

    down(onA);
    move(off);
    move(onA);
    EXPECT_TRUE(a->isSelected());
    up();
    EXPECT_FALSE(a->isSelected());
    // Leaving and coming back still counts as a tap, and the call-back runs once.
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));

    ran.clear();
    down(onA);
    move(onB); // the finger slides on to the other item
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    up();
    // The item under the finger at the end runs, not the one where the touch began.
    EXPECT_EQ(ran, (std::vector<std::string>{"b"}));

    ran.clear();
    down(onA);
    cancel();
    EXPECT_FALSE(a->isSelected());
    down(onA);
    // Disabling the menu in the middle of a touch drops the selection, and the end that follows
    // runs nothing. The last check covers the cancelled touch as well.
    menu->setEnabled(false);
    up();
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(ran.empty());
}

TEST_F(MenuTest, AnItemIsHitInsideItsBoxInItsOwnSpace) {
    struct Case {
        const char* name;
        std::function<void(MenuItem&)> change;
        Vec2 touch; // from the menu's position
        bool hits;
    };
    const auto plain = [](MenuItem&) {};
    const auto turned = [](MenuItem& i) { i.setRotation(90); };
    const auto tripled = [](MenuItem& i) { i.setScale(3); };
    const auto cornered = [](MenuItem& i) { i.setAnchorPoint({0, 0}); };
    // The item is 200 x 20 and stands at the menu's position.
    const std::vector<Case> cases{
        {"plain, inside", plain, {90, 0}, true},
        {"plain, above", plain, {0, 15}, false},
        {"turned a quarter, along its old length", turned, {90, 0}, false},
        {"turned a quarter, along its new length", turned, {0, 90}, true},
        {"scaled, past its own height", tripled, {0, 25}, true},
        {"scaled, past its scaled height", tripled, {0, 35}, false},
        {"anchored at a corner, below it", cornered, {5, -5}, false},
        {"anchored at a corner, in it", cornered, {195, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu->removeAllChildren();
        ran.clear();
        auto item = boxItem("a", {200, 20});
        c.change(*item);
        // The item's position is the menu's origin, so the case's offset is added to the stage
        // centre.
        tap(centre + c.touch);
        EXPECT_EQ(ran.size(), c.hits ? 1u : 0u);
    }
}

TEST_F(MenuTest, TouchesThatLoseTheirEndDoNotHoldTheMenu) {
    listenBelow();
    auto a = boxItem("a", {200, 50});
    auto b = boxItem("b", {200, 50});
    menu->alignItemsVerticallyWithPadding(20);

    // One touch at a time: a second finger is left to the listeners below.
    down(middleOf(*a), 0);
    down(middleOf(*b), 1);
    up(1);
    up(0);
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    // This pair comes from finger 1; finger 0 was swallowed by the menu and left no trace here.
    EXPECT_EQ(heardBelow, (std::vector<std::string>{"began", "ended"}));

    // The end is never delivered.
    ran.clear();
    down(middleOf(*a));
    // With input off the end is dropped by the dispatcher, yet up() still forgets the finger. The
    // tap on the second item then shows that the menu takes a new touch instead of waiting for the
    // lost end.
    dispatcher().setInputEnabled(false);
    up();
    dispatcher().setInputEnabled(true);
    tap(middleOf(*b));
    EXPECT_EQ(ran, (std::vector<std::string>{"b"}));

    // The menu leaves the stage while it follows a touch.
    ran.clear();
    down(middleOf(*a));
    // Leaving the stage ends the following at once: the item is no longer selected, and after the
    // menu is back the late end runs no call-back. The fixture's pointer keeps the menu alive in
    // between.
    menu->removeFromParent();
    EXPECT_FALSE(a->isSelected());
    scene->addChild(menu, 1);
    up();
    tap(middleOf(*b));
    EXPECT_EQ(ran, (std::vector<std::string>{"b"}));
}

TEST_F(MenuTest, ACallbackMayTakeItsMenuOffTheStage) {
    auto item = boxItem("a", {200, 50});
    item->setCallback([this](MenuItem* sender) {
        ran.push_back("a");
        sender->getParent()->removeFromParent();
        menu.reset(); // the last owner
    });
    const std::weak_ptr<Menu> watched = menu;
    // Drops the test's own hold on the item, so that the menu and its item can go while the item's
    // call-back is running.
    item.reset();
    tap(centre);
    // The second tap finds no menu and must neither run the call-back again nor reach a listener
    // of the destroyed menu.
    tap(centre);
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    // Proves that nothing else, such as the dispatcher, still owns the menu.
    EXPECT_TRUE(watched.expired());
}

// ---- Items

TEST_F(MenuTest, ALabelItemFollowsItsLabel) {
    auto label = Label::create("Go", "Wobbleton Bold.ttf", 24);
    ASSERT_TRUE(label);
    auto item = MenuItemLabel::create(label, [this](MenuItem*) { ran.push_back("label"); });
    menu->addChild(item);
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    const float shortWidth = label->getContentSize().width;

    label->setString("Go on to the next page");
    const Size longer = label->getContentSize();
    // Makes sure the tap below tests something: half of the longer width is more than twice the
    // short one, while the old box reached just half the short width from the centre.
    ASSERT_GT(longer.width, shortWidth * 4);
    // At once, before a frame or a tap asks.
    EXPECT_EQ(item->getContentSize(), longer);
    // The far right of the longer text, beyond where the item's box was.
    tap(centre + Vec2{longer.width / 2.0f - 4.0f, 0});
    EXPECT_EQ(ran, (std::vector<std::string>{"label"}));
    EXPECT_EQ(item->getContentSize(), longer);
    menu->alignItemsVerticallyWithPadding(0);
    // The layout uses the new width too, so the box is centred with half of it on each side.
    EXPECT_NEAR(item->getBoundingBox().getMinX(), -longer.width / 2.0f, 0.01f);
}

TEST_F(MenuTest, ASpriteItemFollowsItsNormalImageAndMayShowOneImageForBoth) {
    auto image = coloured({80, 40}, {255, 0, 0});
    auto item = MenuItemSprite::create(image, image, [this](MenuItem*) { ran.push_back("sprite"); });
    menu->addChild(item);
    EXPECT_EQ(item->getContentSize(), Size(80, 40));
    // One sprite in both roles is added as a child once.
    EXPECT_EQ(item->getChildrenCount(), 1u);

    down(centre);
    EXPECT_TRUE(item->isSelected());
    // Hiding the normal image and showing the selected one concern the same sprite here, and it
    // has to stay visible.
    EXPECT_TRUE(image->isVisible());
    up();
    EXPECT_EQ(ran, (std::vector<std::string>{"sprite"}));

    image->setContentSize({160, 40});
    // The item's size follows a later change of the image, without the image being set again.
    EXPECT_EQ(item->getContentSize(), Size(160, 40));
    auto other = coloured({30, 30}, {0, 255, 0});
    item->setNormalImage(other);
    EXPECT_EQ(item->getContentSize(), Size(30, 30));
    // The replaced normal image keeps its place as a child because of its other role, which makes
    // two children with the new one.
    EXPECT_EQ(image->getParent(), item.get()); // still the selected image
    EXPECT_EQ(item->getChildrenCount(), 2u);
}

// ---- Drawing

TEST_F(MenuTest, DrawsItsItemsWhereTheLayoutPutThemAndTheSelectedImageUnderATouch) {
    // Distinct colours show an item drawn in another's place, and white for the selected images
    // can't be taken for one of them.
    const std::vector<Color4B> colours{red, green, blue};
    std::vector<std::shared_ptr<MenuItemSprite>> items;
    for (const Color4B& c : colours)
        items.push_back(boxItem("item", {100, 60}, {c.r, c.g, c.b}, {255, 255, 255}));
    menu->alignItemsHorizontallyWithPadding(40);
    // 380 wide in all: 378..478, 518..618, 658..758 across, 289.5..349.5 up.
    Image image = frame();
    const float y = centre.y;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // An item's left edge is 100 + 40 = 140 after the one before it: 378, 518, 658. The points
        // read lie a few units inside or outside the edges, which leaves room for rounding there.
        const float left = 378.0f + 140.0f * static_cast<float>(i);
        EXPECT_TRUE(near(at(image, {left + 2, y}), colours[i])) << "item " << i;
        EXPECT_TRUE(near(at(image, {left + 98, y}), colours[i])) << "item " << i;
        EXPECT_TRUE(near(at(image, {left + 50, 291}), colours[i])) << "item " << i;
        EXPECT_TRUE(near(at(image, {left + 50, 348}), colours[i])) << "item " << i;
        EXPECT_TRUE(near(at(image, {left + 50, 287}), black)) << "below item " << i;
        EXPECT_TRUE(near(at(image, {left + 50, 352}), black)) << "above item " << i;
        EXPECT_TRUE(near(at(image, {left - 3, y}), black)) << "left of item " << i;
    }
    EXPECT_TRUE(near(at(image, {761, y}), black));

    // 10 inside the second item; 388 below is 10 inside the first, which must keep its normal
    // image.
    down({528, y});
    image = frame();
    EXPECT_TRUE(near(at(image, {528, y}), white));
    EXPECT_TRUE(near(at(image, {388, y}), red));
    up();
    EXPECT_TRUE(near(at(frame(), {528, y}), green));
}

TEST_F(MenuTest, OpacityAndColourOfTheMenuReachItsItems) {
    auto box = boxItem("box", {100, 60}, {255, 255, 255});
    box->setPosition(-100, 0);
    auto label = Label::create("H", "Wobbleton Bold.ttf", 60);
    ASSERT_TRUE(label);
    auto text = MenuItemLabel::create(label);
    text->setPosition(100, 0);
    menu->addChild(text);
    const Vec2 onBox = middleOf(*box);
    Image image = frame();
    // A white box shows the menu's tint unchanged, so this first frame settles what the later
    // colour is compared with.
    ASSERT_TRUE(near(at(image, onBox), white));

    menu->setColor({255, 0, 0});
    menu->setOpacity(128);
    image = frame();
    // Red times white is 255, 0, 0, and at opacity 128 over black that leaves 255 x 128 / 255 =
    // 128.
    EXPECT_TRUE(near(at(image, onBox), {128, 0, 0, 255}));
    // Colour and opacity pass through two levels, from menu to item and from item to label.
    EXPECT_EQ(label->getDisplayedColor(), Color3B(255, 0, 0));
    EXPECT_EQ(label->getDisplayedOpacity(), 128);
    // The label's letters are drawn in it too: nothing of them is green or blue.
    const Rect letters = stageBox(*label);
    int lit = 0;
    for (float x = letters.getMinX(); x < letters.getMaxX(); ++x) {
        for (float y = letters.getMinY(); y < letters.getMaxY(); ++y) {
            const Color4B c = at(image, {x, y});
            EXPECT_LT(c.g + c.b, 8);
            // The brightest a letter can be is about 128; the limits leave a little for rounding.
            EXPECT_LE(c.r, 130);
            if (c.r > 100) ++lit;
        }
    }
    // The checks in the loop would pass on a black picture, so enough pixels near full strength
    // must have been found.
    EXPECT_GT(lit, 50);
}
