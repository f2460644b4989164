// A picture that costs far more to decode than its few bytes suggest, met on a page of a book.

#include "Hosts/PlayerRun.h"
#include "support/ManyScanJpeg.h"
#include "support/TestSupport.h"

#include "Engine/Render/Image.h"

#include <gtest/gtest.h>

#include <string>

using engine::ValueMap;
using engine::ValueVector;

namespace {

class PictureScansPlay : public player_test::PlayerRun {};

ValueMap picture(int tag, const char* file, float x) {
    return ValueMap{{"type", "image"},
                    {"tag", tag},
                    {"image_path", file},
                    {"position", player_test::point(x, 0.5f)},
                    {"size", ValueMap{{"width", 0.2f}, {"height", 0.2f}}}};
}

// 150 KB that claim 8192 x 8192 pixels and repeat one scan 2000 times: the decoder gives up at the limit
// of scans, the picture is left out with one line, and the page goes on with everything else on it.
TEST_F(PictureScansPlay, APictureOfEndlessScansIsRefusedAndThePageGoesOn) {
    const ValueMap page{
        {"objects", ValueVector{picture(1, "endless.jpg", 0.25f), picture(2, "progressive.jpg", 0.75f),
                                player_test::rectangle(3, "0 200 0", 0.5f, 0.5f, 0.1f)}}};
    const auto book =
        writeBook("scans", player_test::bookOf({page}),
                  {{"bookassets/endless.jpg", pictures::manyScanJpeg(8192, 8192, 2000)},
                   {"bookassets/progressive.jpg",
                    test::readFile(QUILLON_SOURCE_DIR "/tests/Hosts/pictures/progressive.jpg")}});
    const std::string shot = temp.file("page.png");
    const auto run = play(book, "wait-page\nsnapshot " + shot + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.timesLogged("has more than 100 scans, above the limit"), 1u) << run.err;
    EXPECT_TRUE(run.logged("endless.jpg has more than 100 scans")) << run.err;

    engine::Image snapshot;
    ASSERT_TRUE(snapshot.initWithImageFile(shot));
    // The ordinary progressive picture (ten scans) and the square are drawn; the refused one is not.
    const engine::Color4B ordinary = snapshot.getPixel(852, 320), square = snapshot.getPixel(568, 320),
                          refused = snapshot.getPixel(284, 320);
    EXPECT_NEAR(ordinary.r, 0x20, 4);
    EXPECT_NEAR(ordinary.b, 0xd0, 4);
    EXPECT_EQ(square.g, 200);
    EXPECT_EQ(refused.r + refused.g + refused.b, 0);
}

} // namespace
