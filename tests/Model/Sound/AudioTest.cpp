/*
 * Reads sounds from value maps and checks what they hold, then plays them on a loopback device and
 * checks the channel volumes and the recorded samples. The fixture's sound() makes a sound from a
 * map, playAudio() starts it, and play() moves time on in frames of 1/60 s, which is when fades
 * advance and samples are recorded. A channel volume is read as it is at that moment, while
 * loudness() looks back into the recording and can measure a span that has already passed. Channel
 * volumes and global variables are shared by the sounds of one test, so the order of the steps
 * matters.
 */
#include "Model/Sound/SoundStage.h"

#include "Values/ValueReaders.h"

#include <gmock/gmock.h>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using quillon::QLAudio;
using testing::IsEmpty;

namespace {

using SoundModel = soundtest::SoundStage;

TEST_F(SoundModel, AMapWithOnlyItsPathIsAnEffectAtItsDefaults) {
    auto bell = sound({{"audio_path", "high.wav"}});
    ASSERT_TRUE(bell);
    EXPECT_EQ(bell->getFilePath(), book.file("high.wav"));
    EXPECT_EQ(bell->getAudioType(), "effect");
    EXPECT_EQ(bell->getVolume(), 1.0f);
    EXPECT_EQ(bell->getPitch(), 1.0f);
    EXPECT_EQ(bell->getPan(), 0.0f);
    EXPECT_FALSE(bell->getRepeat());
    EXPECT_EQ(bell->getStartTime(), 0.0f);
    EXPECT_EQ(bell->getDuration(), -1.0f);
    EXPECT_EQ(bell->getName(), "");
    EXPECT_FALSE(bell->getStarted());
    EXPECT_FALSE(bell->getLocalPath());
    EXPECT_EQ(bell->getAudioMap(), (ValueMap{{"audio_path", "high.wav"}}));
}

TEST_F(SoundModel, EveryKeyOfTheMapIsRead) {
    // The path goes into a folder and out again, and the two steps cancel out, so the expected
    // path is that of high.wav directly in the book. The numbers are exact in binary, which lets
    // EXPECT_EQ compare the floats. For music, a false "repeat" differs from what the type alone
    // would give.
    auto rain = sound({{"audio_path", "sounds/../high.wav"},
                       {"start", 2.5f},
                       {"volume", 0.25f},
                       {"audio_type", "background"},
                       {"audio_name", "rain"},
                       {"duration", 4.0f},
                       {"pitch", 1.5f},
                       {"pan", -0.5f},
                       {"repeat", false}});
    ASSERT_TRUE(rain);
    EXPECT_EQ(rain->getFilePath(), book.file("high.wav"));
    EXPECT_EQ(rain->getStartTime(), 2.5f);
    EXPECT_EQ(rain->getVolume(), 0.25f);
    EXPECT_EQ(rain->getAudioType(), "background");
    EXPECT_EQ(rain->getName(), "rain");
    EXPECT_EQ(rain->getDuration(), 4.0f);
    EXPECT_EQ(rain->getPitch(), 1.5f);
    EXPECT_EQ(rain->getPan(), -0.5f);
    EXPECT_FALSE(rain->getRepeat());
}

TEST_F(SoundModel, MusicLoopsUnlessToldNotAndEffectsOnlyWhenTold) {
    struct Case {
        ValueMap map;
        bool loops;
    };
    // The type sets the default and an explicit "repeat" overrides it in both directions. "voice"
    // shows that a type other than "background" gets the default of an effect.
    const Case cases[]{
        {{{"audio_path", "low.wav"}, {"audio_type", "background"}}, true},
        {{{"audio_path", "low.wav"}, {"audio_type", "background"}, {"repeat", false}}, false},
        {{{"audio_path", "low.wav"}, {"repeat", true}}, true},
        {{{"audio_path", "low.wav"}, {"audio_type", "voice"}}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto read = sound(cases[i].map);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->getRepeat(), cases[i].loops) << "case " << i;
    }
}

TEST_F(SoundModel, WithoutAPathThereIsNoSound) {
    EXPECT_FALSE(sound({{"volume", 0.5f}, {"audio_name", "x"}}));
    // Counted before the direct construction below, so that the one line belongs to the factory
    // call alone.
    EXPECT_EQ(linesMentioning("audio_path"), 1);
    // Made directly, the sound is left at its defaults.
    QLAudio direct(state(), ValueMap{{"volume", 0.5f}, {"audio_name", "x"}});
    EXPECT_EQ(direct.getVolume(), 1.0f);
    EXPECT_EQ(direct.getName(), "");
    EXPECT_THAT(direct.getAudioMap(), IsEmpty());
}

TEST_F(SoundModel, ALocalPathNamesAFileOfTheApp) {
    auto& files = engine::FileUtils::getInstance();
    // The assets path lives in a process-wide object that neither SetUp nor TearDown resets, so it
    // is put back by hand. That happens before ASSERT_TRUE, because a failed assertion returns
    // from the test at once and would leave the changed path to later tests.
    const std::string previous = files.getAppAssetsPath();
    files.setAppAssetsPath(work.path());
    auto camera = sound({{"audio_path", "camera.wav"}, {"local_path", true}});
    files.setAppAssetsPath(previous);
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->getLocalPath());
    // Still the work folder although the assets path has been put back: the path is settled when
    // the map is read.
    EXPECT_EQ(camera->getFilePath(), work.file("camera.wav"));
}

