/*
 * Builds text objects from property maps on a test stage and checks the resulting label, both by
 * asking the label for its values and by measuring coloured pixels in a rendered frame. A map goes
 * in through place(), the object holds the node it built, and label() and text() give typed access
 * to the node and to the object. Where a test changes something after the first build, it tells
 * apart what acts on the current label, what waits for a new build and what is read from the map
 * again.
 */
#include "Engine/Nodes/Label.h"
#include "Engine/Render/FontAtlasCache.h"
#include "Model/Objects/ImageStage.h"
#include "Model/Objects/QLText.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using engine::Label;
using engine::ValueMap;
using namespace displaytest;
using testing::HasSubstr;

namespace {

class Texts : public ImageStage {
protected:
    void TearDown() override {
        // The atlas cache is one shared instance that outlives a test, so its fonts are dropped
        // here. Otherwise a later test could be served an atlas that an earlier one loaded.
        engine::FontAtlasCache::getInstance().removeAllFonts();
        ImageStage::TearDown();
    }

    // The object's node as the label it is.
    static Label& label(const std::shared_ptr<quillon::QLObject>& object) {
        // The cast gives null both for a missing node and for a node of another class, so either
        // case ends in the exception instead of a null dereference. The returned reference belongs
        // to the label of this moment: after a rebuild, call label() again.
        auto* node = dynamic_cast<Label*>(object->getNode().get());
        if (!node) throw std::runtime_error("the object has no label");
        return *node;
    }
    static quillon::QLText& text(const std::shared_ptr<quillon::QLObject>& object) {
        // A cast to a reference throws std::bad_cast when the object is of another kind, so no
        // null check is needed here.
        return dynamic_cast<quillon::QLText&>(*object);
    }
    // A font of the app copied into the book's folder under this name.
    void bookFont(const std::string& name) {
        // copy_file does not create folders, so "fonts/Title.ttf" needs "fonts" made first. For a
        // name without a folder the parent is already there and the call changes nothing. Copying
        // the same name twice in one test would throw, since copy_file refuses an existing target.
        std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
        std::filesystem::copy_file(QUILLON_BINARY_DIR "/assets/Impact.ttf", folder.file(name));
    }
};

TEST_F(Texts, PlainMapGivesAnEmptyLabelOfTheFirstBuiltInFont) {
    // The map holds just a type and a tag, so the values checked below are the defaults for
    // missing keys: 24 point white text, left and top, in a box of 0 by 0.
    auto object = place({{"type", "text"}, {"tag", 4}});
    ASSERT_TRUE(object->getNode());
    const Label& node = label(object);
    EXPECT_EQ(node.getFontFile(), "Wobbleton Bold.ttf");
    EXPECT_FLOAT_EQ(node.getFontSize(), 24.0f);
    EXPECT_EQ(node.getString(), "");
    EXPECT_EQ(node.getTextColor(), white);
    EXPECT_EQ(node.getHorizontalAlignment(), engine::TextHAlignment::Left);
    EXPECT_EQ(node.getVerticalAlignment(), engine::TextVAlignment::Top);
    EXPECT_EQ(node.getDimensions(), engine::Size(0.0f, 0.0f));
    EXPECT_FALSE(node.isShadowEnabled());
    EXPECT_FALSE(node.isOutlineEnabled());
    EXPECT_EQ(node.getTag(), 4);
    // Comparing addresses shows that the object and the layer hold the same label, not two equal
    // ones.
    EXPECT_EQ(layer->getChildByTag(4), &node);
}

// Where the lit pixels of a wrapped text stand in its box of 568 x 159.75 points centred on the stage.
struct Alignment {
    const char* horizontal;
    const char* vertical;
    int left, right, top, bottom; // 1 where that edge of the text meets that edge of the box, 0 centred
};

TEST_F(Texts, TextWrapsAndAlignsInItsBox) {
    // The first three rows cover the three positions on both axes. In the last row "Center" with a
    // capital and "middle" are not accepted as names, so the text is expected at the default left
    // and top.
    const Alignment cases[] = {
        {"left", "top", 1, 0, 1, 0},
        {"center", "center", 0, 0, 0, 0},
        {"right", "bottom", 0, 1, 0, 1},
        {"Center", "middle", 1, 0, 1, 0},
    };
    // A size of 0.5 by 0.25 gives 568 by 159.75, so the stage is 1136 by 639 with its centre at
    // (568, 319.5). The left edge is 568 - 284 = 284 and the bottom edge 319.5 - 79.875 = 239.625.
    // Here y grows upwards, so the top edge has the larger number.
    const float boxLeft = 284.0f, boxRight = 852.0f, boxBottom = 239.625f, boxTop = 399.375f;
    for (const Alignment& alignment : cases) {
        SCOPED_TRACE(std::string(alignment.horizontal) + " " + alignment.vertical);
        // Removes the label of the previous row; its white letters would otherwise be measured
        // together with the new ones.
        layer->removeAllChildren();
        auto object = place({{"type", "text"},
                             {"text", "Every morning the little fox ran down to the river to drink"},
                             {"font_size", 32.0f},
                             {"position", point(0.5f, 0.5f)},
                             {"size", ValueMap{{"width", 0.5f}, {"height", 0.25f}}},
                             {"alignment", alignment.horizontal},
                             {"alignment_vertical", alignment.vertical}});
        ASSERT_TRUE(object->getNode());
        EXPECT_FLOAT_EQ(label(object).getDimensions().width, 568.0f);
        EXPECT_FLOAT_EQ(label(object).getDimensions().height, 159.75f);
        const Box box = boxOf(frame(), white, 60);
        // The snapshot comes before the fatal check on the next line, so it is reached even when
        // no white pixel was found.
        snapshot(std::string("text-") + alignment.horizontal + "-" + alignment.vertical);
        ASSERT_FALSE(box.empty());
        // Wrapped: more than one line, none wider than the box.
        EXPECT_GT(box.height(), 50);
        EXPECT_GE(box.minX, boxLeft - 1);
        EXPECT_LE(box.maxX, boxRight + 1);
        const float midX = (box.minX + box.maxX) / 2.0f;
        // Picks the part of the text that has to touch: its left edge, its right edge or, with
        // both flags 0, its middle. The next line picks the matching target in the same order, so
        // the two conditions must be changed together.
        const float x = alignment.left ? box.minX : alignment.right ? box.maxX : midX;
        EXPECT_NEAR(x, alignment.left ? boxLeft : alignment.right ? boxRight : 568.0f, 8);
        // The font's ascender and descender keep the letters a little inside the box.
        const float topGap = boxTop - box.maxY, bottomGap = box.minY - boxBottom;
        // One point of slack allows for edge pixels; a gap below -1 would mean that the text
        // sticks out of the box.
        EXPECT_GE(topGap, -1.0f);
        EXPECT_GE(bottomGap, -1.0f);
        if (alignment.top || alignment.bottom) {
            // Aligned text must be close to its own edge and clearly away from the opposite one.
            // The second check matters because text that filled the box would pass the first for
            // either alignment.
            EXPECT_LT(alignment.top ? topGap : bottomGap, 20.0f);
            EXPECT_GT(alignment.top ? bottomGap : topGap, 40.0f);
        } else {
            // Centred text is judged by comparing the two gaps with each other, as their size
            // depends on the number of lines.
            EXPECT_NEAR(topGap, bottomGap, 12.0f);
        }
    }
}

TEST_F(Texts, OutlineGrowsOutwardsAndShadowFallsRightAndDown) {
    // White letters, a red outline and a blue shadow let one frame be measured three times, once
    // for each colour.
    auto object =
        place({{"type", "text"},
               {"text", "Fox"},
               {"font_size", 80.0f},
               {"text_color", "255 255 255"},
               {"position", point(0.5f, 0.5f)},
               {"outline_color", "255 0 0"},
               {"outline_size", 4},
               {"shadow", ValueMap{{"shadow_color", "0 0 255"},
                                   {"shadow_offset", ValueMap{{"right", 12.0f}, {"up", -12.0f}}}}}});
    ASSERT_TRUE(object->getNode());
    EXPECT_TRUE(label(object).isShadowEnabled());
    EXPECT_EQ(label(object).getOutlineSize(), 4);
    const engine::Image image = frame();
    snapshot("text-outline-shadow");
    const Box letters = boxOf(image, white, 40);
    const Box outline = boxOf(image, red, 40);
    const Box shadow = boxOf(image, blue, 40);
    ASSERT_FALSE(letters.empty());
    ASSERT_FALSE(outline.empty());
    ASSERT_FALSE(shadow.empty());
    // The outline is 4 wide, but the check asks for 3 so that a blended pixel at the border does
    // not fail it. It must show both left of and above the letters.
    EXPECT_GE(letters.minX - outline.minX, 3);
    EXPECT_GE(outline.maxY - letters.maxY, 3);
    // The shadow is measured against the outline, not the letters, because it is cast by the
    // outlined shape. An offset of 12 right and -12 up moves its right edge 12 further right and
    // its lower edge 12 further down.
    EXPECT_NEAR(shadow.maxX - outline.maxX, 12, 3);
    EXPECT_NEAR(outline.minY - shadow.minY, 12, 3);
    // The letters themselves stay centred on 568: neither outline nor shadow shifts them.
    EXPECT_NEAR((letters.minX + letters.maxX) / 2.0f, 568.0f, 6);
}

TEST_F(Texts, FontNamesTakeTheirFolder) {
    // The two copies differ in purpose: one lies in a subfolder, the other has the name of the
    // app's font in lower case. The rows below use them to tell a font of the app from a font of
    // the book.
    bookFont("fonts/Title.ttf");
    bookFont("impact.ttf");
    struct Case {
        const char* name;
        bool local;
        std::string file; // empty: no label
    };
    // A plain "Impact.ttf" keeps its bare name, while "impact.ttf" resolves to the copy in the
    // book. With local_path set, "fonts/Title.ttf" gives no label although the book holds that
    // file, and a path that climbs out of the folder gives none either.
    const Case cases[] = {
        {"Impact.ttf", false, "Impact.ttf"},
        {"Impact.ttf", true, "Impact.ttf"},
        {"fonts/Title.ttf", false, folder.file("fonts/Title.ttf")},
        {"impact.ttf", false, folder.file("impact.ttf")},
        {"fonts/Title.ttf", true, ""},
        {"../Title.ttf", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.local ? " local" : ""));
        auto object =
            place({{"type", "text"}, {"text", "a"}, {"font_name", c.name}, {"local_path", c.local}});
        // This has to come before label(), which throws for an object without a node.
        if (c.file.empty()) {
            EXPECT_FALSE(object->getNode());
            continue;
        }
        ASSERT_TRUE(object->getNode());
        EXPECT_EQ(label(object).getFontFile(), c.file);
    }
    EXPECT_TRUE(logged("../Title.ttf"));
}

