/*
 * Finds a font by file and size, reading the file at most once while it stays unchanged. getFont
 * resolves the name, compares the file on disk with what was remembered, and then returns a held
 * face or loads one from the shared bytes. Each font in fonts_ has its file in files_, so entries
 * are dropped through dropFile or cleared together.
 */
#include "Engine/Render/FontAtlasCache.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/FontAtlas.h"
#include "Engine/Services/FileUtils.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Makes spellings of one path share a key: "a/../b.ttf" becomes "b.ttf". It works on the text
// alone, so links are not followed and relative paths stay relative.
std::string keyOf(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

} // namespace

FontAtlasCache& FontAtlasCache::getInstance() {
    static FontAtlasCache cache;
    return cache;
}

const std::array<std::string, 3>& FontAtlasCache::builtInFontNames() {
    static const std::array<std::string, 3> names{"Wobbleton Bold.ttf", "Impact.ttf", "Marker Felt.ttf"};
    return names;
}

std::string FontAtlasCache::resolvePath(const std::string& fontFile) {
    const auto& names = builtInFontNames();
    if (std::find(names.begin(), names.end(), fontFile) == names.end()) return fontFile;
    return FileUtils::getInstance().getAppAssetsPath() + fontFile;
}

std::shared_ptr<FontAtlas> FontAtlasCache::getFont(const std::string& fontFile, float pixelSize) {
    const std::string path = keyOf(resolvePath(fontFile));
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    const auto modified =
        error ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, error);
    // A file that has gone also loses its cached fonts.
    if (error || path.empty()) {
        dropFile(path);
        log("Cannot load the font file %s: it does not exist", path.c_str());
        return nullptr;
    }

    auto file = files_.find(path);
    if (file != files_.end() && (file->second.size != size || file->second.modified != modified)) {
        dropFile(path);
        file = files_.end();
    }
    // Sizes that round to the same 64th share a face: 16.004 and 16 both give 1024. The face is
    // loaded at the rounded size, so it does not depend on who asked first.
    const std::pair<std::string, long> key{path, std::lround(pixelSize * 64.0f)};
    if (file != files_.end()) {
        if (auto font = fonts_.find(key); font != fonts_.end()) return font->second;
    } else {
        auto bytes = FileUtils::getInstance().getDataFromFile(path);
        if (!bytes || bytes->empty()) {
            log("Cannot load the font file %s: it cannot be read", path.c_str());
            return nullptr;
        }
        File entry{std::make_shared<const std::vector<unsigned char>>(std::move(*bytes)), size, modified};
        file = files_.emplace(path, std::move(entry)).first;
    }
    auto font = FontAtlas::load(path, file->second.bytes, static_cast<float>(key.second) / 64.0f);
    if (!font) {
        // Bytes that gave no font are not kept, so the next request reads the file again.
        dropFile(path);
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

void FontAtlasCache::dropFile(const std::string& path) {
    files_.erase(path);
    // Keys sort by path and then size, so a file's fonts stand side by side.
    for (auto it = fonts_.lower_bound({path, 0}); it != fonts_.end() && it->first.first == path;)
        it = fonts_.erase(it);
}

void FontAtlasCache::removeFontsUnder(const std::string& folder) {
    std::string prefix = keyOf(folder);
    if (prefix.empty()) return;
    // The closing slash keeps "books/a" from matching files in "books/ab".
    if (prefix.back() != '/') prefix += '/';
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.starts_with(prefix);) {
        // A copy, and the step forward comes first, because dropFile erases the entry that holds
        // this string.
        const std::string path = it->first;
        ++it;
        dropFile(path);
    }
}

void FontAtlasCache::removeAllFonts() {
    fonts_.clear();
    files_.clear();
}

} // namespace engine
