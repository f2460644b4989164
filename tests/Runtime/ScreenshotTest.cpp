/*
 * Takes screenshots from buttons in a two-page book and follows each one from the press to its
 * results. The press tells the host a path, the next drawn frame writes the file, and about a
 * quarter of a second later the shutter sounds and a white veil flashes over the window. The
 * fixture joins three outputs: the bridge's record of calls, the pixels of the off-screen surface
 * and the recording of the loopback audio device. A test has to call openBook before pressing
 * anything, and then run frames to let the delayed parts happen.
 */
#include "NavigationStage.h"

#include "Engine/Audio/AudioEngine.h"
#include "Engine/Nodes/LayerColor.h"
#include "Engine/Render/Image.h"
#include "Runtime/HudScene.h"

#include <cmath>
#include <filesystem>

using namespace navigationtest;

namespace {

// The host's bridge, which also notes whether the file was there when the host was told of it.
class ShotBridge : public loadingtest::RecordingBridge {
public:
    // The base records the call first, so each path it notes has one entry in fileWasThere at the
    // same position.
    void saveImage(const std::string& path) override {
        RecordingBridge::saveImage(path);
        fileWasThere.push_back(std::filesystem::exists(path));
    }
    std::vector<bool> fileWasThere;
};

// Alpha is left out of the comparison, so a test that cares about it checks it separately. The
// channels are printed as int so that a failure shows numbers and not characters.
MATCHER_P2(IsColourWithin, colour, tolerance, "") {
    *result_listener << "(" << int(arg.r) << ", " << int(arg.g) << ", " << int(arg.b) << ")";
    return std::abs(arg.r - colour.r) <= tolerance && std::abs(arg.g - colour.g) <= tolerance &&
           std::abs(arg.b - colour.b) <= tolerance;
}
MATCHER_P(IsColour, colour, "") {
    // With a tolerance of 6, blue still matches (6, 6, 249) but not (7, 0, 255).
    return ExplainMatchResult(IsColourWithin(colour, 6), arg, result_listener);
}

constexpr engine::Color4B blue{0, 0, 255, 255};
constexpr engine::Color4B green{0, 255, 0, 255};
constexpr engine::Color4B white{255, 255, 255, 255};

// A blue page with a green rectangle on its left and a red head-up one on its right, and buttons for the
// screenshots; the second page shows "shot.png" across the window.
class Screenshots : public BookStage {
protected:
    // Both pointers share one bridge: the stage reports through its own, while shots keeps the
    // derived type so that fileWasThere can be read.
    Screenshots() { bridge = shots; }
    void SetUp() override {
        BookStage::SetUp();
        // The rate has to agree with the 44100 in loudness, which turns seconds into samples with
        // it.
        engine::AudioEngine::getInstance().openLoopbackDevice(44100, true);
        drawOffScreen();
    }

    // Positions are fractions of the 1136 by 640 window. The green rectangle's centre is at (0.25
    // * 1136, 0.5 * 640) = (284, 320) and the red one's at (852, 320), which are the points the
    // tests sample.
    void openBook() {
        ValueMap hud = rectangle(3, "255 0 0", {0.75f, 0.5f}, {0.2f, 0.2f});
        hud["hud"] = true;
        ValueVector first{rectangle(2, "0 255 0", {0.25f, 0.5f}, {0.2f, 0.2f}), hud};
        const char* names[] = {"shot.png", "photos/shot.jpg", "../../escape.png", "shot.bmp"};
        // The index sets both the tag and the column: button 2 has tag 102, stands at x = 0.25 and
        // asks for "../../escape.png". pressShot repeats the same formula, so the two must change
        // together.
        for (int i = 0; i < 4; ++i)
            first.push_back(
                button(100 + i, {0.05f + 0.1f * i, 0.1f}, {global("screenshot", {{"name", names[i]}})}));
        first.push_back(button(105, {0.55f, 0.1f}, {global("next")}));
        const ValueMap picture{{"type", "image"},
                               {"tag", 2},
                               {"screenshot_path", "shot.png"},
                               {"position", ValueMap{{"x", 0.5f}, {"y", 0.5f}}}};
        open({{"pages", ValueVector{page("one", "0 0 255", first), page("two", "0 0 0", {picture})}}});
    }
    void pressShot(int index) { press({0.05f + 0.1f * index, 0.1f}); }

    std::string inBook(const std::string& name) const { return bookFolder() + "/bookassets/" + name; }
    engine::Image screen() { return engine::readSurfacePixels(*surface); }
    // The pixel under a window point (origin bottom left).
    static engine::Color4B at(const engine::Image& image, float x, float y) {
        // Image rows count from the top, hence the flip: y = 500 in a 640 pixel high image is row
        // 640 - 1 - 500 = 139.
        return image.getPixel(static_cast<int>(x), image.getHeight() - 1 - static_cast<int>(y));
    }
    // How loud the last stretch of the recording is.
    static double loudness(double seconds) {
        const auto& samples = engine::AudioEngine::getInstance().getRecording();
        // The recording interleaves two channels, so 0.1 seconds is 4410 * 2 = 8820 samples. The
        // count is capped at what has been recorded, which keeps the start index below from
        // wrapping around.
        const std::size_t count = std::min(samples.size(), static_cast<std::size_t>(seconds * 44100.0) * 2);
        double sum = 0.0;
        for (std::size_t i = samples.size() - count; i < samples.size(); ++i)
            sum += double(samples[i]) * samples[i];
        // This is the root mean square; an empty stretch gives 0 instead of a division by zero.
        return count ? std::sqrt(sum / double(count)) : 0.0;
    }
    std::vector<std::string> images() const {
        std::vector<std::string> told;
        // The prefix with its space is six characters long, and substr(6) leaves the bare path.
        for (const auto& call : bridge->calls)
            if (call.rfind("image ", 0) == 0) told.push_back(call.substr(6));
        return told;
    }
    // The white veils on the head-up layer.
    std::size_t flashes() {
        std::size_t count = 0;
        for (const auto& child : state().getHudLayer()->getChildren()) {
            const auto* veil = dynamic_cast<const engine::LayerColor*>(child.get());
            // The colour compared has no alpha, so a veil that has half faded still counts.
            if (veil && veil->getColor() == engine::Color3B{255, 255, 255}) ++count;
        }
        return count;
    }

