/*
 * Plays sounds through the audio manager and checks what is heard and which sounds the manager
 * lists as running. A typical test makes sounds from maps, hands them to playAudio(), lets play()
 * render some frames, and then measures the recording or reads getRunningAudio(). Host volumes,
 * the muted state, the time scale and the running list outlast a single playback, so a test that
 * measures several sounds has to stop or restore them in between.
 */
#include "SoundStage.h"

#include "Engine/Scene/Scheduler.h"

#include <gmock/gmock.h>

using engine::ValueMap;
using quillon::QLAudio;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class SoundPlayer : public soundtest::SoundStage {
protected:
    // The loudness of what plays once it has settled, and then silence again.
    double loudnessOf(const std::shared_ptr<QLAudio>& played, int channel = 0) {
        player().playAudio(played);
        // Measuring starts 0.05 s after the start, so that the onset does not count. The window is
        // then 0.25 s, about 110 periods of the 440 Hz tone.
        const double from = now() + 0.05;
        play(0.3);
        // Measured before the sound is stopped, because the silent frames rendered afterwards move
        // now() on and would fall into the window.
        const double result = loudness(from, now(), channel);
        player().stopAllAudio();
        play(0.05);
        return result;
    }
    // Counts upward zero crossings over 0.45 s. One crossing more or less shifts the result by 1 /
    // 0.45 = 2.2 Hz, which is why the callers allow a few hertz.
    double frequencyOf(const std::shared_ptr<QLAudio>& played) {
        player().playAudio(played);
        const double from = now() + 0.05;
        play(0.5);
        const double result = frequency(from, now());
        player().stopAllAudio();
        play(0.05);
        return result;
    }
};

TEST_F(SoundPlayer, VolumesAreTheSoundsTimesTheHostsForEachChannel) {
    struct Case {
        const char* type;
        float host;
        float volume;
        double expected; // of the same sound at full volume
    };
    for (const char* type : {"effect", "background"}) {
        // The reference is taken at full host and sound volume for each type, and later results
        // are divided by it, so the amplitude of the tone itself drops out.
        const double full = loudnessOf(sound({{"audio_path", "high.wav"}, {"audio_type", type}}));
        ASSERT_GT(full, soundtest::audible) << type;
        for (const Case& c : {Case{type, 1.0f, 0.5f, 0.5}, Case{type, 0.5f, 1.0f, 0.5},
                              Case{type, 0.5f, 0.5f, 0.25}, Case{type, 1.0f, 0.0f, 0.0}}) {
            // Both hosts are set, so the same cases serve either channel. For host 0.5 and volume
            // 0.5 the ratio is 0.25; a channel that ignored one of the two would give 0.5.
            state().setGlobalEffectsVolume(c.host);
            state().setGlobalBackgroundMusicVolume(c.host);
            auto played = sound({{"audio_path", "high.wav"}, {"audio_type", type}, {"volume", c.volume}});
            EXPECT_NEAR(loudnessOf(played) / full, c.expected, 0.02)
                << type << " at host " << c.host << ", volume " << c.volume;
        }
        // Back to full volume, or the reference of the next type would be measured at the host
        // volume of the last case.
        state().setGlobalEffectsVolume(1.0f);
        state().setGlobalBackgroundMusicVolume(1.0f);
    }
}

TEST_F(SoundPlayer, EffectsTakeTheirPitchTimesTheTimeScaleAndMusicKeepsItsOwn) {
    EXPECT_NEAR(frequencyOf(sound({{"audio_path", "high.wav"}})), 440.0, 6.0);
    EXPECT_NEAR(frequencyOf(sound({{"audio_path", "high.wav"}, {"pitch", 2.0f}})), 880.0, 10.0);
    // The scale stays set for both measurements that follow: the effect drops from 440 to 440 x
    // 0.5 = 220 Hz, while music from the same file stays at 440 Hz.
    state().setGlobalTimeScale(0.5f);
    EXPECT_NEAR(frequencyOf(sound({{"audio_path", "high.wav"}})), 220.0, 6.0);
    EXPECT_NEAR(frequencyOf(sound({{"audio_path", "high.wav"}, {"audio_type", "background"}})), 440.0, 6.0);
}

TEST_F(SoundPlayer, PanPlacesAnEffectOnOneSide) {
    for (float pan : {-1.0f, 1.0f}) {
        auto played = sound({{"audio_path", "high.wav"}, {"pan", pan}});
        // Channel 0 of the interleaved recording is the left one, so a negative pan is expected
        // there and 1 - near is the opposite side. Each side needs a playback of its own, because
        // loudnessOf() plays the sound anew.
        const int near = pan < 0 ? 0 : 1;
        EXPECT_GT(loudnessOf(played, near), soundtest::audible) << pan;
        EXPECT_LT(loudnessOf(played, 1 - near), soundtest::silence) << pan;
    }
}

TEST_F(SoundPlayer, MutedSoundsPlaySilentUntilUnmutedToTheHostVolumes) {
    state().setGlobalEffectsVolume(0.8f);
    state().setGlobalBackgroundMusicVolume(0.6f);
    // Muting works differently on the two channels: a new effect is silent although its channel
    // volume reads 0.8, whereas for new music the channel volume itself is 0.
    player().muteAllAudio();
    EXPECT_TRUE(player().getIsMuted());
    EXPECT_LT(loudnessOf(sound({{"audio_path", "high.wav"}})), soundtest::silence);
    // The effects channel is the host's again for every new effect, also while muted.
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.8f);

    player().playAudio(sound({{"audio_path", "low.wav"}, {"audio_type", "background"}, {"volume", 0.5f}}));
    play(0.3);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
    EXPECT_LT(loudness(now() - 0.2, now()), soundtest::silence);

    player().unmuteAllAudio();
    EXPECT_FALSE(player().getIsMuted());
    EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.6f); // the host's, not host x the sound's
    play(0.3);
    EXPECT_GT(loudness(now() - 0.2, now()), soundtest::audible);
}

