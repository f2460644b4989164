/*
 * Checks the text answered for a property of one object, found by its tag among the direct
 * children of the book layer and then of the head-up layer. Tests place nodes with known values in
 * these layers and ask by property name and tag. Answers use the book's units: fractions of the
 * stage for position and size, degrees for rotation, and 0 to 255 for colour and opacity. Anything
 * that cannot be found, or does not have the property, gives empty text.
 */
#include "Engine/Nodes/ClippingNode.h"
#include "Engine/Nodes/Label.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Nodes/ProgressTimer.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Services/FileUtils.h"
#include "Values/ValueFixture.h"
#include "Values/ValueReaders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using engine::Node;
using engine::Value;
using engine::ValueMap;
using quillon::getProperty;

namespace {

using Answers = std::vector<std::pair<std::string, std::string>>;

// A layer of the book's own: derived from the engine's layer, so that it does not answer.
class PageLayer : public engine::Layer {};

// A book and a head-up layer where the queries find objects through the facts, and the app's fonts at
// hand.
class ObjectProperties : public booktest::ValueTest {
protected:
    // The assets path belongs to a shared object, so the old one is kept and put back in TearDown.
    // The labels need the new path to find their font.
    void SetUp() override {
        ValueTest::SetUp();
        facts.book = bookLayer.get();
        facts.hud = hudLayer.get();
        previousAssets_ = engine::FileUtils::getInstance().getAppAssetsPath();
        engine::FileUtils::getInstance().setAppAssetsPath(QUILLON_BINARY_DIR "/assets");
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setAppAssetsPath(previousAssets_);
        ValueTest::TearDown();
    }
    // Adds the node under the tag, to the book layer unless another is given, and returns the same
    // node so that a test can go on changing it after it has been placed.
    template <class N>
    std::shared_ptr<N> place(std::shared_ptr<N> node, int tag, engine::Layer* layer = nullptr) {
        (layer ? layer : bookLayer.get())->addChild(node, 0, tag);
        return node;
    }
    static void expectAnswers(int tag, const Answers& answers) {
        for (const auto& [name, text] : answers)
            EXPECT_EQ(getProperty(name, tag), text) << name;
    }

