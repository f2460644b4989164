// Skeletal pictures as a reader sees them through the player: a small skeleton of a body and an arm,
// posed, turned, slid and reskinned by its own animations and by the skeleton action, read back from the
// pixels of the page at known moments.

#include "Hosts/InteractionsPlay.h"
#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using engine::Color4B;
using engine::Image;
using engine::ValueMap;
using engine::ValueVector;
using player_test::PixelBox;

namespace {

// The atlas page: four squares of 16 x 16 pixels, red, green, blue and white, 4 pixels apart.
std::string atlasPicture(const std::string& path) {
    const Color4B colours[] = {pictures::red, pictures::green, pictures::blue, pictures::white};
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 80; ++x) {
            const Color4B c = x % 20 < 16 ? colours[x / 20] : Color4B{0, 0, 0, 0};
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Image image;
    image.initWithRawData(std::move(pixels), 80, 16, Image::Format::RGBA8);
    EXPECT_TRUE(image.saveToFile(path));
    return test::readFile(path);
}

std::string atlasText(const std::string& page) {
    std::string text = "\n" + page + "\nsize: 80,16\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    const char* names[] = {"red", "green", "blue", "white"};
    for (int i = 0; i < 4; ++i) {
        text += std::string(names[i]) + "\n  rotate: false\n  xy: " + std::to_string(20 * i) +
                ", 0\n  size: 16, 16\n  orig: 16, 16\n  offset: 0, 0\n  index: -1\n";
    }
    return text;
}

// A body, a red square of 40 on the bone "torso", and an arm whose green square of 40 stands 80 out along
// the bone "arm"; both bones on the root. The skin "blue" shows the body blue. "turn" turns the arm from
// 0 to 90 degrees (counter-clockwise) in a second, "down" holds it at -90, "slide" moves the torso 100
// down in a second.
constexpr const char* heroJson = R"({
"skeleton": {"width": 160, "height": 160},
"bones": [{"name": "root"}, {"name": "torso", "parent": "root"}, {"name": "arm", "parent": "root"}],
"slots": [{"name": "body", "bone": "torso", "attachment": "body"},
          {"name": "hand", "bone": "arm", "attachment": "hand"}],
"skins": [
  {"name": "default", "attachments": {
    "body": {"body": {"path": "red", "width": 40, "height": 40}},
    "hand": {"hand": {"path": "green", "x": 80, "width": 40, "height": 40}}}},
  {"name": "blue", "attachments": {"body": {"body": {"path": "blue", "width": 40, "height": 40}}}}
],
"animations": {
  "turn": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
  "down": {"bones": {"arm": {"rotate": [{"time": 0, "angle": -90}]}}},
  "slide": {"bones": {"torso": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": -100}]}}}
}
})";

// The files of a book with the hero skeleton.
std::vector<std::pair<std::string, std::string>> heroFiles(const std::string& pictureFile) {
    return {{"bookassets/hero.atlas", atlasText("hero.png")},
            {"bookassets/hero.json", heroJson},
            {"bookassets/hero.png", atlasPicture(pictureFile)}};
}

// A picture of the hero at a point of the stage, read at half size unless the keys say otherwise.
ValueMap hero(int tag, float x, float y, ValueMap skeleton = {}) {
    skeleton.insert({"atlas_path", "hero.atlas"});
    skeleton.insert({"json_path", "hero.json"});
    skeleton.insert({"scale", 0.5f});
    ValueMap map{{"type", "image"}, {"position", player_test::point(x, y)}, {"skeleton", skeleton}};
    if (tag != 0) map["tag"] = tag;
    return map;
}

ValueMap skeletonAction(int tag, const char* command, ValueMap keys = {}) {
    keys["type"] = "skeleton";
    keys["target_tag"] = tag;
    keys["action"] = command;
    return keys;
}

ValueMap animation(const char* name, ValueMap keys = {}) {
    keys["name"] = name;
    return keys;
}

ValueMap update(int tag, ValueVector animations) {
    return skeletonAction(tag, "update", {{"animations", std::move(animations)}});
}

// Where the hero's parts stand in a snapshot, from its root: the arm's angle in degrees (counter-clockwise
// from +x) and how far the body's square has moved, in points.
struct Pose {
    bool arm = false, body = false;
    float angle = 0.0f, armReach = 0.0f;
    float bodyX = 0.0f, bodyY = 0.0f, bodyWidth = 0.0f;
};

float centre(int low, int high) { return static_cast<float>(low + high + 1) / 2.0f; }

Pose poseAt(const Image& shot, float x, float y, Color4B bodyColour = pictures::red) {
    const float rootX = x * player_test::stageWidth, rootY = y * player_test::stageHeight;
    const int rx = static_cast<int>(rootX), ry = static_cast<int>(rootY);
    // The half-size hero reaches 54 points around its root, and its body slides 60 down.
    const PixelBox area{rx - 65, rx + 65, ry - 75, ry + 65};
    Pose pose;
    if (const PixelBox arm = player_test::boxOfColour(shot, pictures::green, area); !arm.empty()) {
        pose.arm = true;
        const float dx = centre(arm.left, arm.right) - rootX, dy = centre(arm.bottom, arm.top) - rootY;
        pose.angle = std::atan2(dy, dx) * 180.0f / 3.14159265f;
        pose.armReach = std::hypot(dx, dy);
    }
    if (const PixelBox body = player_test::boxOfColour(shot, bodyColour, area); !body.empty()) {
        pose.body = true;
        pose.bodyX = centre(body.left, body.right) - rootX;
        pose.bodyY = centre(body.bottom, body.top) - rootY;
        pose.bodyWidth = static_cast<float>(body.width());
    }
    return pose;
}

// How many lines of the log hold the text.
std::size_t linesWith(const player_test::Result& run, const std::string& text) {
    std::size_t lines = 0;
    for (const std::string& line : run.errLines())
        if (line.find(text) != std::string::npos) ++lines;
    return lines;
}

// Degrees apart, the short way round.
float turnBetween(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return std::fabs(d);
}

class SkeletonPlay : public player_test::PlayerRun {
protected:
    player_test::Result playChecked(const std::string& book, const std::string& script) {
        const player_test::LeakChecks on;
        player_test::Result run = play(book, "wait-page\n" + script);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        return run;
    }
    std::string shot(const std::string& name) const { return "snapshot " + temp.file(name) + "\n"; }
    Image snapshot(const std::string& name) const { return player_test::snapshotAt(temp.file(name)); }
    std::vector<std::pair<std::string, std::string>> files() const {
        return heroFiles(temp.file("hero.png"));
    }
};

// The setup pose at full size and at half: the body's square on the root, the arm's 80 out to the right;
// a skin named by the picture shows from the start. The hero stands on the page with a plain square.
TEST_F(SkeletonPlay, SetupPoseIsDrawnAtItsScaleAndInItsSkin) {
    const ValueVector objects{hero(1, 0.25f, 0.5f, {{"scale", 1.0f}}), hero(2, 0.6f, 0.5f),
                              hero(3, 0.8f, 0.5f, {{"skin", "blue"}}),
                              player_test::rectangle(4, "255 255 255", 0.6f, 0.15f, 0.04f)};
    const auto book = writeBook("pose", player_test::bookOf({ValueMap{{"objects", objects}}}), files());
    const auto run = playChecked(book, shot("pose.png"));
    const Image image = snapshot("pose.png");

    const float fullX = 0.25f * player_test::stageWidth, fullY = 0.5f * player_test::stageHeight;
    const PixelBox body = player_test::boxOfColour(image, pictures::red, {200, 400, 200, 440});
    ASSERT_FALSE(body.empty());
    EXPECT_NEAR(body.width(), 40, 2);
    EXPECT_NEAR(body.height(), 40, 2);
    EXPECT_NEAR(centre(body.left, body.right), fullX, 1.0f);
    EXPECT_NEAR(centre(body.bottom, body.top), fullY, 1.0f);
    const PixelBox arm = player_test::boxOfColour(image, pictures::green, {200, 600, 200, 440});
    ASSERT_FALSE(arm.empty());
    EXPECT_NEAR(arm.width(), 40, 2);
    EXPECT_NEAR(centre(arm.left, arm.right), fullX + 80.0f, 1.0f);
    EXPECT_NEAR(centre(arm.bottom, arm.top), fullY, 1.0f);

    const Pose half = poseAt(image, 0.6f, 0.5f);
    ASSERT_TRUE(half.arm && half.body);
    EXPECT_NEAR(half.bodyWidth, 20.0f, 2.0f);
    EXPECT_NEAR(half.armReach, 40.0f, 1.5f);
    EXPECT_NEAR(half.angle, 0.0f, 2.0f);

    const Pose skinned = poseAt(image, 0.8f, 0.5f, pictures::blue);
    EXPECT_TRUE(skinned.body) << "the blue skin's body";
    EXPECT_FALSE(poseAt(image, 0.8f, 0.5f).body) << "and no red one";
    EXPECT_TRUE(skinned.arm) << "the default skin's arm stays";

    EXPECT_TRUE(
        player_test::alike(player_test::pixelAt(image, static_cast<int>(0.6f * 1136), 96), pictures::white));
    EXPECT_FALSE(run.logged("skeleton")) << run.err;
}

// Each hero plays what the page's start actions set on it; the angle of its arm and the place of its body
// at 0.5, 0.75 and 1.5 seconds say what played. Half-way through the page a tap clears one track of one
// hero and every track of another.
TEST_F(SkeletonPlay, AnimationsSetQueuedMixedLoopedAndClearedOnTracks) {
    struct Case {
        const char* what;
        ValueMap skeleton; // the picture's own keys
        ValueVector animations;
        // The arm's angle at each moment; the body's drop at 1.5 s.
        float angles[3];
        float drop;
    };
    const ValueMap once{{"loop", false}};
    const ValueVector mixes{ValueMap{{"name_a", "turn"}, {"name_b", "down"}, {"time", 0.5f}}};
    const Case cases[] = {
        {"set, played once: it ends on its last key", {}, {animation("turn", once)}, {45, 67.5f, 90}, 0},
        {"set, looping (the default)", {}, {animation("turn")}, {45, 67.5f, 45}, 0},
        {"queued after one played once: it starts as that ends",
         {},
         {animation("turn", once), animation("down", {{"apply", "add"}})},
         {45, 67.5f, -90},
         0},
        {"queued with a delay after the start of the one before",
         {},
         {animation("turn", once), animation("down", {{"apply", "add"}, {"delay", 0.25f}})},
         {-90, -90, -90},
         0},
        {"queued with a mix of 0.5 s: it starts 0.5 s before the end and takes over over 0.5 s",
         {{"mixes", mixes}},
         {animation("turn", once), animation("down", {{"apply", "add"}})},
         {45, -11.25f, -90},
         0},
        {"two tracks at once",
         {},
         {animation("turn"), animation("slide", {{"track", 1}, {"loop", false}})},
         {45, 67.5f, 45},
         -50},
        {"an apply in other letters and a command without a name do nothing; the rest runs",
         {},
         {animation("turn", {{"apply", "Set"}}), ValueMap{{"loop", false}},
          animation("turn", {{"track", 2}, {"loop", false}})},
         {45, 67.5f, 90},
         0},
        {"the picture's own mixes, without a command, leave it in its setup pose",
         {{"mixes", mixes}},
         {},
         {0, 0, 0},
         0},
    };
    // Cleared by the tap at 0.5 s: track 1 of one, every track of the other; both played the turn looping on
    // track 0 and the slide looping on track 1.
    const ValueVector both{animation("turn"), animation("slide", {{"track", 1}})};

    ValueVector objects, starts;
    int tag = 0;
    const auto place = [](int index) {
        return std::pair{0.07f + 0.125f * static_cast<float>(index % 8),
                         0.85f - 0.25f * static_cast<float>(index / 8)};
    };
    for (const Case& c : cases) {
        const auto [x, y] = place(tag);
        ++tag;
        objects.push_back(hero(tag, x, y, c.skeleton));
        if (!c.animations.empty()) starts.push_back(update(tag, c.animations));
    }
    const int clearOne = ++tag, clearAll = ++tag;
    for (int cleared : {clearOne, clearAll}) {
        const auto [x, y] = place(cleared - 1);
        objects.push_back(hero(cleared, x, y));
        starts.push_back(update(cleared, both));
    }
    // A clipped hero, whose node is the clipping node around its skeleton's, is commanded all the same.
    const int clipped = ++tag;
    const auto [clippedX, clippedY] = place(clipped - 1);
    ValueMap clippedHero = hero(clipped, clippedX, clippedY);
    clippedHero["clipping_node"] =
        ValueMap{{"stencil", player_test::rectangle(0, "255 255 255", 0.0f, 0.0f, 0.2f)}};
    objects.push_back(clippedHero);
    starts.push_back(update(clipped, {animation("turn", once)}));
    objects.push_back(player_test::rectangle(
        50, "90 90 90", 0.95f, 0.05f, 0.04f,
        {skeletonAction(clearOne, "clear", {{"track", 1}}), skeletonAction(clearAll, "clear")}));
    const auto book =
        writeBook("tracks",
                  player_test::bookOf({ValueMap{{"objects", objects}, {"start_actions", starts}}},
                                      {{"skeletons_enabled", true}}),
                  files());

    // The tap takes two frames: the clearing comes at 0.5 s and a frame.
    const auto run = playChecked(book, "frames 30\n" + shot("half.png") + "tap 0.95 0.05\nframes 13\n" +
                                           shot("three-quarters.png") + "frames 45\n" + shot("end.png"));
    const Image shots[] = {snapshot("half.png"), snapshot("three-quarters.png"), snapshot("end.png")};
    const char* moments[] = {"0.5 s", "0.75 s", "1.5 s"};

    tag = 0;
    for (const Case& c : cases) {
        const auto [x, y] = place(tag);
        ++tag;
        for (int m = 0; m < 3; ++m) {
            const Pose pose = poseAt(shots[m], x, y);
            ASSERT_TRUE(pose.arm && pose.body) << c.what << ", at " << moments[m];
            EXPECT_LE(turnBetween(pose.angle, c.angles[m]), 4.0f)
                << c.what << ", at " << moments[m] << ": " << pose.angle;
        }
        EXPECT_NEAR(poseAt(shots[2], x, y).bodyY, c.drop, 2.0f) << c.what;
    }

    // Track 1 cleared: the body stays where the slide had it, while the arm goes on turning.
    const auto [oneX, oneY] = place(clearOne - 1);
    const Pose oneThen = poseAt(shots[1], oneX, oneY), oneLater = poseAt(shots[2], oneX, oneY);
    EXPECT_NEAR(oneThen.bodyY, -26.0f, 2.5f) << "half-way down as it was cleared";
    EXPECT_NEAR(oneLater.bodyY, oneThen.bodyY, 0.5f) << "and there it stays";
    EXPECT_LE(turnBetween(oneThen.angle, 67.5f), 4.0f);
    EXPECT_LE(turnBetween(oneLater.angle, 45.0f), 4.0f) << "the arm still turns";
    // Every track cleared: nothing moves any more, and nothing went back to the setup pose.
    const auto [allX, allY] = place(clearAll - 1);
    const Pose allThen = poseAt(shots[1], allX, allY), allLater = poseAt(shots[2], allX, allY);
    EXPECT_NEAR(allThen.bodyY, -26.0f, 2.5f);
    EXPECT_LE(turnBetween(allThen.angle, 47.0f), 4.0f);
    EXPECT_NEAR(allLater.bodyY, allThen.bodyY, 0.5f);
    EXPECT_LE(turnBetween(allLater.angle, allThen.angle), 0.5f);

    const Pose clippedThen = poseAt(shots[0], clippedX, clippedY),
               clippedLater = poseAt(shots[2], clippedX, clippedY);
    ASSERT_TRUE(clippedThen.arm && clippedLater.arm);
    EXPECT_LE(turnBetween(clippedThen.angle, 45.0f), 4.0f);
    EXPECT_LE(turnBetween(clippedLater.angle, 90.0f), 4.0f);
    EXPECT_FALSE(run.logged("skeleton")) << run.err;
}

// A tap on a hero changes its skin through the action run from its own node (target tag 0); a hold on
// another picks no colour, for a skeleton has no picture file; a skin the skeleton lacks changes nothing
// and is logged once; a start action without a target tag has no picture to command.
TEST_F(SkeletonPlay, SkinTapAndColourPickOnSkeletonPictures) {
    ValueMap tapped = hero(1, 0.2f, 0.5f);
    tapped["triggers"] = ValueVector{player_test::tapTrigger(
        {skeletonAction(0, "skin", {{"skin", "blue"}}), player_test::setting("tapped", "yes")})};
    const ValueVector objects{
        tapped,
        player_test::interacting(
            hero(2, 0.5f, 0.5f),
            {player_test::interaction("hold", {{"rate", 0.1}, {"detect_color", "picked"}})}),
        hero(3, 0.8f, 0.5f)};
    const ValueVector starts{
        skeletonAction(3, "skin", {{"skin", "purple"}}), skeletonAction(3, "skin", {{"skin", "purple"}}),
        skeletonAction(3, "skin", {{"skin", ""}}), skeletonAction(0, "skin", {{"skin", "blue"}})};
    const ValueVector variables{ValueMap{{"variable", "picked"}, {"values", ValueVector{"none"}}},
                                ValueMap{{"variable", "tapped"}, {"values", ValueVector{"no"}}}};
    const auto book =
        writeBook("skins",
                  player_test::bookOf(
                      {ValueMap{{"objects", objects}, {"start_actions", starts}}},
                      {{"skeletons_enabled", true}, {"skeletons_buffer_size", -5}, {"variables", variables}}),
                  files());
    const auto run = playChecked(book, "tap 0.2 0.5\n" + player_test::finger("down", 0, 0.5f, 0.5f) +
                                           "frames 10\n" + player_test::finger("up", 0, 0.5f, 0.5f) +
                                           "frames 1\nprint {tapped}\nprint {picked}\n" + shot("skins.png"));
    EXPECT_EQ(run.answers(), "= yes\n= \n") << run.err;
    const Image image = snapshot("skins.png");
    EXPECT_TRUE(poseAt(image, 0.2f, 0.5f, pictures::blue).body) << "the tapped hero in its blue skin";
    EXPECT_TRUE(poseAt(image, 0.8f, 0.5f).body) << "a missing skin changes nothing";
    EXPECT_TRUE(poseAt(image, 0.5f, 0.5f).body) << "a start action without a target tag commands nothing";
    EXPECT_EQ(linesWith(run, "purple"), 1u) << run.err;
    EXPECT_EQ(linesWith(run, "skeletons_buffer_size"), 1u) << run.err;
}

// Where the book does not enable skeletons, the skeleton action reaches no picture, while the pictures
// still play their own animations. The reader closes the book.
TEST_F(SkeletonPlay, SkeletonActionDoesNothingWhereSkeletonsAreNotEnabled) {
    const ValueVector objects{
        hero(1, 0.3f, 0.5f, {{"animations", ValueVector{animation("turn", {{"loop", false}})}}}),
        hero(2, 0.7f, 0.5f),
        player_test::rectangle(3, "90 90 90", 0.95f, 0.05f, 0.04f, {player_test::global("close")})};
    const ValueVector starts{skeletonAction(1, "skin", {{"skin", "blue"}}), update(1, {animation("down")}),
                             update(2, {animation("down")})};
    const auto book =
        writeBook("disabled",
                  player_test::bookOf({ValueMap{{"objects", objects}, {"start_actions", starts}}},
                                      {{"skeletons_buffer_size", 2000000000}}),
                  files());
    const auto run = playChecked(book, "wait 1.2\n" + shot("disabled.png") + "tap 0.95 0.05\nframes 2\n");
    EXPECT_NE(run.out.find("close"), std::string::npos) << run.out;
    const Image image = snapshot("disabled.png");
    const Pose own = poseAt(image, 0.3f, 0.5f), other = poseAt(image, 0.7f, 0.5f);
    ASSERT_TRUE(own.arm && own.body) << "red, not blue";
    EXPECT_LE(turnBetween(own.angle, 90.0f), 3.0f) << "its own turn played to its end";
    ASSERT_TRUE(other.arm);
    EXPECT_LE(turnBetween(other.angle, 0.0f), 3.0f) << "still in its setup pose";
    EXPECT_EQ(linesWith(run, "skeletons_buffer_size"), 1u) << run.err;
}

// Skeleton files that cannot be played: each is logged once, its picture shows nothing, and the page goes
// on with its other objects. A timeline naming a bone that does not exist is dropped with one line, and
// the rest of its animation plays; so is an animation name the skeleton lacks. The app goes to the
// background and back before the run ends.
TEST_F(SkeletonPlay, BadSkeletonFilesAreLoggedOnceAndThePageGoesOn) {
    const std::string good = heroJson;
    std::string huge = R"({"bones": [{"name": "b0"})";
    for (int i = 1; i <= 10000; ++i)
        huge += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) + "\"}";
    huge += "]}";
    std::string ghost = good;
    ghost.replace(ghost.find(R"("turn":)"), 0,
                  R"("wave": {"bones": {"phantom": {"rotate": [{"time": 0, "angle": 30}]},)"
                  R"( "arm": {"rotate": [{"time": 0, "angle": 90}]}}}, )");
    const std::pair<const char*, std::string> data[] = {
        {"broken.json", "{\"bones\": [ {\"name\": "},
        {"truncated.json", good.substr(0, good.size() / 2)},
        {"huge.json", huge},
        {"cyclic.json", R"({"bones": [{"name": "root", "parent": "root"}], "slots": []})"},
        {"loop.json", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"}]})"},
    };
    auto bookFiles = files();
    ValueVector objects;
    int tag = 0;
    const auto at = [](int index) { return 0.1f + 0.16f * static_cast<float>(index); };
    for (const auto& [name, text] : data) {
        bookFiles.emplace_back(std::string("bookassets/") + name, text);
        objects.push_back(hero(tag + 1, at(tag), 0.7f, {{"json_path", name}}));
        ++tag;
    }
    // An atlas whose page lies outside the book, where a picture of that name waits.
    bookFiles.emplace_back("bookassets/outside.atlas", atlasText("../outside.png"));
    bookFiles.emplace_back("outside.png", atlasPicture(temp.file("outside.png")));
    objects.push_back(hero(++tag, at(0), 0.3f, {{"atlas_path", "outside.atlas"}}));
    bookFiles.emplace_back("bookassets/ghost.json", ghost);
    ValueMap ghostly =
        hero(++tag, at(2), 0.3f,
             {{"json_path", "ghost.json"},
              {"animations", ValueVector{animation("dance"), animation("wave", {{"track", 1}})}},
              {"mixes", ValueVector{ValueMap{{"name_a", "turn"}, {"name_b", "nothing"}, {"time", 0.2f}},
                                    ValueMap{{"name_a", "turn"}, {"name_b", "nowhere"}}}}});
    // Built anew every 0.1 s, it meets the same faults each time and tells of each once.
    ghostly["dynamic"] = true;
    ghostly["update_rate"] = 0.1f;
    objects.push_back(ghostly);
    objects.push_back(player_test::rectangle(20, "255 255 255", 0.9f, 0.3f, 0.04f));
    const auto book = writeBook("bad", player_test::bookOf({ValueMap{{"objects", objects}}}), bookFiles);

