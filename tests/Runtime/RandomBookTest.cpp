// Books nobody would write: every kind of object, trigger and action the engine knows, with the keys it
// reads given values of every type, from the plausible to the absurd. Each book takes the whole road
// (download, unpack, page scene, frames drawn off screen), is tapped and tilted hard, and is ended as a
// reader ends it. The page must come on screen, the frames go on and the end leave nothing behind; the
// sanitizers watch every step.
#include "NavigationStage.h"

#include "Engine/Core/PropertyList.h"
#include "Engine/Scene/Event.h"

#include <random>
#include <set>

using namespace navigationtest;

namespace {

// The trailing "nonsense" here, and in the trigger and action lists below, gives the engine a type
// name it should not know, so the path for unknown types is drawn as often as any single real one.
const char* const objectTypes[] = {"image",          "background",      "text", "narrative_text",
                                   "progress_timer", "particle_system", "menu", "joystick",
                                   "tiled_map",      "nonsense"};
const char* const triggerTypes[] = {"tap",       "shake",    "event_trigger", "tilt",
                                    "collision", "separate", "remote",        "nonsense"};
const char* const actionTypes[] = {
    "move_to", "move_by",   "scale_to",  "scale_by",      "skew_to",       "skew_by",    "jump_to",
    "jump_by", "bezier_to", "bezier_by", "catmullrom_to", "catmullrom_by", "rotate_to",  "rotate_by",
    "tint_to", "tint_by",   "fade_to",   "blink",         "instant",       "play_sound", "event",
    "global",  "update",    "add",       "remove",        "sequence",      "vibrate",    "shader",
    "stop",    "velocity",  "growth",    "nonsense"};
// Drawn for the "action" key: by action() for every global action, and by valueFor() wherever that
// key turns up. "close" is among them, so a book can end its own run early and the test loop has
// to watch for that.
const char* const commands[] = {"next",   "previous",   "jump",     "refresh",  "restart",     "page",
                                "time",   "timescale",  "pause",    "resume",   "pauseresume", "mute",
                                "unmute", "muteunmute", "variable", "trigger",  "achievement", "screenshot",
                                "flash",  "defaults",   "follow",   "unfollow", "stop_audio",  "close"};
// Keys that objects, triggers and actions read.
const char* const keys[] = {"absolute",
                            "accessor",
                            "action",
                            "action_tag",
                            "actions",
                            "alignment",
                            "alignment_vertical",
                            "alpha_threshold",
                            "anchor",
                            "angle",
                            "audio",
                            "audio_name",
                            "audio_names",
                            "audio_path",
                            "audio_type",
                            "bar",
                            "bezier_config",
                            "bind",
                            "bounds",
                            "change",
                            "children",
                            "clipping_node",
                            "collision_margin",
                            "collision_mask",
                            "color",
                            "compare",
                            "control_one",
                            "control_points",
                            "control_two",
                            "delay",
                            "delta",
                            "duration",
                            "dynamic",
                            "ease",
                            "else",
                            "enabled",
                            "end_point",
                            "expression",
                            "fade",
                            "fade_in",
                            "fire_only_if",
                            "flip",
                            "follow",
                            "font_name",
                            "font_size",
                            "frames",
                            "get",
                            "goal",
                            "growth",
                            "height",
                            "hud",
                            "if",
                            "image_path",
                            "in",
                            "initial_percent",
                            "instances",
                            "inverted",
                            "jump_height",
                            "key",
                            "local_path",
                            "max_distance",
                            "max_duration",
                            "max_fire_number",
                            "max_time",
                            "mid_point",
                            "name",
                            "num_blinks",
                            "num_jumps",
                            "object_tags",
                            "opacity",
                            "orientation",
                            "out",
                            "outline_color",
                            "outline_size",
                            "page",
                            "pan",
                            "period",
                            "pitch",
                            "position",
                            "progress_actions",
                            "property",
                            "rate",
                            "remove",
                            "repeat",
                            "reverse",
                            "rotation",
                            "scale",
                            "screenshot_path",
                            "set",
                            "shader",
                            "shadow",
                            "shadow_blur_radius",
                            "shadow_color",
                            "shadow_offset",
                            "show_bar",
                            "show_text",
                            "size",
                            "skew",
                            "solid",
                            "spin",
                            "sprite_sheet_plist",
                            "start",
                            "stencil",
                            "tag",
                            "tap_count",
                            "target_radius",
                            "target_tag",
                            "tension",
                            "text",
                            "text_color",
                            "then",
                            "threshold",
                            "timer_type",
                            "track",
                            "transition",
                            "trigger_name",
                            "trigger_names",
                            "trigger_value",
                            "type",
                            "uniforms",
                            "up",
                            "update",
                            "update_rate",
                            "value",
                            "values",
                            "variable",
                            "velocity",
                            "width",
                            "x",
                            "xy",
                            "y",
                            "zorder"};
// Strings for any key, whatever it expects. The forms with {taps} refer to the variable that
// book() declares, while {missing} refers to one it does not.
const char* const texts[] = {"",          "0",       "1",         "-1",         "0.5",       "abc",
                             "255 0 0",   "0 0 0 0", "1 2",       "{taps}",     "{missing}", "{{taps}}",
                             "1::9",      "a|b|c",   "night.png", "none.png",   "../../x",   "/etc/passwd",
                             "nan",       "inf",     "-inf",      "1e40",       "true",      "next",
                             "sineinout", "bezier",  "taps + 1",  "{taps} / 0", "%s%n%d",    "\xff\xfe"};
// The lowest int is written as a subtraction because 2147483648 does not fit an int, so the
// literal with a minus sign would not have type int.
const int integers[] = {0, 1, -1, 2, 3, 5, 10, 100, 1000, -1000, 2147483647, -2147483647 - 1, 99999999};
// 3.0e38 still fits a float, but doubling it overflows to infinity.
const double reals[] = {0.5, -0.5, 1.5, 0.0, 1e9, -1e9, 1e-9, 0.25, 0.75, 3.0e38};

// Builds one book from one seed. Every choice is drawn from the same generator, so the order of
// calls is part of the result: adding, removing or moving a draw changes everything drawn after
// it, and a seed then stands for a different book. The standard leaves the distributions'
// algorithms open, so a seed is repeatable only with the same standard library.
class BookMaker {
public:
    explicit BookMaker(unsigned seed) : random_(seed) {}

