/*
 * Loads pictures from files and hands out the same texture for a path while the file is unchanged
 * and the texture valid. addImage() tries the atlas first, falls back to a texture of its own,
 * then trims the cache to its budget. The cache holds one reference to each texture, so a use
 * count of 1 marks one that nobody else holds; removeUnusedTextures() and the budget both go by
 * that.
 */
#include "Engine/Render/TextureCache.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Scene/Director.h"

namespace engine {

namespace {

// Both "a/./b.png" and "a/c/../b.png" become "a/b.png", so these spellings share one entry.
std::string keyOf(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

struct FileStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified;
};

FileStamp stampOf(const std::string& path) {
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(path, error);
    if (error) return stamp;
    stamp.modified = std::filesystem::last_write_time(path, error);
    stamp.exists = !error;
    return stamp;
}

} // namespace

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

std::shared_ptr<Texture2D> TextureCache::addImage(const std::string& path) {
    const std::string key = keyOf(path);
    const FileStamp stamp = stampOf(key);
    auto found = entries_.find(key);
    if (found != entries_.end()) {
        Entry& entry = found->second;
        // Without a stamp nothing counts as rewritten: a picture whose file has gone is still
        // served while its texture is valid.
        const bool rewritten =
            stamp.exists && (stamp.size != entry.fileSize || stamp.modified != entry.modified);
        if (!rewritten && entry.texture->isValid()) {
            entry.lastUse = ++uses_;
            return entry.texture;
        }
        entries_.erase(found);
    }
    if (!stamp.exists) {
        log("Picture %s does not exist", key.c_str());
        return nullptr;
    }
    Image image;
    if (!image.initWithImageFile(key)) return nullptr;
    const float scale = Director::exists() ? Director::getInstance().getContentScaleFactor() : 1.0f;
    std::shared_ptr<Texture2D> texture = atlas_.add(image, scale);
    if (!texture) texture = Texture2D::create(image, scale);
    if (!texture) return nullptr;
    // After a lost context the picture is read again from its file.
    texture->keepAcrossContexts([key](Texture2D& again) {
        // The refill captures the key and not the texture, since a shared pointer kept inside the
        // texture's own refill would never let it go.
        Image reread;
        const bool written = reread.initWithImageFile(key) &&
                             (again.isInPage() ? TextureAtlas::rewrite(again, reread) : again.upload(reread));
        if (!written) log("Picture %s cannot be drawn again after the drawing context was lost", key.c_str());
    });
    entries_[key] = Entry{texture, stamp.size, stamp.modified, ++uses_};
    // The local pointer brings the new texture's use count to 2, so trimming cannot drop the
    // picture about to be returned, even if it alone exceeds the budget.
    keepWithinBudget();
    return texture;
}

// This neither looks at the file nor updates lastUse, so asking here does not put off a texture's
// removal under the budget.
std::shared_ptr<Texture2D> TextureCache::getTextureForKey(const std::string& path) const {
    auto found = entries_.find(keyOf(path));
    return found != entries_.end() && found->second.texture->isValid() ? found->second.texture : nullptr;
}

void TextureCache::removeTextureForKey(const std::string& path) { entries_.erase(keyOf(path)); }

void TextureCache::removeTexturesUnder(const std::string& folder) {
    std::string prefix = keyOf(folder);
    if (prefix.empty()) return;
    // With the slash, "img" takes "img/a.png" and leaves "img2/a.png". Keys are sorted, so those
    // sharing the prefix stand together from lower_bound() on.
    if (prefix.back() != '/') prefix += '/';
    for (auto it = entries_.lower_bound(prefix); it != entries_.end() && it->first.starts_with(prefix);) {
        it = entries_.erase(it);
    }
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(entries_, [](const auto& item) { return item.second.texture.use_count() == 1; });
}

void TextureCache::removeAllTextures() { entries_.clear(); }

void TextureCache::setBudget(std::size_t bytes) {
    budget_ = bytes;
    keepWithinBudget();
}

std::size_t TextureCache::getBytesInCache() const {
    std::size_t bytes = 0;
    for (const auto& [key, entry] : entries_)
        bytes += entry.texture->getBytes();
    return bytes;
}

void TextureCache::keepWithinBudget() {
    std::size_t bytes = getBytesInCache();
    while (bytes > budget_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.texture.use_count() != 1) continue;
            if (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest == entries_.end()) return; // everything left is in use
        // For a picture in a page this counts its own pixels, though the page's memory is freed
        // only when its last picture goes.
        bytes -= oldest->second.texture->getBytes();
        entries_.erase(oldest);
    }
}

} // namespace engine
