#include "Engine/Nodes/TMXTiledMap.h"

#include "Engine/Core/Log.h"
#include "Engine/Nodes/TMXQuads.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/TextureCache.h"

namespace engine {

namespace {

// Each cell samples only its own tile: the tile set draws from a picture in which every tile has a frame
// of its own edge pixels. Without one (the picture cannot be read again, or framed it would be too
// large), the tiles draw from the picture as it is. After a lost context the framed picture is made again
// from the file.
void frame(const std::string& path, std::shared_ptr<Texture2D>& texture, TMXTileGrid& grid) {
    Image picture;
    if (!picture.initWithImageFile(path)) return;
    auto framed = framedTiles(picture, grid);
    if (!framed) return;
    auto made = Texture2D::create(framed->picture, texture->getContentScale());
    if (!made) return;
    made->keepAcrossContexts([path, plain = grid](Texture2D& again) {
        Image read;
        if (!read.initWithImageFile(path)) return;
        if (const auto reframed = framedTiles(read, plain)) again.upload(reframed->picture);
    });
    texture = std::move(made);
    grid = framed->grid;
}

} // namespace

std::shared_ptr<TMXTiledMap> TMXTiledMap::create(const std::string& tmxFile) {
    const auto info = readTMXMap(tmxFile);
    if (!info) return nullptr;

    std::vector<std::shared_ptr<Texture2D>> textures;
    std::vector<std::optional<TMXTileGrid>> grids;
    for (const TMXTileSetInfo& set : info->tileSets) {
        // The tiles' coordinates are the picture's own, so a tile set that shares a texture takes a copy.
        auto texture =
            set.picturePath.empty() ? nullptr : TextureCache::getInstance().addImage(set.picturePath);
        if (texture) texture = texture->standalone();
        std::optional<TMXTileGrid> grid;
        if (texture) {
            std::string fault;
            grid = gridOf(set, texture->getPixelsWide(), texture->getPixelsHigh(), fault);
            if (!grid) {
                log("Tile map %s: tile set \"%s\" is dropped: %s", tmxFile.c_str(), set.name.c_str(),
                    fault.c_str());
                texture.reset();
            } else {
                frame(set.picturePath, texture, *grid);
            }
        } else if (!set.picturePath.empty()) {
            log("Tile map %s: tile set \"%s\" is dropped: its picture cannot be read", tmxFile.c_str(),
                set.name.c_str());
        }
        textures.push_back(std::move(texture));
        grids.push_back(grid);
    }

    auto map = std::make_shared<TMXTiledMap>();
    map->orientation_ = info->orientation;
    map->mapSize_ = {static_cast<float>(info->width), static_cast<float>(info->height)};
    map->tileSize_ = {static_cast<float>(info->tileWidth), static_cast<float>(info->tileHeight)};
    map->setContentSize(contentSizeOf(*info));
    int z = 0;
    for (const TMXLayerInfo& layerInfo : info->layers) {
        TMXLayerQuads quads = buildLayerQuads(*info, layerInfo, grids);
        if (quads.strays > 0) {
            log("Tile map %s: layer \"%s\": cells that name no tile of any tile set stay empty: %zu",
                tmxFile.c_str(), layerInfo.name.c_str(), quads.strays);
        }
        auto layer = TMXLayer::create(layerInfo, std::move(quads), textures, map->getContentSize());
        map->addChild(layer, z++);
        map->layers_.push_back(layer);
    }
    return map;
}

std::shared_ptr<TMXLayer> TMXTiledMap::getLayer(const std::string& name) const {
    for (const auto& weak : layers_) {
        auto layer = weak.lock();
        if (layer && layer->getParent() == this && layer->getLayerName() == name) return layer;
    }
    return nullptr;
}

std::vector<std::shared_ptr<TMXLayer>> TMXTiledMap::getLayers() const {
    std::vector<std::shared_ptr<TMXLayer>> layers;
    for (const auto& weak : layers_) {
        auto layer = weak.lock();
        if (layer && layer->getParent() == this) layers.push_back(std::move(layer));
    }
    return layers;
}

} // namespace engine
