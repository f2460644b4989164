/*
 * Runs "play_sound" actions through the factory and checks what is heard, which channel volumes
 * result and what the player still tracks. Time moves only when a test plays a stretch of it, so
 * fades are checked by playing up to a moment and reading the volume there. Loudness is measured
 * over spans of that same timeline, and tests that compare two sounds note where the second one
 * starts.
 */
#include "Model/Sound/SoundStage.h"

#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLPlaySound.h"

#include <gmock/gmock.h>

using engine::Value;
using engine::ValueMap;
using quillon::QLActionFactory;
using quillon::QLPlaySound;
using testing::IsEmpty;

namespace {

class PlaySound : public soundtest::SoundStage {
protected:
    // A play-sound action from the factory, run as a page trigger without a target runs it.
    std::shared_ptr<quillon::QLNodeAction> run(ValueMap map) {
        map["type"] = "play_sound";
        auto action = QLActionFactory::createWithValueMap(state(), map);
        EXPECT_TRUE(std::dynamic_pointer_cast<QLPlaySound>(action));
        if (action) action->runAction(nullptr, nullptr);
        return action;
    }
    // Takes a point on the timeline, not a length, and plays the stretch still missing. Calls in
    // one test must therefore name rising times.
    float musicVolumeAt(double seconds) {
        play(seconds - now());
        return audio().getBackgroundMusicVolume();
    }
};

TEST_F(PlaySound, PlaysAtOnceWithoutANodeAtItsVolume) {
    run({{"audio_path", "high.wav"}, {"delay", 2.0f}});
    play(0.3);
    // The first 0.05 s are left out so that the sound's start doesn't weigh on the measurement.
    // This full loudness is the yardstick for the second sound.
    const double full = loudness(0.05, 0.3);
    EXPECT_GT(full, soundtest::audible); // its "delay" does not postpone it
    // Silences the first sound, which would otherwise add to the loudness of the quieter one.
    player().stopAllAudio();
    play(0.1);
    const double from = now();
    run({{"audio_path", "high.wav"}, {"volume", 0.4f}});
    play(0.3);
    EXPECT_NEAR(loudness(from + 0.05, now()) / full, 0.4, 0.02);
}

TEST_F(PlaySound, ReadsItsKeysAtEveryRun) {
    soundtest::writeTone(book.file("blip.wav"), 440.0, 0.2);
    state().variables().setGlobalVariable("name", "first");
    auto action =
        run({{"audio_path", "blip.wav"}, {"audio_name", "{name}"}, {"duration", 0.5f}, {"repeat", true}});
    state().variables().setGlobalVariable("name", "second");
    // The same action runs twice with the variable changed in between. A name resolved when the
    // action was made would give "first" both times.
    action->runAction(nullptr, nullptr);
    const auto running = player().getRunningAudio();
    ASSERT_EQ(running.size(), 2u);
    EXPECT_EQ(running[0]->getName(), "first");
    EXPECT_EQ(running[1]->getName(), "second");
    EXPECT_EQ(running[0]->getFilePath(), book.file("blip.wav"));
    // Past the duration of 0.5 s and three times the length of the 0.2 s tone, so a sound still
    // heard must be looping.
    play(0.6);
    EXPECT_THAT(player().getRunningAudio(), IsEmpty());             // tracked for its duration
    EXPECT_TRUE(audio().isEffectPlaying(running[1]->getSoundID())); // and it loops
    EXPECT_GT(loudness(0.4, 0.6), soundtest::audible);
}

TEST_F(PlaySound, MusicPlaysOnceWhenToldNotToLoop) {
    soundtest::writeTone(book.file("blip.wav"), 440.0, 0.2);
    run({{"audio_path", "blip.wav"},
         {"audio_type", "background"},
         {"audio_name", "theme"},
         {"repeat", false}});
    ASSERT_EQ(player().getRunningAudio().size(), 1u); // music is always tracked
    EXPECT_FALSE(player().getRunningAudio()[0]->getRepeat());
    play(0.5);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_LT(loudness(0.35, 0.5), soundtest::silence);
}

// The cross time is split into a fade in and a fade out of 1 s each. At 0.5 s the volume is
// therefore 0.5, where the ignored "in" of 5 s would give 0.1. The fade out runs from 9 s to 10 s,
// so 9.5 s gives 0.5 again.
TEST_F(PlaySound, CrossWinsOverInAndOut) {
    run({{"audio_path", "low.wav"},
         {"audio_type", "background"},
         {"repeat", true},
         {"duration", 10.0f},
         {"fade", ValueMap{{"cross", 2.0f}, {"in", 5.0f}}}});
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_NEAR(musicVolumeAt(0.5), 0.5f, 0.02f);
    EXPECT_NEAR(musicVolumeAt(8.9), 1.0f, 0.001f);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_NEAR(musicVolumeAt(9.5), 0.5f, 0.03f);
    // Called to move the time past the end; the volume itself is not of interest.
    musicVolumeAt(10.1);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
}

TEST_F(PlaySound, AFadeInRaisesTheChannelFromSilenceToItsVolume) {
    state().setGlobalBackgroundMusicVolume(0.5f);
    run({{"audio_path", "low.wav"},
         {"audio_type", "background"},
         {"volume", 0.4f},
         {"fade", ValueMap{{"in", 2.0f}}}});
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
    // The fade aims at the action's volume times the global one, 0.4 · 0.5 = 0.2, and stands at
    // half of that after 1 s of 2.
    EXPECT_NEAR(musicVolumeAt(1.0), 0.1f, 0.01f);
    EXPECT_NEAR(musicVolumeAt(2.2), 0.2f, 0.001f);
    // Heard from silence on, without a burst at full volume before the fade takes hold.
    EXPECT_LT(loudness(0.0, 0.02), 0.05 * loudness(2.1, 2.2));
}

TEST_F(PlaySound, AFadeOutOfAnEffectPausesEveryEffect) {
    auto other = sound({{"audio_path", "low.wav"}, {"repeat", true}});
    other->playAudio();
    run({{"audio_path", "high.wav"},
         {"duration", 2.0f},
         {"repeat", true},
         {"fade", ValueMap{{"out", 1.0f}}}});
    play(1.5);
    // The fade starts at 2 - 1 = 1 s and is half done at 1.5 s. It lowers the volume shared by all
    // effects, which is why the other sound falls silent too.
    EXPECT_NEAR(audio().getEffectsVolume(), 0.5f, 0.03f);
    play(0.7);
    EXPECT_TRUE(audio().isEffectPlaying(other->getSoundID())); // paused, not stopped
    EXPECT_LT(loudness(now() - 0.1, now()), soundtest::silence);
}

TEST_F(PlaySound, NoFadeOutWithoutADurationLongerThanIt) {
    // A duration equal to the fade, 3 s and 3 s, is the edge case; the empty map leaves the
    // duration out.
    for (const ValueMap& extra : {ValueMap{{"duration", 3.0f}}, ValueMap{}}) {
        ValueMap map{
            {"audio_path", "low.wav"}, {"audio_type", "background"}, {"fade", ValueMap{{"out", 3.0f}}}};
        map.insert(extra.begin(), extra.end());
        run(map);
        play(3.5);
        EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
        EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    }
}

TEST_F(PlaySound, ANewPageDropsAScheduledFadeOut) {
    run({{"audio_path", "low.wav"},
         {"audio_type", "background"},
         {"duration", 2.0f},
         {"fade", ValueMap{{"out", 1.0f}}}});
    // The scene changes before the fade is due at 1 s. Playing on to 3 s passes the moment at
    // which it would have ended.
    play(0.5);
    auto next = engine::Scene::create();
    next->addChild(engine::Layer::create());
    director().replaceScene(next);
    play(2.5);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(PlaySound, WithoutAFileItIsStillMadeAndPlaysNothing) {
    auto action = run({{"volume", 0.5f}});
    ASSERT_TRUE(action);
    EXPECT_EQ(linesMentioning("audio_path"), 1);
    play(0.3);
    // The one line comes from the missing path; running the action must add no second one.
    EXPECT_EQ(logLines.size(), 1u) << testing::PrintToString(logLines);
    EXPECT_THAT(player().getRunningAudio(), IsEmpty());
    EXPECT_LT(loudness(0.05, 0.3), soundtest::silence);
}

} // namespace
