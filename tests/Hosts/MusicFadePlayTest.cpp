// A fade of the music that its page cuts short, heard in the recording of a headless run: the music goes
// on across pages at the level the fade was going to.

#include "Hosts/PlayerRun.h"
#include "Hosts/Wav.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

class MusicFadePlay : public player_test::PlayerRun {
protected:
    // The loudness of the recording's left channel over the second that follows the moment printed
    // last, while the second page shows.
    double secondPageLevel(const std::string& book, const std::string& firstPage) {
        const player_test::LeakChecks on;
        const std::string wav = temp.file("run.wav");
        const auto run = play(
            book, "wait-page\n" + firstPage + "tap 0.9 0.1\nwait-page\nprint <time_global>\n" + "wait 1.5\n",
            {"--audio-out", wav});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(run.sanitizerSpoke()) << run.err;
        const std::string answer = run.answers();
        if (answer.size() < 3) return -1.0;
        const double from = std::stod(answer.substr(2));
        return wav_test::read(test::readFile(wav)).rms(from, from + 1.0);
    }
};

// The book's music goes on across pages; the first page plays another music over it, fading in over 2 s,
// and a tap turns the page. Turned after 1 s, halfway through the fade, the second page hears the music
// as loud as when it is turned after the fade has ended.
TEST_F(MusicFadePlay, AFadeInCutShortByAPageTurnLeavesTheMusicWhereItWasGoing) {
    const ValueMap fadedMusic{
        {"audio_path", "loud.wav"}, {"audio_type", "background"}, {"fade", ValueMap{{"in", 2}}}};
    const ValueMap first{{"objects", ValueVector{player_test::rectangle(1, "90 90 90", 0.9f, 0.1f, 0.05f,
                                                                        {player_test::global("next")})}},
                         {"audio", ValueVector{fadedMusic}}};
    const ValueMap second{{"objects", ValueVector{}}};
    const ValueMap bookMusic{{"audio_path", "quiet.wav"}, {"audio_type", "background"}};
    const auto book = writeBook("fade", player_test::bookOf({first, second}, {{"music", bookMusic}}),
                                {{"bookassets/loud.wav", wav_test::tone(8.0, 440.0, 44100, 8000.0)},
                                 {"bookassets/quiet.wav", wav_test::tone(8.0, 440.0, 44100, 500.0)}});

    const double afterTheFade = secondPageLevel(book, "wait 2.5\n");
    const double cutShort = secondPageLevel(book, "wait 1\n");
    ASSERT_GT(afterTheFade, 1000.0) << "the music is heard on the second page";
    EXPECT_NEAR(cutShort / afterTheFade, 1.0, 0.05);
}

} // namespace
