/*
 * Checks which sounds a page or a book holds, when they start and when they fall silent. Pages are
 * built straight from maps and driven by a small clock in the fixture, which renders audio and
 * starts due sounds frame by frame; the book's music starts by itself when the book is opened.
 * Results are read from the sounds' started flags and IDs, from the player's list of running audio
 * and from the recorded output. startClock has to come before runPage, since due times count from
 * the page's start time.
 */
#include "Model/Sound/SoundStage.h"

#include "Model/QLBook.h"
#include "Model/QLPage.h"

#include <gmock/gmock.h>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using quillon::QLAudio;
using quillon::QLBook;
using quillon::QLPage;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class PageSounds : public soundtest::SoundStage {
protected:
    // The page clock from its start, as the page runs it on the stage: unscaled frame time, and the
    // page's sounds started by it at every frame.
    void runPage(QLPage& page, double seconds) {
        // Rounding keeps the last step when the division comes out just under a whole number;
        // plain truncation would drop it.
        const int count = static_cast<int>(std::lround(seconds / soundtest::frame));
        for (int i = 0; i < count; ++i) {
            // The frame is rendered before the clock moves on, so a sound due at 0 is started at
            // the end of the first frame and heard from the second.
            play(soundtest::frame);
            page.setPageCurrentDuration(page.getPageCurrentDuration() + soundtest::frame);
            // Due times are measured from the page's start, so the clock itself need not begin at
            // zero.
            QLAudio::playDueSounds(page.audios, page.getPageCurrentDuration() - page.getPageStartDuration());
        }
    }
    // The started flags are cleared first; a sound still marked as started would not be played on
    // a second showing.
    void startClock(QLPage& page) {
        page.resetStarted();
        page.setStartTime();
    }
};

TEST_F(PageSounds, APageReadsItsSoundsInOrderAndSkipsThoseWithoutAFile) {
    QLPage page(state(),
                ValueMap{{"audio", ValueVector{ValueMap{{"audio_path", "low.wav"}, {"audio_name", "a"}},
                                               ValueMap{{"audio_name", "no file"}},
                                               ValueMap{{"audio_path", "high.wav"}, {"audio_name", "b"}}}}});
    ASSERT_EQ(page.audios.size(), 2u);
    EXPECT_EQ(page.audios[0]->getName(), "a");
    EXPECT_EQ(page.audios[1]->getName(), "b");
    const auto first = page.audios[0];

    // With true the new sound joins the two already there; with false, further down, the list is
    // replaced, and a map without sounds leaves it empty.
    page.addPageObjectsFromValueMap(ValueMap{{"audio", ValueVector{ValueMap{{"audio_path", "low.wav"}}}}},
                                    true);
    EXPECT_EQ(page.audios.size(), 3u);

    // A rebuild makes them anew from the start map.
    page.reset();
    // The sound added above is not part of the start map, so the count falls from three back to
    // two.
    ASSERT_EQ(page.audios.size(), 2u);
    EXPECT_NE(page.audios[0], first);
    EXPECT_EQ(page.audios[0]->getName(), "a");

    page.addPageObjectsFromValueMap(ValueMap{{"name", "no sounds"}}, false);
    EXPECT_THAT(page.audios, IsEmpty());
}

TEST_F(PageSounds, PageSoundsStartOnceByUnscaledPageTime) {
    // Left from the start, right from one second on.
    QLPage page(
        state(),
        ValueMap{
            {"audio", ValueVector{ValueMap{{"audio_path", "low.wav"}, {"pan", -1.0f}},
                                  ValueMap{{"audio_path", "high.wav"}, {"pan", 1.0f}, {"start", 1.0f}}}}});
    // The scale of 0.5 bears on the pitch alone here, as runPage advances the clock by whole
    // frames.
    state().setGlobalTimeScale(0.5f);
    startClock(page);
    // 0.95 seconds stops just short of the second sound's start at 1.0, and the next 0.1 carries
    // the clock past it.
    runPage(page, 0.95);
    EXPECT_TRUE(page.audios[0]->getStarted());
    EXPECT_FALSE(page.audios[1]->getStarted());
    runPage(page, 0.1);
    ASSERT_TRUE(page.audios[1]->getStarted());
    // The ID is kept to tell, half a second later, whether the sound was started again.
    const std::uint32_t played = page.audios[1]->getSoundID();
    runPage(page, 0.5);
    EXPECT_EQ(page.audios[1]->getSoundID(), played); // not played again

    // The last argument picks the channel, 0 for left and 1 for right. The low sound is panned
    // fully left, so the right stays silent until the other one starts.
    EXPECT_GT(loudness(0.1, 0.9, 0), soundtest::audible);
    EXPECT_LT(loudness(0.1, 0.9, 1), soundtest::silence);
    EXPECT_GT(loudness(1.1, 1.5, 1), soundtest::audible);
    // At half the time scale an effect plays at half its pitch.
    EXPECT_NEAR(soundtest::frequencyOf(heard(1.1, 1.5), 1), 220.0, 6.0);

    // Put on the stage again, the page plays them again.
    audio().stopAllEffects();
    startClock(page);
    EXPECT_FALSE(page.audios[0]->getStarted());
    EXPECT_FALSE(page.audios[1]->getStarted());
    runPage(page, 0.1);
    EXPECT_TRUE(page.audios[0]->getStarted());
}

