/*
 * Checks the fade of one of the book's two sound channels, music or effects. The fixture reads and
 * sets a channel by a flag, so one loop can run the same checks over the audio types in the table.
 * A fade is either just created, to see what creation alone does to the volume, or run on the book
 * layer while play() moves the time on. The volumes are then compared with worked numbers, and
 * further tests cover pausing, muting and cloning.
 */
#include "Model/Sound/SoundStage.h"

#include "Model/Actions/QLAudioFade.h"

using quillon::QLAudioFade;

namespace {

class AudioFade : public soundtest::SoundStage {
protected:
    float channel(bool music) const {
        return music ? audio().getBackgroundMusicVolume() : audio().getEffectsVolume();
    }
    void setChannel(bool music, float volume) const {
        if (music) {
            audio().setBackgroundMusicVolume(volume);
        } else {
            audio().setEffectsVolume(volume);
        }
    }
};

// "background" is the music; every other type, "effect" or not, the effects.
struct Channel {
    const char* type;
    bool music;
};
constexpr Channel channels[]{{"background", true}, {"effect", false}, {"voice", false}};

// No fade is run here: creating one with the last argument true is enough to bring its channel to
// zero, while the other keeps its 1. Creating the second one with false does not touch that zero.
TEST_F(AudioFade, ZeroFirstSilencesItsChannelAtOnce) {
    for (const Channel& c : channels) {
        setChannel(true, 1.0f);
        setChannel(false, 1.0f);
        QLAudioFade::create(state(), 1.0f, 1.0f, false, c.type, true);
        EXPECT_EQ(channel(c.music), 0.0f) << c.type;
        EXPECT_EQ(channel(!c.music), 1.0f) << c.type;
        QLAudioFade::create(state(), 1.0f, 1.0f, false, c.type, false);
        EXPECT_EQ(channel(c.music), 0.0f) << c.type;
    }
}

TEST_F(AudioFade, FadesInTheBooksVolumesTimesTheHostsFromWhereTheChannelIs) {
    state().setGlobalBackgroundMusicVolume(0.5f);
    state().setGlobalEffectsVolume(0.5f);
    for (const Channel& c : channels) {
        setChannel(c.music, 0.5f); // the book's full volume on a host volume of one half
        // In one second the volume goes from 0.5 to 0.5 * 0.2 = 0.1. One frame in it is near
        // 0.493, and at half time it is 0.5 * 0.6 = 0.3.
        bookLayer->runAction(QLAudioFade::create(state(), 1.0f, 0.2f, false, c.type, false));
        play(soundtest::frame);
        EXPECT_NEAR(channel(c.music), 0.5f * (1.0f - 0.8f / 60.0f), 0.001f) << c.type; // no jump
        play(0.5 - soundtest::frame);
        EXPECT_NEAR(channel(c.music), 0.5f * 0.6f, 0.005f) << c.type;
        play(0.6);
        EXPECT_NEAR(channel(c.music), 0.5f * 0.2f, 0.001f) << c.type;
    }
}

TEST_F(AudioFade, PausesItsChannelAtTheEndWhenAsked) {
    auto music = sound({{"audio_path", "low.wav"}, {"audio_type", "background"}});
    auto effect = sound({{"audio_path", "high.wav"}, {"repeat", true}});
    music->playAudio();
    effect->playAudio();
    bookLayer->runAction(QLAudioFade::create(state(), 0.2f, 0.0f, false, "effect", false));
    play(0.3);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // The first fade left the effects at zero, so they are raised to give the second one a way to
    // go.
    audio().setEffectsVolume(1.0f);
    bookLayer->runAction(QLAudioFade::create(state(), 0.2f, 0.0f, true, "effect", false));
    play(0.3);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    bookLayer->runAction(QLAudioFade::create(state(), 0.2f, 0.0f, true, "background", false));
    play(0.3);
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_LT(loudness(now() - 0.1, now()), soundtest::silence);
    // Both sounds play again after this, so the fades paused them and did not stop them.
    player().resumeAllAudio();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_TRUE(audio().isEffectPlaying(effect->getSoundID()));
}

TEST_F(AudioFade, LeavesAMutedChannelSilent) {
    player().muteAllAudio();
    bookLayer->runAction(QLAudioFade::create(state(), 0.5f, 1.0f, false, "background", true));
    play(0.6);
    EXPECT_EQ(audio().getBackgroundMusicVolume(), 0.0f);
}

TEST_F(AudioFade, AClonePlaysTheSameFade) {
    auto fade = QLAudioFade::create(state(), 0.5f, 0.3f, true, "effect", false);
    // The tag is set after creation, so the clone has to carry it besides the arguments of
    // create().
    fade->setTag(7);
    auto copy = std::dynamic_pointer_cast<QLAudioFade>(fade->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getDuration(), 0.5f);
    EXPECT_EQ(copy->getTargetVolume(), 0.3f);
    EXPECT_TRUE(copy->getPauseAtEnd());
    EXPECT_EQ(copy->getAudioType(), "effect");
    EXPECT_EQ(copy->getTag(), 7);
}

} // namespace
