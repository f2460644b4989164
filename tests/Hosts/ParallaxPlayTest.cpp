// Parallax backgrounds on a page, played through the player: strips that scroll at their ratios and
// wrap, a vertical offset, speed and offset following variables and tracking, and books that ask too
// much of them.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using engine::Color4B;
using engine::ValueMap;
using engine::ValueVector;
using player_test::pixelAt;
using player_test::point;
using player_test::stageHeight;
using player_test::stageWidth;

namespace {

// A speed of 0.5 on the 1136 points wide stage: 568 points a second at ratio 1, 1/60 s a frame.
constexpr float pointsPerFrame = 568.0f / 60.0f;
// What "travelled_x" gains each frame at that speed: 568 x 19.7 / 1136².
constexpr float travelledPerFrame = 568.0f * 19.7f / (1136.0f * 1136.0f);

ValueMap block(const char* colour, float width, float height) {
    return ValueMap{
        {"type", "image"}, {"color", colour}, {"size", ValueMap{{"width", width}, {"height", height}}}};
}

ValueMap strip(ValueVector images, engine::Value ratio, float x, float y) {
    return ValueMap{{"images", std::move(images)}, {"ratio", std::move(ratio)}, {"position", point(x, y)}};
}

ValueMap parallax(int tag, ValueMap keys) {
    keys["type"] = "parallax";
    keys["tag"] = tag;
    return keys;
}

ValueMap setVariable(const std::string& name, engine::Value value) {
    return player_test::global("variable", {{"variable", name}, {"values", ValueVector{std::move(value)}}});
}

std::vector<std::string> answerLines(const player_test::Result& run) {
    std::istringstream in(run.answers());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(2));
    return lines;
}

// The first x at or after `from` along row y (points) whose pixel is like the colour; -1 when none.
int firstOf(const engine::Image& shot, Color4B colour, int from, int y) {
    for (int x = std::max(from, 0); x < shot.getWidth(); ++x) {
        if (player_test::alike(pixelAt(shot, x, y), colour)) return x;
    }
    return -1;
}

// The page's first two objects are the same background built by the same keys.
ValueVector twoStrips(ValueMap keys) {
    keys["layers"] = ValueVector{
        strip({block("220 0 0", 0.5f, 0.2f), block("0 220 0", 0.5f, 0.2f)}, point(1, 0), 0.0f, 0.1f),
        strip({block("0 0 220", 0.3f, 0.1f)}, point(0.5f, 0.5f), 0.2f, 0.5f)};
    return {parallax(5, std::move(keys))};
}

constexpr Color4B red{220, 0, 0, 255}, green{0, 220, 0, 255}, blue{0, 0, 220, 255};

class ParallaxPlay : public player_test::PlayerRun {
protected:
    const player_test::LeakChecks leaks;
};

