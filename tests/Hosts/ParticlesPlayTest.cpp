// Particle emitters on a page, played through the player: what they emit, how it moves, grows and
// changes colour, and what a bad emitter does to the page.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"

#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <string>

using engine::Color4B;
using engine::ValueMap;
using engine::ValueVector;
using player_test::pixelAt;
using player_test::point;

namespace {

// The word "particle_system" is both the object's type and the key its settings nest under. What
// governs the particles goes into `system`; keys of the object itself, such as "velocity" or
// "track", are set by the tests on the map that comes back.
ValueMap emitter(int tag, float x, float y, ValueMap system) {
    return ValueMap{{"type", "particle_system"},
                    {"tag", tag},
                    {"position", point(x, y)},
                    {"particle_system", std::move(system)}};
}

// A general emitter that sends its particles straight up at 100 points a second, from red to blue and
// from 10 to 40 points across over their two seconds.
ValueMap fountain(ValueMap extra = {}) {
    // At 60 particles a second living two seconds, about 120 are alive at once, well below the 500
    // allowed, so the cap does not thin the column.
    ValueMap variables{{"life", 2.0f},           {"speed", 100.0f},       {"angle", 90.0f},
                       {"start_size", 10.0f},    {"end_size", 40.0f},     {"start_color", "255 0 0"},
                       {"end_color", "0 0 255"}, {"emission_rate", 60.0f}};
    // Written after the defaults, so a key given in `extra` replaces the one above: {"speed",
    // 0.0f} turns the rising column into a heap on the spot. The keys land inside "variables" and
    // cannot change "total_particles".
    for (auto& [key, value] : extra)
        variables[key] = value;
    return ValueMap{{"total_particles", 500}, {"variables", variables}};
}

// One channel above 40 is enough, so pure red and pure blue both count, while 40, 40, 40 does not.
// Alpha is not looked at. The measure needs a dark background.
bool lit(Color4B c) { return c.r > 40 || c.g > 40 || c.b > 40; }

class ParticlesPlay : public player_test::PlayerRun {
protected:
    // Runs the script on the book and returns the picture taken at its end. The script must end
    // with a line break, because the snapshot command is joined straight onto it. The checks are
    // EXPECTs, since ASSERT cannot be used in a function that returns a value; after a failed run
    // the caller still gets an image, possibly an empty one.
    engine::Image shoot(const std::string& book, const std::string& script,
                        player_test::Result* out = nullptr) {
        // Named so that it lives until the function returns; an unnamed temporary would be gone
        // before the player starts.
        const player_test::LeakChecks leaks;
        const auto run =
            play(book, "wait-page\n" + script + "snapshot " + temp.file("shot.png") + "\nkey center\n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        if (out) *out = run;
        engine::Image shot;
        EXPECT_TRUE(shot.initWithImageFile(temp.file("shot.png")));
        return shot;
    }
};

} // namespace

// The wait is longer than the two seconds of a life, so the first particles have finished their
// climb and the column stands at its full height.
TEST_F(ParticlesPlay, ParticlesRiseGrowAndTurnFromTheirStartColourToTheirEnd) {
    const std::string book = writePage("fountain", {emitter(1, 0.5f, 0.2f, fountain())});
    const engine::Image shot = shoot(book, "wait 2.5\n");

    const int x = static_cast<int>(0.5f * player_test::stageWidth);
    const int y = static_cast<int>(0.2f * player_test::stageHeight);
    // The box reaches 250 points up, beyond the 220 where the column should end, so its top edge
    // is measured and not cut off by the box.
    const auto column = player_test::boxWhere(shot, {x - 60, x + 60, y - 30, y + 250}, lit);
    ASSERT_FALSE(column.empty());
    // The oldest particles end their two seconds 200 points up, 40 points across.
    EXPECT_NEAR(column.top, y + 200 + 20, 8);
    EXPECT_LT(column.bottom, y + 8);
    // Widths are read in thin bands. At 142 points up a particle is 1.42 s old, 71% of its life,
    // and so about 10 + 0.71 x 30 = 31 points across, against 10 at the emitter.
    const auto newWidth = player_test::boxWhere(shot, {x - 60, x + 60, y - 2, y + 2}, lit).width();
    const auto oldWidth = player_test::boxWhere(shot, {x - 60, x + 60, y + 140, y + 144}, lit).width();
    EXPECT_LT(newWidth, 14);
    EXPECT_GT(oldWidth, 25);
    // Young particles are red, old ones mostly blue.
    const Color4B young = pixelAt(shot, x, y + 5), old = pixelAt(shot, x, y + 142);
    EXPECT_GT(young.r, young.b + 60);
    EXPECT_GT(old.b, old.r + 40);
}

TEST_F(ParticlesPlay, FreeParticlesStayBehindWhileGroupedOnesComeAlong) {
    // Both emitters move right at a fifth of the stage a second; their particles stand still in them.
    ValueMap still{{"life", 3.0f}, {"speed", 0.0f}, {"start_size", 8.0f}, {"emission_rate", 60.0f}};
    // Built before "position_type" is added to `still`, so this emitter keeps the default;
    // swapping the two lines would make both emitters grouped.
    ValueMap free = emitter(1, 0.2f, 0.3f, ValueMap{{"total_particles", 400}, {"variables", still}});
    still["position_type"] = "grouped";
    ValueMap grouped = emitter(2, 0.2f, 0.7f, ValueMap{{"total_particles", 400}, {"variables", still}});
    // Goes through pointers so that the two maps themselves get the velocity; a list of the maps
    // would hold copies. It has to come before the page is written.
    for (ValueMap* moving : {&free, &grouped})
        (*moving)["velocity"] = ValueMap{{"x", 0.2f}, {"y", 0.0f}};
    const std::string book = writePage("moving", {free, grouped});
    // One second is well within the three of a life, so the first particle still marks where the
    // free trail began.
    const engine::Image shot = shoot(book, "wait 1\n");

    const int band = 20;
    const auto trail =
        player_test::boxWhere(shot,
                              {0, 1135, static_cast<int>(0.3f * player_test::stageHeight) - band,
                               static_cast<int>(0.3f * player_test::stageHeight) + band},
                              lit);
    const auto group =
        player_test::boxWhere(shot,
                              {0, 1135, static_cast<int>(0.7f * player_test::stageHeight) - band,
                               static_cast<int>(0.7f * player_test::stageHeight) + band},
                              lit);
    ASSERT_FALSE(trail.empty());
    ASSERT_FALSE(group.empty());
    // A second's travel is about 227 points: the free trail spans it, the group is one dot at the front.
    EXPECT_GT(trail.width(), 180);
    EXPECT_LT(group.width(), 20);
    // Both emitters start at the same x with the same velocity, so the newest free particle is
    // level with the group. With dots 8 points wide, a trail ending at 458 puts the group's left
    // edge near 450.
    EXPECT_NEAR(group.left, trail.right - group.width(), 12);
}

// The effects differ too much in shape for one exact measure, so the test asks just for something
// larger than a speck.
TEST_F(ParticlesPlay, EveryReadyMadeEffectShowsWithoutATexture) {
    for (const char* effect : {"fire", "fireworks", "sun", "galaxy", "flower", "meteor", "spiral",
                               "explosion", "smoke", "snow", "rain"}) {
        SCOPED_TRACE(effect);
        const std::string book =
            writePage(std::string("effect-") + effect, {emitter(1, 0.5f, 0.5f, ValueMap{{"type", effect}})});
        const engine::Image shot = shoot(book, "wait 1\n");
        const auto drawn = player_test::boxWhere(shot, player_test::wholeImage(shot), lit);
        // Leaves the whole test at the first effect that draws nothing; the trace above names it.
        ASSERT_FALSE(drawn.empty());
        EXPECT_GT(drawn.width(), 4);
        EXPECT_GT(drawn.height(), 4);
    }
}

TEST_F(ParticlesPlay, HostileEmittersAreLoggedAndThePageGoesOn) {
    // Breaks off inside a key's name, so the text is not well-formed XML.
    const std::string cut = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>maxParticles</key><integer>50</integer><key>particleLif)";
    const std::string book = writeBook(
        "hostile",
        player_test::bookOf(
            {ValueMap{{"objects",
                       ValueVector{emitter(1, 0.2f, 0.5f, ValueMap{{"plist_file", "fx/cut.plist"}}),
                                   emitter(2, 0.4f, 0.5f, ValueMap{{"plist_file", "../../../secret.plist"}}),
                                   emitter(3, 0.6f, 0.5f, ValueMap{{"texture_image", "../../../secret.png"}}),
                                   emitter(4, 0.8f, 0.5f,
                                           fountain({{"life", 1.0f},
                                                     {"start_size", 1.0e9f},
                                                     {"end_size", -1.0f},
                                                     {"emission_rate", 1.0e30f}})),
                                   player_test::rectangle(5, "0 0 200", 0.9f, 0.1f, 0.05f)}}}}),
        {{"bookassets/fx/cut.plist", cut}});
    player_test::Result run;
    // Besides the log lines below, this call checks that the player ends with status 0 and that no
    // sanitizer spoke.
    const engine::Image shot = shoot(book, "wait 0.5\n", &run);
    EXPECT_TRUE(run.logged("cut.plist")) << run.err;
    EXPECT_TRUE(run.logged("secret.plist")) << run.err;
    EXPECT_TRUE(run.logged("secret.png")) << run.err;
    EXPECT_TRUE(run.logged("of one particle")) << run.err;
    EXPECT_TRUE(run.logged("emission rate")) << run.err;
    // The page goes on: the square is drawn, and so is the emitter that was refused only its texture.
    const auto square = player_test::boxOfColour(shot, {0, 0, 200, 255});
    EXPECT_FALSE(square.empty());
    EXPECT_FALSE(player_test::drawnAround(shot, 0.6f, 0.5f, 40, 40).empty());
}

