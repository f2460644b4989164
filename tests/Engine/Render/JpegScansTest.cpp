/*
 * Decodes in-memory JPEGs with many scans and checks both sides of limits::maxJpegScans. The
 * fixture collects log lines while decode() fills the shared image under the name scans.jpg, which
 * the refusal message repeats.
 */
#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Image.h"

#include "support/ManyScanJpeg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class JpegScans : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    // The sink captures this, so it has to be replaced before the fixture is destroyed.
    void TearDown() override { setLogSink(std::move(previous_)); }

    bool decode(const std::string& bytes) {
        return image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                       "scans.jpg");
    }

    Image image;
    std::vector<std::string> logs;

private:
    LogSink previous_;
};

TEST_F(JpegScans, AsManyScansAsTheLimitDecode) {
    ASSERT_TRUE(decode(pictures::manyScanJpeg(24, 16, limits::maxJpegScans)))
        << (logs.empty() ? "" : logs.front());
    EXPECT_EQ(image.getWidth(), 24);
    EXPECT_EQ(image.getHeight(), 16);
    // Every coefficient is zero: the middle grey.
    EXPECT_NEAR(image.getPixel(12, 8).r, 128, 1);
}

TEST_F(JpegScans, OneScanMoreIsRefusedWithOneLine) {
    EXPECT_FALSE(decode(pictures::manyScanJpeg(24, 16, limits::maxJpegScans + 1)));
    EXPECT_TRUE(image.isEmpty());
    // Comparing the whole vector makes a second line fail too. The 100 is spelled out, so a new
    // limit means a new text here.
    EXPECT_EQ(logs, std::vector<std::string>{"Picture scans.jpg has more than 100 scans, above the limit"});
}

} // namespace
