/*
 * Builds update actions from value maps, runs them and checks what becomes of running sounds,
 * pictures and texts. The action comes out of the factory through one shared helper, runs on a
 * layer or node, and then play() moves the clock on so that waits and fades can pass. Sound tests
 * read the player's running list, the channel volume and the pitch of what was heard; picture
 * tests read texture width, string and opacity. The play() calls add up, so the times in the
 * expectations count from the start of the test and depend on the calls before them.
 */
#include "Model/Sound/SoundStage.h"

#include "Engine/Nodes/Label.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/FontAtlasCache.h"
#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Program.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/TextureCache.h"
#include "Model/Actions/QLActionFactory.h"
#include "Model/Actions/QLUpdateAction.h"

#include <gmock/gmock.h>

using engine::Value;
using engine::ValueMap;
using quillon::QLActionFactory;
using quillon::QLUpdateAction;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// An update action read from the update map and the action's other keys, as a book gives it.
class UpdateStage : public soundtest::SoundStage {
protected:
    // The update map goes under "update", while keys holds what sits beside it, such as
    // "target_tag" or "duration". The keys are taken by value, so the two entries added here do
    // not reach the caller's map. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    std::shared_ptr<quillon::QLNodeAction> updateAction(ValueMap update, ValueMap keys = {}) {
        keys["type"] = "update";
        keys["update"] = std::move(update);
        auto action = QLActionFactory::createWithValueMap(state(), keys);
        EXPECT_TRUE(std::dynamic_pointer_cast<QLUpdateAction>(action));
        return action;
    }
};

// Sounds are told apart by pitch: the tests expect about 220 Hz from low.wav and about 440 Hz from
// high.wav.
class SoundUpdate : public UpdateStage {
protected:
    // Book music named "theme" on the low tone, as a play-sound or the book would start it.
    std::shared_ptr<quillon::QLAudio> playTheme() {
        auto theme =
            sound({{"audio_path", "low.wav"}, {"audio_type", "background"}, {"audio_name", "theme"}});
        theme->playAudio();
        return theme;
    }
    // Takes a point on the stage's clock, not a length of time, and plays the difference. Calls
    // must therefore go forward in time: after musicVolumeAt(0.5), musicVolumeAt(1.25) plays 0.75
    // s.
    float musicVolumeAt(double seconds) {
        play(seconds - now());
        return audio().getBackgroundMusicVolume();
    }
};

// The name decides what is replaced. The repeating "bird" uses the same file as the theme but
// another name, so it has to survive the swap.
TEST_F(SoundUpdate, ANewSoundTakesThePlaceOfTheRunningSoundsOfItsName) {
    playTheme();
    auto other =
        sound({{"audio_path", "low.wav"}, {"audio_name", "bird"}, {"duration", 9.0f}, {"repeat", true}});
    other->playAudio();
    play(0.5);
    updateAction({{"type", "audio"}, {"audio_path", "high.wav"}, {"audio_name", "theme"}, {"volume", 0.5f}})
        ->runAction(nullptr, nullptr);
    play(0.5);
    const auto running = player().getRunningAudio();
    ASSERT_EQ(running.size(), 2u);
    // The order matters: the old theme stood first, so finding the bird at 0 and the new theme at
    // 1 shows that the theme was taken out and its successor put at the end.
    EXPECT_EQ(running[0], other);
    EXPECT_EQ(running[1]->getName(), "theme");
    EXPECT_EQ(running[1]->getFilePath(), book.file("high.wav"));
    // Without a type it is looping music.
    EXPECT_EQ(running[1]->getAudioType(), "background");
    EXPECT_TRUE(running[1]->getRepeat());
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.5f);
    EXPECT_TRUE(audio().isEffectPlaying(other->getSoundID()));
}

// Two moments are kept apart here: the path is resolved when the action runs, the sound begins one
// second later.
TEST_F(SoundUpdate, TheSoundIsMadeAtTheRunAndStartsAfterItsStart) {
    playTheme();
    state().variables().setGlobalVariable("next", "high.wav");
    updateAction({{"type", "audio"}, {"audio_path", "{next}"}, {"audio_name", "theme"}, {"start", 1.0f}})
        ->runAction(nullptr, nullptr);
    // Changed after the run but during the one second wait. If the path were resolved at the start
    // of the sound, "{next}" would give low.wav and the second window would read 220 Hz instead of
    // 440.
    state().variables().setGlobalVariable("next", "low.wav");
    play(2.0);
    // The windows leave a gap around the change at 1.0 s, so that neither measures a mixture of
    // both tones.
    EXPECT_NEAR(frequency(0.1, 0.95), 220.0, 6.0);
    EXPECT_NEAR(frequency(1.1, 2.0), 440.0, 6.0);
}

