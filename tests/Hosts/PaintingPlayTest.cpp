// Painting and colour picking as a reader does them: strokes seen in the player's snapshots, and the
// colour under the finger read back from the variable that the hold fills.

#include "Hosts/InteractionsPlay.h"
#include "Hosts/PhysicsPlay.h"
#include "support/Pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

using namespace player_test;

constexpr engine::Color4B yellow{255, 255, 0, 255};
constexpr engine::Color4B squareBlue{0, 0, 200, 255};

class PaintingPlay : public PlayerRun {
protected:
    Result playChecked(const std::string& book, const std::string& script) {
        const LeakChecks on;
        Result run = play(book, "wait-page\n" + script);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        return run;
    }
    engine::Image snapshot(const std::string& name) const {
        engine::Image image;
        EXPECT_TRUE(image.initWithImageFile(temp.file(name))) << name;
        return image;
    }
    std::string shot(const std::string& name) const { return "snapshot " + temp.file(name) + "\n"; }
};

// Points of the stage on the player's surface, from its bottom left.
int px(float x) { return static_cast<int>(x * stageWidth); }
int py(float y) { return static_cast<int>(y * stageHeight); }

// A vee of two strokes and a dot painted on a blue square stay through a second of frames; the clear
// command takes them off and leaves the square.
TEST_F(PaintingPlay, StrokesAndDotsStayOnTheObjectUntilCleared) {
    const auto book =
        writePage("paint", {interacting(rectangle(2, "0 0 200", 0.5f, 0.5f, 0.4f),
                                        {interaction("draw", {{"stroke", 6}, {"color", "255 255 0"}})}),
                            rectangle(3, "0 200 0", 0.05f, 0.1f, 0.05f, {global("clear", {{"tag", 2}})})});
    const auto run = playChecked(book, finger("down", 0, 0.4f, 0.45f) + finger("move", 0, 0.5f, 0.55f) +
                                           finger("move", 0, 0.6f, 0.45f) + finger("up", 0, 0.6f, 0.45f) +
                                           "tap 0.5 0.35\nwait 1\n" + shot("painted.png") +
                                           "tap 0.05 0.1\nframes 2\n" + shot("cleared.png"));
    const engine::Image painted = snapshot("painted.png");
    const auto yellowNear = [&](const engine::Image& image, float x, float y) {
        return !boxOfColour(image, yellow, {px(x) - 4, px(x) + 4, py(y) - 4, py(y) + 4}).empty();
    };
    EXPECT_TRUE(yellowNear(painted, 0.45f, 0.5f)) << "the first stroke";
    EXPECT_TRUE(yellowNear(painted, 0.55f, 0.5f)) << "the second";
    EXPECT_TRUE(yellowNear(painted, 0.5f, 0.35f)) << "the dot of a touch that did not move";
    EXPECT_FALSE(yellowNear(painted, 0.5f, 0.45f)) << "nothing between the strokes";
    // One column across the first stroke, which climbs at 29 degrees: 6 / cos 29 = 6.9 points of it.
    const PixelBox across = boxOfColour(painted, yellow, {px(0.45f), px(0.45f), 0, 639});
    EXPECT_GE(across.height(), 6) << "six points wide";
    EXPECT_LE(across.height(), 8);

    const engine::Image cleared = snapshot("cleared.png");
    EXPECT_TRUE(boxOfColour(cleared, yellow).empty()) << "every stroke and dot goes";
    EXPECT_TRUE(alike(pixelAt(cleared, px(0.45f), py(0.5f)), squareBlue)) << "the square stays";
}

