// The tile map reader: the bytes up to the first NUL are a book's map file, maps/map.tmx, and the bytes
// after it the tile set file beside it, maps/set.tsx. What is read is laid out as each layer's quads over
// pictures of the sizes the tile sets give. Every layer keeps a cell for each of its places, tile sets
// rise by first gid, and every quad takes its pixels from inside its picture.

#include "Support.h"

#include "Engine/Nodes/TMXMapInfo.h"
#include "Engine/Nodes/TMXQuads.h"
#include "Engine/Render/QuadBatch.h"
#include "Engine/Services/FileUtils.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    engine::PathGate::setBookRoot(fuzz::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string map = fuzz::scratchFolder() + "/maps/map.tmx";
    static const std::string set = fuzz::scratchFolder() + "/maps/set.tsx";
    static const bool folder =
        engine::FileUtils::getInstance().createDirectory(fuzz::scratchFolder() + "/maps");
    if (!folder) fuzz::broken("no folder for the map");
    const auto bytes = fuzz::bytesOf(data, size);
    const std::size_t nul = bytes.find('\0');
    fuzz::writeFile(map, bytes.substr(0, nul));
    fuzz::writeFile(set, nul == std::string_view::npos ? std::string_view() : bytes.substr(nul + 1));

    const auto info = engine::readTMXMap(map);
    if (!info) return 0;
    std::vector<std::optional<engine::TMXTileGrid>> grids;
    for (std::size_t i = 0; i < info->tileSets.size(); ++i) {
        const engine::TMXTileSetInfo& tileSet = info->tileSets[i];
        if (i > 0 && tileSet.firstGid <= info->tileSets[i - 1].firstGid)
            fuzz::broken("tile sets out of order");
        std::string fault;
        grids.push_back(tileSet.picturePath.empty()
                            ? std::nullopt
                            : engine::gridOf(tileSet, tileSet.pictureWidth, tileSet.pictureHeight, fault));
    }
    for (const engine::TMXLayerInfo& layer : info->layers) {
        const std::size_t cells =
            static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
        if (layer.gids.size() != cells)
            fuzz::broken("a layer of %zu cells holds %zu", cells, layer.gids.size());
        const engine::TMXLayerQuads quads = engine::buildLayerQuads(*info, layer, grids);
        std::size_t drawn = quads.strays;
        for (const auto& batch : quads.byTileSet) {
            drawn += batch->getQuadCount();
            for (const engine::Vertex& vertex : batch->getVertices()) {
                if (!(vertex.u >= 0.0f && vertex.u <= 1.0f && vertex.v >= 0.0f && vertex.v <= 1.0f))
                    fuzz::broken("a quad takes pixels at %g, %g", vertex.u, vertex.v);
            }
        }
        const auto filled = static_cast<std::size_t>(
            std::count_if(layer.gids.begin(), layer.gids.end(),
                          [](std::uint32_t gid) { return engine::tmx::tileOf(gid) != 0; }));
        if (drawn > filled) fuzz::broken("%zu quads and strays for %zu filled cells", drawn, filled);
    }
    return 0;
}
