// Off screen the player draws a frame only when something needs its pixels. What a snapshot shows must
// not tell: each book here is played twice with one script, once with every frame drawn and once with
// frames drawn on demand, and every snapshot of the one run is the same file, byte for byte, as the
// other's.

#include "Hosts/PlayerRun.h"
#include "support/Pictures.h"
#include "support/TestSupport.h"

#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using player_test::bookOf;
using player_test::global;
using player_test::point;
using player_test::rectangle;

namespace {

// The player draws every frame while this is set, as the run to compare with.
class EveryFrameDrawn {
public:
    EveryFrameDrawn() { ::setenv("QUILLON_DRAW_EVERY_FRAME", "1", 1); }
    ~EveryFrameDrawn() { ::unsetenv("QUILLON_DRAW_EVERY_FRAME"); }
    EveryFrameDrawn(const EveryFrameDrawn&) = delete;
    EveryFrameDrawn& operator=(const EveryFrameDrawn&) = delete;
};

std::string pictureFile(const engine::Image& image, const std::string& scratch) {
    EXPECT_TRUE(image.saveToFile(scratch));
    return test::readFile(scratch);
}

// An 80 x 80 picture of its own for each number: two colours in stripes of a width of its own.
engine::Image stripes(int number) {
    constexpr int side = 80;
    const auto channel = [&](int shift) { return static_cast<std::uint8_t>(60 + (number * shift) % 190); };
    const engine::Color4B one{channel(37), channel(91), channel(53), 255};
    const engine::Color4B other{channel(11), channel(29), channel(71), 255};
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const engine::Color4B c = ((x + y) / (2 + number % 7)) % 2 ? one : other;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    engine::Image image;
    image.initWithRawData(std::move(pixels), side, side, engine::Image::Format::RGBA8);
    return image;
}

ValueMap picture(int tag, const std::string& file, float x, float y) {
    return ValueMap{{"type", "image"}, {"tag", tag}, {"image_path", file}, {"position", point(x, y)}};
}

// A text with an outline and a shadow, whose letters the font draws in three forms.
ValueMap text(int tag, const std::string& words, float x, float y, int size) {
    return ValueMap{{"type", "text"},
                    {"tag", tag},
                    {"text", words},
                    {"font_size", size},
                    {"position", point(x, y)},
                    {"text_color", "255 240 200"},
                    {"outline_color", "20 30 90"},
                    {"outline_size", 2},
                    {"shadow", ValueMap{{"shadow_color", "0 0 0 180"},
                                        {"shadow_offset", ValueMap{{"right", 3}, {"up", -3}}}}}};
}

ValueMap forEver(ValueMap action) {
    action["repeat"] = -1;
    return action;
}

ValueMap turnBy(int tag, float angle, float seconds) {
    return forEver({{"type", "rotate_by"}, {"target_tag", tag}, {"angle", angle}, {"duration", seconds}});
}

// Out and back again, for ever.
ValueMap swayBy(int tag, float x, float y, float seconds) {
    const auto move = [&](float sign) {
        return ValueMap{{"type", "move_by"}, {"delta", point(sign * x, sign * y)}, {"duration", seconds}};
    };
    return forEver({{"type", "sequence"}, {"target_tag", tag}, {"actions", ValueVector{move(1), move(-1)}}});
}

// A page that something always moves on: a full-stage ground of its colour, a turning picture, a text.
ValueMap movingPage(const char* ground, const std::string& words) {
    return ValueMap{
        {"objects", ValueVector{rectangle(1, ground, 0.5f, 0.5f, 1.0f), picture(2, "quad.png", 0.3f, 0.6f),
                                text(3, words, 0.6f, 0.3f, 40)}},
        {"start_actions", ValueVector{turnBy(2, 360, 2), swayBy(3, 0.1f, 0.05f, 0.7f)}}};
}

class DrawOnDemandPlay : public player_test::PlayerRun {
protected:
    struct Run {
        player_test::Result result;
        // The snapshots' files, in the order of the script, then the pictures the book saved.
        std::vector<std::string> snapshots;
    };