// The fades follow each other rather than overlap: the old music falls for 1 s, then the new one
// rises for 0.5 s on the same channel.
TEST_F(SoundUpdate, AFadeOutTakesTheChannelToSilenceBeforeTheNewSoundStarts) {
    playTheme();
    updateAction({{"type", "audio"},
                  {"audio_path", "high.wav"},
                  {"audio_name", "theme"},
                  {"audio_type", "background"},
                  {"fade", ValueMap{{"out", 1.0f}, {"in", 0.5f}}}})
        ->runAction(nullptr, nullptr);
    // Halfway through the fade-out: 1 - 0.5 / 1.0 = 0.5.
    EXPECT_NEAR(musicVolumeAt(0.5), 0.5f, 0.03f);
    EXPECT_NEAR(musicVolumeAt(1.0), 0.0f, 0.03f);
    // A quarter second into the fade-in: (1.25 - 1.0) / 0.5 = 0.5. The tolerance is wider because
    // the volume changes twice as fast here.
    EXPECT_NEAR(musicVolumeAt(1.25), 0.5f, 0.05f);
    // The fade-in ends at 1.0 + 0.5 = 1.5 s, so the volume is steady by now and the tolerance can
    // be tight.
    EXPECT_NEAR(musicVolumeAt(1.6), 1.0f, 0.001f);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // Takes the clock from 1.6 to 2.0 s, which the last measuring window needs.
    play(0.4);
    EXPECT_NEAR(frequency(0.1, 0.9), 220.0, 6.0);
    EXPECT_NEAR(frequency(1.6, 2.0), 440.0, 6.0);
    // Pitch alone does not tell how strong the tone is, so the level is checked over the same
    // window.
    EXPECT_GT(loudness(1.6, 2.0), soundtest::audible);
    ASSERT_EQ(player().getRunningAudio().size(), 1u);
    EXPECT_EQ(player().getRunningAudio()[0]->getFilePath(), book.file("high.wav"));
}

// The same swap for effects, which are followed by sound ID instead of by the music channel.
TEST_F(SoundUpdate, AnEffectSwapStopsTheOldEffectOfItsName) {
    auto bell =
        sound({{"audio_path", "low.wav"}, {"audio_name", "bell"}, {"duration", 9.0f}, {"repeat", true}});
    // The bell repeats and lasts 9 s, so within this test of 1.2 s its end can come from the swap
    // but not from its own length.
    bell->playAudio();
    play(0.2);
    updateAction({{"type", "audio"},
                  {"audio_path", "high.wav"},
                  {"audio_name", "bell"},
                  {"audio_type", "effect"},
                  {"fade", ValueMap{{"out", 0.5f}}}},
                 {{"duration", 9.0f}})
        ->runAction(nullptr, nullptr);
    // The action ran at 0.2 s and fades out for 0.5 s, so the swap falls at about 0.7 s. Playing
    // on to 1.2 s leaves the window from 0.9 s wholly to the new effect.
    play(1.0);
    EXPECT_FALSE(audio().isEffectPlaying(bell->getSoundID()));
    const auto running = player().getRunningAudio();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0]->getFilePath(), book.file("high.wav"));
    EXPECT_TRUE(audio().isEffectPlaying(running[0]->getSoundID()));
    EXPECT_NEAR(frequency(0.9, 1.2), 440.0, 6.0);
}

// With a start time the swap waits as an action on the target node, so the life of that node
// decides whether it happens.
TEST_F(SoundUpdate, RunsOnItsTargetAndGoesWithIt) {
    playTheme();
    auto target = engine::Node::create();
    // The last argument is the tag, which "target_tag" 4 looks up among the children of the layer
    // given to runAction.
    bookLayer->addChild(target, 0, 4);
    updateAction({{"type", "audio"}, {"audio_path", "high.wav"}, {"audio_name", "theme"}, {"start", 0.5f}},
                 {{"target_tag", 4}})
        ->runAction(bookLayer.get(), nullptr);
    EXPECT_EQ(target->getNumberOfRunningActions(), 1u);
    // Removed before the 0.5 s start has passed. The waiting swap goes with the node, and the full
    // second played next shows that high.wav does not come later.
    target->removeFromParent();
    play(1.0);
    ASSERT_EQ(player().getRunningAudio().size(), 1u);
    EXPECT_EQ(player().getRunningAudio()[0]->getFilePath(), book.file("low.wav"));
}

