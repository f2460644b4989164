/*
 * Reads a tile map file, with the tile set files it names, into a TMXMapInfo. A MapReader first
 * takes the map's shape, which layers fall back on for their size, then walks the children in
 * document order, adding tile sets and layers to map_. Faults have two weights: an unreadable file
 * or a bad shape refuses the whole map, while a bad tile set or layer is logged and dropped and
 * the rest goes on. The helpers report through a fault string; one left empty after a failure
 * means that the reason was logged already.
 */
#include "Engine/Nodes/TMXMapInfo.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Nodes/TMXLayerData.h"
#include "Engine/Services/FileUtils.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace engine {

namespace {

// The largest gid with no flag bit set, and so the highest number at which a tile set can begin.
constexpr std::uint32_t maxGid = ~tmx::flagBits;

// Text past 511 characters is cut off, which bounds what a long attribute can add to a log line.
// The attribute lets the compiler check the arguments against the format.
[[gnu::format(printf, 1, 2)]] std::string printed(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

// The result is a view into the same characters, so it lasts no longer than the text passed in.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Each reader takes an attribute into its field when the attribute is there, and leaves the field as it
// is when not. False, with the fault, when it is there and is not a number in range.
bool readNumber(pugi::xml_node node, const char* name, long long& field, long long min, long long max,
                std::string& fault) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return true;
    const std::string_view text = trimmed(attribute.value());
    long long value = 0;
    // from_chars skips no blanks, hence the trimming, and stops at the first character that does
    // not fit. Comparing end with the text's end is what refuses "12px"; a number too large for
    // long long comes back as an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
        value > max) {
        fault = printed("its %s \"%s\" is not a whole number from %lld to %lld", name, attribute.value(), min,
                        max);
        return false;
    }
    field = value;
    return true;
}

bool readInt(pugi::xml_node node, const char* name, int& field, int min, int max, std::string& fault) {
    // Starts from the field, so a missing attribute writes the same value back. The bounds are
    // ints, so the cast below loses nothing.
    long long value = field;
    if (!readNumber(node, name, value, min, max, fault)) return false;
    field = static_cast<int>(value);
    return true;
}

bool readFloat(pugi::xml_node node, const char* name, float& field, float min, float max,
               std::string& fault) {
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return true;
    const std::string_view text = trimmed(attribute.value());
    double value = 0.0;
    // from_chars also reads "nan", which fails every comparison. The range tests are therefore
    // written as negations: !(value >= min) is true for it, where value < min would let it
    // through.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(value >= min) ||
        !(value <= max)) {
        fault = printed("its %s \"%s\" is not a number from %g to %g", name, attribute.value(), min, max);
        return false;
    }
    field = static_cast<float>(value);
    return true;
}

// A file read whole into the document, within the limit of its size.
bool load(const std::string& path, pugi::xml_document& document, std::string& fault) {
    const FileUtils& files = FileUtils::getInstance();
    // The size is asked first so that an oversized file is turned away before it is read into
    // memory. The negative case must go before the cast to unsigned below, which would make it a
    // huge number.
    const std::int64_t size = files.getFileSize(path);
    if (size < 0) {
        fault = "the file is missing";
        return false;
    }
    if (static_cast<std::uint64_t>(size) > limits::maxTileMapFileBytes) {
        fault =
            printed("%lld bytes, more than %zu", static_cast<long long>(size), limits::maxTileMapFileBytes);
        return false;
    }
    const auto bytes = files.getDataFromFile(path);
    // The limit is tested again on what was really read, since the file may have grown after its
    // size was asked.
    if (!bytes || bytes->size() > limits::maxTileMapFileBytes) {
        fault = "the file cannot be read";
        return false;
    }
    // load_buffer parses a copy of its own, so the document stays valid when bytes goes away at
    // the end of this function.
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        fault = printed("malformed at byte %td: %s", parsed.offset, parsed.description());
        return false;
    }
    return true;
}

// What a layer takes from the groups it stands in.
struct Inherited {
    // The defaults are those of a layer directly in the map: they change nothing when combined
    // with its own values.
    float opacity = 1.0f;
    bool visible = true;
    Vec2 offset;
};

// Reads one map and is then spent: read moves map_ out, and the cell count and the log flag are
// not reset.
class MapReader {
public:
    explicit MapReader(std::string path) : path_(std::move(path)) {}

