// The character of tests/Engine/Assets/skeleton as the skeleton editor exports it, in the 3.7 form and
// in the 3.8 form, played side by side through the player: drawn in its setup pose with every part where
// it belongs, in the skin the book asks for, and animated, mixed and queued as the book says. Each part is
// a solid colour with a darker top, so that a part drawn turned or upside down shows in the pixels.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using engine::Color4B;
using engine::Image;
using engine::ValueMap;
using engine::ValueVector;

namespace {

std::string fixture(const std::string& name) {
    return test::readFile(std::string(QUILLON_SOURCE_DIR) + "/tests/Engine/Assets/skeleton/" + name);
}

const char* const forms[] = {"mira-3.7.json", "mira-3.8.json"};

// The character read at twice its size, its root at a point of the stage.
ValueMap mira(int tag, const char* form, float x, ValueMap skeleton = {}) {
    skeleton.insert({"atlas_path", "mira.atlas"});
    skeleton.insert({"json_path", form});
    skeleton.insert({"scale", 2.0f});
    return ValueMap{{"type", "image"},
                    {"tag", tag},
                    {"position", player_test::point(x, 0.1f)},
                    {"skeleton", std::move(skeleton)}};
}

// A part's colour at a point of the character, in its own units from its root (at twice its size).
struct Part {
    const char* what;
    float x, y;
    Color4B colour;
};

const Color4B green{0, 200, 0, 255}, darkGreen{0, 88, 0, 255}, orange{255, 140, 0, 255},
    darkOrange{113, 62, 0, 255}, blue{0, 0, 255, 255}, darkBlue{0, 0, 113, 255}, cyan{0, 255, 255, 255},
    red{255, 0, 0, 255}, purple{128, 0, 255, 255}, magenta{255, 0, 255, 255}, grey{128, 128, 128, 255},
    white{255, 255, 255, 255}, skyBlue{0, 128, 255, 255}, darkSky{0, 56, 113, 255}, yellow{255, 255, 0, 255},
    nothing{0, 0, 0, 255};

const Part setupParts[] = {
    {"the head", 0, 115, green},
    {"the head's top", 0, 136, darkGreen},
    {"an open eye", 6, 124, white},
    {"the torso, packed turned", 0, 75, orange},
    {"the torso's top, above its middle", 0, 96, darkOrange},
    {"the right arm, packed turned, hanging down", 22, 80, blue},
    {"the right arm's top at its shoulder", 22, 94.5f, darkBlue},
    {"the left arm", -22, 80, blue},
    {"a hand", 22, 68, cyan},
    {"the skirt mesh", 0, 52, red},
    {"the cape mesh, weighted on two bones, beside the torso", -15, 72, purple},
    {"a leg", 7, 40, magenta},
    {"a foot", 14, 30, grey},
    {"no hat in the default skin", 0, 144, nothing},
    {"nothing between the legs", 0, 38, nothing},
};

const Part blueParts[] = {
    {"the blue skirt, a linked mesh on a turned region", 0, 52, skyBlue},
    {"its top", 0, 62.5f, darkSky},
    {"the hat of the blue skin", 0, 144, yellow},
    {"the head", 0, 115, green},
};

class ExportedSkeletonPlay : public player_test::PlayerRun {
protected:
    std::vector<std::pair<std::string, std::string>> files() const {
        std::vector<std::pair<std::string, std::string>> all;
        for (const char* name : {"mira.atlas", "mira.png", "mira2.png", forms[0], forms[1]})
            all.emplace_back(std::string("bookassets/") + name, fixture(name));
        return all;
    }

