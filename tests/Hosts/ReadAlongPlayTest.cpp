// A read-along page as its reader meets it in the player: the words light up one after another on screen
// in time with their word list while the narration is heard, the narration stops with its page and
// starts again when the page comes back, and with narration off the page shows the plain words in
// silence. Every run ends as a user's does, in the sanitizer build, with leak checks on.

#include "Hosts/PlayerRun.h"
#include "Hosts/Wav.h"

#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr double frame = 1.0 / 60.0;
// The page time at which the narration starts; every word's span is its line's plus this.
constexpr double narrationStart = 0.51;

struct Word {
    const char* text;
    double start, end;
};
// Spans that follow each other, so that each word loses its colour as the next one takes it. A letter of
// two bytes and a ligature ("fi") among them. None starts or ends on a frame's edge.
const Word words[] = {{"Le", 0.1025, 0.5025},
                      {"caf\xc3\xa9", 0.5025, 0.9025},
                      {"est", 0.9025, 1.3025},
                      {"fini", 1.3025, 1.7025}};
constexpr int wordCount = 4;

std::string wordList() {
    std::ostringstream list;
    for (const Word& word : words)
        list << word.start << '\t' << word.end << '\t' << word.text << '\n';
    return list.str();
}

// The word that shows lit at a page time: the last one whose span has begun (it stays lit between and
// after the words); -1 before the first.
int litAt(double pageTime) {
    int lit = -1;
    for (int i = 0; i < wordCount; ++i) {
        if (narrationStart + words[i].start < pageTime) lit = i;
    }
    return lit;
}

bool whitish(engine::Color4B c) { return c.r > 180 && c.g > 180 && c.b > 180; }
bool reddish(engine::Color4B c) { return c.r > 180 && c.g < 90 && c.b < 90; }

// Columns of the screen, from one to another, both included.
struct Span {
    int first, last;
};

// The words of a snapshot in which every letter is white: runs of columns with white ink, apart where a
// gap is wider than the room between two letters.
std::vector<Span> wordColumns(const engine::Image& shot) {
    std::vector<Span> spans;
    int gap = 1000;
    for (int x = 0; x < shot.getWidth(); ++x) {
        bool ink = false;
        for (int row = 0; row < shot.getHeight() && !ink; ++row)
            ink = whitish(shot.getPixel(x, row));
        if (!ink) {
            ++gap;
            continue;
        }
        // At 72 points letters stand up to about 12 columns apart, words over 20.
        if (gap > 16) {
            spans.push_back({x, x});
        } else {
            spans.back().last = x;
        }
        gap = 0;
    }
    return spans;
}

struct Ink {
    int white = 0, red = 0;
};
Ink inkIn(const engine::Image& shot, Span columns) {
    Ink ink;
    for (int row = 0; row < shot.getHeight(); ++row) {
        for (int x = columns.first; x <= columns.last; ++x) {
            const engine::Color4B pixel = shot.getPixel(x, row);
            ink.white += whitish(pixel);
            ink.red += reddish(pixel);
        }
    }
    return ink;
}

// The script's answers, without the host's lines between them.
std::vector<std::string> answersOf(const player_test::Result& run) {
    std::vector<std::string> all;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("= ", 0) == 0) all.push_back(line);
    return all;
}

double number(const std::string& answer) { return std::stod(answer.substr(2)); }

class ReadAlongPlay : public player_test::PlayerRun {
protected:
    // A page of the read-along text (tag 4) and a blue square in the corner that turns to a second page,
    // whose own square in the same place turns back.
    std::string readAlongBook() {
        const ValueMap text{
            {"type", "narrative_text"}, {"tag", 4},        {"narrative_text", wordList()},
            {"start", narrationStart},  {"font_size", 72}, {"position", player_test::point(0.5f, 0.5f)},
            {"audio_path", "voice.wav"}};
        const ValueMap first{
            {"objects", ValueVector{text, player_test::rectangle(6, "0 0 200", 0.95f, 0.1f, 0.06f,
                                                                 {player_test::global("next")})}}};
        const ValueMap second{
            {"objects", ValueVector{player_test::rectangle(7, "0 0 200", 0.95f, 0.1f, 0.06f,
                                                           {player_test::global("previous")})}}};
        // A tone far longer than the words, well above silence.
        return writeBook("readalong", player_test::bookOf({first, second}),
                         {{"bookassets/voice.wav", wav_test::tone(2.5, 440.0, 44100, 8000.0)}});
    }

    // Plays the book with leak checks on and its sound recorded.
    player_test::Result playRecorded(const std::string& book, const std::string& script,
                                     std::vector<std::string> options = {}) {
        const player_test::LeakChecks on;
        options.insert(options.end(), {"--audio-out", temp.file("run.wav")});
        auto run = play(book, script, options);
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        return run;
    }
    wav_test::Sound recording() const { return wav_test::read(test::readFile(temp.file("run.wav"))); }

    engine::Image shot(const std::string& name) const {
        engine::Image image;
        EXPECT_TRUE(image.initWithImageFile(temp.file(name))) << name;
        return image;
    }
};

// Below this a recording is silent; the narration is far above it.
constexpr double silence = 4.0;
constexpr double audible = 1000.0;