    std::optional<TMXMapInfo> read() {
        pugi::xml_document document;
        std::string fault;
        if (!load(path_, document, fault)) return refuse(fault);
        const pugi::xml_node root = document.document_element();
        if (std::string_view(root.name()) != "map") return refuse("it does not hold a map");
        if (!readShape(root, fault)) return refuse(fault);
        // Document order matters: firstgid has to rise from one tile set to the next, and layers
        // are stored in the order they are met. Children of other kinds are passed over.
        for (const pugi::xml_node child : root.children()) {
            const std::string_view kind = child.name();
            if (kind == "tileset") {
                readTileSet(child);
            } else if (kind == "layer" || kind == "group") {
                readLayer(child, Inherited{}, 1);
            }
        }
        return std::move(map_);
    }

private:
    // Returns nullopt so that a caller can log and leave in a single return statement.
    std::nullopt_t refuse(const std::string& fault) const {
        log("Tile map %s is refused: %s", path_.c_str(), fault.c_str());
        return std::nullopt;
    }

    bool readShape(pugi::xml_node root, std::string& fault) {
        // An attribute that is missing reads as empty text, which is taken as orthogonal here.
        const std::string_view orientation = root.attribute("orientation").value();
        if (orientation == "isometric") {
            map_.orientation = TMXOrientation::Isometric;
        } else if (!orientation.empty() && orientation != "orthogonal") {
            fault = printed("%s maps are not drawn", root.attribute("orientation").value());
            return false;
        }
        int infinite = 0;
        if (!readInt(root, "infinite", infinite, 0, 1, fault)) return false;
        if (infinite) {
            fault = "infinite maps are not drawn";
            return false;
        }
        // The readers count a missing attribute as success, so sizes that must be given are looked
        // for first. Without this, a map lacking its width would go on with the field's default.
        for (const char* name : {"width", "height", "tilewidth", "tileheight"}) {
            if (!root.attribute(name)) {
                fault = printed("it gives no %s", name);
                return false;
            }
        }
        // The chain stops at the first failure, so the fault names the first bad attribute and is
        // not overwritten by a later one.
        if (!readInt(root, "width", map_.width, 1, limits::maxMapSide, fault) ||
            !readInt(root, "height", map_.height, 1, limits::maxMapSide, fault) ||
            !readInt(root, "tilewidth", map_.tileWidth, 1, limits::maxTileSide, fault) ||
            !readInt(root, "tileheight", map_.tileHeight, 1, limits::maxTileSide, fault)) {
            return false;
        }
        // An order that is missing or unknown matches none of these and leaves the field's
        // default, without a fault.
        const std::string_view order = root.attribute("renderorder").value();
        if (order == "right-up") map_.renderOrder = TMXRenderOrder::RightUp;
        if (order == "left-down") map_.renderOrder = TMXRenderOrder::LeftDown;
        if (order == "left-up") map_.renderOrder = TMXRenderOrder::LeftUp;
        return true;
    }

    void readTileSet(pugi::xml_node node) {
        std::string fault;
        long long firstGid = 0;
        if (!node.attribute("firstgid")) fault = "it gives no firstgid";
        if (fault.empty()) readNumber(node, "firstgid", firstGid, 1, maxGid, fault);
        // Firstgids must rise strictly, so that a gid belongs to the last set that begins at or
        // below it. After a set at 1, another at 1 is refused.
        if (fault.empty() && !map_.tileSets.empty() && firstGid <= map_.tileSets.back().firstGid) {
            fault = printed("its firstgid %lld is not above the one before it (%u)", firstGid,
                            map_.tileSets.back().firstGid);
        }
        if (!fault.empty()) {
            // Without a place among the gids, its cells fall to the tile set before it, and show as
            // tiles that no tile set has.
            log("Tile map %s: a tile set is dropped: %s", path_.c_str(), fault.c_str());
            return;
        }
        TMXTileSetInfo set;
        set.firstGid = static_cast<std::uint32_t>(firstGid);
        // A set kept in its own file goes by that file's name as the map writes it, so the log can
        // name it even when the file cannot be read.
        set.name =
            node.attribute("source") ? node.attribute("source").value() : node.attribute("name").value();
        // A set whose picture fails is still stored, with an empty picture path, to hold its place
        // among the gids. With sets at 1 and 101, gid 105 stays with the second one even if its
        // picture is missing, and is not taken for tile 104 of the first.
        if (!readPicture(node, set, fault)) {
            // Refused names were logged by the gate.
            if (!fault.empty())
                log("Tile map %s: tile set \"%s\" is dropped: %s", path_.c_str(), set.name.c_str(),
                    fault.c_str());
            set.picturePath.clear();
        }
        map_.tileSets.push_back(std::move(set));
    }