// Incomplete maps, an unknown type and a missing target leave the theme playing.
TEST_F(SoundUpdate, DoesNothingWithoutWhatItNeeds) {
    playTheme();
    const ValueMap cases[]{
        {{"audio_path", "high.wav"}, {"audio_name", "theme"}},                    // no "type"
        {{"type", "audio"}, {"audio_name", "theme"}},                             // no "audio_path"
        {{"type", "sound"}, {"audio_path", "high.wav"}, {"audio_name", "theme"}}, // no such type
    };
    for (const ValueMap& update : cases)
        updateAction(update)->runAction(nullptr, nullptr);
    // A target tag that names no child of the layer.
    updateAction({{"type", "audio"}, {"audio_path", "high.wav"}, {"audio_name", "theme"}},
                 {{"target_tag", 9}})
        ->runAction(bookLayer.get(), nullptr);
    play(0.5);
    ASSERT_EQ(player().getRunningAudio().size(), 1u);
    EXPECT_EQ(player().getRunningAudio()[0]->getFilePath(), book.file("low.wav"));
    // These cases are silent, unlike a picture path outside the book or a target of the wrong
    // kind, which leave a line in the log.
    EXPECT_THAT(logLines, IsEmpty());
}

// Pictures and texts on an off-screen surface.
class PictureUpdate : public UpdateStage {
protected:
    // Textures need a current context, so the surface comes before the sprite and the label. The
    // stage is set up first because the book folder and the layer are used below.
    void SetUp() override {
        SoundStage::SetUp();
        // A context for the textures; the frames need not be drawn.
        surface = engine::HeadlessSurface::create(64, 64);
        ASSERT_TRUE(surface);
        surface->makeCurrent();
        // The two pictures differ in size, so the width of the texture tells which one is shown: 4
        // for the first, 8 for the second.
        for (const auto& [name, size] : {std::pair{"first.png", 4}, std::pair{"second.png", 8}}) {
            // Four bytes per pixel, 4 * 4 * 4 = 64 for the first picture, with each byte at 255
            // for opaque white.
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size * size * 4), 255);
            engine::Image image;
            image.initWithRawData(std::move(pixels), size, size, engine::Image::Format::RGBA8);
            ASSERT_TRUE(image.saveToFile(book.file(name)));
        }
        picture = engine::Sprite::create(book.file("first.png"));
        ASSERT_TRUE(picture);
        // Below the full 255, so that a fade which returned to full opacity instead of the earlier
        // value would be noticed.
        picture->setOpacity(200);
        bookLayer->addChild(picture, 0, 5);
        // The assets path belongs to a shared instance and outlives the test, so the old value is
        // kept for TearDown to put back.
        previousAssets_ = engine::FileUtils::getInstance().getAppAssetsPath();
        engine::FileUtils::getInstance().setAppAssetsPath(QUILLON_BINARY_DIR "/assets");
        text = engine::Label::create("before", "Wobbleton Bold.ttf", 20);
        ASSERT_TRUE(text);
        text->setOpacity(150);
        bookLayer->addChild(text, 0, 6);
    }
    void TearDown() override {
        engine::FontAtlasCache::getInstance().removeAllFonts();
        engine::FileUtils::getInstance().setAppAssetsPath(previousAssets_);
        // Every texture goes while the surface that made it is still there.
        bookLayer->removeAllChildren();
        // The fixture shares ownership of both nodes. Taking them off the layer does not destroy
        // them while these pointers remain, and their textures would stay too.
        picture.reset();
        text.reset();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::ProgramCache::getInstance().purge();
        SoundStage::TearDown();
        // Last, because the purges above need the context this surface provides.
        surface.reset();
    }
    // Gives 0 without a texture, which matches neither picture, so a lost texture fails the test
    // instead of crashing it.
    float pictureWidth() const {
        return picture->getTexture() ? picture->getTexture()->getContentSize().width : 0.0f;
    }

    std::shared_ptr<engine::HeadlessSurface> surface;
    std::shared_ptr<engine::Sprite> picture;
    std::shared_ptr<engine::Label> text;