    const auto run =
        playChecked(book, "wait 0.5\n" + shot("bad.png") + "background\nframes 5\nforeground\nframes 5\n");
    const Image image = snapshot("bad.png");
    for (int index = 0; index < 5; ++index) {
        EXPECT_TRUE(player_test::drawnAround(image, at(index), 0.7f, 60, 60).empty()) << data[index].first;
        EXPECT_EQ(linesWith(run, data[index].first), 1u) << data[index].first << "\n" << run.err;
    }
    EXPECT_TRUE(player_test::drawnAround(image, at(0), 0.3f, 60, 60).empty()) << "no page outside the book";
    EXPECT_EQ(linesWith(run, "outside.atlas"), 1u) << run.err;
    const Pose waving = poseAt(image, at(2), 0.3f);
    ASSERT_TRUE(waving.arm && waving.body);
    EXPECT_LE(turnBetween(waving.angle, 90.0f), 3.0f) << "the arm's timeline of the wave plays";
    EXPECT_EQ(linesWith(run, "phantom"), 1u) << run.err;
    EXPECT_EQ(linesWith(run, "dance"), 1u) << run.err;
    EXPECT_EQ(linesWith(run, "nothing"), 1u) << "a mix with an unknown animation\n" << run.err;
    EXPECT_FALSE(run.logged("nowhere")) << "a mix without a time is passed over";
    EXPECT_TRUE(
        player_test::alike(player_test::pixelAt(image, static_cast<int>(0.9f * player_test::stageWidth),
                                                static_cast<int>(0.3f * player_test::stageHeight)),
                           pictures::white));
}

