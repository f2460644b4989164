// The shader that a book puts on a whole page, as a reader sees it through the player: over the live
// page and not over the head-up objects, on the pages that follow, off again when the book says so or
// starts over, and a program that does not build told once while the page plays on unshaded.

#include "Hosts/PlayerRun.h"
#include "Hosts/Snapshots.h"
#include "support/Pictures.h"
#include "support/Shaders.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using engine::Color4B;
using engine::ValueMap;
using engine::ValueVector;
using player_test::rectangle;

namespace {

// Every colour turned into its opposite: red shows cyan, black white.
constexpr const char* invertSource = R"(
uniform sampler2D Texture0;
varying vec2 v_texCoord;
void main() {
    vec4 colour = texture2D(Texture0, v_texCoord);
    gl_FragColor = vec4(1.0 - colour.rgb, 1.0);
}
)";

// A yellow spot where the touch uniforms point, over the page as it is.
constexpr const char* spotSource = R"(
uniform sampler2D Texture0;
uniform vec2 WinSize;
uniform float inputParamX;
uniform float inputParamY;
varying vec2 v_texCoord;
void main() {
    bool near = distance(gl_FragCoord.xy / WinSize, vec2(inputParamX, inputParamY)) < 0.03;
    gl_FragColor = near ? vec4(1.0, 1.0, 0.0, 1.0) : texture2D(Texture0, v_texCoord);
}
)";

constexpr const char* brokenSource = "void main() { gl_FragColor = notDeclaredAnywhere; }\n";

constexpr Color4B red = pictures::red, green = pictures::green, blue = pictures::blue;
constexpr Color4B cyan{0, 255, 255, 255}, magenta{255, 0, 255, 255}, yellow{255, 255, 0, 255};
constexpr Color4B white = pictures::white, black = pictures::black;

ValueMap shaderOf(const char* fragment) { return ValueMap{{"vertex", "scene.vsh"}, {"fragment", fragment}}; }

// The whole page through the shader; without one, the page shaded no more.
ValueMap wholePage(ValueMap shader = {}) {
    ValueMap action{{"type", "shader"}, {"target_tag", -1}};
    if (!shader.empty()) action["shader"] = std::move(shader);
    return action;
}

ValueMap headUp(ValueMap object) {
    object["hud"] = true;
    return object;
}

class SceneShaderPlay : public player_test::PlayerRun {
protected:
    std::string bookWith(const ValueVector& pages) {
        return writeBook("shaded", player_test::bookOf(pages),
                         {{"bookassets/scene.vsh", shaders::plainVertex},
                          {"bookassets/invert.fsh", invertSource},
                          {"bookassets/spot.fsh", spotSource},
                          {"bookassets/broken.fsh", brokenSource}});
    }
    // The colour at a point of the stage on a snapshot.
    static Color4B at(const engine::Image& shot, float x, float y) {
        return player_test::pixelAt(shot, static_cast<int>(x * player_test::stageWidth),
                                    static_cast<int>(y * player_test::stageHeight));
    }
    static void expectColour(const engine::Image& shot, float x, float y, Color4B colour, const char* what) {
        const Color4B seen = at(shot, x, y);
        EXPECT_TRUE(player_test::alike(seen, colour))
            << what << ": " << int(seen.r) << " " << int(seen.g) << " " << int(seen.b);
    }
};

