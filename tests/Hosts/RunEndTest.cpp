// The end of a run is part of the road. However a run ends, the player lets go of a busy page in order:
// objects of every kind bound to variables, an action that repeats for ever, music and a looping sound,
// triggers waiting for a tilt and a name, a timed book action still to come. Each way out exits as the
// player's contract says, with nothing for the sanitizers to report.

#include "Hosts/PlayerRun.h"
#include "Hosts/Wav.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;
using player_test::global;
using player_test::point;
using player_test::rectangle;

namespace {

ValueMap sized(ValueMap map, float x, float y, float width, float height) {
    map["position"] = point(x, y);
    map["size"] = ValueMap{{"width", width}, {"height", height}};
    return map;
}

// Two pages. The first holds every kind of object the engine builds, bound to the book's variables (the
// progress bar to "progress", as every bar is unless told otherwise), a square that spins for ever and
// plays a sound when tapped, its own looping sound, a read-along text narrated by a looping clip, a tilt and
// a named trigger, and two buttons: one that closes the book, one that turns the page with a two-second
// transition. The book plays music and holds an action timed long after any run here ends.
ValueMap busyBook() {
    const ValueMap tone{{"audio_path", "tone.wav"}};
    ValueMap spinner = sized({{"type", "image"}, {"tag", 2}, {"image_path", "sky.png"}, {"opacity", "{op}"}},
                             0.5f, 0.5f, 0.3f, 0.3f);
    ValueMap spin =
        player_test::tapTrigger({ValueMap{{"type", "play_sound"}, {"audio_path", "tone.wav"}},
                                 global("variable", {{"variable", "taps"}, {"values", ValueVector{5}}})});
    spin["trigger_name"] = "spin";
    spinner["triggers"] = ValueVector{spin};
    const ValueMap label{{"text", ValueMap{{"text", "0"}}}};
    const ValueVector objects{
        ValueMap{{"type", "background"}, {"image_path", "sky.png"}},
        spinner,
        sized({{"type", "text"}, {"tag", 3}, {"text", "Taps: {taps}"}, {"font_size", 30}}, 0.5f, 0.85f, 0.5f,
              0.1f),
        sized({{"type", "narrative_text"},
               {"tag", 4},
               {"narrative_text", "0\t0.2\tOnce\n0.2\t0.4\tupon\n0.4\t0.6\ta\n0.6\t10\ttime\n"},
               {"audio_path", "tone.wav"},
               {"repeat", true}},
              0.5f, 0.75f, 0.5f, 0.1f),
        sized({{"type", "progress_timer"},
               {"tag", 5},
               {"background", ValueMap{{"type", "image"}, {"image_path", "sky.png"}}},
               {"bar", ValueMap{{"type", "image"}, {"image_path", "bar.png"}}}},
              0.5f, 0.2f, 0.4f, 0.05f),
        ValueMap{{"type", "menu"},
                 {"tag", 8},
                 {"position", point(0.2f, 0.6f)},
                 {"items",
                  ValueVector{ValueMap{{"text", ValueMap{{"text", "Sky"}}},
                                       {"actions", ValueVector{global("achievement", {{"achievement", "sky"},
                                                                                      {"goal", "sun"}})}}}}}},
        ValueMap{{"type", "trigger_counter"},
                 {"tag", 9},
                 {"position", point(0.8f, 0.6f)},
                 {"items", ValueVector{label}},
                 {"trigger_names", ValueVector{"spin"}},
                 {"increment_actions",
                  ValueVector{
                      ValueMap{{"type", "rotate_by"}, {"target_tag", 9}, {"angle", 10}, {"duration", 5}}}}},
        ValueMap{{"type", "trigger_counter"},
                 {"tag", 10},
                 {"position", point(0.8f, 0.7f)},
                 {"items", ValueVector{label}},
                 {"trigger_names", ValueVector{"sky"}},
                 {"is_achievement_counter", true},
                 {"complete_actions",
                  ValueVector{global("variable", {{"variable", "op"}, {"values", ValueVector{60}}})}}},
        rectangle(6, "200 0 0", 0.92f, 0.1f, 0.1f, {global("close")}),
        rectangle(7, "0 0 200", 0.08f, 0.1f, 0.1f,
                  {global("next", {{"transition", ValueMap{{"type", "fade"}, {"duration", 2}}}})}),
    };
    const ValueMap first{
        {"objects", objects},
        {"audio", ValueVector{ValueMap{{"audio_path", "tone.wav"}, {"audio_name", "hum"}, {"repeat", true}}}},
        {"start_actions",
         ValueVector{ValueMap{
             {"type", "rotate_by"}, {"target_tag", 2}, {"angle", 90}, {"duration", 1}, {"repeat", -1}}}},
        {"page_triggers",
         ValueVector{
             ValueMap{{"type", "tilt"},
                      {"actions",
                       ValueVector{global("variable", {{"variable", "op"}, {"values", ValueVector{90}}})}}},
             ValueMap{{"type", "event_trigger"},
                      {"trigger_name", "ping"},
                      {"actions",
                       ValueVector{global("variable", {{"variable", "op"}, {"values", ValueVector{30}}})}}}}},
    };
    const ValueMap second{
        {"objects", ValueVector{sized({{"type", "image"}, {"image_path", "bar.png"}, {"opacity", "{op}"}},
                                      0.5f, 0.5f, 0.5f, 0.5f)}}};
    ValueMap music = tone;
    music["audio_type"] = "background";
    return player_test::bookOf(
        {first, second},
        {{"title", "Busy"},
         {"music", music},
         {"achievements", ValueVector{ValueMap{{"achievement_name", "sky"},
                                               {"goals", ValueVector{ValueMap{{"goal_name", "sun"}}}}}}},
         {"variables", ValueVector{ValueMap{{"variable", "op"}, {"values", ValueVector{200}}},
                                   ValueMap{{"variable", "taps"}, {"values", ValueVector{0}}},
                                   ValueMap{{"variable", "progress"}, {"values", ValueVector{40}}}}},
         {"book_actions",
          ValueVector{
              global("variable", {{"variable", "taps"}, {"values", ValueVector{99}}, {"delay", 600}})}}});
}

class RunEnd : public player_test::PlayerRun {
protected:
    void SetUp() override {
        book = writeBook("busy", busyBook(), {{"bookassets/tone.wav", wav_test::tone(0.5)}});
        pictures::solidImage(64, 64, pictures::blue).saveToFile(book + "/bookassets/sky.png");
        pictures::solidImage(64, 8, pictures::green).saveToFile(book + "/bookassets/bar.png");
    }