    ValueMap book() {
        ValueVector pages;
        const int count = 1 + below(3);
        for (int i = 0; i < count; ++i)
            pages.push_back(page());
        // The single declared variable, taps, starts at 0. The texts, expressions and "variable"
        // values below refer to it by that name, so renaming it here would leave them all pointing
        // at nothing.
        ValueMap book{{"title", "Chaos"},
                      {"pages", pages},
                      {"variables", ValueVector{ValueMap{{"variable", "taps"}, {"values", ValueVector{0}}}}}};
        // About three books in ten carry physics settings, and those are untyped noise, not a
        // plausible set.
        if (chance(0.3)) book["physics"] = map(1);
        return book;
    }

private:
    // Takes the array by reference so that its length comes from the type. A plain pointer would
    // not compile, and a list can grow without a count to update.
    template <std::size_t N> const char* pick(const char* const (&from)[N]) { return from[below(N)]; }
    // Gives 0 to n - 1, both included. n must be at least 1: with 0 the unsigned n - 1 would wrap
    // round to the largest size. The callers pass constants or array lengths.
    int below(std::size_t n) {
        return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random_));
    }
    bool chance(double p) { return std::bernoulli_distribution(p)(random_); }
    // Runs a fifth past either end of 0 to 1, so positions can fall off the stage and about one
    // size in seven is negative (0.2 of a range of 1.4).
    float fraction() { return std::uniform_real_distribution<float>(-0.2f, 1.2f)(random_); }

    // Anything at all, with no regard for the key it will sit under. Past depth 2 only the four
    // scalar cases can be drawn, which is what ends the recursion: value(1) may return a list, its
    // items at depth 2 may be lists too, but theirs at depth 3 are plain.
    Value value(int depth) {
        switch (below(depth > 2 ? 4 : 6)) {
        case 0:
            return integers[below(std::size(integers))];
        case 1:
            return reals[below(std::size(reals))];
        case 2:
            return chance(0.5);
        case 3:
            // Three in ten of the strings are key names, so a known word also turns up where a
            // value belongs.
            return chance(0.3) ? pick(keys) : pick(texts);
        case 4:
            return map(depth + 1);
        default: {
            ValueVector list;
            for (int i = below(4); i > 0; --i)
                list.push_back(value(depth + 1));
            return list;
        }
        }
    }
    // Up to four random keys with untyped values, possibly none. The depth is handed on unchanged,
    // since value() adds one before it calls here.
    ValueMap map(int depth) {
        ValueMap map;
        // A key drawn twice keeps its last value, so the map may have fewer entries than the loop
        // has turns. The right side of the assignment is evaluated first, so the value is drawn
        // before its key.
        for (int i = below(5); i > 0; --i)
            map[pick(keys)] = value(depth);
        return map;
    }
    // Braced lists are evaluated left to right, so x is drawn before y and the seed fixes both.
    ValueMap point() { return {{"x", fraction()}, {"y", fraction()}}; }

    // What a key usually holds, and now and then anything at all.
    Value valueFor(const std::string& key) {
        // Comes before the lookups so that any key, even one with a strict form, gets a wrong type
        // about one time in seven.
        if (chance(0.15)) return value(1);
        static const std::set<std::string> points{"position",    "anchor",      "delta",     "end_point",
                                                  "control_one", "control_two", "mid_point", "velocity",
                                                  "skew",        "scale"};
        static const std::set<std::string> flags{"reverse",   "hud",     "solid",   "inverted", "show_bar",
                                                 "show_text", "stencil", "dynamic", "enabled",  "local_path",
                                                 "absolute",  "flip",    "fade_in"};
        static const std::set<std::string> colours{"color", "text_color", "outline_color", "shadow_color"};
        static const char* const words[] = {"Hello {taps}", "One two three", "", "{missing}", "x"};
        static const char* const eases[] = {"sineinout", "backout", "bounceinout",    "elasticin",
                                            "in",        "bezier",  "exponentialout", "nonsense"};
        if (points.count(key)) return point();
        if (flags.count(key)) return chance(0.5);
        if (colours.count(key)) return below(2) ? "255 200 0" : "10 20 30 128";
        if (key == "size") return ValueMap{{"width", fraction()}, {"height", fraction()}};
        if (key == "text") return pick(words);
        if (key == "ease") return ValueMap{{"type", pick(eases)}, {"rate", 2}, {"period", 0.3}};
        // Gives -1 to 3, so that a negative count and zero are tried beside ordinary ones.
        if (key == "repeat") return below(5) - 1;
        if (key == "tap_count") return 1 + below(2);
        if (key == "trigger_name" || key == "name") return below(2) ? "ping" : "pong";
        if (key == "variable") return "taps";
        if (key == "value" || key == "expression") return below(2) ? "{taps} + 1" : "3";
        // night.png is the one picture the test passes to open(); the other texts mostly name
        // images it does not pass.
        if (key == "image_path") return chance(0.8) ? "night.png" : pick(texts);
        if (key == "font_name") return below(2) ? "Marker Felt" : "Nothing Like It";
        if (key == "alignment") return below(2) ? "center" : "right";
        // The tracked tag is 2, 3 or 4. A page may have as few as one random object, tagged 2, so
        // the track can point at a tag that no object was given.
        if (key == "track")
            return ValueVector{
                ValueMap{{"property", below(2) ? "opacity" : "position_x"},
                         {"track", ValueMap{{"accessor", "position_x"}, {"tag", 2 + below(3)}}}}};
        // Starts again at depth 2 whatever the caller's depth, so nesting through this key is
        // limited by the odds, not by a count: it is one of more than a hundred keys. Drawing it
        // more often would make books grow quickly.
        if (key == "actions") return actions(2);
        if (key == "action") return pick(commands);
        // Every key not named above gets a number from -1 to 3, negative durations and opacities
        // above 1 included.
        return std::uniform_real_distribution<float>(-1.0f, 3.0f)(random_);
    }
    // A map of the keys that kinds read, each with a value of its usual kind.
    ValueMap keyed(int count) {
        // The count is an upper limit, as a repeated key overwrites its earlier value. Callers
        // fill this map first and set their own fields afterwards, so that a random "type" or
        // "tag" does not replace the intended one.
        ValueMap map;
        for (int i = count; i > 0; --i) {
            const std::string key = pick(keys);
            map[key] = valueFor(key);
        }
        return map;
    }

    ValueMap action(int depth) {
        ValueMap map = keyed(below(5));
        // Global commands now and then more than their share: they turn pages and change the book's state.
        const std::string type = chance(0.15) ? "global" : pick(actionTypes);
        // Replaces any "type" that keyed() drew. With the extra share, about 18 actions in 100 are
        // global: 15 outright, and one in 32 of the remaining 85.
        map["type"] = type;
        if (chance(0.8)) map["duration"] = std::uniform_real_distribution<float>(0.0f, 1.0f)(random_);
        if (type == "global") map["action"] = pick(commands);
        // Triggers draw their names from the same two words, so names sent and names awaited often
        // match.
        if (type == "event" || type == "global") map["trigger_name"] = below(2) ? "ping" : "pong";
        // A sequence gets children at any depth, other types only above depth 2. From actions(0)
        // the longest chain is therefore action(0), action(1), a sequence at depth 2, and then the
        // plain entries that actions(3) makes.
        if (type == "sequence" || (depth < 2 && chance(0.2))) map["actions"] = actions(depth + 1);
        if (chance(0.3)) map["position"] = point();
        return map;
    }
    // One to three entries, never an empty list. At depth 3 each is a bare fade_to without further
    // keys, which stops the mutual recursion with action().
    ValueVector actions(int depth) {
        ValueVector list;
        for (int i = 1 + below(3); i > 0; --i)
            list.push_back(depth < 3 ? Value(action(depth)) : Value(ValueMap{{"type", "fade_to"}}));
        return list;
    }
    ValueMap trigger() {
        ValueMap map = keyed(below(4));
        // Taps most often, since the hands below tap most.
        map["type"] = chance(0.5) ? "tap" : pick(triggerTypes);
        // The remaining fifth keep what keyed() drew, usually 1 or 2, or have no count at all.
        if (chance(0.8)) map["tap_count"] = 1;
        if (chance(0.3)) map["trigger_name"] = below(2) ? "ping" : "pong";
        map["actions"] = actions(0);
        return map;
    }
    ValueMap object(int tag) {
        ValueMap map = keyed(below(8));
        map["type"] = pick(objectTypes);
        // One object in ten gets an arbitrary tag, which may not be a number or may repeat another
        // object's.
        map["tag"] = chance(0.9) ? Value(tag) : value(2);
        map["position"] = point();
        map["size"] = ValueMap{{"width", fraction()}, {"height", fraction()}};
        if (chance(0.5)) map["image_path"] = chance(0.7) ? "night.png" : pick(texts);
        // "triggers" is not among the random keys, so the other three in ten objects have none.
        if (chance(0.7)) {
            ValueVector triggers;
            for (int i = 1 + below(2); i > 0; --i)
                triggers.push_back(trigger());
            map["triggers"] = triggers;
        }
        return map;
    }
    ValueMap page() {
        ValueVector objects;
        // A rectangle over the stage, so that there is always something to tap.
        objects.push_back(ValueMap{{"type", "image"},
                                   {"tag", 1},
                                   {"color", "40 40 40"},
                                   {"position", ValueMap{{"x", 0.5}, {"y", 0.5}}},
                                   {"size", ValueMap{{"width", 1.0}, {"height", 1.0}}},
                                   {"triggers", ValueVector{trigger()}}});
        // Makes one to six objects, tagged downwards to 2; tag 1 belongs to the rectangle. A draw
        // of 3 gives 5, hence tags 5, 4, 3 and 2.
        for (int i = 2 + below(6); i > 1; --i)
            objects.push_back(object(i));
        ValueMap page{{"objects", objects}};
        if (chance(0.5)) page["page_triggers"] = ValueVector{trigger()};
        if (chance(0.3)) page["start_actions"] = actions(0);
        if (chance(0.2)) page["book_actions"] = actions(0);
        // valueFor() has no special case for "duration", so the limit is usually a number from -1
        // to 3 and may be negative.
        if (chance(0.2)) page["max_time"] = valueFor("duration");
        if (chance(0.2)) page["transition"] = map(1);
        return page;
    }

    std::mt19937 random_;
};