TEST_F(SoundPlayer, PausedSoundsFallSilentAndResumeWhereTheyWere) {
    player().playAudio(sound({{"audio_path", "low.wav"}, {"audio_type", "background"}}));
    // Name and duration make the effect a tracked one, and 3 s is longer than the 0.9 s this test
    // runs, so it is still listed at the end.
    player().playAudio(sound({{"audio_path", "high.wav"}, {"audio_name", "bell"}, {"duration", 3.0f}}));
    play(0.3);
    const double both = loudness(now() - 0.2, now());
    player().pauseAllAudio();
    play(0.3);
    EXPECT_LT(loudness(now() - 0.2, now()), soundtest::silence);
    player().resumeAllAudio();
    play(0.3);
    // Both tones have the same amplitude and different frequencies, so together they are about
    // 1.41 times as loud as one. Had just one resumed, the ratio would be near 0.71 and miss the
    // tolerance.
    EXPECT_NEAR(loudness(now() - 0.2, now()) / both, 1.0, 0.05);
    EXPECT_EQ(player().getRunningAudio().size(), 2u); // pausing and resuming track nothing
}

TEST_F(SoundPlayer, NamedEffectsWithADurationAreTrackedUntilItHasPassed) {
    // Each of the other three lacks one condition for being tracked: a name, a duration, or the
    // type "effect". The bell meets all of them and leaves the list between 0.4 s and 0.6 s.
    auto bell = sound({{"audio_path", "high.wav"}, {"audio_name", "bell"}, {"duration", 0.5f}});
    auto unnamed = sound({{"audio_path", "high.wav"}, {"duration", 0.5f}});
    auto endless = sound({{"audio_path", "high.wav"}, {"audio_name", "drone"}});
    auto voice = sound(
        {{"audio_path", "high.wav"}, {"audio_name", "voice"}, {"audio_type", "voice"}, {"duration", 0.5f}});
    for (const auto& played : {bell, unnamed, endless, voice})
        player().playAudio(played);
    EXPECT_THAT(player().getRunningAudio(), ElementsAre(bell));
    EXPECT_NE(voice->getSoundID(), 0u); // another type plays as an effect
    play(0.4);
    EXPECT_THAT(player().getRunningAudio(), ElementsAre(bell));
    play(0.2);
    EXPECT_THAT(player().getRunningAudio(), IsEmpty());
}

TEST_F(SoundPlayer, MusicIsTrackedAsLongAsTheChannelPlaysIt) {
    // Neither piece has a duration, which music does not need to be tracked. Playing the same one
    // twice lists it twice, and the next music removes both entries.
    auto theme = sound({{"audio_path", "low.wav"}, {"audio_type", "background"}, {"audio_name", "theme"}});
    auto rain = sound({{"audio_path", "high.wav"}, {"audio_type", "background"}, {"audio_name", "rain"}});
    player().playAudio(theme);
    player().playAudio(theme);
    EXPECT_EQ(theme->getSoundID(), 0u);
    EXPECT_THAT(player().getRunningAudio(), ElementsAre(theme, theme));
    // The channel plays one music: the one it replaced is no longer running, so that stopping the
    // old one by its name cannot stop the new one.
    player().playAudio(rain);
    EXPECT_THAT(player().getRunningAudio(), ElementsAre(rain));
    player().playAudio(theme);
    player().removeAudio(theme);
    EXPECT_THAT(player().getRunningAudio(), IsEmpty());
    player().removeAudio(theme); // not there: nothing happens
}

TEST_F(SoundPlayer, StoppingByIdStopsThatEffectAndIdZeroTheMusic) {
    auto music = sound({{"audio_path", "low.wav"}, {"audio_type", "background"}});
    // Two sounds from the same file get ids of their own, so stopping one must leave the other
    // playing.
    auto kept = sound({{"audio_path", "high.wav"}, {"repeat", true}});
    auto stopped = sound({{"audio_path", "high.wav"}, {"repeat", true}});
    for (const auto& played : {music, kept, stopped})
        player().playAudio(played);
    play(0.1);
    player().stopAudio(stopped->getSoundID());
    EXPECT_FALSE(audio().isEffectPlaying(stopped->getSoundID()));
    EXPECT_TRUE(audio().isEffectPlaying(kept->getSoundID()));
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // The id of music is 0, so this call reaches the music channel and not an effect.
    player().stopAudio(music->getSoundID());
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().isEffectPlaying(kept->getSoundID()));
    // The music is still listed after it was stopped, and it is listed without a name; the effects
    // have neither name nor duration and never were.
    EXPECT_THAT(player().getRunningAudio(), ElementsAre(music)); // stopping tracks nothing
}

TEST_F(SoundPlayer, ATrackedEffectOutlivesNoPlayerThatForgetsIt) {
    std::weak_ptr<QLAudio> watched;
    {
        auto bell = sound({{"audio_path", "high.wav"}, {"audio_name", "bell"}, {"duration", 0.5f}});
        // The inner scope gives up the test's own reference, so whatever keeps the sound alive
        // afterwards belongs to the player.
        watched = bell;
        player().playAudio(bell);
    }
    EXPECT_FALSE(watched.expired()); // held while it is tracked
    player().clearAudio();
    // The removal scheduled for 0.5 s is still pending here, so it cannot be holding a strong
    // reference to the sound either.
    EXPECT_TRUE(watched.expired());
    play(0.6); // the delayed removal finds nothing to remove
    EXPECT_THAT(player().getRunningAudio(), IsEmpty());
}

} // namespace