TEST_F(ReadAlongPlay, EachWordLightsInTimeWithItsSpanWhileTheNarrationIsHeard) {
    const std::string book = readAlongBook();
    // Snapshots just before and just after each moment that changes what shows: the narration's start,
    // then each word's start (the first frame whose page time is past it), and long after the last word.
    const std::vector<int> frames{30, 31, 36, 37, 60, 61, 84, 85, 108, 109, 140};
    std::string script = "wait-page\nget 4 string\n";
    int now = 0;
    for (const int at : frames) {
        script += "frames " + std::to_string(at - now) + "\nget 4 visible\nprint <time_global>\nsnapshot " +
                  temp.file(std::to_string(at) + ".png") + "\n";
        now = at;
    }
    const auto run = playRecorded(book, script);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto answers = answersOf(run);
    ASSERT_EQ(answers.size(), 1 + 2 * frames.size()) << run.out;
    EXPECT_EQ(answers[0], "= Le caf\xc3\xa9 est fini ");

    const std::vector<Span> columns = wordColumns(shot("31.png"));
    ASSERT_EQ(columns.size(), std::size_t(wordCount)) << "the four words of the first shot shown";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const double pageTime = frames[i] * frame;
        SCOPED_TRACE("page time " + std::to_string(pageTime));
        const bool shown = pageTime > narrationStart;
        EXPECT_EQ(answers[1 + 2 * i], shown ? "= 1" : "= 0");
        const engine::Image image = shot(std::to_string(frames[i]) + ".png");
        const int lit = litAt(pageTime);
        for (int word = 0; word < wordCount; ++word) {
            SCOPED_TRACE(words[word].text);
            const Ink ink = inkIn(image, columns[static_cast<std::size_t>(word)]);
            if (!shown) {
                EXPECT_EQ(ink.white + ink.red, 0);
            } else if (word == lit) {
                EXPECT_GT(ink.red, 100);
                EXPECT_EQ(ink.white, 0);
            } else {
                EXPECT_GT(ink.white, 100);
                EXPECT_EQ(ink.red, 0);
            }
        }
    }

    // The narration starts in the frame whose page time first passes its start: the 31st of the page,
    // whose stretch of sound begins a frame before the engine time printed after it.
    const wav_test::Sound sound = recording();
    ASSERT_EQ(sound.channels, 2);
    const double started = number(answers[2 + 2 * 1]) - frame;
    const double onset = sound.onset(500);
    EXPECT_NEAR(onset, started, frame);
    EXPECT_LT(sound.rms(0.0, started - 0.002), silence);
    EXPECT_GT(sound.rms(started + 0.01, started + 1.5), audible);
}

// Leaving the page stops its narration with its other effects; coming back hides the text again and
// plays the narration from its start once the page time passes it.
TEST_F(ReadAlongPlay, TheNarrationStopsWithItsPageAndStartsAgainOnItsReturn) {
    const std::string book = readAlongBook();
    const std::string script = "wait-page\nframes 40\nprint <time_global>\n"
                               "tap 0.95 0.1\nwait-page\nframes 10\nprint <time_global>\n"
                               "tap 0.95 0.1\nwait-page\nframes 20\nget 4 visible\nprint <time_global>\n"
                               "frames 20\nget 4 visible\nprint <time_global>\n";
    const auto run = playRecorded(book, script);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto answers = answersOf(run);
    ASSERT_EQ(answers.size(), 6u) << run.out;
    const double turned = number(answers[0]), onSecond = number(answers[1]);
    const double back20 = number(answers[3]), back40 = number(answers[5]);
    EXPECT_EQ(answers[2], "= 0");
    EXPECT_EQ(answers[4], "= 1");

    const wav_test::Sound sound = recording();
    EXPECT_GT(sound.rms(turned - 0.15, turned), audible) << "heard on the page";
    // The tap's frame and the next carry the turn; from then on the clip, though longer, is silent.
    EXPECT_LT(sound.rms(turned + 3 * frame, onSecond), silence);
    EXPECT_LT(sound.rms(onSecond, back20), silence) << "nothing before the page's start on its return";
    EXPECT_GT(sound.rms(back40 - 0.1, back40), audible) << "heard again from the narration's start";
    EXPECT_LT(sound.rms(back20, back40 - 10 * frame - 0.002), silence);
}

TEST_F(ReadAlongPlay, WithNarrationOffThePageShowsThePlainWordsInSilence) {
    const std::string book = readAlongBook();
    const auto run =
        playRecorded(book,
                     "wait-page\nframes 10\nget 4 string\nget 4 visible\nsnapshot " + temp.file("early.png") +
                         "\nframes 120\nsnapshot " + temp.file("late.png") + "\n",
                     {"--no-narration"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.answers(), "= Le caf\xc3\xa9 est fini \n= 1\n");
    for (const char* name : {"early.png", "late.png"}) {
        SCOPED_TRACE(name);
        const engine::Image image = shot(name);
        const auto columns = wordColumns(image);
        ASSERT_EQ(columns.size(), std::size_t(wordCount));
        for (const Span& word : columns) {
            const Ink ink = inkIn(image, word);
            EXPECT_GT(ink.white, 100);
            EXPECT_EQ(ink.red, 0);
        }
    }
    const wav_test::Sound sound = recording();
    ASSERT_GT(sound.seconds(), 2.0);
    EXPECT_LT(sound.rms(0.0, sound.seconds()), silence);
}

} // namespace