// The parameter is the seed. It fixes the book, the hands' moves and the way the run ends, so a
// failing case can be repeated from its number alone.
class RandomBooks : public BookStage, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomBooks, PlayOnWhateverTheyAskFor) {
    drawOffScreen();
    BookMaker maker(GetParam());
    const ValueMap description = maker.book();
    // Adds the whole book as text to any assertion that fails below. A crash prints no trace; the
    // seed in the test's name then leads back to the book.
    SCOPED_TRACE(*engine::PropertyList::writeString(description));
    open(description, {{"bookassets/night.png", loadingtest::pngOf(32, 32, {20, 20, 80, 255})}});

    // A generator apart from the maker's, so that a change in how books are drawn leaves the
    // sequence of taps and tilts for a seed as it was.
    std::mt19937 hands(GetParam());
    std::uniform_real_distribution<float> where(0.0f, 1.0f);
    auto& events = director().getEventDispatcher();
    for (int i = 0; i < 60 && !bridge->closed(); ++i) {
        // A quarter of the steps press, a quarter tilt and the remaining half let three frames
        // pass, giving actions time to run between touches.
        switch (hands() % 4) {
        case 0:
            press({where(hands), where(hands)});
            break;
        case 1: {
            // The first two components run from -2 to 2: a draw of 0.75 gives 1.
            engine::EventAcceleration tilt({where(hands) * 4.0 - 2.0, where(hands) * 4.0 - 2.0, -1.0, 0.0});
            events.dispatchEvent(tilt);
            frame();
            break;
        }
        default:
            frames(3);
        }
    }
    EXPECT_GT(quillon::PageWatch::getPagesShown(), 0u);

    // The host closes a book that asked for it; then the run ends as a reader ends it: with the book
    // closed, the app sent away, or the run simply stopped.
    const unsigned ending = GetParam() % 3;
    // With ending 0 the book is closed before the shutdown, with 1 the app goes to the background
    // first, and with 2 it is shut down as it stands. Seed 7 gives 1. A book that closed itself
    // takes the first branch too, whatever its ending, and with ending 1 goes through both.
    if (bridge->closed() || ending == 0) {
        app.closeBook();
        frame();
    }
    if (ending == 1) app.applicationDidEnterBackground();
    app.shutDown();
    // The book state has gone, and nothing on the way out made the director again.
    EXPECT_EQ(app.getBookState(), nullptr);
    EXPECT_FALSE(engine::Director::exists());
}

// The range leaves out its end, so the seeds are 0 to 23 and each of the three endings gets eight.
// Raising the end adds books without changing the present ones.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomBooks, ::testing::Range(0u, 24u));

} // namespace
