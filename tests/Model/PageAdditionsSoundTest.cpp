/*
 * Plays a sound that belongs to a page, removes it by its audio name and checks the result in
 * three places: the measured loudness, the player's running audio and the page's own list.
 */
#include "Model/Sound/SoundStage.h"

#include "Model/QLPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::ValueMap;
using engine::ValueVector;

namespace {

using PageAdditionsSound = soundtest::SoundStage;

TEST_F(PageAdditionsSound, AudioNamesStopThePlayingSoundAndDropItFromThePage) {
    auto rain = sound({{"audio_path", "low.wav"}, {"audio_name", "rain"}, {"duration", 4}});
    auto echo = sound({{"audio_path", "high.wav"}, {"audio_name", "rain"}});
    auto wind = sound({{"audio_path", "high.wav"}, {"audio_name", "wind"}, {"duration", 4}});
    quillon::QLPage page(state());
    page.audios = {rain, wind, echo, rain};
    rain->playAudio();
    play(0.5);
    ASSERT_GT(loudness(0.1, 0.5), soundtest::audible);
    ASSERT_EQ(player().getRunningAudio().size(), 1u);

    // "thunder" matches no sound and does no harm. "rain" takes out three of the four entries: the
    // doubled rain and echo, which was never played.
    page.removeObjects({{"audio_names", ValueVector{"rain", "thunder"}}});
    const double stoppedAt = now();
    play(0.5);

    // The first 0.1 after the stop is left out of the measurement.
    EXPECT_LT(loudness(stoppedAt + 0.1, now()), soundtest::silence);
    EXPECT_TRUE(player().getRunningAudio().empty());
    EXPECT_EQ(page.audios, std::vector<std::shared_ptr<quillon::QLAudio>>{wind});
}

} // namespace