TEST_F(SoundModel, ANameOutsideTheBookIsRefusedOnceAndPlaysAsAMissingFile) {
    // Music runs first, to show that a refused effect leaves the music channel alone while refused
    // music ends what was playing.
    sound({{"audio_path", "low.wav"}, {"audio_type", "background"}})->playAudio();
    play(0.2);
    auto escape = sound({{"audio_path", "../outside.wav"}});
    auto escapingMusic = sound({{"audio_path", "../outside.wav"}, {"audio_type", "background"}});
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->getFilePath(), "");
    escape->playAudio();
    escape->playAudio();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    escapingMusic->playAudio(); // ends the music, as a missing file does
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    play(0.3);
    // Two sounds were read and three playbacks started, yet the whole log holds one line, so
    // neither the second reading nor a playback reports the name again.
    EXPECT_EQ(logLines.size(), 1u) << testing::PrintToString(logLines);
    EXPECT_EQ(linesMentioning("../outside.wav"), 1);
    // The music ended at 0.2 s and the run is 0.5 s long; starting the window at 0.3 s leaves 0.1
    // s for the channel to fall silent.
    EXPECT_LT(loudness(0.3, 0.5), soundtest::silence);
}

TEST_F(SoundModel, EachPlaybackReadsTheMapAgain) {
    // The volume is given as a reference to a variable and resolved at playback: 0.3 for the first
    // one, 0.7 after the variable has changed. A value kept from the first reading would fail the
    // second check.
    state().variables().setGlobalVariable("loudness", 0.3f);
    auto bell = sound({{"audio_path", "high.wav"}, {"volume", "{loudness}"}});
    auto chime = sound({{"audio_path", "high.wav"}});
    bell->playAudio();
    EXPECT_FLOAT_EQ(bell->getVolume(), 0.3f);
    state().variables().setGlobalVariable("loudness", 0.7f);
    bell->playAudio();
    EXPECT_FLOAT_EQ(bell->getVolume(), 0.7f);
    // A key that the map does not give keeps what was set; one that it gives wins.
    chime->setVolume(0.2f);
    bell->setVolume(0.2f);
    chime->playAudio();
    bell->playAudio();
    EXPECT_FLOAT_EQ(chime->getVolume(), 0.2f);
    EXPECT_FLOAT_EQ(bell->getVolume(), 0.7f);
}

class SoundFades : public soundtest::SoundStage {
protected:
    // Plays just the time still missing up to the given moment, so moments must be asked for in
    // rising order. One that has passed gives a negative frame count, the loop in play() does not
    // run, and the present volume is returned.
    float musicVolumeAt(double seconds) {
        play(seconds - now());
        return audio().getBackgroundMusicVolume();
    }
};

