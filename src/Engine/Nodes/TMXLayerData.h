#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How the text of a layer's data holds its cells (the third way, one element a cell, is read with the
// rest of the map).
enum class TMXDataFormat { Csv, Base64, Base64Zlib, Base64Gzip };

// The gids of a layer's data text, exactly count of them, rows top first. Nothing when the text is
// malformed, does not decompress, or holds another number of cells; fault then says which.
std::optional<std::vector<std::uint32_t>> decodeLayerCells(std::string_view text, TMXDataFormat format,
                                                           std::size_t count, std::string& fault);

} // namespace engine