TEST_F(PageSounds, AnUndecodableSoundIsLoggedOnceAndThePageGoesOn) {
    test::writeFile(book.file("broken.wav"), "RIFF, but no sound in it");
    QLPage page(state(),
                ValueMap{{"audio", ValueVector{ValueMap{{"audio_path", "broken.wav"}},
                                               ValueMap{{"audio_path", "high.wav"}, {"start", 0.5f}}}}});
    startClock(page);
    runPage(page, 1.0);
    // The sound stays due at each frame after its start, yet one line is logged: the failed
    // attempt also sets the started flag, which stops further tries.
    EXPECT_EQ(linesMentioning("broken.wav"), 1) << testing::PrintToString(logLines);
    EXPECT_TRUE(page.audios[0]->getStarted());
    // An ID of 0 marks a sound that never got a voice.
    EXPECT_EQ(page.audios[0]->getSoundID(), 0u);
    // The window closes before the second sound starts at 0.5, so it holds nothing but the broken
    // one.
    EXPECT_LT(loudness(0.05, 0.45), soundtest::silence);
    EXPECT_GT(loudness(0.6, 1.0), soundtest::audible);
}

TEST_F(PageSounds, TheBooksMusicPlaysFromItsSetUp) {
    // The local book hides the fixture's member of the same name, which is why the path is read
    // through this.
    auto book = state().openBook(
        ValueMap{{"music", ValueMap{{"audio_path", "low.wav"}, {"audio_type", "background"}}}},
        this->book.path());
    EXPECT_TRUE(state().getHasBackgroundMusic());
    // Nothing here calls playAudio; opening the book has already put the music on the running
    // list.
    ASSERT_EQ(player().getRunningAudio().size(), 1u);
    EXPECT_TRUE(player().getRunningAudio()[0]->getStarted());
    play(0.5);
    EXPECT_NEAR(frequency(0.1, 0.5), 220.0, 6.0);
    EXPECT_GT(loudness(0.1, 0.5), soundtest::audible);
}

TEST_F(PageSounds, MusicThatGivesNoSoundStillCountsAsMusic) {
    // The map has no audio_path. The flag follows from the map being there, while the running list
    // needs a sound that plays.
    const auto opened =
        state().openBook(ValueMap{{"music", ValueMap{{"audio_type", "background"}}}}, this->book.path());
    EXPECT_TRUE(state().getHasBackgroundMusic());
    EXPECT_THAT(player().getRunningAudio(), IsEmpty());
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(PageSounds, CleaningTheBookStopsAndForgetsEverySound) {
    state().setBook(state().openBook(
        ValueMap{{"music", ValueMap{{"audio_path", "low.wav"}, {"audio_type", "background"}}}}, book.path()));
    // Repeating, with a duration of 9 seconds, it would still be running at the end of the test,
    // so the silence there comes from cleanBook.
    sound({{"audio_path", "high.wav"}, {"repeat", true}, {"audio_name", "bell"}, {"duration", 9.0f}})
        ->playAudio();
    player().muteAllAudio();
    player().unmuteAllAudio();
    play(0.3);
    // The music and the bell: muting and unmuting takes neither off the list.
    EXPECT_EQ(player().getRunningAudio().size(), 2u);
    state().cleanBook();
    play(0.3);
    EXPECT_THAT(player().getRunningAudio(), IsEmpty());
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // The first 0.1 of the 0.3 seconds rendered since the cleaning is left out, as it may still
    // carry the tail of the sounds.
    EXPECT_LT(loudness(now() - 0.2, now()), soundtest::silence);
}

} // namespace
