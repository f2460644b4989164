/*
 * Tests reading and writing of PNG and JPEG pictures, above all that bad input is refused. Files
 * are either built by hand, byte by byte, or saved from noise and then cut or altered, and
 * decode() feeds them to the fixture's one image. A refusal shows in three places: the false
 * result, an empty image and a line in the log, which the fixture collects through a sink of its
 * own. The remaining tests save pictures and load them again to compare pixels.
 */
#include "Engine/Render/Image.h"
#include "Engine/Core/Log.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

using namespace engine;

namespace {

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds this, so the sink must not outlive the fixture: setLogSink hands back
        // the one it replaces, and TearDown puts that in place again.
        previous_ = setLogSink([this](const std::string& line) { logs.push_back(line); });
    }
    void TearDown() override { setLogSink(std::move(previous_)); }

    std::string lastLog() const { return logs.empty() ? std::string() : logs.back(); }

    // Noise compresses badly, so that a cut file is missing real image data.
    static Image noise(int w, int h, Image::Format format) {
        // A fixed seed gives the same pixels on every run, so a failure can be repeated.
        std::mt19937 random(7);
        std::vector<std::uint8_t> pixels(
            static_cast<std::size_t>(w * h * (format == Image::Format::RGBA8 ? 4 : 3)));
        for (auto& byte : pixels)
            byte = static_cast<std::uint8_t>(random());
        Image image;
        image.initWithRawData(std::move(pixels), w, h, format);
        return image;
    }

    // Decodes into the shared image, so a test can check what a failed decode leaves of an earlier
    // picture.
    bool decode(const std::string& bytes) {
        return image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                       "test");
    }

    Image image;
    std::vector<std::string> logs;
    test::TempDir dir;

private:
    LogSink previous_;
};

// Most significant byte first, as PNG stores its numbers: 100000 is 0x000186a0 and goes out as 00
// 01 86 a0.
void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

// The length counts the data alone, while the checksum covers type and data but not the length.
// Both have to be right, or a decoder could refuse the file for the chunk and not for the size
// under test.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    putBigEndian(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                       static_cast<uInt>(body.size()))));
}

// A well-formed PNG header that claims a size, followed by a few bytes of image data and the end.
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    // The explicit lengths here and below keep the zero bytes, at which a plain C string would
    // end.
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, no filter, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    putChunk(png, "IEND", "");
    return png;
}

} // namespace

TEST_F(ImageTest, PngHeaderAboveTheLimitIsRefusedBeforeDecoding) {
    // At four bytes a pixel this size would need 40,000,000,000 bytes, so the check has to come
    // before the pixels are allocated.
    EXPECT_FALSE(decode(pngClaiming(100000, 100000)));
    EXPECT_TRUE(image.isEmpty());
    // The refusal names the size from the header: no pixel was decoded to find it out.
    EXPECT_NE(lastLog().find("100000 x 100000"), std::string::npos) << lastLog();
}

TEST_F(ImageTest, JpegHeaderAboveTheLimitIsRefusedBeforeDecoding) {
    // A real JPEG, so that the size in its frame header is all that is changed.
    ASSERT_TRUE(noise(16, 16, Image::Format::RGB8).saveToFile(dir.file("small.jpg")));
    std::string jpeg = test::readFile(dir.file("small.jpg"));
    // The frame header (FFC0): length, precision, then height and width.
    const auto frame = jpeg.find("\xff\xc0");
    ASSERT_NE(frame, std::string::npos);
    // Offsets from the marker: 2 bytes of marker, 2 of length and 1 of precision put the height at
    // 5 and 6 and the width at 7 and 8, high byte first.
    jpeg[frame + 5] = jpeg[frame + 7] = static_cast<char>(0xea); // 60000 = 0xea60
    jpeg[frame + 6] = jpeg[frame + 8] = static_cast<char>(0x60);
    EXPECT_FALSE(decode(jpeg));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_NE(lastLog().find("60000 x 60000"), std::string::npos) << lastLog();
}

TEST_F(ImageTest, HeaderAtTheLimitIsNotRefusedForItsSize) {
    // 8192 a side is allowed: the header passes, and the missing pixels are what fails.
    EXPECT_FALSE(decode(pngClaiming(8192, 8192)));
    EXPECT_EQ(lastLog().find("above the limit"), std::string::npos) << lastLog();
}

struct Cut {
    const char* name;
    const char* extension;
    Image::Format format;
    double keep; // share of the file kept
};
// Lets GoogleTest print the name of a failing case instead of the bytes of the struct.
void PrintTo(const Cut& cut, std::ostream* out) { *out << cut.name; }

