/*
 * Encodes known cells as csv, base64, zlib and gzip text and checks that decodeLayerCells returns
 * exactly those cells, or nothing and a fault with the expected words. The helpers chain: bytesOf
 * lays the cells out as bytes, packed compresses them and base64 turns the result into text. The
 * constants built with them start up from top to bottom, so four has to stand above raw, and raw
 * above zlibbed.
 */
#include "Engine/Nodes/TMXLayerData.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Cells as a map file stores them: 32 bits each, least significant byte first.
std::string bytesOf(const std::vector<std::uint32_t>& cells) {
    std::string bytes;
    for (const std::uint32_t cell : cells) {
        // Shifting by 0, 8, 16 and 24 fixes the byte order on any machine: 0x80000002 becomes 02
        // 00 00 80.
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((cell >> shift) & 0xff);
    }
    return bytes;
}

std::string packed(const std::string& bytes, bool gzip) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8,
                 Z_DEFAULT_STRATEGY);
    // The bound depends on the settings above, so it is asked for after deflateInit2. With room
    // for the worst case, a single deflate call with Z_FINISH ends the stream.
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Without the cut, the unused zeros of the buffer would follow the stream.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string base64(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : bytes) {
        // Without the cast, a byte of 0x80 or more would be sign extended where char is signed,
        // and overwrite the bits still held.
        bits = (bits << 8) | static_cast<unsigned char>(c);
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += alphabet[(bits >> held) & 63];
        }
    }
    if (held > 0) text += alphabet[(bits << (6 - held)) & 63];
    while (text.size() % 4)
        text += '=';
    return text;
}

// A plain gid, one with the top bit set, an empty cell and the largest 32-bit value, so that a
// signed or narrower type on the way would show.
const std::vector<std::uint32_t> four{1, 0x80000002u, 0, 0xffffffffu};

struct Case {
    const char* name;
    std::string text;
    TMXDataFormat format;
    // Empty when the four cells above come out.
    std::string fault;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class LayerCells : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(LayerCells, ComeOutWholeOrNotAtAll) {
    const Case& c = GetParam();
    std::string fault;
    const auto cells = decodeLayerCells(c.text, c.format, four.size(), fault);
    if (c.fault.empty()) {
        ASSERT_TRUE(cells) << fault;
        EXPECT_EQ(*cells, four);
    } else {
        EXPECT_FALSE(cells);
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

using F = TMXDataFormat;
const std::string raw = bytesOf(four);
const std::string five = bytesOf({1, 0x80000002u, 0, 0xffffffffu, 7});
const std::string zlibbed = packed(raw, false);

// 12 bytes are three whole cells, and 15 bytes three and a part. The bad checksum replaces the
// last byte of the Adler-32 sum, 0x80 for these cells, so the data unpack and the sum alone is
// wrong.
INSTANTIATE_TEST_SUITE_P(
    Formats, LayerCells,
    ::testing::Values(
        Case{"Csv", "1,2147483650,0,4294967295", F::Csv, ""},
        Case{"CsvInRowsWithATrailingComma", "\n  1, 2147483650,\n 0 ,4294967295,\n", F::Csv, ""},
        Case{"CsvShort", "1,2,3", F::Csv, "fewer cells"}, Case{"CsvEmpty", " \n", F::Csv, "fewer cells"},
        Case{"CsvLong", "1,2,3,4,5", F::Csv, "more cells"},
        Case{"CsvWord", "1,x,3,4", F::Csv, "not a whole number"},
        Case{"CsvEmptyCell", "1,,3,4", F::Csv, "not a whole number"},
        Case{"CsvNegative", "1,-2,3,4", F::Csv, "not a whole number"},
        Case{"CsvAbove32Bits", "1,2,3,4294967296", F::Csv, "above 32 bits"},
        Case{"Base64", base64(raw), F::Base64, ""},
        Case{"Base64InLines", "\n   " + base64(raw).insert(8, "\n   ") + "\n  ", F::Base64, ""},
        Case{"Base64OfTooFew", base64(raw.substr(0, 12)), F::Base64, "fewer cells"},
        Case{"Base64OfTooMany", base64(five), F::Base64, "more cells"},
        Case{"Base64OfAnOddLength", base64(raw.substr(0, 15)), F::Base64, "fewer cells"},
        Case{"Base64WithAStrayCharacter", "*" + base64(raw), F::Base64, "not base64"},
        Case{"Base64GoingOnAfterItsPadding", base64("ab") + base64(raw), F::Base64, "not base64"},
        Case{"Zlib", base64(zlibbed), F::Base64Zlib, ""},
        Case{"Gzip", base64(packed(raw, true)), F::Base64Gzip, ""},
        Case{"ZlibOfTooMany", base64(packed(five, false)), F::Base64Zlib, "more cells"},
        Case{"ZlibOfTooFew", base64(packed(raw.substr(0, 8), false)), F::Base64Zlib, "fewer cells"},
        Case{"ZlibCutShort", base64(zlibbed.substr(0, zlibbed.size() / 2)), F::Base64Zlib, "fewer cells"},
        Case{"ZlibNotPacked", base64(raw), F::Base64Zlib, "not zlib"},
        Case{"ZlibWithABadChecksum", base64(zlibbed.substr(0, zlibbed.size() - 1) + "x"), F::Base64Zlib,
             "not zlib"},
        Case{"GzipReadAsZlib", base64(packed(raw, true)), F::Base64Zlib, "not zlib"},
        Case{"ZlibReadAsGzip", base64(zlibbed), F::Base64Gzip, "not gzip"}),
    [](const auto& info) { return std::string(info.param.name); });