// A "cross" of 3 s gives 1.5 s to each end and wins over "in" and "out". With the host at 0.5, the
// volume at 0.75 s is 0.5 x 0.75 / 1.5 = 0.25; an "in" of 1 s would have given 0.375. The fade-out
// starts at 4.0 - 1.5 = 2.5 s, so 2.45 s is still at the full 0.5.
TEST_F(SoundFades, CrossFadesInAndOutOverHalfItsTimeEach) {
    state().setGlobalBackgroundMusicVolume(0.5f);
    auto music = sound({{"audio_path", "low.wav"},
                        {"audio_type", "background"},
                        {"duration", 4.0f},
                        {"fade", ValueMap{{"in", 1.0f}, {"out", 2.0f}, {"cross", 3.0f}}}});
    music->playAudio();
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_NEAR(musicVolumeAt(0.75), 0.25f, 0.02f);
    EXPECT_NEAR(musicVolumeAt(1.6), 0.5f, 0.001f);
    EXPECT_NEAR(musicVolumeAt(2.45), 0.5f, 0.001f);
    // The fade-out goes on from the channel's volume, without a jump at its start.
    EXPECT_NEAR(musicVolumeAt(2.6), 0.5f * (1.0f - 0.1f / 1.5f), 0.02f);
    EXPECT_NEAR(musicVolumeAt(3.25), 0.25f, 0.02f);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_NEAR(musicVolumeAt(4.1), 0.0f, 0.001f);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying()); // paused at the end of the fade-out
    // And it is heard so: rising, full, falling.
    const double full = loudness(1.7, 2.4);
    EXPECT_GT(full, soundtest::audible);
    // The window lies evenly around 0.75 s, the middle of the fade-in, so its average is close to
    // half of the full loudness. The next one does the same around 3.25 s in the fade-out.
    EXPECT_NEAR(loudness(0.7, 0.8) / full, 0.5, 0.06);
    EXPECT_NEAR(loudness(3.2, 3.3) / full, 0.5, 0.06);
    EXPECT_LT(loudness(4.05, 4.1), soundtest::silence);
}

TEST_F(SoundFades, ASoundNotLongerThanItsFadeOutHasNone) {
    for (const ValueMap& map : {ValueMap{{"duration", 1.0f}}, ValueMap{}}) {
        ValueMap music{
            {"audio_path", "low.wav"}, {"audio_type", "background"}, {"fade", ValueMap{{"out", 1.0f}}}};
        // insert() adds the duration, or nothing for the empty map. A fade-out of 1 s finds no
        // room in a sound of 1 s, nor an end to count back from where no duration is given.
        music.insert(map.begin(), map.end());
        sound(music)->playAudio();
        play(2.0);
        EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
        EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    }
}

TEST_F(SoundFades, AFadeOutOfFourSecondsMinusOneStartsAfterThree) {
    // The tone in the file is 4 s long, so without "repeat" it would run out by itself just when
    // the fade-out ends, and the silence measured below would prove nothing.
    auto bell = sound({{"audio_path", "high.wav"},
                       {"duration", 4.0f},
                       {"repeat", true},
                       {"fade", ValueMap{{"out", 1.0f}}}});
    bell->playAudio();
    play(2.95);
    EXPECT_EQ(audio().getEffectsVolume(), 1.0f);
    play(0.55);
    // 2.95 + 0.55 = 3.5 s, halfway through a fade from 3 s to 4 s. It is the volume of the whole
    // effects channel that moves.
    EXPECT_NEAR(audio().getEffectsVolume(), 0.5f, 0.03f);
    play(0.6);
    EXPECT_TRUE(audio().isEffectPlaying(bell->getSoundID())); // paused, not stopped
    EXPECT_LT(loudness(now() - 0.1, now()), soundtest::silence);
}

TEST_F(SoundFades, FadesGoWithTheBookLayer) {
    sound({{"audio_path", "low.wav"}, {"audio_type", "background"}, {"fade", ValueMap{{"in", 1.0f}}}})
        ->playAudio();
    play(0.5);
    const float reached = audio().getBackgroundMusicVolume();
    EXPECT_NEAR(reached, 0.5f, 0.03f);
    // Removing the layer halfway through the fade-in freezes the channel where it was. The volume
    // reached is kept in a variable because frame steps bring it near 0.5, not exactly to it.
    bookLayer->removeFromParent();
    play(1.0);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), reached);
}

} // namespace
