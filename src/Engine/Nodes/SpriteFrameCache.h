#pragma once

#include "Engine/Core/Value.h"

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace engine {

class SpriteFrame;
class Texture2D;

// The frames of sprite sheets, by name. A sheet is a property list with a "frames" dict of frame name to
// frame description and a "metadata" dict that names the texture ("textureFileName") and the "format" of
// the descriptions (0 to 3; the keys of each description tell it too). Each description file is read
// once: loading it again finds its frames here. When two sheets name the same frame, the first one kept.
//
// Paths are full ones: the caller has resolved the book's names already. The texture that a sheet names
// is looked up beside the sheet and must stay inside the sheet's folder.
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // The texture named in the metadata, or the description's own name ending in ".png" without one.
    // False, with a log line, when the description or its texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& sheetPath);
    bool addSpriteFramesWithFile(const std::string& sheetPath, const std::string& texturePath);
    bool addSpriteFramesWithFile(const std::string& sheetPath, std::shared_ptr<Texture2D> texture);
    bool isSpriteFramesWithFileLoaded(const std::string& sheetPath) const;

    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name);
    // Also by an alias that the sheet gave the frame. Empty when there is none.
    std::shared_ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    std::size_t getSpriteFrameCount() const { return frames_.size(); }

    // A sheet whose frames went, all or some, is read again the next time it is loaded.
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& sheetPath);
    // The sheets that lie inside the folder, when a book closes.
    void removeSpriteFramesUnder(const std::string& folder);
    // The frames that nobody else holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;
    bool load(const std::string& key, const ValueMap& sheet, std::shared_ptr<Texture2D> texture);
    template <typename Predicate> void removeIf(Predicate gone);

    struct Entry {
        std::shared_ptr<SpriteFrame> frame;
        std::string sheet; // the description file it came from; empty when added by hand
    };
    std::map<std::string, Entry> frames_;
    std::map<std::string, std::string> aliases_;
    std::set<std::string> sheets_;
};

} // namespace engine