// Skeletons go on drawing on a page that is being left, while its objects are cleaned up, and a book that
// starts over builds them anew; nothing of them is left behind when the run ends.
TEST_F(SkeletonPlay, SkeletonsOutliveTheirPageThroughATurnAndARestart) {
    const ValueMap turning{{"animations", ValueVector{animation("turn")}}};
    const ValueMap first{{"objects", ValueVector{hero(1, 0.3f, 0.5f, turning),
                                                 player_test::rectangle(9, "90 90 90", 0.95f, 0.05f, 0.04f,
                                                                        {player_test::global("next")})}}};
    const ValueMap second{{"objects", ValueVector{hero(2, 0.7f, 0.5f, turning),
                                                  player_test::rectangle(9, "90 90 90", 0.95f, 0.05f, 0.04f,
                                                                         {player_test::global("restart")})}}};
    const auto book =
        writeBook("turns", player_test::bookOf({first, second}, {{"skeletons_enabled", true}}), files());
    const auto run = playChecked(book, "wait 0.3\ntap 0.95 0.05\nframes 20\n" + shot("turning.png") +
                                           "wait-page\nwait 0.3\ntap 0.95 0.05\nwait-page\nwait 0.25\n" +
                                           shot("again.png") + "background\nframes 2\n");
    EXPECT_FALSE(player_test::boxOfColour(snapshot("turning.png"), pictures::green).empty())
        << "a skeleton is drawn while the page turns";
    const Pose again = poseAt(snapshot("again.png"), 0.3f, 0.5f);
    ASSERT_TRUE(again.arm && again.body) << "the first page's hero, built anew";
    EXPECT_FALSE(poseAt(snapshot("again.png"), 0.7f, 0.5f).arm);
}

} // namespace
