/*
 * Turns sprite sheet descriptions into named frames that share a texture, and forgets them again.
 * A load finds the sheet's texture, parses the file and passes both to load(), which has readFrame
 * interpret the entries one by one. Three containers have to agree: frames_ holds a frame with the
 * key of the sheet it came from, aliases_ leads to names in frames_, and sheets_ holds the keys
 * that a further load skips. Removal by name, sheet, folder or use therefore goes through
 * removeIf, which updates all three.
 */
#include "Engine/Nodes/SpriteFrameCache.h"

#include "Engine/Core/Log.h"
#include "Engine/Nodes/SpriteFrame.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Services/FileUtils.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace engine {

namespace {

// The numbers of a text such as "{{1,2},{3,4}}", in order; nothing unless there are exactly `count`.
std::optional<std::vector<float>> numbersOf(const Value& value, std::size_t count) {
    if (!value.isString()) return std::nullopt;
    const std::string& text = value.asString();
    std::vector<float> numbers;
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        const char c = *at;
        // Braces, commas and white space are just skipped, so nesting is not checked:
        // "{{1,2},{3,4}}" and "1 2 3 4" read the same.
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++at;
            continue;
        }
        float number = 0.0f;
        const char* from = c == '+' ? at + 1 : at;
        const auto [next, error] = std::from_chars(from, end, number);
        // std::from_chars also reads "inf" and "nan", which are refused here. Text that is no
        // number fails to parse and discards the whole value, so the loop cannot stall on it.
        if (error != std::errc() || !std::isfinite(number)) return std::nullopt;
        numbers.push_back(number);
        at = next;
    }
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

