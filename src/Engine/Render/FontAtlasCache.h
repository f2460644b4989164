#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class FontAtlas;

// Fonts by file and size, for the whole process. A file is read once, and its bytes are shared by one
// face per size; a file rewritten since it was read is read anew. Dropping fonts (all of them, or those
// of a folder when a book closes) does not disturb the labels that still use them: they keep their font
// until they go.
class FontAtlasCache {
public:
    static FontAtlasCache& getInstance();

    // The fonts that ship with the app, by the names books know them by; they lie in its assets folder.
    static const std::array<std::string, 3>& builtInFontNames();
    // A built-in name becomes its file in the app's assets; any other name is a path as it stands.
    static std::string resolvePath(const std::string& fontFile);

    // The font at a size in pixels (its em). Empty when the file cannot be read as a font (logged).
    std::shared_ptr<FontAtlas> getFont(const std::string& fontFile, float pixelSize);

    void removeFontsUnder(const std::string& folder);
    void removeAllFonts();
    // Faces held: one per file and size.
    std::size_t getFontCount() const { return fonts_.size(); }

private:
    FontAtlasCache() = default;
    struct File {
        std::shared_ptr<const std::vector<unsigned char>> bytes;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
    };
    void dropFile(const std::string& path);

    std::map<std::string, File> files_;
    // By path and size in 64ths of a pixel.
    std::map<std::pair<std::string, long>, std::shared_ptr<FontAtlas>> fonts_;
};

} // namespace engine