    // The tile set's sizes and picture, from the map or from the tile set's own file.
    bool readPicture(pugi::xml_node node, TMXTileSetInfo& set, std::string& fault) {
        // The file that names the picture, which is the tile set's own file when it has one:
        // relative names are resolved beside it, not beside the map.
        std::string file = path_;
        // node may be pointed into this document below, so it has to live until the function ends
        // and not just inside the branch.
        pugi::xml_document external;
        if (const char* source = node.attribute("source").value(); *source) {
            file = PathGate::resolveBeside(path_, source);
            // The fault stays empty here, which tells readTileSet not to log a second time.
            if (file.empty()) return false;
            if (!load(file, external, fault)) return false;
            node = external.document_element();
            if (std::string_view(node.name()) != "tileset") {
                fault = "its file does not hold a tile set";
                return false;
            }
        }
        // By now node is the root of the tile set's own file if there is one, so the sizes must
        // stand there and not in the map.
        for (const char* name : {"tilewidth", "tileheight"}) {
            if (!node.attribute(name)) {
                fault = printed("it gives no %s", name);
                return false;
            }
        }
        int columns = 0;
        int tileCount = 0;
        if (!readInt(node, "tilewidth", set.tileWidth, 1, limits::maxTileSide, fault) ||
            !readInt(node, "tileheight", set.tileHeight, 1, limits::maxTileSide, fault) ||
            !readInt(node, "spacing", set.spacing, 0, limits::maxPictureSide, fault) ||
            !readInt(node, "margin", set.margin, 0, limits::maxPictureSide, fault) ||
            !readInt(node, "columns", columns, 0, limits::maxPictureSide, fault) ||
            !readInt(node, "tilecount", tileCount, 0, 0x7fffffff, fault)) {
            return false;
        }
        // Tested apart from the range above so that the log can say how many tiles there are and
        // how many are allowed.
        if (tileCount > limits::maxTileSetTiles) {
            fault = printed("it has %d tiles, more than %d", tileCount, limits::maxTileSetTiles);
            return false;
        }
        set.tileCount = tileCount;
        // Without this element the set keeps its default offset. Negative values and fractions are
        // taken.
        if (const pugi::xml_node offset = node.child("tileoffset")) {
            float x = 0.0f, y = 0.0f;
            const auto side = static_cast<float>(limits::maxPictureSide);
            if (!readFloat(offset, "x", x, -side, side, fault) ||
                !readFloat(offset, "y", y, -side, side, fault))
                return false;
            set.tileOffset = {x, y};
        }
        // A missing child gives a null node, whose attributes read as empty text. A set without a
        // picture element and one whose picture has no source therefore both end in the fault
        // below.
        const pugi::xml_node picture = node.child("image");
        const char* source = picture.attribute("source").value();
        if (!*source) {
            fault = "it has no picture of its own (tile sets of separate pictures are not drawn)";
            return false;
        }
        // The picture's size may be left out; the fields then keep their defaults and the set is
        // still accepted.
        if (!readInt(picture, "width", set.pictureWidth, 1, limits::maxPictureSide, fault) ||
            !readInt(picture, "height", set.pictureHeight, 1, limits::maxPictureSide, fault)) {
            return false;
        }
        if (picture.attribute("trans")) {
            log("Tile map %s: tile set \"%s\": its transparent colour is not applied", path_.c_str(),
                set.name.c_str());
        }
        set.picturePath = PathGate::resolveBeside(file, source);
        return !set.picturePath.empty();
    }

