/*
 * Turns a TMX path into a placed and finished node while holding only a weak reference to the map
 * itself. Each build drops the old reference first, so a return for an empty path, a refused path
 * or a failed load leaves getTiledMap() with nothing.
 */
#include "Model/Objects/QLTiledMap.h"

#include "Engine/Nodes/TMXTiledMap.h"
#include "Engine/Services/FileUtils.h"
#include "Model/GuardedRead.h"
#include "Values/ValueReaders.h"

namespace quillon {

QLTiledMap::~QLTiledMap() { QLTiledMap::setup(); }

void QLTiledMap::setup() {
    QLObject::setup();
    map_ = {};
    finishing_.release();
}

void QLTiledMap::cleanup() {
    QLObject::cleanup();
    setup();
}

bool QLTiledMap::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    if (!QLObject::parseAndUpdateFromValueMap(map)) return false;
    // Starts from the defaults, so if a key raises, the keys after it stay at their defaults
    // instead of keeping values of an earlier map.
    map_ = {};
    return guardedRead(__PRETTY_FUNCTION__, [&] {
        readString(map, "tiled_map_path", map_.tiledMapPath);
        readString(map, "background_layer", map_.backgroundLayerName);
        readString(map, "foreground_layer", map_.foregroundLayerName);
        readString(map, "meta_layer", map_.metaLayerName);
        readBool(map, "show_meta_layer", map_.showMetaLayer);
        readString(map, "objects_group", map_.objectsGroupName);
    });
}

std::shared_ptr<engine::Node> QLTiledMap::getDisplayingNode() {
    DisplayNode::followCamera(*this);
    map_.tiledMap.reset();
    if (map_.tiledMapPath.empty()) return nullptr;
    // The gate logs a name that leaves the book's folder and gives no path: no map, as for a missing file.
    const std::string path = engine::PathGate::resolve(map_.tiledMapPath, getLocalPath());
    if (path.empty()) return nullptr;
    auto tiledMap = engine::TMXTiledMap::create(path);
    if (!tiledMap) return nullptr;
    // Stored before the move below gives the pointer away; being weak, it does not keep the map
    // alive.
    map_.tiledMap = tiledMap;
    DisplayNode::place(*this, *tiledMap, tiledMapPlacement);
    return finishing_.finish(*this, std::move(tiledMap));
}

void QLTiledMap::setOnLeave(engine::Layer& layer) {
    QLObject::setOnLeave(layer);
    finishing_.leave(layer);
}

} // namespace quillon