    std::string book;
};

struct Ending {
    const char* name;
    std::string script;
    int status;
    // Whether the engine asked the host to close.
    bool closed;
};

// Off screen, with leak checks on: the player's own exit runs with them.
TEST_F(RunEnd, EveryEndOffScreenLetsGoInOrder) {
    const player_test::LeakChecks on;
    const std::string busy = "wait-page\ntap 0.5 0.5\ntap 0.2 0.6\ntilt 0.6 0 -0.8\n";
    const std::vector<Ending> endings{
        {"the script ends", busy + "frames 2\n", 0, false},
        {"the book's close command", busy + "tap 0.92 0.1\nframes 5\nprint never\n", 0, true},
        {"the app in the background, then the end", busy + "background\nframes 3\n", 0, false},
        {"a page turn under way", busy + "tap 0.08 0.1\nframes 20\n", 0, false},
        {"the book still loading", "frames 2\n", 1, false},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        const auto run = play(book, ending.script);
        EXPECT_EQ(run.status, ending.status) << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        EXPECT_EQ(run.out.find("\nclose\n") != std::string::npos, ending.closed) << run.out;
        // After a close the rest of the script is not run.
        if (ending.closed) {
            EXPECT_EQ(run.answers(), "");
        }
    }
}

// The window's close button and Esc, delivered to a real window on a display of its own. The rest of the
// script would print an answer: none shows that the gesture ended the run.
TEST_F(RunEnd, TheWindowsCloseAndEscLetGoInOrder) {
    for (const char* gesture : {"close", "escape"}) {
        SCOPED_TRACE(gesture);
        const auto run = inWindow(book, "Busy | Page 1 of 2", gesture,
                                  "wait-page\ntap 0.5 0.5\ntap 0.2 0.6\nwait 30\nprint never\n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        EXPECT_EQ(run.answers(), "");
    }
}

} // namespace
