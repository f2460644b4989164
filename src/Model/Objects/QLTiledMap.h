#pragma once

#include "Model/Objects/DisplayNode.h"
#include "Model/Objects/QLObject.h"

#include <memory>
#include <string>

namespace engine {
class TMXLayer;
class TMXTiledMap;
} // namespace engine

namespace quillon {

class RunningBook;

// The page object of type "tiled_map": a tile map of a TMX file ("tiled_map_path", under the book's
// folder unless the object is local), placed like a picture except that the object's opacity is not
// applied, then finished with the common steps (children, shader, clipping). A path that is empty or from
// which no map can be made leaves the object without a node.
//
// The names of a background, a foreground and a meta layer, the meta-layer switch and the objects group
// are kept as the book gives them; nothing reads them, so they change nothing on the page.
class QLTiledMap : public QLObject {
public:
    explicit QLTiledMap(RunningBook& book) : QLObject(book) {}
    ~QLTiledMap() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    std::shared_ptr<engine::Node> getDisplayingNode() override;
    void setOnLeave(engine::Layer& layer) override;

    // The map node of the latest build; none before the first or once the node has gone.
    std::shared_ptr<engine::TMXTiledMap> getTiledMap() const { return map_.tiledMap.lock(); }
    std::string getTiledMapPath() const { return map_.tiledMapPath; }
    void setTiledMapPath(std::string path) { map_.tiledMapPath = std::move(path); }
    std::string getBackgroundLayerName() const { return map_.backgroundLayerName; }
    void setBackgroundLayerName(std::string name) { map_.backgroundLayerName = std::move(name); }
    std::string getForegroundLayerName() const { return map_.foregroundLayerName; }
    void setForegroundLayerName(std::string name) { map_.foregroundLayerName = std::move(name); }
    std::string getMetaLayerName() const { return map_.metaLayerName; }
    void setMetaLayerName(std::string name) { map_.metaLayerName = std::move(name); }
    bool getShowMetaLayer() const { return map_.showMetaLayer; }
    void setShowMetaLayer(bool show) { map_.showMetaLayer = show; }
    std::string getObjectsGroupName() const { return map_.objectsGroupName; }
    void setObjectsGroupName(std::string name) { map_.objectsGroupName = std::move(name); }

private:
    // Every field that setup() and the start of each reading put back, with its default.
    struct MapFields {
        std::weak_ptr<engine::TMXTiledMap> tiledMap;
        std::string tiledMapPath;
        std::string backgroundLayerName = "background";
        std::string foregroundLayerName = "foreground";
        std::string metaLayerName = "meta";
        bool showMetaLayer = false;
        std::string objectsGroupName = "objects";
    };
    MapFields map_;
    DisplayNode finishing_;
};

} // namespace quillon