    // The script names its snapshots plainly ("snapshot first.png"); each run writes them to a folder of
    // its own, from a storage of its own.
    Run playOneWay(const std::string& book, const std::string& script, const std::string& way) {
        const std::string folder = temp.path() + "/" + way;
        std::istringstream lines(script);
        std::string scripted;
        std::vector<std::string> files;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("snapshot ", 0) == 0) {
                files.push_back(folder + "/" + line.substr(9));
                line = "snapshot " + files.back();
            }
            scripted += line + "\n";
        }
        Run run;
        run.result = quillon({"play", book, "--headless", "--script", "-", "--storage", folder + "/storage",
                              "--window", "568x320"},
                             scripted);
        // The pictures that the book saved (the player names each on a line of its own) count too.
        std::istringstream out(run.result.out);
        for (std::string line; std::getline(out, line);) {
            if (line.rfind("image ", 0) == 0) files.push_back(line.substr(6));
        }
        for (const std::string& file : files)
            run.snapshots.push_back(test::readFile(file));
        // The saved pictures' paths name the run's storage.
        for (std::size_t at; (at = run.result.out.find(folder)) != std::string::npos;)
            run.result.out.replace(at, folder.size(), "FOLDER");
        return run;
    }

    // Both ways, and every snapshot compared; the pictures change along the script, so that their
    // being equal means something.
    void playBothWays(const std::string& book, const std::string& script) {
        Run every;
        {
            EveryFrameDrawn drawn;
            every = playOneWay(book, script, "every");
        }
        const Run demand = playOneWay(book, script, "demand");
        ASSERT_EQ(every.result.status, 0) << every.result.err;
        ASSERT_EQ(demand.result.status, 0) << demand.result.err;
        EXPECT_EQ(every.result.out, demand.result.out);
        ASSERT_EQ(every.snapshots.size(), demand.snapshots.size());
        std::set<std::string> distinct;
        for (std::size_t i = 0; i < every.snapshots.size(); ++i) {
            SCOPED_TRACE("snapshot " + std::to_string(i + 1));
            ASSERT_FALSE(every.snapshots[i].empty());
            EXPECT_TRUE(every.snapshots[i] == demand.snapshots[i]);
            distinct.insert(every.snapshots[i]);
        }
        EXPECT_GT(distinct.size(), every.snapshots.size() / 2);
    }

    std::pair<std::string, std::string> quadrants() {
        return {"bookassets/quad.png", pictureFile(pictures::quadrantImage(64), temp.file("quad.png"))};
    }
};

TEST_F(DrawOnDemandPlay, TheExampleBookThroughItsPageTurn) {
    playBothWays(exampleBook(), "wait-page\n"
                                "snapshot first.png\n"
                                "tap 0.5 0.62\n"
                                "frames 12\n"
                                "snapshot turning.png\n"
                                "frames 20\n"
                                "snapshot later.png\n"
                                "wait-page\n"
                                "snapshot second.png\n");
}

// Every kind that draws the two pages into pictures of their own, caught twice on its way, and the
// cross-fade from the loading screen before them.
TEST_F(DrawOnDemandPlay, EveryTransitionThatPicturesItsPages) {
    const char* const kinds[] = {"crossfade", "flipx",           "flipy",        "flipangular", "zoomflipx",
                                 "zoomflipy", "zoomflipangular", "turnofftiles", "splitcols",   "splitrows",
                                 "fadetr",    "fadebl",          "fadeup",       "fadedown",    "pageturn"};
    const char* const grounds[] = {"40 60 120", "120 50 40", "40 110 60"};
    ValueVector pages;
    std::string script = "frames 20\nsnapshot loading.png\nwait-page\n";
    for (std::size_t k = 0; k <= std::size(kinds); ++k) {
        ValueMap page = movingPage(grounds[k % std::size(grounds)], "page " + std::to_string(k));
        page["page_triggers"] = ValueVector{player_test::tapTrigger({global("next")})};
        if (k > 0) {
            page["transition"] = ValueMap{{"type", kinds[k - 1]}, {"rate", 0.5}};
            const std::string name = kinds[k - 1];
            script += "tap 0.5 0.5\nframes 8\nsnapshot " + name + "-a.png\nframes 12\nsnapshot " + name +
                      "-b.png\nwait-page\n";
        }
        pages.push_back(std::move(page));
    }
    playBothWays(writeBook("transitions", bookOf(pages), {quadrants()}), script + "snapshot last.png\n");
}

