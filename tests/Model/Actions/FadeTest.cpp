/*
 * Checks the actions that change how a node looks: blinking, fading and tinting. The table tests
 * put the node back for a case, run the case's action map, let a second pass and compare
 * visibility, opacity or colour with the expected value. The tables also fix how unusual input is
 * read, such as a missing key, a number given as text, a value out of range or a text with the
 * wrong number of parts. The last test covers the two kinds that cannot be reversed.
 */
#include "KindStage.h"

#include "Engine/Core/Color.h"

#include <string>

using engine::Color3B;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

class LookActions : public kindtest::KindStage {
protected:
    // Runs the map for a second of frames and counts the times the node went from shown to hidden.
    int blinksOf(ValueMap map) {
        map["duration"] = 1;
        run(map);
        int blinks = 0;
        // Read after the action has started, so the count begins from the state the first frame
        // finds. A change is seen just at the end of a frame, so a blink that began and ended
        // within one would be missed.
        bool shown = node->isVisible();
        for (int frame = 0; frame < 60; ++frame) {
            wait(1.0f / 60.0f);
            if (shown && !node->isVisible()) ++blinks;
            shown = node->isVisible();
        }
        EXPECT_TRUE(node->isVisible()) << "shown again at the end";
        return blinks;
    }
};

void expectColor(Color3B actual, Color3B expected, const std::string& what) {
    EXPECT_EQ(actual.r, expected.r) << what;
    EXPECT_EQ(actual.g, expected.g) << what;
    EXPECT_EQ(actual.b, expected.b) << what;
}

TEST_F(LookActions, BlinksTheWholeNumberOfTimes) {
    struct Case {
        ValueMap map;
        int blinks;
    };
    // The number is cut to a whole one, so 2.9 gives 2 blinks. Text is read as a number, a missing
    // key means 1, and 0 leaves the node shown throughout.
    const Case cases[] = {
        {{{"type", "blink"}, {"num_blinks", 2.9}}, 2},
        {{{"type", "blink"}, {"num_blinks", "3"}}, 3},
        {{{"type", "blink"}}, 1},
        {{{"type", "blink"}, {"num_blinks", 0}}, 0},
        {{{"type", "blink"}, {"num_blinks", 4}, {"reverse", true}}, 4},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        resetNode();
        EXPECT_EQ(blinksOf(cases[i].map), cases[i].blinks) << "case " << i;
    }
}

TEST_F(LookActions, FadesToTheOpacityOnTheNodesScale) {
    struct Case {
        Value opacity; // none: the key is left out
        int expected;
    };
    // The opacity is multiplied by 255 and cut: 0.5 gives 127.5 and so 127, 0.25 gives 63.75 and
    // so 63.
    const Case cases[] = {
        {0.5, 127},
        {1, 255},
        {0, 0},
        {"0.25", 63},
        {Value(), 255},
        // Beyond 0 to 1 it fades to the nearer end.
        {1.2, 255},
        {-0.3, 0},
    };
    for (const Case& c : cases) {
        resetNode();
        // Cleared for each case, so the count of missing keys below belongs to this case alone.
        logLines.clear();
        // 60 is none of the expected results, so a fade that did nothing would fail in each case.
        node->setOpacity(60);
        ValueMap map{{"type", "fade_to"}, {"duration", 1}};
        if (!c.opacity.isNull()) map["opacity"] = c.opacity;
        run(map);
        wait(1.0f);
        EXPECT_EQ(node->getOpacity(), c.expected) << c.opacity.asString();
        EXPECT_EQ(loggedLines("key not found: opacity"), c.opacity.isNull() ? 1 : 0) << c.opacity.asString();
    }
}

TEST_F(LookActions, TintsToTheColourOfItsText) {
    struct Case {
        Value text; // none: the key is left out
        Color3B expected;
    };
    state().variables().setGlobalVariables({{"colour", ValueVector{"0 0 255"}}});
    const Case cases[] = {
        {"255 0 0", {255, 0, 0}},
        {"255,0,0", {255, 0, 0}},
        // Alpha has no effect.
        {"255\t0 0 128", {255, 0, 0}},
        {"{colour}", {0, 0, 255}},
        // Neither three nor four parts: black, not the default white.
        {"1 2", {0, 0, 0}},
        {Value(), {255, 255, 255}},
        // Each component keeps its low eight bits.
        {"300 0 0", {44, 0, 0}},
    };
    for (const Case& c : cases) {
        resetNode();
        node->setColor({10, 20, 30});
        ValueMap map{{"type", "tint_to"}, {"duration", 1}};
        if (!c.text.isNull()) map["tint_color"] = c.text;
        run(map);
        wait(1.0f);
        expectColor(node->getColor(), c.expected, c.text.asString());
    }
    // Checked over all the cases: unlike a missing opacity, a missing or malformed colour is not
    // logged.
    EXPECT_TRUE(logLines.empty());
}

TEST_F(LookActions, TintsByTheSignedAmountsOfItsText) {
    struct Case {
        ValueMap map;
        Color3B atHalf;
        Color3B atEnd;
    };
    // From 200, an amount of -50 gives 175 half way and 150 at the end; reversed, it is added and
    // gives 225 and 250. With 300 and -300 the half-way sums are 350, held at 255, and 50; at the
    // end -100 is held at 0. A fourth part is ignored, and a text of two parts changes nothing.
    const Case cases[] = {
        {{{"delta_color", "-50 -50 -50"}}, {175, 175, 175}, {150, 150, 150}},
        {{{"delta_color", "-50,-50,-50,9"}}, {175, 175, 175}, {150, 150, 150}},
        {{{"delta_color", "-50 -50 -50"}, {"reverse", true}}, {225, 225, 225}, {250, 250, 250}},
        // A component stops at the ends of its range.
        {{{"delta_color", "10 300 -300"}}, {205, 255, 50}, {210, 255, 0}},
        {{{"delta_color", "1 2"}}, {200, 200, 200}, {200, 200, 200}},
        {{}, {200, 200, 200}, {200, 200, 200}},
    };
    for (const Case& c : cases) {
        resetNode();
        node->setColor({200, 200, 200});
        ValueMap map = c.map;
        map["type"] = "tint_by";
        map["duration"] = 1;
        run(map);
        // The last case has no such key, and at() on a missing key would throw.
        const std::string what = c.map.count("delta_color") ? c.map.at("delta_color").asString() : "none";
        wait(0.5f);
        expectColor(node->getColor(), c.atHalf, what + " half way");
        wait(0.5f);
        expectColor(node->getColor(), c.atEnd, what + " at the end");
    }
}

TEST_F(LookActions, FadeAndTintToPlayForwardsWhenReversed) {
    node->setOpacity(0);
    // Both actions run at once on the node. Each ignores "reverse" and logs that once, hence the
    // two lines.
    run({{"type", "fade_to"}, {"duration", 1}, {"opacity", 1}, {"reverse", true}});
    run({{"type", "tint_to"}, {"duration", 1}, {"tint_color", "0 255 0"}, {"reverse", true}});
    wait(1.0f);
    EXPECT_EQ(node->getOpacity(), 255);
    expectColor(node->getColor(), {0, 255, 0}, "tinted");
    EXPECT_EQ(loggedLines("has no reverse"), 2);
}

} // namespace