private:
    std::string previousAssets_;
};

// One "cross" time covers both halves: 0.5 s out, the swap at the lowest point, 0.5 s back in.
TEST_F(PictureUpdate, CrossFadesThePictureOutAndBackToTheOpacityItHad) {
    updateAction({{"type", "image"}, {"image_path", "second.png"}, {"fade", ValueMap{{"cross", 1.0f}}}},
                 {{"target_tag", 5}})
        ->runAction(bookLayer.get(), bookLayer.get());
    play(0.25);
    // The fade-out starts with the call at the end of the first frame.
    EXPECT_NEAR(picture->getOpacity(), 200 * (1 - (0.25 - soundtest::frame) / 0.5), 2);
    EXPECT_EQ(pictureWidth(), 4.0f);
    // The clock is at 0.55 s, just past the middle, so the second picture is in place while the
    // fade-in is still running.
    play(0.3);
    EXPECT_EQ(pictureWidth(), 8.0f);
    play(0.5);
    EXPECT_EQ(picture->getOpacity(), 200);
}

// The checks at 0.4 s and 0.6 s enclose the start at 0.5 s, and the opacity stays at 200 since
// there is nothing to fade.
TEST_F(PictureUpdate, WithoutFadesTheSwapIsAtOnceAfterItsStart) {
    auto action = updateAction({{"type", "image"}, {"image_path", "second.png"}, {"start", 0.5f}});
    action->runAction(nullptr, picture.get()); // target tag 0: the node it is run on
    play(0.4);
    EXPECT_EQ(pictureWidth(), 4.0f);
    play(0.2);
    EXPECT_EQ(pictureWidth(), 8.0f);
    EXPECT_EQ(picture->getOpacity(), 200);
}

TEST_F(PictureUpdate, APictureOutsideTheBookIsRefusedAndThePictureStays) {
    updateAction({{"type", "image"}, {"image_path", "../second.png"}})->runAction(nullptr, picture.get());
    play(0.2);
    EXPECT_EQ(pictureWidth(), 4.0f);
    // An unchanged width would also be seen if the action had not run at all. The one log line
    // shows that the path was looked at and refused.
    EXPECT_EQ(linesMentioning("../second.png"), 1);
}

TEST_F(PictureUpdate, ATextChangesAfterItsFadeOutAndFadesBackIn) {
    updateAction({{"type", "text"}, {"text", "after"}, {"fade", ValueMap{{"out", 0.5f}, {"in", 0.5f}}}},
                 {{"target_tag", 6}})
        ->runAction(bookLayer.get(), nullptr);
    play(0.4);
    EXPECT_EQ(text->getString(), "before");
    // About 150 * (1 - 0.4 / 0.5) = 30; the limit of 60 leaves room for a late first frame.
    EXPECT_LT(text->getOpacity(), 60);
    // At 0.6 s the fade-out is over and the string has changed; the fade-in ends at about 1.0 s,
    // before the last check at 1.1 s.
    play(0.2);
    EXPECT_EQ(text->getString(), "after");
    play(0.5);
    EXPECT_EQ(text->getOpacity(), 150);
}

// Unlike a picture update, a text update without a tag does not fall back on the node it is run
// on, even when that node is a text. The other two actions name each other's targets: tag 5 is the
// picture, tag 6 the text.
TEST_F(PictureUpdate, ATextUpdateNeedsATargetTagAndTheRightKindOfTarget) {
    updateAction({{"type", "text"}, {"text", "after"}})->runAction(bookLayer.get(), text.get());
    updateAction({{"type", "text"}, {"text", "after"}}, {{"target_tag", 5}})
        ->runAction(bookLayer.get(), nullptr);
    updateAction({{"type", "image"}, {"image_path", "second.png"}}, {{"target_tag", 6}})
        ->runAction(bookLayer.get(), nullptr);
    play(0.2);
    EXPECT_EQ(text->getString(), "before");
    EXPECT_EQ(pictureWidth(), 4.0f);
    // One line, from the action aimed at the picture; the action without a tag does not add this
    // message.
    EXPECT_EQ(linesMentioning("is not a text"), 1);
    EXPECT_EQ(linesMentioning("is not a picture"), 1);
}

} // namespace
