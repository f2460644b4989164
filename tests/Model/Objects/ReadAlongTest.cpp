// The read-along text on a page layer with fonts and a sound device of its own: what it reads and when,
// what the page time shows of it frame by frame, the letters it lights, and the narration it plays.

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Nodes/Label.h"
#include "Engine/Render/FontAtlasCache.h"
#include "Model/Objects/ImageStage.h"
#include "Model/Objects/QLNarrativeText.h"
#include "Model/Sound/QLAudio.h"
#include "Model/Sound/QLAudioManager.h"
#include "Model/Sound/SoundStage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::Label;
using engine::ValueMap;
using quillon::QLNarrativeText;
using namespace displaytest;

namespace {

constexpr const char* onceUponATime = "0\t1\tOnce\n1\t2\tupon\n2.5\t3\ta\n2.9\t3.5\ttime\n";

class ReadAlong : public ImageStage {
protected:
    void SetUp() override {
        ImageStage::SetUp();
        audio().openLoopbackDevice(soundtest::rate, true);
        soundtest::writeTone(folder.file("voice.wav"), 330.0, 0.5);
    }
    void TearDown() override {
        engine::FontAtlasCache::getInstance().removeAllFonts();
        ImageStage::TearDown();
        engine::AudioEngine::reset();
    }

    static engine::AudioEngine& audio() { return engine::AudioEngine::getInstance(); }

    // A read-along text of the factory on the page layer, with its clip unless the map names another.
    std::shared_ptr<QLNarrativeText> readAlong(ValueMap map, engine::Node* parent = nullptr) {
        map.emplace("type", "narrative_text");
        map.emplace("audio_path", "voice.wav");
        auto object = std::dynamic_pointer_cast<QLNarrativeText>(
            quillon::QLObjectFactory::createWithValueMap(book(), map));
        if (!object) return nullptr;
        objects.push_back(object);
        object->createDisplayingNode(parent ? parent : layer.get());
        return object;
    }
    // One frame of the page at that page time.
    void at(QLNarrativeText& object, float pageTime) { object.updateOnLayer(*layer, pageTime); }

