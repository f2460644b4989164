/*
 * Turns the text of a layer's data into exactly the number of cells asked for, or into nothing and
 * a fault. Comma separated text is parsed directly; the other formats go through base64, then
 * through zlib when packed, and end as bytes that are joined four to a cell. The fault is a phrase
 * that the caller completes, such as "fewer cells than the layer has", so new ones should read the
 * same way.
 */
#include "Engine/Nodes/TMXLayerData.h"

#include "Engine/Core/Base64.h"

#include <zlib.h>

namespace engine {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Numbers and commas take turns, with blanks around either. "1,2," is two cells, while "1,,2"
// fails at the second comma and "1 2" fails where a comma is due.
std::optional<std::vector<std::uint32_t>> decodeCsv(std::string_view text, std::size_t count,
                                                    std::string& fault) {
    std::vector<std::uint32_t> cells;
    cells.reserve(count);
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    for (;;) {
        skipBlanks();
        // The end of the text, or a comma after the last number.
        if (i == text.size()) break;
        if (text[i] < '0' || text[i] > '9') {
            fault = "a cell that is not a whole number";
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
            // Checked after each digit, so the 64-bit value cannot overflow: it is at most
            // 4294967295 before the next digit multiplies it by ten.
            if (value > 0xffffffffu) {
                fault = "a cell above 32 bits";
                return std::nullopt;
            }
        }
        if (cells.size() == count) {
            fault = "more cells than the layer has";
            return std::nullopt;
        }
        cells.push_back(static_cast<std::uint32_t>(value));
        skipBlanks();
        if (i == text.size()) break;
        if (text[i] != ',') {
            fault = "a cell that is not a whole number";
            return std::nullopt;
        }
        ++i;
    }
    if (cells.size() != count) {
        fault = "fewer cells than the layer has";
        return std::nullopt;
    }
    return cells;
}

// Exactly expected bytes out of a zlib or gzip stream.
std::optional<std::vector<std::uint8_t>> inflateExactly(const std::vector<std::uint8_t>& packed, bool gzip,
                                                        std::size_t expected, std::string& fault) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own.
    if (inflateInit2(&stream, gzip ? 16 + MAX_WBITS : MAX_WBITS) != Z_OK) {
        fault = "data that cannot be unpacked";
        return std::nullopt;
    }
    // One byte more than the layer takes tells a stream that holds too much.
    std::vector<std::uint8_t> bytes(expected + 1);
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = bytes.data();
    stream.avail_out = static_cast<uInt>(bytes.size());
    // One call does it all, and output stops at the end of the buffer however much the stream
    // would unpack to.
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (result == Z_STREAM_END && produced == expected) {
        bytes.resize(expected);
        return bytes;
    }
    // For 100 cells the buffer has 401 bytes: a stream that fills it has produced 401, more than
    // 400, while one whose input ends early has produced less.
    if (result == Z_STREAM_END || result == Z_BUF_ERROR) {
        fault = produced > expected ? "more cells than the layer has" : "fewer cells than the layer has";
    } else {
        fault = gzip ? "data that is not gzip" : "data that is not zlib";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<std::uint32_t>> decodeLayerCells(std::string_view text, TMXDataFormat format,
                                                           std::size_t count, std::string& fault) {
    if (format == TMXDataFormat::Csv) return decodeCsv(text, count, fault);
    auto bytes = decodeBase64(text, Base64Reading::Strict);
    if (!bytes) {
        fault = "text that is not base64";
        return std::nullopt;
    }
    if (format != TMXDataFormat::Base64) {
        bytes = inflateExactly(*bytes, format == TMXDataFormat::Base64Gzip, count * 4, fault);
        if (!bytes) return std::nullopt;
    }
    // Unpacked bytes already have this size; the test is for plain base64, whose length nothing
    // has checked yet.
    if (bytes->size() != count * 4) {
        fault =
            bytes->size() > count * 4 ? "more cells than the layer has" : "fewer cells than the layer has";
        return std::nullopt;
    }
    // Each cell is 32 bits, least significant byte first.
    std::vector<std::uint32_t> cells(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* b = bytes->data() + i * 4;
        // Widened before shifting, so the top byte does not land in the sign bit of an int. The
        // bytes 1, 0, 0, 128 give 0x80000001 on any machine.
        cells[i] = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                   static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    return cells;
}

} // namespace engine
