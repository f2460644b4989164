/*
 * Checks what getProperty answers for an image, a background, a text and a progress timer. The
 * first four tests each place one object from a map and then ask for names by its tag, so they
 * don't need the object itself. Kinds other than the text must answer an empty string to label
 * names. The last test goes the other way: it writes two names through trackProperties and reads
 * them back from the node and the object. Pictures are saved before the map that names them is
 * placed.
 */
#include "Model/Objects/ImageStage.h"

#include "Values/ValueReaders.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using engine::ValueMap;
using namespace displaytest;
using quillon::getProperty;

namespace {

using Answers = std::vector<std::pair<std::string, std::string>>;

// Objects of every kind built so far, made by the factory and placed on the book layer; each answers the
// node names, and a text also the label names.
class ObjectPropertyKinds : public ImageStage {
protected:
    void SetUp() override {
        // The base set-up goes first, because the next line already uses book() and layer.
        ImageStage::SetUp();
        book().setBookLayerNode(layer.get());
    }
    // Answers are compared as printed text: measured values carry six decimals, while tags and
    // counts carry none. A change of format therefore fails here just like a change of value. A
    // mismatch doesn't end the loop, so the remaining names are still checked.
    static void expectAnswers(int tag, const Answers& answers) {
        for (const auto& [name, text] : answers)
            EXPECT_EQ(getProperty(name, tag), text) << tag << " " << name;
    }
    // Names that only a text label has.
    static void expectNoLabelNames(int tag) {
        // An empty string is the expected answer for a name the object doesn't have.
        for (const char* name : {"string", "string_length", "num_lines", "width", "line_height",
                                 "text_color_r", "horizontal_alignment"})
            EXPECT_EQ(getProperty(name, tag), "") << tag << " " << name;
    }
};

TEST_F(ObjectPropertyKinds, APictureAnswersTheNodeNames) {
    place({{"type", "image"},
           {"tag", 1},
           {"color", "10 20 30"},
           {"opacity", 0.5f},
           {"rotation", 30.0f},
           {"position", point(0.25f, 0.5f)},
           {"size", ValueMap{{"width", 0.25f}, {"height", 0.25f}}}});
    // Opacity 0.5 is 127.5 on the 0 to 255 scale and is answered as a whole 127. Scale and anchor
    // are not in the map, so 1 and 0.5 are the defaults.
    expectAnswers(1, {{"position_x", "0.250000"},
                      {"position_y", "0.500000"},
                      {"opacity", "127.000000"},
                      {"rotation", "30.000000"},
                      {"color_r", "10.000000"},
                      {"color_g", "20.000000"},
                      {"color_b", "30.000000"},
                      {"scale_x", "1.000000"},
                      {"anchor_x", "0.500000"},
                      {"tag", "1"},
                      {"visible", "1"},
                      {"children", "0"}});
    expectNoLabelNames(1);
}

TEST_F(ObjectPropertyKinds, ABackgroundAnswersFromTheWindowCentre) {
    savePicture("sky.png", solidImage(200, 100, blue));
    // With no position or size in the map, the answers come from the window and the picture. Up is
    // 320 / 639 = 0.500782. Both sizes are divided by the stage height: 200 / 639 = 0.312989 and
    // 100 / 639 = 0.156495.
    place({{"type", "background"}, {"tag", 2}, {"image_path", "sky.png"}});
    // The window's centre is 320 points up, a little above the middle of a stage 639 high.
    expectAnswers(2, {{"position_x", "0.500000"},
                      {"position_y", "0.500782"},
                      {"size_w", "0.312989"},
                      {"size_h", "0.156495"}});
    expectNoLabelNames(2);
}

TEST_F(ObjectPropertyKinds, ATextAnswersItsLabel) {
    place({{"type", "text"},
           {"tag", 3},
           {"text", "Two words"},
           {"font_size", 24},
           {"text_color", "10 20 30 200"},
           {"alignment", "right"},
           {"alignment_vertical", "center"},
           {"position", point(0.5f, 0.5f)},
           {"size", ValueMap{{"width", 0.25f}, {"height", 0.25f}}}});
    // Width and height are in points: 0.25 * 1136 = 284 and 0.25 * 639 = 159.75. The size_w answer
    // is 284 / 639 = 0.444444, as it is measured in stage heights even along x, so it differs from
    // the 0.25 in the map.
    expectAnswers(3, {{"string", "Two words"},
                      {"string_length", "9"},
                      {"num_lines", "1"},
                      {"width", "284.000000"},
                      {"height", "159.750000"},
                      {"max_line_width", "0.000000"},
                      {"text_color_r", "10.000000"},
                      {"text_color_g", "20.000000"},
                      {"text_color_b", "30.000000"},
                      {"text_color_a", "200.000000"},
                      {"horizontal_alignment", "2"},
                      {"vertical_alignment", "1"},
                      {"position_x", "0.500000"},
                      {"size_w", "0.444444"}});
}

TEST_F(ObjectPropertyKinds, AProgressBarAnswersFromItsHoldingNodeOnly) {
    savePicture("back.png", solidImage(400, 40, blue));
    savePicture("bar.png", solidImage(400, 40, red));
    place({{"type", "progress_timer"},
           {"tag", 4},
           {"position", point(0.5f, 0.25f)},
           {"background", ValueMap{{"type", "image"}, {"image_path", "back.png"}}},
           {"bar", ValueMap{{"type", "image"}, {"image_path", "bar.png"}}},
           {"text", ValueMap{{"type", "text"}, {"text", "50%"}}}});
    expectAnswers(4, {{"position_x", "0.500000"}, {"position_y", "0.250000"}, {"tag", "4"}});
    // Only the presence of children is checked, so the number of inner nodes may change freely.
    EXPECT_NE(getProperty("children", 4), "0");
    // Its label is inside, not the node that answers.
    expectNoLabelNames(4);
}

TEST_F(ObjectPropertyKinds, EveryKindHonoursTheCommonTrackedNames) {
    savePicture("sky.png", solidImage(20, 20, white));
    const std::vector<ValueMap> maps{
        {{"type", "image"}, {"size", ValueMap{{"width", 0.1f}}}},
        {{"type", "background"}, {"image_path", "sky.png"}},
        {{"type", "text"}, {"text", "x"}},
        {{"type", "progress_timer"}},
    };
    for (const ValueMap& map : maps) {
        auto object = place(map);
        // A progress timer without any parts must still build a node. ASSERT ends the test here if
        // there is none, before the node is used below.
        ASSERT_TRUE(object && object->getNode()) << object->getType();
        object->trackProperties("rotation", "15");
        object->trackProperties("spin", "3");
        // Rotation is read from the node and spin from the object, so the two names are checked in
        // different places.
        EXPECT_EQ(object->getNode()->getRotation(), 15.0f) << object->getType();
        EXPECT_EQ(object->getSpin(), 3.0f) << object->getType();
    }
}

} // namespace