// Page one: a red square that shades the page when tapped, a green one that moves right, a blue head-up
// square, and grey squares that turn the page, take a screenshot and close the book. Page two: the same red
// square, which takes the shader off, a grey one that puts it on again and one that starts the book over.
TEST_F(SceneShaderPlay, CoversTheLivePageButNotTheHeadUpLayerAndLastsUntilTheBookDropsIt) {
    player_test::LeakChecks leaks;
    ValueMap mover = rectangle(3, "0 255 0", 0.25f, 0.25f, 0.1f);
    const ValueMap move{{"type", "move_by"},
                        {"target_tag", 3},
                        {"duration", 1.0f},
                        {"delta", player_test::point(0.5f, 0.0f)}};
    const ValueVector pages{
        ValueMap{
            {"objects",
             ValueVector{rectangle(1, "255 0 0", 0.25f, 0.75f, 0.1f, {wholePage(shaderOf("invert.fsh"))}),
                         mover, headUp(rectangle(2, "0 0 255", 0.75f, 0.75f, 0.1f)),
                         rectangle(4, "128 128 128", 0.75f, 0.5f, 0.1f, {player_test::global("next")}),
                         rectangle(7, "128 128 128", 0.5f, 0.1f, 0.1f, {player_test::global("close")}),
                         rectangle(8, "128 128 128", 0.1f, 0.1f, 0.1f,
                                   {player_test::global("screenshot", {{"name", "shot.png"}})})}},
            {"start_actions", ValueVector{move}}},
        ValueMap{
            {"objects",
             ValueVector{rectangle(1, "255 0 0", 0.25f, 0.75f, 0.1f, {wholePage()}),
                         rectangle(5, "128 128 128", 0.75f, 0.5f, 0.1f, {wholePage(shaderOf("invert.fsh"))}),
                         rectangle(6, "128 128 128", 0.5f, 0.1f, 0.1f, {player_test::global("restart")})}}}};
    const auto shot = [&](const char* name) { return "snapshot " + temp.file(name) + "\n"; };
    const std::string script = "wait-page\n" + shot("plain.png") + "tap 0.25 0.75\n" + shot("shaded.png") +
                               "wait 1.2\n" + shot("moved.png") + "tap 0.1 0.1\ntap 0.75 0.5\nwait-page\n" +
                               shot("second.png") + "tap 0.25 0.75\n" + shot("off.png") +
                               "tap 0.75 0.5\ntap 0.5 0.1\nwait 0.2\nwait-page\n" + shot("restarted.png") +
                               "tap 0.25 0.75\ntap 0.5 0.1\n";
    const auto run = play(bookWith(pages), script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
    EXPECT_NE(run.out.find("close"), std::string::npos) << run.out;

    const auto plain = player_test::snapshotAt(temp.file("plain.png"));
    expectColour(plain, 0.25f, 0.75f, red, "before the tap");
    expectColour(plain, 0.5f, 0.5f, black, "the page's own black before the tap");

    const auto shaded = player_test::snapshotAt(temp.file("shaded.png"));
    // The right way up: the square stays top left.
    expectColour(shaded, 0.25f, 0.75f, cyan, "the tapped square through the shader");
    expectColour(shaded, 0.25f, 0.25f, magenta, "the green square through the shader");
    expectColour(shaded, 0.5f, 0.5f, white, "the page's black through the shader");
    expectColour(shaded, 0.75f, 0.75f, blue, "the head-up square, above the shader");

    // The picture is the page of the frame: the square has moved, and is shaded where it is now.
    const auto moved = player_test::snapshotAt(temp.file("moved.png"));
    expectColour(moved, 0.75f, 0.25f, magenta, "the moved square");
    expectColour(moved, 0.25f, 0.25f, white, "where the square was");

    // A screenshot shows the page as shaded, and no head-up object.
    const auto screenshot = player_test::snapshotAt(storage() + "/books/shaded/bookassets/shot.png");
    expectColour(screenshot, 0.25f, 0.75f, cyan, "the screenshot of the shaded page");
    expectColour(screenshot, 0.75f, 0.75f, white, "the screenshot, where the head-up square is");

    expectColour(player_test::snapshotAt(temp.file("second.png")), 0.25f, 0.75f, cyan,
                 "the next page, shaded too");
    expectColour(player_test::snapshotAt(temp.file("off.png")), 0.25f, 0.75f, red,
                 "the next page, once the shader is off");
    // The book started over without it, though the shader was on again as it restarted.
    const auto restarted = player_test::snapshotAt(temp.file("restarted.png"));
    expectColour(restarted, 0.25f, 0.75f, red, "the first page after the restart");
    expectColour(restarted, 0.5f, 0.5f, black, "the first page's black after the restart");
}

// The touch uniforms start where the shader map says, and follow the reader's finger once it moves.
TEST_F(SceneShaderPlay, TouchUniformsFollowTheFingerFromItsFirstMove) {
    player_test::LeakChecks leaks;
    ValueMap spot = shaderOf("spot.fsh");
    spot["initial_touch"] = player_test::point(0.2f, 0.3f);
    const ValueVector pages{ValueMap{{"objects", ValueVector{rectangle(1, "255 0 0", 0.5f, 0.5f, 0.1f)}},
                                     {"start_actions", ValueVector{wholePage(spot)}}}};
    const auto run = play(bookWith(pages), "wait-page\nwait 0.2\nsnapshot " + temp.file("start.png") +
                                               "\ndrag 0.4 0.5 0.8 0.6 0.5\nwait 0.2\nsnapshot " +
                                               temp.file("followed.png") + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;

    const auto start = player_test::snapshotAt(temp.file("start.png"));
    expectColour(start, 0.2f, 0.3f, yellow, "the spot at the initial touch");
    expectColour(start, 0.5f, 0.5f, red, "the page under the shader");
    // The window is a point taller than the stage: a fraction of one is nearly that of the other.
    const auto followed = player_test::snapshotAt(temp.file("followed.png"));
    expectColour(followed, 0.8f, 0.6f, yellow, "the spot where the finger went");
    expectColour(followed, 0.2f, 0.3f, black, "where the spot started");
}

// A fragment shader that does not compile, put on the whole page and on an object that is built again
// every tenth of a second, on two pages: the compiler's words once, and both pages as they are.
TEST_F(SceneShaderPlay, ProgramThatDoesNotBuildIsToldOnceAndThePageShowsUnshaded) {
    player_test::LeakChecks leaks;
    ValueMap rebuilt = rectangle(2, "0 255 0", 0.75f, 0.25f, 0.1f);
    rebuilt["shader"] = shaderOf("broken.fsh");
    rebuilt["dynamic"] = true;
    rebuilt["update_rate"] = 0.1f;
    const ValueVector pages{ValueMap{{"objects", ValueVector{rectangle(1, "255 0 0", 0.25f, 0.75f, 0.1f,
                                                                       {player_test::global("next")}),
                                                             rebuilt}},
                                     {"start_actions", ValueVector{wholePage(shaderOf("broken.fsh"))}}},
                            ValueMap{{"objects", ValueVector{rectangle(1, "0 0 255", 0.25f, 0.75f, 0.1f)}}}};
    const auto run =
        play(bookWith(pages), "wait-page\nwait 0.5\nsnapshot " + temp.file("first.png") +
                                  "\ntap 0.25 0.75\nwait-page\nsnapshot " + temp.file("second.png") + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(run.sanitizerSpoke()) << run.err;

    EXPECT_EQ(run.timesLogged("Fragment shader broken.fsh does not compile: "), 1u) << run.err;
    EXPECT_TRUE(run.logged("notDeclaredAnywhere")) << "the compiler's own words";

    const auto first = player_test::snapshotAt(temp.file("first.png"));
    expectColour(first, 0.25f, 0.75f, red, "the first page, unshaded");
    expectColour(first, 0.75f, 0.25f, green, "the object, drawn as it was");
    expectColour(first, 0.5f, 0.5f, black, "the first page's black");
    expectColour(player_test::snapshotAt(temp.file("second.png")), 0.25f, 0.75f, blue,
                 "the second page, unshaded");
}

} // namespace