    static void expectParts(const Image& image, float rootX, const Part* parts, std::size_t count,
                            const std::string& who) {
        for (std::size_t i = 0; i < count; ++i) {
            const Part& part = parts[i];
            const int x = static_cast<int>(rootX * player_test::stageWidth + 2.0f * part.x);
            const int y = static_cast<int>(0.1f * player_test::stageHeight + 2.0f * part.y);
            const Color4B seen = player_test::pixelAt(image, x, y);
            EXPECT_TRUE(player_test::alike(seen, part.colour, 30))
                << who << ": " << part.what << " at " << part.x << ", " << part.y << " is " << int(seen.r)
                << " " << int(seen.g) << " " << int(seen.b);
        }
    }
};

// Left, both forms in their setup pose; right, both in the blue skin that start actions set, idling and
// then waving: the wave is queued after the idle's loop with a mix of a quarter second, and raises the
// right arm through a key at 170 and one at -170 degrees, so that at 1.5 s it points straight up.
TEST_F(ExportedSkeletonPlay, BothFormsDrawEveryPartWhereItBelongsAndPlayAsTheBookAsks) {
    const ValueVector playing{ValueMap{{"name", "idle"}},
                              ValueMap{{"name", "wave"}, {"apply", "add"}, {"loop", false}}};
    const ValueVector mixes{ValueMap{{"name_a", "idle"}, {"name_b", "wave"}, {"time", 0.25f}}};
    // Whole pixels apart, so that the two forms fall on the pixels alike.
    const float at[] = {0.125f, 0.375f, 0.625f, 0.875f};
    const ValueVector objects{mira(1, forms[0], at[0]), mira(2, forms[1], at[1]),
                              mira(3, forms[0], at[2], {{"mixes", mixes}}),
                              mira(4, forms[1], at[3], {{"mixes", mixes}})};
    ValueVector starts;
    for (int tag : {3, 4}) {
        starts.push_back(
            ValueMap{{"type", "skeleton"}, {"target_tag", tag}, {"action", "skin"}, {"skin", "blue"}});
        starts.push_back(ValueMap{
            {"type", "skeleton"}, {"target_tag", tag}, {"action", "update"}, {"animations", playing}});
    }
    const auto book =
        writeBook("exported",
                  player_test::bookOf({ValueMap{{"objects", objects}, {"start_actions", starts}}},
                                      {{"skeletons_enabled", true}}),
                  files());
    const player_test::LeakChecks on;
    const auto run =
        play(book, "wait-page\nframes 2\nsnapshot " + temp.file("start.png") + "\nframes 88\nsnapshot " +
                       temp.file("waving.png") + "\nbackground\nframes 2\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    EXPECT_FALSE(run.logged("skeleton")) << run.err;
    EXPECT_FALSE(run.logged("atlas")) << run.err;

    const Image start = player_test::snapshotAt(temp.file("start.png"));
    for (int i = 0; i < 2; ++i)
        expectParts(start, at[i], setupParts, std::size(setupParts), forms[i]);
    for (int i = 2; i < 4; ++i)
        expectParts(start, at[i], blueParts, std::size(blueParts), forms[i - 2] + std::string(", blue"));
    // The two forms draw the same picture.
    const player_test::PixelBox left = player_test::drawnAround(start, at[0], 0.1f + 75 / 639.0f, 70, 160);
    const player_test::PixelBox right = player_test::drawnAround(start, at[1], 0.1f + 75 / 639.0f, 70, 160);
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.width(), right.width());
    EXPECT_EQ(left.height(), right.height());
    EXPECT_TRUE(player_test::samePicture(start, left, right));

    const Image waving = player_test::snapshotAt(temp.file("waving.png"));
    // Without the mix the wave would have started at 1 s, and its arm would lean 10 degrees to the right.
    const Part raised[] = {
        {"the right arm, straight up", 19.5f, 114, blue},
        {"the right arm's other side", 24.5f, 114, blue},
        {"not hanging any more", 22, 80, nothing},
        {"the left arm still hangs", -22, 80, blue},
    };
    for (int i = 2; i < 4; ++i)
        expectParts(waving, at[i], raised, std::size(raised), forms[i - 2] + std::string(", waving"));
    const Part still[] = {{"the right arm of the setup pose", 22, 80, blue}};
    expectParts(waving, at[0], still, 1, forms[0]);
}

} // namespace
