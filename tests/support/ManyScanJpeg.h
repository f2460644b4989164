#pragma once

#include <cstdint>
#include <string>

// Progressive JPEGs made byte by byte, for the cost of their scans: a grey picture whose every scan is
// the same first scan of the AC coefficients, all of them zero, coded as runs of empty blocks. Each
// scan takes a few bytes and makes the decoder visit every block of the picture once more.
namespace pictures {

namespace jpegbytes {

inline void putWord(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value & 0xff));
}

inline void putSegment(std::string& out, unsigned marker, const std::string& body) {
    putWord(out, marker);
    putWord(out, static_cast<unsigned>(body.size()) + 2);
    out += body;
}

// Bits, most significant first, with a zero byte stuffed after every 0xff.
class BitWriter {
public:
    void put(std::uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = static_cast<std::uint8_t>((byte_ << 1) | ((bits >> i) & 1));
            if (++filled_ == 8) flush();
        }
    }
    // Pads the last byte with ones, as the format asks.
    std::string finish() {
        while (filled_ != 0)
            put(1, 1);
        return out_;
    }

private:
    void flush() {
        out_.push_back(static_cast<char>(byte_));
        if (byte_ == 0xff) out_.push_back('\0');
        byte_ = 0;
        filled_ = 0;
    }
    std::string out_;
    std::uint8_t byte_ = 0;
    int filled_ = 0;
};

} // namespace jpegbytes

inline std::string manyScanJpeg(unsigned width, unsigned height, int scans) {
    using namespace jpegbytes;
    std::string jpeg;
    putWord(jpeg, 0xffd8);
    putSegment(jpeg, 0xffdb, std::string(1, '\0') + std::string(64, '\1')); // table 0, all ones
    std::string frame("\x08", 1);                                           // 8-bit samples
    putWord(frame, height);
    putWord(frame, width);
    frame += std::string("\x01\x01\x11\x00", 4); // one component: id 1, 1 x 1 sampling, table 0
    putSegment(jpeg, 0xffc2, frame);
    // AC table 0: the fifteen end-of-band run symbols 0x00, 0x10 .. 0xe0, each a code of four bits.
    std::string table("\x10", 1);
    for (int length = 1; length <= 16; ++length)
        table.push_back(length == 4 ? 15 : 0);
    for (int r = 0; r <= 14; ++r)
        table.push_back(static_cast<char>(r << 4));
    putSegment(jpeg, 0xffc4, table);

    // Every block in runs: a run of 2^r + extra blocks is the symbol r then r bits of extra.
    BitWriter bits;
    const std::uint64_t blocks = std::uint64_t{(width + 7) / 8} * ((height + 7) / 8);
    for (std::uint64_t left = blocks; left > 0;) {
        const std::uint32_t run = static_cast<std::uint32_t>(left < 32767 ? left : 32767);
        int r = 0;
        while ((run >> (r + 1)) != 0)
            ++r;
        bits.put(static_cast<std::uint32_t>(r), 4);
        bits.put(run - (1u << r), r);
        left -= run;
    }
    const std::string data = bits.finish();
    // Component 1 with AC table 0, coefficients 1 to 63, no successive approximation.
    const std::string scanHeader("\x01\x01\x00\x01\x3f\x00", 6);
    for (int i = 0; i < scans; ++i) {
        putSegment(jpeg, 0xffda, scanHeader);
        jpeg += data;
    }
    putWord(jpeg, 0xffd9);
    return jpeg;
}

} // namespace pictures