    // The facts receive plain pointers to these two layers, so the fixture owns them for as long
    // as a test asks questions.
    std::shared_ptr<engine::Layer> bookLayer = std::make_shared<PageLayer>();
    std::shared_ptr<engine::Layer> hudLayer = std::make_shared<PageLayer>();

private:
    std::string previousAssets_;
};

// The position is 284 / 1136 = 0.25 across and a quarter of 639 up. Opacity and colours stay as
// bytes but are printed with six decimals, while tag, order, visibility and the count of children
// are plain integers. The parent property answers the parent's tag, which is why the layer is
// given 77.
TEST_F(ObjectProperties, ANodeAnswersInStageFractionsDegreesAndBytes) {
    auto sprite = place(engine::Sprite::create(), 7);
    sprite->setContentSize({100.0f, 50.0f});
    sprite->setPosition(284.0f, 0.25f * 639.0f);
    sprite->setScale(2.0f, 1.5f);
    sprite->setOpacity(128);
    sprite->setColor({10, 20, 30});
    sprite->setAnchorPoint({0.25f, 1.0f});
    sprite->setSkewX(5.0f);
    sprite->setSkewY(-7.5f);
    sprite->setLocalZOrder(3);
    sprite->addChild(Node::create());
    sprite->addChild(Node::create());
    bookLayer->setTag(77);

    expectAnswers(7, {{"position_x", "0.250000"},
                      {"position_y", "0.250000"},
                      {"scale_x", "2.000000"},
                      {"scale_y", "1.500000"},
                      {"rotation", "0.000000"},
                      {"opacity", "128.000000"},
                      {"anchor_x", "0.250000"},
                      {"anchor_y", "1.000000"},
                      {"tag", "7"},
                      {"zorder", "3"},
                      {"color_r", "10.000000"},
                      {"color_g", "20.000000"},
                      {"color_b", "30.000000"},
                      {"skew_x", "5.000000"},
                      {"skew_y", "-7.500000"},
                      {"visible", "1"},
                      {"children", "2"},
                      {"parent", "77"}});
    sprite->setVisible(false);
    EXPECT_EQ(getProperty("visible", 7), "0");
}

// Dividing both sides by the same length keeps the proportions: a box as wide as the stage is 1136
// / 639 = 1.777778. The turned sprite is 200 by 75 after scaling and 75 by 200 after the quarter
// turn, giving 75 / 639 = 0.117371 and 200 / 639 = 0.312989.
TEST_F(ObjectProperties, BothSidesOfTheSizeAreFractionsOfTheStageHeight) {
    // The drawn box, after scale and rotation.
    auto wide = place(engine::Sprite::create(), 1);
    wide->setContentSize({1136.0f, 639.0f});
    auto turned = place(engine::Sprite::create(), 2);
    turned->setContentSize({100.0f, 50.0f});
    turned->setScale(2.0f, 1.5f);
    turned->setRotation(90.0f);

    expectAnswers(1, {{"size_w", "1.777778"}, {"size_h", "1.000000"}});
    expectAnswers(2, {{"size_w", "0.117371"}, {"size_h", "0.312989"}});
}

// The offset is taken off the height before dividing: (719 - 80) / 639 = 1. The horizontal
// position has no such offset.
TEST_F(ObjectProperties, TheBottomOfTheStageIsZeroWhateverTheWindow) {
    facts.bottom = 80.0f;
    // The stage is 639 high and stands 80 points above the window's bottom.
    auto bottom = place(Node::create(), 1);
    bottom->setPosition(0.0f, 80.0f);
    auto top = place(Node::create(), 2);
    top->setPosition(1136.0f, 80.0f + 639.0f);

    expectAnswers(1, {{"position_x", "0.000000"}, {"position_y", "0.000000"}});
    expectAnswers(2, {{"position_x", "1.000000"}, {"position_y", "1.000000"}});
}

TEST_F(ObjectProperties, ALabelAnswersItsBoxTextAndAlignment) {
    auto label = engine::Label::create("Hello world", "Wobbleton Bold.ttf", 24, {300.0f, 100.0f},
                                       engine::TextHAlignment::Center, engine::TextVAlignment::Bottom);
    // The lines below use the label at once, so the test stops here if none was created.
    ASSERT_TRUE(label);
    place(label, 4);
    label->setTextColor({1, 2, 3, 4});
    label->setLineHeight(30.0f);
    label->setPosition(568.0f, 0.0f);

    // A label's own width and height are in points, while size_w is the fraction 300 / 639 =
    // 0.469484 of the same box. The alignments are answered as numbers, 2 for bottom and 1 for
    // centre. The blank counts towards the length of 11.
    expectAnswers(4, {{"max_line_width", "0.000000"},
                      {"line_height", "30.000000"},
                      {"string_length", "11"},
                      {"num_lines", "1"},
                      {"width", "300.000000"},
                      {"height", "100.000000"},
                      {"text_color_r", "1.000000"},
                      {"text_color_g", "2.000000"},
                      {"text_color_b", "3.000000"},
                      {"text_color_a", "4.000000"},
                      {"vertical_alignment", "2"},
                      {"horizontal_alignment", "1"},
                      {"string", "Hello world"},
                      // The node names come first and answer for labels too.
                      {"position_x", "0.500000"},
                      {"position_y", "0.000000"},
                      {"size_w", "0.469484"}});

    // The two line breaks count as characters: 3 + 1 + 3 + 1 + 5 = 13.
    label->setString("one\ntwo\nthree");
    label->setMaxLineWidth(120.0f);
    expectAnswers(4, {{"num_lines", "3"}, {"string_length", "13"}, {"max_line_width", "120.000000"}});
}

// The exact kind decides, not what it derives from: a plain layer answers, but a layer class
// derived from it does not.
TEST_F(ObjectProperties, OnlyKindsThatAnswerAreAnswered) {
    const std::vector<std::pair<std::shared_ptr<Node>, bool>> kinds{
        {Node::create(), true},
        {engine::Sprite::create(), true},
        {engine::ClippingNode::create(), true},
        {engine::Layer::create(), true},
        {engine::LayerColor::create({1, 2, 3, 255}), true},
        {engine::ProgressTimer::create(engine::Sprite::create()), false},
        {engine::Scene::create(), false},
        {std::make_shared<PageLayer>(), false},
    };
    int tag = 100;
    for (const auto& [node, answers] : kinds) {
        // Each node gets the same rotation, so an empty answer can only come from its kind.
        node->setRotation(30.0f);
        place(node, ++tag);
        EXPECT_EQ(getProperty("rotation", tag), answers ? "30.000000" : "") << tag;
    }
}

// Asks a sprite for names of labels and of physics, and for misspelt names of its own.
TEST_F(ObjectProperties, NamesOfAnotherKindGiveNothing) {
    auto sprite = place(engine::Sprite::create(), 3);
    for (const char* name : {"string", "num_lines", "text_color_r", "velocity_x", "travelled_x", "enabled",
                             "stroke", "Position_x", "position_x ", "physics_body_mass", "fixture_density_0"})
        EXPECT_EQ(getProperty(name, 3), "") << name;
    // Turning physics on is not enough, since the sprite was given no body.
    facts.physics.enabled = true;
    EXPECT_EQ(getProperty("physics_body_mass", 3), "");
    // Shows that the sprite itself is found, so the empty answers above are due to the names.
    EXPECT_EQ(getProperty("rotation", 3), "0.000000");
}

TEST_F(ObjectProperties, WhatCannotBeFoundGivesNothing) {
    // A node really does carry tag 0, so the empty answer below comes from the rule about the tag
    // and not from a missing node.
    place(Node::create(), 0);
    auto holder = place(Node::create(), 5);
    auto inner = Node::create();
    holder->addChild(inner, 0, 6);

    EXPECT_EQ(getProperty("rotation", 0), "");  // tag 0 is no object
    EXPECT_EQ(getProperty("", 5), "");          // nor is an empty name a property
    EXPECT_EQ(getProperty("rotation", 99), ""); // nobody carries the tag
    EXPECT_EQ(getProperty("rotation", 6), "");  // only direct children of a layer are found
    // A failed lookup stays silent, so a book may ask for an object that is not there without
    // filling the log.
    EXPECT_EQ(logLines.size(), 0u);
}

// Both layers hold tag 8 and the book layer wins, while tag 9 exists only in the head-up layer and
// is found there.
TEST_F(ObjectProperties, TheBookLayerIsAskedBeforeTheHeadUpLayer) {
    place(Node::create(), 8)->setRotation(10.0f);
    place(Node::create(), 8, hudLayer.get())->setRotation(20.0f);
    place(Node::create(), 9, hudLayer.get())->setRotation(30.0f);
    EXPECT_EQ(getProperty("rotation", 8), "10.000000");
    EXPECT_EQ(getProperty("rotation", 9), "30.000000");

    // Without a book layer the search goes straight on to the head-up layer, whose own tag 8 now
    // answers.
    facts.book = nullptr;
    EXPECT_EQ(getProperty("rotation", 8), "20.000000");
}

// The prefix parent_ moves the question up to the parent, here the page layer, a kind that gives
// no answers. Used twice it climbs past the layer, which was itself added to nothing.
TEST_F(ObjectProperties, AParentQueryReachesTheLayerWhichDoesNotAnswer) {
    auto holder = place(Node::create(), 5);
    holder->setRotation(45.0f);
    bookLayer->setTag(77);
    EXPECT_EQ(getProperty("parent_rotation", 5), "");
    EXPECT_EQ(getProperty("parent_parent_children", 5), "");
    // Without the prefix the node answers, naming its layer as its parent.
    EXPECT_EQ(getProperty("parent", 5), "77");
    EXPECT_EQ(getProperty("rotation", 5), "45.000000");
}

// The stored map names a property and a tag, and the <name> reference asks for that property of
// that object. No node carries tag 13, so the second reference gives empty text.
TEST_F(ObjectProperties, ANamedPropertyReadsTheObjectThroughTheValueLanguage) {
    place(Node::create(), 12)->setRotation(45.0f);
    store().setGlobalProperties({{"turn", ValueMap{{"accessor", Value("rotation")}, {"tag", Value(12)}}},
                                 {"lost", ValueMap{{"accessor", Value("rotation")}, {"tag", Value(13)}}}});
    EXPECT_EQ(quillon::parseString(Value("<turn>")), "45.000000");
    EXPECT_FLOAT_EQ(quillon::parseFloat(Value("<turn>")), 45.0f);
    EXPECT_EQ(quillon::parseString(Value("<lost>")), "");
}

} // namespace