std::optional<Rect> rectOf(const Value& value) {
    const auto n = numbersOf(value, 4);
    if (!n) return std::nullopt;
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<Vec2> pointOf(const Value& value) {
    const auto n = numbersOf(value, 2);
    if (!n) return std::nullopt;
    return Vec2((*n)[0], (*n)[1]);
}

std::optional<Size> sizeOf(const Value& value) {
    const auto n = numbersOf(value, 2);
    if (!n) return std::nullopt;
    return Size((*n)[0], (*n)[1]);
}

// A missing key gives the shared Value::Null, so callers can test or convert the result at once. A
// found value is a reference into the map and lasts no longer than its entry does.
const Value& at(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : Value::Null;
}

// What one frame description says, whatever its format.
struct FrameFields {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    // Left empty when the sheet gives no size before trimming; load() then uses the rectangle's
    // own.
    std::optional<Size> originalSize;
    std::vector<std::string> aliases;
};

// Format 0: plain numbers.
std::optional<FrameFields> readFormat0(const ValueMap& d) {
    for (const char* key : {"x", "y", "width", "height"}) {
        if (!at(d, key).isNumber()) return std::nullopt;
    }
    FrameFields f;
    f.rect =
        Rect(at(d, "x").asFloat(), at(d, "y").asFloat(), at(d, "width").asFloat(), at(d, "height").asFloat());
    f.offset = {at(d, "offsetX").asFloat(), at(d, "offsetY").asFloat()};
    if (at(d, "originalWidth").isNumber() && at(d, "originalHeight").isNumber()) {
        // The sign is dropped here, so -64 counts as 64 and readFrame's test for negative sizes
        // does not refuse it.
        f.originalSize =
            Size(std::abs(at(d, "originalWidth").asFloat()), std::abs(at(d, "originalHeight").asFloat()));
    }
    return f;
}

// Formats 1 and 2: "frame", "offset", "sourceSize" and (2) "rotated". "sourceColorRect" says again what
// the offset says.
std::optional<FrameFields> readFormat2(const ValueMap& d) {
    const auto rect = rectOf(at(d, "frame"));
    if (!rect) return std::nullopt;
    FrameFields f;
    f.rect = *rect;
    f.rotated = at(d, "rotated").asBool();
    // A missing offset stays (0, 0), but one that is there and cannot be read refuses the frame;
    // "sourceSize" works alike.
    if (!at(d, "offset").isNull()) {
        const auto offset = pointOf(at(d, "offset"));
        if (!offset) return std::nullopt;
        f.offset = *offset;
    }
    if (!at(d, "sourceSize").isNull()) {
        f.originalSize = sizeOf(at(d, "sourceSize"));
        if (!f.originalSize) return std::nullopt;
    }
    return f;
}

// Format 3: "textureRect" (its size may be left out in favour of "spriteSize"), "spriteOffset",
// "spriteSourceSize", "textureRotated" and "aliases".
std::optional<FrameFields> readFormat3(const ValueMap& d) {
    const auto rect = rectOf(at(d, "textureRect"));
    if (!rect) return std::nullopt;
    FrameFields f;
    f.rect = *rect;
    if (!at(d, "spriteSize").isNull()) {
        const auto size = sizeOf(at(d, "spriteSize"));
        if (!size) return std::nullopt;
        // "spriteSize" wins over the size in the rectangle: "{{2,4},{0,0}}" with "{30,20}" gives
        // 30x20 at (2, 4).
        f.rect.size = *size;
    }
    f.rotated = at(d, "textureRotated").asBool();
    if (!at(d, "spriteOffset").isNull()) {
        const auto offset = pointOf(at(d, "spriteOffset"));
        if (!offset) return std::nullopt;
        f.offset = *offset;
    }
    if (!at(d, "spriteSourceSize").isNull()) {
        f.originalSize = sizeOf(at(d, "spriteSourceSize"));
        if (!f.originalSize) return std::nullopt;
    }
    for (const Value& alias : at(d, "aliases").asValueVector()) {
        if (alias.isString() && !alias.asString().empty()) f.aliases.push_back(alias.asString());
    }
    return f;
}

std::optional<FrameFields> readFrame(const ValueMap& description) {
    // The keys tell the format as well as the metadata does, and a sheet without metadata still reads.
    std::optional<FrameFields> fields;
    if (description.count("textureRect")) {
        fields = readFormat3(description);
    } else if (description.count("frame")) {
        fields = readFormat2(description);
    } else {
        fields = readFormat0(description);
    }
    if (!fields || fields->rect.size.width < 0.0f || fields->rect.size.height < 0.0f) return std::nullopt;
    if (fields->originalSize && (fields->originalSize->width < 0.0f || fields->originalSize->height < 0.0f)) {
        return std::nullopt;
    }
    return fields;
}

// Spellings of one path share a key: "ui/./a.plist" and "ui/x/../a.plist" both give the key of
// "ui/a.plist". The work is on the text alone, so links on disk are not followed.
std::string keyOf(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// The sheet's own texture: the one its metadata names, beside it and inside its folder.
std::optional<std::string> texturePathOf(const std::string& sheetPath, const ValueMap& sheet) {
    const fs::path sheetFile(sheetPath);
    const fs::path folder = sheetFile.parent_path();
    const ValueMap& metadata = at(sheet, "metadata").asValueMap();
    std::string name = at(metadata, "textureFileName").asString();
    // Without a name in the metadata, "ui/hero.plist" looks for "ui/hero.png".
    if (name.empty()) name = fs::path(sheetFile).replace_extension(".png").filename().string();
    // Normalising comes before the test, so that "../" parts are resolved first. An absolute name
    // replaces the folder in the join and is then tested as it stands.
    const std::string path = (folder / name).lexically_normal().string();
    if (!PathGate::isInside(path, folder.empty() ? std::string(".") : folder.string())) {
        log("Sprite sheet %s names a texture outside its folder: %s", sheetPath.c_str(), name.c_str());
        return std::nullopt;
    }
    return path;
}

} // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetPath) {
    const std::string key = keyOf(sheetPath);
    if (sheets_.count(key)) return true;
    const ValueMap sheet = FileUtils::getInstance().getValueMapFromFile(sheetPath);
    if (sheet.empty()) return false;
    const auto texturePath = texturePathOf(sheetPath, sheet);
    if (!texturePath) return false;
    auto texture = TextureCache::getInstance().addImage(*texturePath);
    if (!texture) {
        log("Sprite sheet %s: its texture %s cannot be read", sheetPath.c_str(), texturePath->c_str());
        return false;
    }
    return load(key, sheet, std::move(texture));
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetPath, const std::string& texturePath) {
    // A loaded sheet returns before the texture is read, so a different texturePath has no effect
    // while the sheet counts as loaded.
    if (sheets_.count(keyOf(sheetPath))) return true;
    auto texture = TextureCache::getInstance().addImage(texturePath);
    if (!texture) {
        log("Sprite sheet %s: its texture %s cannot be read", sheetPath.c_str(), texturePath.c_str());
        return false;
    }
    return addSpriteFramesWithFile(sheetPath, std::move(texture));
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetPath,
                                               std::shared_ptr<Texture2D> texture) {
    const std::string key = keyOf(sheetPath);
    if (sheets_.count(key)) return true;
    if (!texture) {
        log("Sprite sheet %s: no texture", sheetPath.c_str());
        return false;
    }
    const ValueMap sheet = FileUtils::getInstance().getValueMapFromFile(sheetPath);
    if (sheet.empty()) return false;
    return load(key, sheet, std::move(texture));
}