    // Calls itself for the children of a group, passing down the combined values, and stores a
    // layer when it meets one. Layers in groups so end up in the same flat list as the others, in
    // document order.
    void readLayer(pugi::xml_node node, const Inherited& outer, int depth) {
        const char* name = node.attribute("name").value();
        std::string fault;
        float opacity = 1.0f;
        int visible = 1;
        float x = 0.0f, y = 0.0f;
        // The side of the largest map with the largest tiles, in pixels: an offset may go that far
        // either way.
        const auto reach = static_cast<float>(limits::maxMapSide) * static_cast<float>(limits::maxTileSide);
        if (!readFloat(node, "opacity", opacity, 0.0f, 1.0f, fault) ||
            !readInt(node, "visible", visible, 0, 1, fault) ||
            !readFloat(node, "offsetx", x, -reach, reach, fault) ||
            !readFloat(node, "offsety", y, -reach, reach, fault)) {
            return drop(name, fault);
        }
        // Opacities multiply, offsets add up, and one hidden group hides all that it holds. A
        // layer at 0.5 in a group at 0.5 gets 0.25.
        const Inherited own{outer.opacity * opacity, outer.visible && visible, outer.offset + Vec2{x, y}};
        if (std::string_view(node.name()) == "group") {
            // Bounds the recursion. Children of the map have depth 1; a group at the limit is
            // dropped with all it holds, while a layer at that depth is still read.
            if (depth >= limits::maxNestingDepth)
                return drop(name, printed("groups are nested deeper than %d", limits::maxNestingDepth));
            for (const pugi::xml_node child : node.children()) {
                const std::string_view kind = child.name();
                if (kind == "layer" || kind == "group") readLayer(child, own, depth + 1);
            }
            return;
        }
        // Equality is enough, as layers are added one at a time. The flag keeps a map with
        // thousands of extra layers from logging a line for each.
        if (map_.layers.size() == static_cast<std::size_t>(limits::maxMapLayers)) {
            if (!tooManyLayers_)
                log("Tile map %s: layers past %d are dropped", path_.c_str(), limits::maxMapLayers);
            tooManyLayers_ = true;
            return;
        }
        TMXLayerInfo layer;
        layer.name = name;
        // The map's size stands in when the layer gives none of its own.
        layer.width = map_.width;
        layer.height = map_.height;
        if (!readInt(node, "width", layer.width, 1, limits::maxMapSide, fault) ||
            !readInt(node, "height", layer.height, 1, limits::maxMapSide, fault)) {
            return drop(name, fault);
        }
        const auto count = static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height);
        // The limit is on the cells of all layers together and is tested before decoding, so a
        // layer past it costs no memory for its cells. count is multiplied as size_t to stay clear
        // of int overflow.
        if (cells_ + count > static_cast<std::size_t>(limits::maxTiles)) {
            return drop(name, printed("its %zu cells take the map past %d", count, limits::maxTiles));
        }
        auto gids = readCells(node.child("data"), count, fault);
        if (!gids) return drop(name, fault);
        layer.gids = std::move(*gids);
        layer.opacity = own.opacity;
        layer.visible = own.visible;
        layer.offset = own.offset;
        // Counted once the cells are decoded, so a dropped layer takes nothing from what later
        // ones may use.
        cells_ += count;
        map_.layers.push_back(std::move(layer));
    }

    static std::optional<std::vector<std::uint32_t>> readCells(pugi::xml_node data, std::size_t count,
                                                               std::string& fault) {
        if (!data) {
            fault = "it has no data";
            return std::nullopt;
        }
        const std::string_view encoding = data.attribute("encoding").value();
        const std::string_view compression = data.attribute("compression").value();
        // With neither attribute, the cells are written as elements. Otherwise one of the four
        // pairs below must match exactly; compressed csv, for one, matches none and is refused.
        if (encoding.empty() && compression.empty()) return readTileElements(data, count, fault);
        std::optional<TMXDataFormat> format;
        if (encoding == "csv" && compression.empty()) format = TMXDataFormat::Csv;
        if (encoding == "base64" && compression.empty()) format = TMXDataFormat::Base64;
        if (encoding == "base64" && compression == "zlib") format = TMXDataFormat::Base64Zlib;
        if (encoding == "base64" && compression == "gzip") format = TMXDataFormat::Base64Gzip;
        if (!format) {
            fault = printed("its data is written as \"%s\" packed as \"%s\", which is not read",
                            data.attribute("encoding").value(), data.attribute("compression").value());
            return std::nullopt;
        }
        // An element without text gives an empty string, which ends as too few cells and not as a
        // crash.
        auto cells = decodeLayerCells(data.text().get(), *format, count, fault);
        if (!cells) fault = "its data holds " + fault;
        return cells;
    }

    // One element a cell, each with its gid.
    static std::optional<std::vector<std::uint32_t>> readTileElements(pugi::xml_node data, std::size_t count,
                                                                      std::string& fault) {
        std::vector<std::uint32_t> cells;
        cells.reserve(count);
        for (const pugi::xml_node tile : data.children("tile")) {
            long long gid = 0;
            // The upper bound is all 32 bits, not maxGid, because the flags are still in the gid.
            // An element without a gid stays at 0, an empty cell.
            if (!readNumber(tile, "gid", gid, 0, 0xffffffffLL, fault)) return std::nullopt;
            // Tested before adding, so the vector does not outgrow what was reserved however many
            // elements follow.
            if (cells.size() == count) {
                fault = "its data holds more cells than the layer has";
                return std::nullopt;
            }
            cells.push_back(static_cast<std::uint32_t>(gid));
        }
        if (cells.size() != count) {
            fault = "its data holds fewer cells than the layer has";
            return std::nullopt;
        }
        return cells;
    }

    // Logs and no more: the callers return right after it, before anything of the layer or group
    // is stored.
    void drop(const char* name, const std::string& fault) const {
        log("Tile map %s: layer \"%s\" is dropped: %s", path_.c_str(), name, fault.c_str());
    }

    std::string path_;
    TMXMapInfo map_;
    // Cells of the layers read so far.
    std::size_t cells_ = 0;
    // Set once the line about too many layers has been logged.
    bool tooManyLayers_ = false;
};

} // namespace

// The reader lives for this one call; the map has been moved into the result before it goes.
std::optional<TMXMapInfo> readTMXMap(const std::string& path) { return MapReader(path).read(); }

} // namespace engine