class TruncatedImage : public ImageTest, public ::testing::WithParamInterface<Cut> {};

TEST_P(TruncatedImage, IsRefusedWithALogLine) {
    const Cut cut = GetParam();
    const std::string path = dir.file(std::string("noise") + cut.extension);
    ASSERT_TRUE(noise(64, 64, cut.format).saveToFile(path));
    const std::string whole = test::readFile(path);
    // The whole file has to decode first, so that the refusal below is due to the cut alone. It
    // also fills the image, and the check for an empty one then shows that a failed decode drops
    // the old picture.
    ASSERT_TRUE(decode(whole));
    // Leaves only the lines of the cut file to count.
    logs.clear();
    EXPECT_FALSE(decode(whole.substr(0, static_cast<std::size_t>(whole.size() * cut.keep))));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_EQ(logs.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cuts, TruncatedImage,
                         ::testing::Values(Cut{"PngHalf", ".png", Image::Format::RGBA8, 0.5},
                                           Cut{"PngHeaderOnly", ".png", Image::Format::RGB8, 0.02},
                                           Cut{"JpegHalf", ".jpg", Image::Format::RGB8, 0.5},
                                           Cut{"JpegInTheTables", ".jpg", Image::Format::RGB8, 0.01}),
                         [](const ::testing::TestParamInfo<Cut>& info) { return info.param.name; });

TEST_F(ImageTest, DamagedOrUnknownDataIsRefused) {
    ASSERT_TRUE(noise(32, 32, Image::Format::RGBA8).saveToFile(dir.file("noise.png")));
    std::string png = test::readFile(dir.file("noise.png"));
    // Noise hardly compresses, so the middle of the file is image data and not a header. XOR with
    // a value other than zero changes each of the 64 bytes.
    for (std::size_t i = png.size() / 2; i < png.size() / 2 + 64; ++i)
        png[i] = static_cast<char>(png[i] ^ 0x5a);
    EXPECT_FALSE(decode(png));
    EXPECT_FALSE(decode("GIF89a and so on"));
    EXPECT_FALSE(decode(""));
    EXPECT_FALSE(image.initWithImageFile(dir.file("missing.png")));
    // One line for each of the four refusals: damaged, unknown, empty and missing.
    EXPECT_EQ(logs.size(), 4u);
}

TEST_F(ImageTest, PngKeepsEveryPixelAndJpegComesClose) {
    const Image rgba = noise(9, 7, Image::Format::RGBA8);
    ASSERT_TRUE(rgba.saveToFile(dir.file("sub/dir/noise.png"))); // folders are made
    ASSERT_TRUE(image.initWithImageFile(dir.file("sub/dir/noise.png")));
    EXPECT_EQ(image.getFormat(), Image::Format::RGBA8);
    EXPECT_EQ(image.getWidth(), 9);
    EXPECT_EQ(image.getHeight(), 7);
    EXPECT_EQ(image.getData(), rgba.getData());

    // Rows of 5 x 3 = 15 bytes are no multiple of four, so padding wrongly kept in the rows would
    // show up as a difference.
    const Image rgb = noise(5, 3, Image::Format::RGB8);
    // The capital extension must be recognised too.
    ASSERT_TRUE(rgb.saveToFile(dir.file("noise.PNG")));
    ASSERT_TRUE(image.initWithImageFile(dir.file("noise.PNG")));
    EXPECT_EQ(image.getFormat(), Image::Format::RGB8);
    EXPECT_EQ(image.getData(), rgb.getData());

    // A JPEG of a flat colour (alpha dropped) decodes to nearly the same colour.
    std::vector<std::uint8_t> flat;
    for (int i = 0; i < 16 * 16; ++i)
        flat.insert(flat.end(), {200, 100, 50, 77});
    Image orange;
    ASSERT_TRUE(orange.initWithRawData(flat, 16, 16, Image::Format::RGBA8));
    ASSERT_TRUE(orange.saveToFile(dir.file("orange.jpg")));
    ASSERT_TRUE(image.initWithImageFile(dir.file("orange.jpg")));
    EXPECT_EQ(image.getFormat(), Image::Format::RGB8);
    const Color4B pixel = image.getPixel(8, 8);
    EXPECT_NEAR(pixel.r, 200, 3);
    EXPECT_NEAR(pixel.g, 100, 3);
    EXPECT_NEAR(pixel.b, 50, 3);
    // JPEG stores no alpha, so the 77 is gone and the pixel reads as opaque.
    EXPECT_EQ(pixel.a, 255);

    // The extension picks the format, and one that cannot be written makes the save fail.
    EXPECT_FALSE(orange.saveToFile(dir.file("orange.gif")));
}