// A screenshot draws the page into a texture of its own while the frame is updated, and a shader reads
// the time: the saved picture, and the page showing it, are the same both ways.
TEST_F(DrawOnDemandPlay, AScreenshotAndAShaderOfTime) {
    const char* vertex = "attribute vec4 a_position;\nattribute vec2 a_texCoord;\nuniform mat4 u_mvp;\n"
                         "varying vec2 v_texCoord;\n"
                         "void main() { gl_Position = u_mvp * a_position; v_texCoord = a_texCoord; }\n";
    const char* fragment = "uniform float u_time;\nuniform sampler2D u_texture;\nvarying vec2 v_texCoord;\n"
                           "void main() { gl_FragColor = texture2D(u_texture, v_texCoord) *\n"
                           "    vec4(fract(u_time), 1.0 - fract(u_time * 0.7), 0.5, 1.0); }\n";
    ValueMap shaded = picture(2, "quad.png", 0.25f, 0.6f);
    shaded["scale"] = point(2.0f, 2.0f);
    shaded["shader"] = ValueMap{{"vertex", "time.vsh"}, {"fragment", "time.fsh"}};
    ValueMap shot{{"type", "image"},
                  {"tag", 5},
                  {"screenshot_path", "shot.png"},
                  {"color", "90 90 90"},
                  {"position", point(0.7f, 0.6f)},
                  {"size", ValueMap{{"width", 0.3f}, {"height", 0.3f}}},
                  {"scale", point(0.8f, 0.8f)}};
    const ValueVector objects{
        rectangle(1, "30 40 50", 0.5f, 0.5f, 1.0f),
        shaded,
        shot,
        text(6, "say cheese", 0.5f, 0.2f, 30),
        rectangle(3, "200 60 60", 0.1f, 0.1f, 0.08f, {global("screenshot", {{"name", "shot.png"}})}),
        rectangle(4, "60 200 60", 0.9f, 0.1f, 0.08f, {global("reset", {{"tag", 5}})})};
    ValueMap page{{"objects", objects},
                  {"start_actions", ValueVector{turnBy(2, 90, 1), swayBy(6, 0.2f, 0, 1)}}};
    const auto book =
        writeBook("shots", bookOf({page}),
                  {quadrants(), {"bookassets/time.vsh", vertex}, {"bookassets/time.fsh", fragment}});
    playBothWays(book, "wait-page\n"
                       "frames 17\n"
                       "snapshot before.png\n"
                       "tap 0.1 0.1\n"
                       "frames 3\n"
                       "snapshot taken.png\n"
                       "frames 20\n"
                       "snapshot flash.png\n"
                       "wait 1\n"
                       "tap 0.9 0.1\n"
                       "frames 3\n"
                       "snapshot shown.png\n");
}

// Texts built again ten times a second with the time they show, in letters with an outline and a
// shadow, at three sizes.
TEST_F(DrawOnDemandPlay, TextsThatChange) {
    const auto clock = [](int tag, float y, int size) {
        ValueMap label = text(tag, "<time_scene>", 0.5f, y, size);
        label["dynamic"] = true;
        label["update_rate"] = 0.1;
        return label;
    };
    const auto book = writePage("texts", {rectangle(1, "20 20 40", 0.5f, 0.5f, 1.0f), clock(2, 0.8f, 24),
                                          clock(3, 0.5f, 48), clock(4, 0.2f, 80)});
    playBothWays(book, "wait-page\nframes 31\nsnapshot a.png\nframes 13\nsnapshot b.png\nwait 1.3\n"
                       "snapshot c.png\nframes 1\nsnapshot d.png\n");
}

