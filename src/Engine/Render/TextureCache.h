#pragma once

#include "Engine/Render/TextureAtlas.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Texture2D;

// Textures by the full path of their picture. Small pictures share the pages of an atlas (see
// TextureAtlas), so that pictures loaded together draw together. A texture whose file has been
// rewritten since (its size or modification time changed) is loaded anew. Beyond the budget, textures that
// nobody else holds are dropped, the longest unused first.
class TextureCache {
public:
    static TextureCache& getInstance();

    // Empty when the picture cannot be read (logged).
    std::shared_ptr<Texture2D> addImage(const std::string& path);
    std::shared_ptr<Texture2D> getTextureForKey(const std::string& path) const;

    void removeTextureForKey(const std::string& path);
    // Drops every texture whose picture lies inside the folder (when a book closes).
    void removeTexturesUnder(const std::string& folder);
    // Drops the textures that nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();

    void setBudget(std::size_t bytes);
    std::size_t getBudget() const { return budget_; }
    std::size_t getBytesInCache() const;
    std::size_t getTextureCount() const { return entries_.size(); }
    // Shared textures that small pictures are packed into, while they hold one.
    std::size_t getAtlasPageCount() const { return atlas_.getPageCount(); }
    // Drops textures that nobody else holds, the longest unused first, until the cache is within budget.
    void keepWithinBudget();

    static constexpr std::size_t defaultBudget = 256u * 1024u * 1024u;

private:
    TextureCache() = default;
    struct Entry {
        std::shared_ptr<Texture2D> texture;
        std::uintmax_t fileSize = 0;
        std::filesystem::file_time_type modified;
        std::uint64_t lastUse = 0;
    };

    std::map<std::string, Entry> entries_;
    TextureAtlas atlas_;
    std::size_t budget_ = defaultBudget;
    std::uint64_t uses_ = 0;
};

} // namespace engine