// A picture of four colours, held on each of its quarters in turn and then beyond its corner: every
// quarter of a second the while list runs and the colour under the finger is stored.
TEST_F(PaintingPlay, HoldingRepeatsAndPicksTheColourUnderTheFinger) {
    const auto book = writePage(
        "pick",
        {interacting(ValueMap{{"type", "image"},
                              {"tag", 1},
                              {"image_path", "quarters.png"},
                              {"position", point(0.5f, 0.5f)}},
                     {interaction("hold", {{"rate", 0.25},
                                           {"detect_color", "picked"},
                                           {"while_hold_actions", ValueVector{turnBy(10)}},
                                           {"end_hold_actions", ValueVector{setting("held", "no")}}})})});
    pictures::quadrantImage(64).saveToFile(book + "/bookassets/quarters.png");
    // 16 points off the picture's centre, towards each quarter.
    const float dx = 16.0f / stageWidth, dy = 16.0f / stageHeight;
    const auto run = playChecked(
        book, finger("down", 0, 0.5f - dx, 0.5f - dy) + "wait 0.6\nprint {picked}\n" + ask(1, "rotation") +
                  finger("move", 0, 0.5f + dx, 0.5f + dy) + "wait 0.3\nprint {picked}\n" +
                  finger("move", 0, 0.5f - 10 * dx, 0.5f + 10 * dy) + "wait 0.3\nprint {picked}\n" +
                  finger("up", 0, 0.5f + dx, 0.5f - dy) + "frames 1\nprint {picked}\nprint {held}\nwait 1\n" +
                  ask(1, "rotation"));
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), 7u) << run.out << run.err;
    EXPECT_EQ(answers[0], "0,0,255,255") << "the blue quarter, bottom left";
    EXPECT_FLOAT_EQ(number(answers[1]), 20.0f) << "two repeats in 0.6 s";
    EXPECT_EQ(answers[2], "0,255,0,255") << "the green quarter, top right";
    EXPECT_EQ(answers[3], "255,0,0,255") << "beyond the top left corner: the corner's red";
    EXPECT_EQ(answers[4], "255,0,0,255") << "as it lifts, the colour where the finger was last moved";
    EXPECT_EQ(answers[5], "no");
    EXPECT_FLOAT_EQ(number(answers[6]), 40.0f) << "the repeats stop with the finger";
    EXPECT_TRUE(run.logged("R: 255 G: 0 B: 0 A: 255")) << run.err;
}

// An object that takes itself off as the finger starts painting on it, and a hold on a square that has
// no picture file to read: the page goes on, and a tap still counts.
TEST_F(PaintingPlay, PaintingARemovedObjectOrPickingFromNoPictureLeavesThePageGoingOn) {
    const ValueMap removing{{"type", "remove"}, {"removals", ValueMap{{"object_tags", ValueVector{2}}}}};
    const auto book = writePage(
        "gone", {interacting(rectangle(2, "0 0 200", 0.3f, 0.5f, 0.3f),
                             {interaction("draw", {{"start_draw_actions", ValueVector{removing}}})}),
                 interacting(rectangle(4, "0 200 0", 0.75f, 0.5f, 0.2f),
                             {interaction("hold", {{"rate", 0.1}, {"detect_color", "picked"}})}),
                 rectangle(3, "200 200 200", 0.5f, 0.1f, 0.05f, {setting("tapped", "yes")})});
    const auto run = playChecked(
        book, finger("down", 0, 0.3f, 0.5f) + "frames 2\n" + finger("move", 0, 0.35f, 0.55f) + "frames 1\n" +
                  finger("move", 0, 0.4f, 0.5f) + finger("up", 0, 0.4f, 0.5f) +
                  finger("down", 1, 0.75f, 0.5f) + "wait 0.3\n" + finger("up", 1, 0.75f, 0.5f) +
                  "tap 0.5 0.1\n" + ask(2, "tag") + "print {tapped}\nprint {picked}\n" + shot("after.png"));
    const auto answers = answerList(run);
    ASSERT_EQ(answers.size(), 3u) << run.out << run.err;
    EXPECT_EQ(answers[0], "") << "the painted object is gone";
    EXPECT_EQ(answers[1], "yes");
    EXPECT_EQ(answers[2], "") << "a coloured square has no picture file to read";
    EXPECT_TRUE(boxOfColour(snapshot("after.png"), squareBlue).empty());
}

} // namespace