    static Label& label(const QLNarrativeText& object) {
        auto* node = dynamic_cast<Label*>(object.getNode().get());
        if (!node) throw std::runtime_error("the object has no label");
        return *node;
    }
    // One character a position of the label, as the letter is drawn: 'R' in the highlight colour, 't' in
    // the text colour, '?' in another colour, a blank where there is no letter.
    static std::string letters(Label& label, engine::Color4B textColor, engine::Color4B lit = red) {
        std::string shown;
        const engine::Color4B tint = label.getTextColor();
        for (std::size_t i = 0; i < label.getStringLength(); ++i) {
            const auto letter = label.getLetter(i);
            if (!letter) {
                shown += ' ';
                continue;
            }
            const engine::Color3B own = letter->getColor();
            const auto times = [](int a, int b) { return a * b / 255; };
            const engine::Color4B drawn{static_cast<std::uint8_t>(times(own.r, tint.r)),
                                        static_cast<std::uint8_t>(times(own.g, tint.g)),
                                        static_cast<std::uint8_t>(times(own.b, tint.b)), 255};
            const auto same = [](engine::Color4B a, engine::Color4B b) {
                return a.r == b.r && a.g == b.g && a.b == b.b;
            };
            shown += same(drawn, lit) ? 'R' : same(drawn, textColor) ? 't' : '?';
        }
        return shown;
    }
    // The loudness of what plays over the next stretch of time.
    static double heardOver(double seconds) {
        const std::size_t from = audio().getRecording().size();
        audio().renderLoopbackFor(seconds);
        const auto& all = audio().getRecording();
        return soundtest::rms(soundtest::Samples(all.begin() + static_cast<std::ptrdiff_t>(from), all.end()),
                              0);
    }
    // Stops every effect and lets the device's short fade of a stopped sound pass.
    static void hush() {
        audio().stopAllEffects();
        audio().renderLoopbackFor(0.05);
    }
    quillon::QLAudioManager::AudioList running() const { return book().sounds().getRunningAudio(); }
};

// "start" 2 puts every word 2 s later. Page times that fall on a span's edge light nothing anew, a gap
// keeps the last word lit, and of the overlapping "a" and "time" the later one shows.
TEST_F(ReadAlong, PageTimeShowsTheLabelAndLightsTheWordWhoseSpanHoldsIt) {
    constexpr engine::Color4B textColor{0, 0, 255, 128};
    auto object = readAlong({{"narrative_text", onceUponATime}, {"start", 2}, {"text_color", "0 0 255 128"}});
    ASSERT_TRUE(object);
    Label& shown = label(*object);
    ASSERT_EQ(shown.getString(), "Once upon a time ");

    struct Frame {
        float pageTime;
        bool visible;
        const char* letters;
    };
    const Frame timeline[] = {
        {1.0f, false, "tttt tttt t tttt "}, // as built
        {2.0f, false, "tttt tttt t tttt "}, // the start itself is not past it
        {2.5f, true, "RRRR tttt t tttt "},  {3.0f, true, "RRRR tttt t tttt "},  // "upon" starts after 3
        {3.01f, true, "tttt RRRR t tttt "}, {4.2f, true, "tttt RRRR t tttt "},  // between words
        {4.6f, true, "tttt tttt R tttt "},  {4.95f, true, "tttt tttt t RRRR "}, // overlap: the later
        {9.0f, true, "tttt tttt t RRRR "},                                      // after the last word
    };
    for (const Frame& frame : timeline) {
        SCOPED_TRACE(frame.pageTime);
        at(*object, frame.pageTime);
        EXPECT_EQ(object->getNode()->isVisible(), frame.visible);
        EXPECT_EQ(letters(shown, textColor), frame.letters);
        // Once words light, the letters show at full alpha whatever the text colour's.
        EXPECT_EQ(shown.getTextColor().a, frame.pageTime < 2.5f ? 128 : 255);
    }
    EXPECT_TRUE(object->getStarted());
}

TEST_F(ReadAlong, ReadsItsClipOnceAndTheNarrationKeysAtEveryBuild) {
    auto defaults = readAlong({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->getHighlightedTextColor(), red);
    EXPECT_FLOAT_EQ(defaults->getVolume(), 1.0f);
    EXPECT_FLOAT_EQ(defaults->getStartTime(), 0.0f);
    EXPECT_FALSE(defaults->getRepeat());
    EXPECT_FALSE(defaults->getStarted());
    EXPECT_EQ(label(*defaults).getString(), "");
    EXPECT_FALSE(defaults->getNode()->isVisible());
    EXPECT_EQ(readAlong({{"highlighted_text_color", "bright"}})->getHighlightedTextColor(), red);

    book().variables().setGlobalVariable("begin", 1.5f);
    book().variables().setGlobalVariable("loud", 0.5f);
    auto object = readAlong({{"narrative_text", "0\t1\tHi"},
                             {"audio_name", "voice"},
                             {"highlighted_text_color", "0 255 0"},
                             {"start", "{begin}"},
                             {"volume", "{loud}"},
                             {"duration", 0.5f},
                             {"repeat", true}});
    ASSERT_TRUE(object);
    EXPECT_EQ(object->getAudioPath(), "voice.wav");
    EXPECT_EQ(object->getAudioName(), "voice");
    EXPECT_EQ(object->getHighlightedTextColor(), green);
    EXPECT_FLOAT_EQ(object->getStartTime(), 1.5f);
    EXPECT_FLOAT_EQ(object->getVolume(), 0.5f);
    EXPECT_FLOAT_EQ(object->getDuration(), 0.5f);
    EXPECT_TRUE(object->getRepeat());

    // A build reads the references again; a key the map no longer has falls back to its default. The
    // narration has started, so the new label shows, and the words follow the new start.
    at(*object, 1.6f);
    ASSERT_TRUE(object->getStarted());
    book().variables().setGlobalVariable("begin", 3.0f);
    ValueMap map = object->getobjectMap();
    map.erase("volume");
    map.erase("repeat");
    object->setobjectMap(map);
    object->reset();
    EXPECT_FLOAT_EQ(object->getStartTime(), 3.0f);
    EXPECT_FLOAT_EQ(object->getVolume(), 1.0f);
    EXPECT_FALSE(object->getRepeat());
    EXPECT_TRUE(object->getNode()->isVisible());
    at(*object, 2.5f);
    EXPECT_EQ(letters(label(*object), white, green), "tt ");
    at(*object, 3.5f);
    EXPECT_EQ(letters(label(*object), white, green), "RR ");
}

// The clip plays as an effect of the book's sound player, at its volume and as often as it loops, once a
// visit of the page: the page's reset of its objects starts it again.
TEST_F(ReadAlong, TheNarrationPlaysOnceAVisit) {
    auto object = readAlong({{"narrative_text", onceUponATime},
                             {"audio_name", "voice"},
                             {"duration", 0.5f},
                             {"volume", 0.5f},
                             {"start", 1}});
    ASSERT_TRUE(object);
    at(*object, 1.0f);
    EXPECT_LT(heardOver(0.2), soundtest::silence);
    EXPECT_TRUE(running().empty());

    at(*object, 1.02f);
    const auto clips = running();
    ASSERT_EQ(clips.size(), 1u);
    const quillon::QLAudio& clip = *clips.front();
    EXPECT_EQ(clip.getFilePath(), folder.file("voice.wav"));
    EXPECT_EQ(clip.getAudioType(), "effect");
    EXPECT_EQ(clip.getName(), "voice");
    EXPECT_FLOAT_EQ(clip.getDuration(), 0.5f);
    EXPECT_FALSE(clip.getRepeat());
    EXPECT_TRUE(audio().isEffectPlaying(clip.getSoundID()));
    EXPECT_FLOAT_EQ(clip.getVolume(), 0.5f);
    EXPECT_GT(heardOver(0.3), soundtest::audible);
    at(*object, 1.5f);
    EXPECT_EQ(running().size(), 1u) << "not started again on the same visit";
    audio().renderLoopbackFor(0.3);
    EXPECT_LT(heardOver(0.2), soundtest::silence) << "the half-second clip has ended";

    object->resetStarted();
    EXPECT_FALSE(object->getStarted());
    at(*object, 0.5f);
    EXPECT_FALSE(object->getNode()->isVisible());
    EXPECT_EQ(letters(label(*object), white), "RRRR tttt t tttt ") << "lit as the last visit left it";
    at(*object, 1.2f);
    EXPECT_EQ(running().size(), 2u);
    EXPECT_GT(heardOver(0.2), soundtest::audible);

    // A looping clip goes on past its end.
    hush();
    auto looping = readAlong({{"narrative_text", "0\t0.2\tla"}, {"repeat", true}});
    at(*looping, 0.1f);
    audio().renderLoopbackFor(0.6);
    EXPECT_GT(heardOver(0.3), soundtest::audible);
}

TEST_F(ReadAlong, WithoutWordsOrALabelTheNarrationStillStartsAtItsTime) {
    struct Case {
        const char* name;
        ValueMap map;
    };
    const Case cases[] = {
        {"no word list", {}},
        {"an empty word list", {{"narrative_text", ""}}},
        {"a font that cannot be loaded", {{"narrative_text", onceUponATime}, {"font_name", "gone.ttf"}}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto object = readAlong(each.map);
        ASSERT_TRUE(object);
        if (object->getNode()) {
            EXPECT_EQ(label(*object).getString(), "");
        }
        at(*object, 0.0f);
        EXPECT_FALSE(object->getStarted());
        const double before = heardOver(0.1);
        at(*object, 0.01f);
        EXPECT_TRUE(object->getStarted());
        EXPECT_LT(before, soundtest::silence);
        EXPECT_GT(heardOver(0.1), soundtest::audible);
        hush();
    }
}

// The letters lit are those of the word's positions in the joined words, counted in characters: letters
// of several bytes take one position, a ligature is lit with its word, and a word that the box moves to
// the next line takes its colour there. A "text" of the map shows instead of the words; the positions
// stay those of the words.
TEST_F(ReadAlong, AWordLightsExactlyItsOwnLetters) {
    const std::string words[] = {"The", "fine", "caf\xc3\xa9", "sells", "Vi\xe1\xbb\x87t", "coffee"};
    std::string list;
    for (int i = 0; i < 6; ++i)
        list += std::to_string(i) + "\t" + std::to_string(i + 1) + "\t" + words[i] + "\n";
    auto object = readAlong({{"narrative_text", list},
                             {"font_size", 40},
                             {"position", point(0.5f, 0.5f)},
                             {"size", ValueMap{{"width", 0.25f}, {"height", 0.5f}}}});
    ASSERT_TRUE(object);
    Label& shown = label(*object);
    ASSERT_GE(shown.getStringNumLines(), 2u);
    ASSERT_EQ(shown.getStringLength(), 32u);
    ASSERT_EQ(shown.getLetter(4), shown.getLetter(5)) << "f and i make one letter";

    const char* const lit[] = {
        "RRR tttt tttt ttttt tttt tttttt ", "ttt RRRR tttt ttttt tttt tttttt ",
        "ttt tttt RRRR ttttt tttt tttttt ", "ttt tttt tttt RRRRR tttt tttttt ",
        "ttt tttt tttt ttttt RRRR tttttt ", "ttt tttt tttt ttttt tttt RRRRRR ",
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(words[i]);
        at(*object, static_cast<float>(i) + 0.5f);
        EXPECT_EQ(letters(shown, white), lit[i]);
    }

    // A list saved as Latin-1: every byte that is not UTF-8 is a character of the label, so the words
    // after "\xbf\xa1Hola" (seven characters with its blank) light exactly their own letters.
    auto latin = readAlong({{"narrative_text", "0\t1\t\xbf\xa1Hola\n1\t2\tok\n"}});
    ASSERT_TRUE(latin);
    ASSERT_EQ(label(*latin).getStringLength(), 10u);
    at(*latin, 1.5f);
    EXPECT_EQ(letters(label(*latin), white).substr(2), "tttt RR ");

    auto titled = readAlong({{"narrative_text", "0\t1\tOnce\n1\t2\tupon\n"}, {"text", "Good night"}});
    ASSERT_TRUE(titled);
    EXPECT_EQ(label(*titled).getString(), "Good night");
    at(*titled, 1.5f);
    EXPECT_EQ(letters(label(*titled), white), "tttt RRRRR");
}

// Tracked names change the narration's fields; "started" shows and lights without the clip, or lets the
// narration start again, clip and all, in the same frame.
TEST_F(ReadAlong, TrackedNamesSetTheNarrationsFields) {
    auto object = readAlong({{"narrative_text", "0\t1\tHi\n"}, {"start", 1}});
    ASSERT_TRUE(object);
    object->trackProperties("start_time", "3");
    object->trackProperties("audio_name", "voice");
    object->trackProperties("duration", "0.75");
    object->trackProperties("volume", "0.25");
    object->trackProperties("start", "0.5");
    object->trackProperties("repeat", "yes");
    object->trackProperties("audio_path", "other.wav");
    EXPECT_FLOAT_EQ(object->getStartTime(), 3.0f);

    // The word's span stays 1 to 2 s: it lights, still hidden, before the narration starts.
    at(*object, 1.5f);
    EXPECT_FALSE(object->getStarted());
    EXPECT_FALSE(object->getNode()->isVisible());
    EXPECT_EQ(letters(label(*object), white), "RR ");
    at(*object, 3.5f);
    ASSERT_TRUE(object->getStarted());
    const auto clips = running();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips.front()->getFilePath(), folder.file("other.wav"));
    EXPECT_FLOAT_EQ(clips.front()->getDuration(), 0.75f);
    EXPECT_FLOAT_EQ(clips.front()->getVolume(), 0.25f);
    EXPECT_FLOAT_EQ(clips.front()->getStartTime(), 0.5f);
    EXPECT_TRUE(clips.front()->getRepeat());

    // Started by tracking: shown and lit, nothing played.
    hush();
    auto silent = readAlong({{"narrative_text", "0\t1\tHi\n"}, {"start", 5}});
    silent->setTrack({ValueMap{{"property", "started"}, {"track", ValueMap{{"variable", "go"}}}}});
    book().variables().setGlobalVariable("go", "true");
    at(*silent, 5.5f);
    EXPECT_TRUE(silent->getNode()->isVisible());
    EXPECT_EQ(letters(label(*silent), white), "RR ");
    EXPECT_LT(heardOver(0.1), soundtest::silence);

    // Set back to false past the start: the narration starts again in the same frame, clip and all.
    book().variables().setGlobalVariable("go", "false");
    at(*silent, 6.0f);
    EXPECT_TRUE(silent->getStarted());
    EXPECT_TRUE(silent->getNode()->isVisible());
    EXPECT_GT(heardOver(0.1), soundtest::audible);
}

// The label is the object's own node, found wherever it stands: on the head-up layer, inside a clipping
// node, or untagged beside other untagged objects of the page.
TEST_F(ReadAlong, TheLabelIsFoundWhereverItsNodeStands) {
    auto hud = engine::Layer::create();
    scene->addChild(hud);
    place({{"type", "image"}, {"color", "0 0 0"}, {"size", ValueMap{{"width", 0.1f}}}});
    const ValueMap stencil{{"type", "image"}, {"color", "255 255 255"}, {"size", ValueMap{{"width", 1.0f}}}};
    struct Case {
        const char* name;
        ValueMap map;
        engine::Node* parent;
    };
    const Case cases[] = {
        {"head-up", {{"hud", true}, {"tag", 3}}, hud.get()},
        {"clipped", {{"clipping_node", ValueMap{{"stencil", stencil}}}, {"tag", 4}}, nullptr},
        {"untagged", {}, nullptr},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ValueMap map = each.map;
        map["narrative_text"] = "0\t1\tHi\n";
        auto object = readAlong(map, each.parent);
        ASSERT_TRUE(object && object->getNode());
        at(*object, 0.5f);
        EXPECT_TRUE(object->getNode()->isVisible());
        auto* shown = dynamic_cast<Label*>(object->getNode().get());
        if (!shown) {
            ASSERT_FALSE(object->getNode()->getChildren().empty());
            for (const auto& child : object->getNode()->getChildren())
                if (auto* inner = dynamic_cast<Label*>(child.get())) shown = inner;
        }
        ASSERT_TRUE(shown);
        EXPECT_EQ(letters(*shown, white), "RR ");
    }
}

TEST_F(ReadAlong, WithNarrationOffTheSameMapMakesAPlainLabel) {
    book().setNarrationEnabled(false);
    auto plain = quillon::QLObjectFactory::createWithValueMap(
        book(), {{"type", "narrative_text"}, {"narrative_text", onceUponATime}, {"audio_path", "voice.wav"}});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(std::dynamic_pointer_cast<QLNarrativeText>(plain));
    EXPECT_TRUE(std::dynamic_pointer_cast<quillon::QLText>(plain));
    plain->createDisplayingNode(layer.get());
    plain->updateOnLayer(*layer, 1.0f);
    EXPECT_TRUE(plain->getNode()->isVisible());
    EXPECT_EQ(dynamic_cast<Label&>(*plain->getNode()).getString(), "Once upon a time ");
    EXPECT_LT(heardOver(0.2), soundtest::silence);
}

} // namespace