TEST_F(ParticlesPlay, EmittersFollowTheirVariablesAndTrackedValues) {
    // One emitter's start colour follows a variable that a tap sets; another's size tracks one.
    ValueMap bound = emitter(1, 0.3f, 0.5f,
                             fountain({{"start_color", "{tint}"}, {"end_color", "{tint}"}, {"speed", 0.0f}}));
    // The size written here is 4 and the tracked variable holds 30, so a width near 30 shows that
    // the tracked value won.
    ValueMap tracked =
        emitter(2, 0.7f, 0.5f, fountain({{"speed", 0.0f}, {"start_size", 4.0f}, {"end_size", -1.0f}}));
    tracked["track"] =
        ValueVector{ValueMap{{"property", "start_size"}, {"track", ValueMap{{"variable", "size"}}}}};
    const ValueVector setTint{
        player_test::global("variable", {{"variable", "tint"}, {"values", ValueVector{"0 255 0"}}})};
    // Values are given as text, the size included, so "30" has to be read as a number on its way
    // to the emitter.
    const auto variable = [](const char* name, const char* value) {
        return ValueMap{{"variable", name}, {"values", ValueVector{value}}};
    };
    const std::string book = writeBook(
        "follow",
        player_test::bookOf(
            {ValueMap{
                {"objects", ValueVector{bound, tracked,
                                        player_test::rectangle(3, "0 0 200", 0.5f, 0.1f, 0.05f, setTint)}}}},
            ValueMap{{"variables", ValueVector{variable("tint", "255 0 0"), variable("size", "30")}}}));
    // The wait after the tap outlasts a two-second life, so the particles born red are gone by the
    // snapshot and cannot tint the green.
    const engine::Image shot = shoot(book, "wait 0.5\ntap 0.5 0.1\nwait 2.5\n");
    const Color4B tint = pixelAt(shot, static_cast<int>(0.3f * player_test::stageWidth),
                                 static_cast<int>(0.5f * player_test::stageHeight));
    EXPECT_GT(tint.g, 150);
    EXPECT_LT(tint.r, 60);
    const auto sized = player_test::drawnAround(shot, 0.7f, 0.5f, 40, 40);
    EXPECT_NEAR(sized.width(), 30, 4);
}