TEST_F(Texts, ColoursShadowAndOutlineAreReadAtEveryBuild) {
    // Neither effect has its colour here, and without it the offset and the size are not enough:
    // shadow and outline stay off, and the object's outline size stays at -1.
    auto red = place({{"type", "text"},
                      {"text_color", "255 0 0"},
                      {"outline_size", 3},
                      {"shadow", ValueMap{{"shadow_offset", ValueMap{{"right", 3.0f}, {"up", 3.0f}}}}}});
    EXPECT_EQ(label(red).getTextColor(), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_FALSE(label(red).isShadowEnabled());
    EXPECT_FALSE(label(red).isOutlineEnabled());
    EXPECT_EQ(text(red).getOutlineSize(), -1);

    auto word = place({{"type", "text"},
                       {"text_color", "crimson"},
                       {"shadow", ValueMap{{"shadow_color", "0 0 0"}, {"shadow_blur_radius", 2.9f}}}});
    // "crimson" is not read as a colour, so the text stays white.
    EXPECT_EQ(label(word).getTextColor(), white);
    ASSERT_TRUE(label(word).isShadowEnabled());
    EXPECT_EQ(label(word).getShadowColor(), black);
    // With no offset in the map the shadow falls back to 2 right and 2 down. The blur radius is
    // cut to a whole number, so 2.9 becomes 2.
    EXPECT_EQ(label(word).getShadowOffset(), engine::Size(2.0f, -2.0f));
    EXPECT_EQ(label(word).getShadowBlurRadius(), 2);

    // A shadow offset without "up" stops the reading there: the shadow keeps its colour and the default
    // offset, and the outline is not read in that build.
    logLines.clear();
    auto broken = place({{"type", "text"},
                         {"shadow", ValueMap{{"shadow_color", "0 0 255"},
                                             {"shadow_offset", ValueMap{{"right", 9.0f}}},
                                             {"shadow_blur_radius", 4.0f}}},
                         {"outline_color", "255 0 0"}});
    ASSERT_TRUE(broken->getNode());
    EXPECT_TRUE(label(broken).isShadowEnabled());
    EXPECT_EQ(label(broken).getShadowOffset(), engine::Size(2.0f, -2.0f));
    EXPECT_EQ(label(broken).getShadowBlurRadius(), 0);
    EXPECT_FALSE(label(broken).isOutlineEnabled());
    EXPECT_THAT(logLines, testing::ElementsAre(HasSubstr("QLText::composeLabel")));

    // The variable behind the size is read anew when the label is built again.
    book().variables().setGlobalVariable("big", 60.0f);
    auto sized = place({{"type", "text"}, {"text", "a"}, {"font_size", "{big}"}});
    EXPECT_FLOAT_EQ(label(sized).getFontSize(), 60.0f);
    book().variables().setGlobalVariable("big", 30.0f);
    // The map still holds "{big}", not the 60 it once gave, so building again after the change
    // yields 30.
    sized->reset();
    EXPECT_FLOAT_EQ(label(sized).getFontSize(), 30.0f);
}

TEST_F(Texts, WordListShowsAsPlainTextWhileNarrationIsOff) {
    book().setNarrationEnabled(false);
    // Each line holds a start, an end and a word, parted by tabs. The words are joined with a
    // space after each one, which is why the expected string ends in a space.
    const char* words = "0\t0.5\tOnce\n0.5\t1\tupon\n1\t1.5\ta\n1.5\t2\ttime";
    auto narrative = place({{"type", "narrative_text"}, {"narrative_text", words}});
    EXPECT_EQ(label(narrative).getString(), "Once upon a time ");
    // When the map has a "text" of its own, that is shown in place of the joined words.
    auto both = place({{"type", "narrative_text"}, {"narrative_text", words}, {"text", "The end"}});
    EXPECT_EQ(label(both).getString(), "The end");
}

TEST_F(Texts, TrackedNamesActOnTheLabelOrWaitForTheNextBuild) {
    auto object =
        place({{"type", "text"}, {"text", "Hello"}, {"outline_color", "0 0 0"}, {"outline_size", 2}});
    quillon::QLText& field = text(object);
    field.trackProperties("text_color_a", "128");
    // Colour parts outside 0 to 255 are treated differently by sign: 300 keeps its low eight bits,
    // 300 - 256 = 44, while -5 becomes 0 and does not wrap to 251.
    field.trackProperties("text_color_r", "300");
    field.trackProperties("text_color_g", "-5");
    field.trackProperties("string", "Goodbye");
    field.trackProperties("width", "200");
    EXPECT_EQ(label(object).getTextColor(), (engine::Color4B{44, 0, 255, 128}));
    // The tracked colour went to the label alone; the object's own text colour is still white.
    EXPECT_EQ(field.getTextColor(), white);
    EXPECT_EQ(label(object).getString(), "Goodbye");
    EXPECT_FLOAT_EQ(label(object).getWidth(), 200.0f);

    // These two names set the object, not the current label, so the label is still aligned left
    // afterwards.
    field.trackProperties("outline_size", "7");
    field.trackProperties("alignment_h", "right");
    EXPECT_EQ(field.getOutlineSize(), 7);
    EXPECT_EQ(label(object).getHorizontalAlignment(), engine::TextHAlignment::Left);

    // A new build shows the text again and reads the outline from the map; the alignment carries over.
    const auto old = object->getNode();
    auto rebuilt = std::dynamic_pointer_cast<Label>(field.getDisplayingNode());
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, old);
    EXPECT_EQ(rebuilt->getString(), "Hello");
    // The map says 2, which replaces the tracked 7 during the build. It has no alignment key, so
    // the tracked "right" survives.
    EXPECT_EQ(rebuilt->getOutlineSize(), 2);
    EXPECT_EQ(rebuilt->getHorizontalAlignment(), engine::TextHAlignment::Right);
}

} // namespace