// A strip of a red and a green picture, each half the stage wide, moves left at the full speed and
// wraps its red picture behind the green one once it has left the stage; a single blue picture moves
// at half the speed and stands half the vertical offset above its place.
TEST_F(ParallaxPlay, StripsScrollAtTheirRatiosAndWrap) {
    const auto book = writePage("strips", twoStrips({{"speed", 0.5f}, {"vertical", 0.1f}}));
    const std::string early = temp.file("early.png"), late = temp.file("late.png");
    const auto run =
        play(book, "wait-page\nframes 30\nget 5 travelled_x\nsnapshot " + early +
                       "\nframes 45\nget 5 travelled_x\nget 5 travelled_y\nsnapshot " + late + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    const auto answers = answerLines(run);
    ASSERT_EQ(answers.size(), 3u) << run.out;
    const float early_frames = std::stof(answers[0]) / travelledPerFrame;
    const float late_frames = std::stof(answers[1]) / travelledPerFrame;
    EXPECT_NEAR(late_frames - early_frames, 45.0f, 0.05f) << "one scroll step a frame";
    EXPECT_EQ(answers[2], "0.000000");

    const int stripRow = static_cast<int>(0.2f * stageHeight);
    const auto first = player_test::snapshotAt(early);
    // Neighbours overlap by a point: the green one starts at 567.
    EXPECT_NEAR(firstOf(first, green, 0, stripRow), 567.0f - early_frames * pointsPerFrame, 2.0f);
    EXPECT_TRUE(player_test::alike(pixelAt(first, 5, stripRow), red));
    const float blueLeft = 0.2f * stageWidth - early_frames * pointsPerFrame * 0.5f;
    EXPECT_NEAR(firstOf(first, blue, 0, static_cast<int>(0.57f * stageHeight)), blueLeft, 2.0f);
    // 0.5 of 0.1 of the stage height above its place at 0.5.
    const int blueColumn = static_cast<int>(blueLeft) + 20;
    EXPECT_TRUE(
        player_test::alike(pixelAt(first, blueColumn, static_cast<int>(0.5f * stageHeight + 33)), blue));
    EXPECT_FALSE(
        player_test::alike(pixelAt(first, blueColumn, static_cast<int>(0.5f * stageHeight + 30)), blue));

    // The red picture has left the stage and stands behind the green one, a strip's length (1134) on.
    const auto second = player_test::snapshotAt(late);
    const float redLeft = 1134.0f - late_frames * pointsPerFrame;
    EXPECT_TRUE(player_test::alike(pixelAt(second, 5, stripRow), green));
    EXPECT_NEAR(firstOf(second, red, 0, stripRow), redLeft, 2.0f);
    EXPECT_TRUE(player_test::alike(pixelAt(second, static_cast<int>(redLeft) + 500, stripRow), red));
}

// Bound speed and offset follow their variables at once: a speed of 0 stops the strips, an offset of 0
// puts them back on their places; a tracked direction of 2 turns the scroll upright.
TEST_F(ParallaxPlay, SpeedOffsetAndDirectionFollowVariablesAndTracking) {
    ValueVector objects = twoStrips({{"speed", "{pace}"}, {"vertical", "{lift}"}});
    ValueMap upright = parallax(6, {{"speed", 0.5f}});
    upright["track"] =
        ValueVector{ValueMap{{"property", "direction"}, {"track", ValueMap{{"variable", "axis"}}}}};
    objects.push_back(upright);
    objects.push_back(player_test::rectangle(9, "90 90 90", 0.95f, 0.95f, 0.04f,
                                             {setVariable("pace", 0), setVariable("lift", 0)}));
    const ValueVector variables{ValueMap{{"variable", "pace"}, {"values", ValueVector{0.5f}}},
                                ValueMap{{"variable", "lift"}, {"values", ValueVector{0.1f}}},
                                ValueMap{{"variable", "axis"}, {"values", ValueVector{2}}}};
    const auto book =
        writeBook("bound", player_test::bookOf({ValueMap{{"objects", objects}}}, {{"variables", variables}}));
    const std::string shot = temp.file("stopped.png");
    const auto run =
        play(book, "wait-page\nframes 10\nget 5 travelled_x\ntap 0.95 0.95\nget 5 travelled_x\n"
                   "frames 20\nget 5 travelled_x\nget 6 travelled_x\nget 6 travelled_y\nsnapshot " +
                       shot + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    const auto answers = answerLines(run);
    ASSERT_EQ(answers.size(), 5u) << run.out;
    EXPECT_GT(std::stof(answers[0]), 0.0f);
    EXPECT_EQ(answers[2], answers[1]) << "a speed of 0 from the tap on";
    EXPECT_EQ(answers[3], "0.000000");
    // Upright: the stage width over the height squared, 568 x 19.7 / 639² a frame.
    EXPECT_GT(std::stof(answers[4]), 30 * 568.0f * 19.7f / (639.0f * 639.0f));

    const auto image = player_test::snapshotAt(shot);
    const int blueLeft = firstOf(image, blue, 0, static_cast<int>(0.55f * stageHeight));
    ASSERT_GE(blueLeft, 0);
    EXPECT_TRUE(
        player_test::alike(pixelAt(image, blueLeft + 10, static_cast<int>(0.5f * stageHeight + 2)), blue))
        << "back on its place";
}

// A direction word it does not know fails the object's reading with a line; a strip of more than ten
// pictures is left out with a line; entries that are no pictures are passed over; a speed that is not
// finite is 0. The page goes on and ends clean.
TEST_F(ParallaxPlay, BadBackgroundsAreRefusedWithALineAndThePageGoesOn) {
    ValueVector eleven;
    for (int i = 0; i < 11; ++i)
        eleven.push_back(block("220 0 0", 0.05f, 0.05f));
    const ValueVector layers{
        strip(eleven, point(1, 1), 0.0f, 0.8f),
        strip({"not a picture", ValueMap{{"color", "1 1 1"}}, ValueMap{{"type", "text"}, {"text", "a"}}},
              point(1, 1), 0.0f, 0.6f),
        strip({block("0 220 0", 0.1f, 0.1f)}, point(1, 1), 0.5f, 0.4f)};
    const ValueVector objects{parallax(1, {{"direction", "Vertical"}, {"layers", layers}}),
                              parallax(2, {{"layers", layers}, {"speed", "{fast}"}}),
                              player_test::rectangle(9, "0 0 220", 0.9f, 0.1f, 0.05f)};
    const ValueVector variables{ValueMap{{"variable", "fast"}, {"values", ValueVector{"inf"}}}};
    const auto book =
        writeBook("bad", player_test::bookOf({ValueMap{{"objects", objects}}}, {{"variables", variables}}));
    const std::string shot = temp.file("bad.png");
    const auto run =
        play(book, "wait-page\nframes 5\nget 2 children\nget 2 travelled_x\nsnapshot " + shot + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    EXPECT_TRUE(run.logged("incorrect direction value: Vertical")) << run.err;
    EXPECT_TRUE(run.logged("more than 10")) << run.err;
    EXPECT_TRUE(run.logged("parallax speed inf is not finite")) << run.err;
    const auto answers = answerLines(run);
    ASSERT_EQ(answers.size(), 2u) << run.out;
    EXPECT_EQ(answers[0], "1") << "only the green picture";
    const auto image = player_test::snapshotAt(shot);
    // Standing still where its strip placed it: its speed is 0.
    EXPECT_TRUE(player_test::alike(
        pixelAt(image, static_cast<int>(0.5f * stageWidth) + 5, static_cast<int>(0.4f * stageHeight) + 5),
        green));
    EXPECT_TRUE(player_test::alike(
        pixelAt(image, static_cast<int>(0.9f * stageWidth), static_cast<int>(0.1f * stageHeight)), blue));
}

} // namespace