// Sixty pictures of their own, each turning and swaying.
TEST_F(DrawOnDemandPlay, ManyPicturesThatMove) {
    ValueVector objects, actions;
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "pic" + std::to_string(i) + ".png";
        files.emplace_back("bookassets/" + name, pictureFile(stripes(i), temp.file(name)));
        const int tag = 10 + i;
        objects.push_back(picture(tag, name, 0.08f + 0.84f * static_cast<float>(i % 10) / 9.0f,
                                  0.15f + 0.7f * static_cast<float>(i / 10) / 5.0f));
        actions.push_back(turnBy(tag, i % 2 ? 360.0f : -360.0f, 1.0f + static_cast<float>(i % 5) * 0.3f));
        actions.push_back(swayBy(tag, 0.03f, 0.02f * static_cast<float>(i % 3), 0.4f));
    }
    const auto book =
        writeBook("many", bookOf({ValueMap{{"objects", objects}, {"start_actions", actions}}}), files);
    playBothWays(book,
                 "wait-page\nwait 0.5\nsnapshot a.png\nframes 7\nsnapshot b.png\nwait 2\nsnapshot c.png\n");
}

// A menu item changes a colour at once, between frames: a snapshot straight after it shows the frame
// before, as a drawn frame would; in the background no frame runs at all, and a wait-page that finds the
// page there runs none either.
TEST_F(DrawOnDemandPlay, WhatChangesBetweenFramesWaitsForTheNextFrame) {
    const auto shade = [](const char* colour) {
        return global("variable", {{"variable", "shade"}, {"values", ValueVector{Value(colour)}}});
    };
    const auto item = [](const char* words, float x, ValueMap action) {
        return ValueMap{{"text", ValueMap{{"text", words}, {"font_size", 40}, {"position", point(x, 0.0f)}}},
                        {"actions", ValueVector{std::move(action)}}};
    };
    ValueMap square = rectangle(2, "{shade}", 0.3f, 0.6f, 0.3f);
    ValueMap menu{
        {"type", "menu"},
        {"tag", 3},
        {"position", point(0.5f, 0.15f)},
        {"alignment", "none"},
        {"items", ValueVector{item("green", -0.2f, shade("0 255 0")), item("red", 0.2f, shade("255 0 0"))}}};
    ValueMap page{{"objects", ValueVector{square, menu, picture(4, "quad.png", 0.75f, 0.6f)}},
                  {"start_actions", ValueVector{turnBy(4, 360, 1)}}};
    ValueMap description = bookOf({page});
    description["variables"] =
        ValueVector{ValueMap{{"variable", "shade"}, {"values", ValueVector{Value("0 0 255")}}}};
    const auto book = writeBook("between", description, {quadrants()});
    playBothWays(book, "wait-page\n"
                       "frames 5\n"
                       "down 0 0.3 0.15\n"
                       "up 0 0.3 0.15\n"
                       "snapshot blue-still.png\n"
                       "get 2 color_g\n"
                       "frames 1\n"
                       "snapshot green.png\n"
                       "frames 4\n"
                       "background\n"
                       "down 0 0.7 0.15\n"
                       "up 0 0.7 0.15\n"
                       "frames 6\n"
                       "snapshot away.png\n"
                       "foreground\n"
                       "frames 2\n"
                       "snapshot red.png\n"
                       "frames 2\n"
                       "down 0 0.3 0.15\n"
                       "up 0 0.3 0.15\n"
                       "wait-page\n"
                       "frames 0\n"
                       "snapshot red-still.png\n"
                       "frames 1\n"
                       "snapshot green-again.png\n");
}

} // namespace
