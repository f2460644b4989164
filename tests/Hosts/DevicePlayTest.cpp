// What a book asks of the device reaches the host, whatever the pages did to their listeners.

#include "Hosts/PlayerRun.h"

#include <gtest/gtest.h>

using engine::ValueMap;
using engine::ValueVector;

namespace {

class DevicePlay : public player_test::PlayerRun {};

// The page scene removes every listener as it comes; the vibration still reaches the player, which says
// so on its log.
TEST_F(DevicePlay, AVibrationReachesTheHostFromAPlayedPage) {
    const auto book =
        writePage("shake", {player_test::rectangle(1, "200 0 0", 0.5f, 0.5f, 0.5f,
                                                   {ValueMap{{"type", "vibrate"}, {"duration", 0.25}}})});
    const auto run = play(book, "wait-page\ntap 0.5 0.5\nframes 2\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.logged("vibrate 0.250 s")) << run.err;
}

} // namespace