bool SpriteFrameCache::load(const std::string& key, const ValueMap& sheet,
                            std::shared_ptr<Texture2D> texture) {
    const ValueMap& metadata = at(sheet, "metadata").asValueMap();
    if (const Value& format = at(metadata, "format");
        !format.isNull() && (format.asInt() < 0 || format.asInt() > 3)) {
        log("Sprite sheet %s has format %d, which is not one of 0 to 3", key.c_str(), format.asInt());
        return false;
    }
    const Value& frames = at(sheet, "frames");
    if (!frames.isMap()) {
        log("Sprite sheet %s has no \"frames\" dict", key.c_str());
        return false;
    }
    // Marked after the checks above, so a refused sheet can be loaded again. Single unreadable
    // frames do not undo the mark.
    sheets_.insert(key);
    int unreadable = 0;
    for (const auto& [name, description] : frames.asValueMap()) {
        const auto fields = description.isMap() ? readFrame(description.asValueMap()) : std::nullopt;
        if (!fields) {
            ++unreadable;
            continue;
        }
        // emplace keeps an alias that exists, so the first sheet to claim it wins. Aliases are
        // added even if the name below is already held, and then lead to the frame held under it.
        for (const std::string& alias : fields->aliases)
            aliases_.emplace(alias, name);
        if (frames_.count(name)) continue;
        auto frame = std::make_shared<SpriteFrame>(texture, fields->rect, fields->rotated, fields->offset,
                                                   fields->originalSize.value_or(fields->rect.size));
        frames_.emplace(name, Entry{std::move(frame), key});
    }
    if (unreadable > 0)
        log("Sprite sheet %s: %d frames cannot be read and are left out", key.c_str(), unreadable);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& sheetPath) const {
    // Also false once removeIf has taken a frame of the sheet, though its other frames can still
    // be found.
    return sheets_.count(keyOf(sheetPath)) > 0;
}

void SpriteFrameCache::addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name) {
    // Unlike load(), this replaces a frame of the same name. The empty sheet key ties the frame to
    // no sheet, so removal by folder passes it over.
    if (frame) frames_[name] = Entry{std::move(frame), {}};
}

std::shared_ptr<SpriteFrame> SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    // Frame names come before aliases, and an alias is followed once, not through a chain.
    auto found = frames_.find(name);
    if (found == frames_.end()) {
        const auto alias = aliases_.find(name);
        if (alias == aliases_.end()) return nullptr;
        found = frames_.find(alias->second);
    }
    return found != frames_.end() ? found->second.frame : nullptr;
}

// A sheet that loses a frame is forgotten, so that loading it again brings the frame back.
template <typename Predicate> void SpriteFrameCache::removeIf(Predicate gone) {
    for (auto entry = frames_.begin(); entry != frames_.end();) {
        if (gone(entry->first, entry->second)) {
            sheets_.erase(entry->second.sheet);
            entry = frames_.erase(entry);
        } else {
            ++entry;
        }
    }
    std::erase_if(aliases_, [&](const auto& alias) { return !frames_.count(alias.second); });
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    const auto alias = aliases_.find(name);
    // A frame's own name is preferred to an alias. Removing by alias takes the frame itself, and
    // with it the other aliases that lead there.
    const std::string frameName = frames_.count(name) || alias == aliases_.end() ? name : alias->second;
    removeIf([&](const std::string& entryName, const Entry&) { return entryName == frameName; });
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheetPath) {
    const std::string key = keyOf(sheetPath);
    removeIf([&](const std::string&, const Entry& entry) { return entry.sheet == key; });
    // removeIf drops the key just when it meets a frame of the sheet; a sheet whose names were all
    // held already has none.
    sheets_.erase(key);
}

void SpriteFrameCache::removeSpriteFramesUnder(const std::string& folder) {
    std::set<std::string> inside;
    for (const std::string& sheet : sheets_) {
        if (PathGate::isInside(sheet, folder)) inside.insert(sheet);
    }
    // A sheet forgotten when it lost a frame may still have others here.
    for (const auto& [name, entry] : frames_) {
        if (!entry.sheet.empty() && !inside.count(entry.sheet) && PathGate::isInside(entry.sheet, folder)) {
            inside.insert(entry.sheet);
        }
    }
    removeIf([&](const std::string&, const Entry& entry) { return inside.count(entry.sheet) > 0; });
    // Sheets that own no frame are not reached by removeIf.
    for (const std::string& sheet : inside)
        sheets_.erase(sheet);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // A count of 1 means the cache is the sole holder. A sprite copies the frame's texture and
    // rectangle but does not hold the frame, so a frame on show can go too; the sprite keeps
    // drawing from its texture.
    removeIf([](const std::string&, const Entry& entry) { return entry.frame.use_count() == 1; });
}

void SpriteFrameCache::removeSpriteFrames() {
    // The three are cleared together: a key left in sheets_ would make a later load return true
    // without bringing frames.
    frames_.clear();
    aliases_.clear();
    sheets_.clear();
}

} // namespace engine