    std::shared_ptr<ShotBridge> shots = std::make_shared<ShotBridge>();
};

TEST_F(Screenshots, TheHostIsToldThenThePictureLandsAndAPictureNamingItShowsIt) {
    openBook();
    pressShot(0);
    // No frame is run between the press and this check, so the host has to be told while the press
    // is handled.
    ASSERT_EQ(images(), std::vector<std::string>{inBook("shot.png")});
    EXPECT_EQ(shots->fileWasThere, std::vector<bool>{false}) << "the host learns the path first";
    frame();
    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(inBook("shot.png")));
    // These are the eight bytes that open a PNG file, so a picture in another format under this
    // name would fail.
    EXPECT_EQ(test::readFile(inBook("shot.png")).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    ASSERT_EQ(shot.getWidth(), 1136);
    ASSERT_EQ(shot.getHeight(), 640);
    EXPECT_THAT(at(shot, 284, 320), IsColour(green));
    // This point is the centre of the red rectangle, yet the page's blue is found there.
    EXPECT_THAT(at(shot, 852, 320), IsColour(blue)) << "the head-up layer is not in the picture";
    EXPECT_THAT(at(shot, 568, 500), IsColour(blue));
    EXPECT_EQ(at(shot, 568, 500).a, 255);

    press({0.55f, 0.1f});
    ASSERT_TRUE(waitForNewPage());
    frame();
    const engine::Image page = screen();
    // The picture covers the window from its centre, so the green rectangle comes out at the same
    // point as on the first page.
    EXPECT_THAT(at(page, 284, 320), IsColour(green)) << "the second page shows the picture";
    EXPECT_THAT(at(page, 852, 320), IsColour(blue));
}

TEST_F(Screenshots, AQuarterOfASecondLaterTheCameraSoundsAndTheScreenFlashes) {
    openBook();
    auto& audio = engine::AudioEngine::getInstance();
    audio.renderLoopbackFor(0.1);
    pressShot(0);
    frames(10);
    // loudness looks back over the last 0.1 seconds, so rendering just that much first keeps older
    // sound out of the measurement.
    audio.renderLoopbackFor(0.1);
    EXPECT_LT(loudness(0.1), 4.0) << "nothing yet";
    EXPECT_EQ(flashes(), 0u);

    // Ten frames were still short of the quarter second; eighteen are past it.
    frames(8);
    audio.renderLoopbackFor(0.1);
    EXPECT_GT(loudness(0.1), 100.0) << "the shutter";
    ASSERT_EQ(flashes(), 1u);
    frames(3);
    // At its whitest, over the page and its head-up objects.
    EXPECT_THAT(at(screen(), 568, 500), IsColourWithin(white, 24));
    EXPECT_THAT(at(screen(), 852, 320), IsColourWithin(white, 24));
    frames(70);
    EXPECT_EQ(flashes(), 0u) << "the veil goes once it has faded";
    EXPECT_THAT(at(screen(), 568, 500), IsColour(blue));
}

TEST_F(Screenshots, JpegToASubfolderAndNamesThatCannotBeWritten) {
    openBook();
    pressShot(1);
    frame();
    EXPECT_EQ(test::readFile(inBook("photos/shot.jpg")).substr(0, 2), "\xff\xd8");
    EXPECT_EQ(images(), std::vector<std::string>{inBook("photos/shot.jpg")});

    // The first shot's veil has to be gone by now, or it would be counted with the two expected
    // below.
    frames(60);
    pressShot(2);
    pressShot(3);
    frames(16);
    // The name climbs two folders up from bookassets, which would put the file here.
    EXPECT_FALSE(std::filesystem::exists(temp.file("storage/escape.png")));
    EXPECT_FALSE(std::filesystem::exists(inBook("shot.bmp")));
    EXPECT_EQ(images().size(), 1u) << "the host is told only of files that will be there";
    EXPECT_TRUE(log.contains("escape.png"));
    EXPECT_TRUE(log.contains("a screenshot is saved as .png or .jpg, not as shot.bmp"));
    EXPECT_EQ(flashes(), 2u) << "the camera still answers the reader";
}

TEST_F(Screenshots, APageChangeWithinAQuarterOfASecondDropsTheFlashButTheFileIsWritten) {
    openBook();
    pressShot(0);
    press({0.55f, 0.1f});
    engine::AudioEngine::getInstance().renderLoopbackFor(0.1);
    // The count is checked at each frame, because a veil that came and went would escape a single
    // check at the end.
    for (int i = 0; i < 60; ++i) {
        frame();
        EXPECT_EQ(flashes(), 0u);
    }
    engine::AudioEngine::getInstance().renderLoopbackFor(0.5);
    // The 0.6 seconds span both stretches rendered since the press, 0.1 and 0.5.
    EXPECT_LT(loudness(0.6), 4.0);
    EXPECT_TRUE(std::filesystem::exists(inBook("shot.png")));
}

} // namespace
