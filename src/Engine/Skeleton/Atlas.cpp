/*
 * Turns the text of an atlas into pages and named regions, loads the pages' pictures, and works
 * out where a region's corners fall in its picture. Loading checks the file's size, reads it and
 * hands the text to the parser, which walks it line by line and throws on the first fault; parsing
 * turns that into an error string and drops the half-built atlas. Parsing alone leaves the pages
 * without textures, so they are loaded in a second step. Corners can be worked out before that
 * too, as fractions of the page size the atlas gives.
 */
#include "Engine/Skeleton/Atlas.h"

#include "Engine/Core/Limits.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/TextureCache.h"
#include "Engine/Services/FileUtils.h"
#include "Engine/Skeleton/JsonFields.h"

#include <charconv>
#include <cstdio>

namespace engine::skeleton {

namespace {

// Thrown while the text is read and caught in `parse`, so the reading code needs no error returns;
// it does not leave this file.
struct Fault {
    std::string message;
};

// The result is a view into `text` and lives no longer than it. Dropping '\r' lets files with
// Windows line ends read the same; a blank line comes out empty.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Empty places are kept, so the count can be checked later: "1,,2" gives three values, the middle
// one empty, and an empty text gives one empty value.
std::vector<std::string_view> valuesOf(std::string_view text) {
    std::vector<std::string_view> values;
    std::size_t from = 0;
    while (true) {
        const auto comma = text.find(',', from);
        values.push_back(trimmed(text.substr(from, comma == std::string_view::npos ? comma : comma - from)));
        if (comma == std::string_view::npos) return values;
        from = comma + 1;
    }
}

// Reads the atlas line by line into its pages and regions.
class AtlasText {
public:
    // Keeps references to all three arguments, so it must not outlive them; `parse` uses it as a
    // temporary within one statement.
    AtlasText(const std::string& atlasPath, std::vector<Atlas::Page>& pages,
              std::vector<Atlas::Region>& regions)
        : atlasPath_(atlasPath), pages_(pages), regions_(regions) {}

    void read(std::string_view text) {
        // Starts true, so the first line that is not blank names a page. Settings and regions can
        // therefore rely on `pages_` holding at least one.
        bool pageNext = true;
        std::size_t from = 0;
        while (from <= text.size()) {
            const auto end = text.find('\n', from);
            const std::string_view line =
                trimmed(text.substr(from, end == std::string_view::npos ? end : end - from));
            // One past the size ends the loop after the last line, while a text ending in '\n'
            // still gets one more pass over an empty line, which does no harm.
            from = end == std::string_view::npos ? text.size() + 1 : end + 1;
            ++line_;
            if (line.empty()) {
                // A blank line does not close the open region; the page name after it does,
                // through `startPage`. Several blank lines in a row count as one.
                pageNext = true;
                continue;
            }
            // Tested before the colon is looked for, so a page name may contain one.
            if (pageNext) {
                startPage(line);
                pageNext = false;
                continue;
            }
            const auto colon = line.find(':');
            if (colon == std::string_view::npos) {
                startRegion(line);
                continue;
            }
            const std::string_view key = trimmed(line.substr(0, colon));
            const auto values = valuesOf(line.substr(colon + 1));
            // Pages and regions share the key "size", so what it sets depends on whether a region
            // has begun on this page. A page's own settings must come before its first region.
            if (inRegion_)
                regionSetting(key, values);
            else
                pageSetting(key, values);
        }
        // The last region has no line after it to close it, so it is completed and checked here.
        finishRegion();
        if (pages_.empty()) throw Fault{"it names no page"};
    }

private:
    [[noreturn]] void fail(const std::string& message) const {
        throw Fault{line_ > 0 ? "line " + std::to_string(line_) + ": " + message : message};
    }

    void startPage(std::string_view name) {
        // Closes the region before, while `regions_.back()` is still the one meant.
        finishRegion();
        if (pages_.size() >= static_cast<std::size_t>(limits::maxAtlasPages))
            fail("more than " + std::to_string(limits::maxAtlasPages) + " pages");
        Atlas::Page page;
        page.name = std::string(name);
        // An empty path is not refused here but when the textures are loaded, so `parse` alone
        // accepts such a page.
        page.path = PathGate::resolveBeside(atlasPath_, page.name);
        pages_.push_back(std::move(page));
    }

    void startRegion(std::string_view name) {
        finishRegion();
        if (regions_.size() >= static_cast<std::size_t>(limits::maxAtlasRegions))
            fail("more than " + std::to_string(limits::maxAtlasRegions) + " regions");
        Atlas::Region region;
        region.name = std::string(name);
        region.page = static_cast<int>(pages_.size()) - 1;
        regions_.push_back(std::move(region));
        inRegion_ = true;
        // Reset for each region, or an "orig" of the one before would keep this one from getting
        // its default.
        originalGiven_ = false;
    }

    // Whole numbers, as many as the key takes.
    void numbers(std::string_view key, const std::vector<std::string_view>& values, int* out,
                 std::size_t count, bool positive) const {
        // The count is checked first, so the loop never reads past `values`.
        bool good = values.size() == count;
        for (std::size_t i = 0; good && i < count; ++i) {
            const char* first = values[i].data();
            const char* last = first + values[i].size();
            const auto [end, fault] = std::from_chars(first, last, out[i]);
            // `end == last` refuses trailing characters: "12px" parses as 12 but stops at the 'p'.
            // An empty value fails with an error code.
            good = fault == std::errc() && end == last && (!positive || out[i] >= 0);
        }
        if (!good)
            fail(json::quote(key) + " of " + owner() + " is not " +
                 (count == 1 ? "a whole number" : std::to_string(count) + " whole numbers") +
                 (positive ? " of 0 or more" : ""));
    }

    std::string owner() const {
        return inRegion_ ? "region " + json::quote(regions_.back().name)
                         : "page " + json::quote(pages_.back().name);
    }

    void pageSetting(std::string_view key, const std::vector<std::string_view>& values) {
        // Other page keys are skipped without a fault, as unknown region keys are below.
        if (key != "size") return;
        int size[2];
        numbers(key, values, size, 2, true);
        pages_.back().width = size[0];
        pages_.back().height = size[1];
    }

    void regionSetting(std::string_view key, const std::vector<std::string_view>& values) {
        Atlas::Region& region = regions_.back();
        int pair[2];
        if (key == "rotate") {
            // More than one value becomes an empty view, which matches none of the accepted words
            // and so fails below.
            const std::string_view turn = values.size() == 1 ? values[0] : std::string_view();
            if (turn == "true" || turn == "90")
                region.rotated = true;
            else if (turn == "false" || turn == "0")
                region.rotated = false;
            else
                fail("\"rotate\" of " + owner() + " is neither true, false nor 90");
        } else if (key == "xy") {
            numbers(key, values, pair, 2, true);
            region.x = pair[0];
            region.y = pair[1];
        } else if (key == "size") {
            numbers(key, values, pair, 2, true);
            region.width = pair[0];
            region.height = pair[1];
        } else if (key == "orig") {
            numbers(key, values, pair, 2, true);
            region.originalWidth = pair[0];
            region.originalHeight = pair[1];
            originalGiven_ = true;
        } else if (key == "offset") {
            // An offset may be negative, unlike the sizes and positions.
            numbers(key, values, pair, 2, false);
            region.offsetX = pair[0];
            region.offsetY = pair[1];
        } else if (key == "index") {
            numbers(key, values, &region.index, 1, false);
        }
    }

    // Without "orig" nothing was stripped; a region must lie inside its page when the page gives its size.
    void finishRegion() {
        if (!inRegion_) return;
        // Cleared so that a second call, as at the end of the text, does nothing.
        inRegion_ = false;
        Atlas::Region& region = regions_.back();
        // Decided only now because "orig" may stand before or after "size".
        if (!originalGiven_) {
            region.originalWidth = region.width;
            region.originalHeight = region.height;
        }
        const Atlas::Page& page = pages_[static_cast<std::size_t>(region.page)];
        // Zero on both sides means the size is unknown and nothing can be checked; with only one
        // side zero the check still runs.
        if (page.width == 0 && page.height == 0) return;
        // Packed turned, the region spans its height across the page.
        const long long across = region.rotated ? region.height : region.width;
        // The sums below are done in `long long`, so large values cannot overflow. On a page 100
        // wide, a region at x 90 with width 20 and height 8 fits across when rotated (98) but not
        // when upright (110).
        const long long down = region.rotated ? region.width : region.height;
        if (region.x + across > page.width || region.y + down > page.height)
            throw Fault{"region " + json::quote(region.name) + " lies outside its page " +
                        json::quote(page.name)};
    }

    const std::string& atlasPath_;
    std::vector<Atlas::Page>& pages_;
    std::vector<Atlas::Region>& regions_;
    std::size_t line_ = 0;
    bool inRegion_ = false;
    bool originalGiven_ = false;
};

// Every page's picture through the texture cache; what went wrong, or empty.
std::string loadPageTextures(std::vector<Atlas::Page>& pages) {
    // Stops at the first page that fails; the pages before it keep the textures they got.
    for (Atlas::Page& page : pages) {
        if (page.path.empty()) return "page " + json::quote(page.name) + " lies outside the book";
        page.texture = TextureCache::getInstance().addImage(page.path);
        if (!page.texture) return "page " + json::quote(page.name) + " cannot be loaded";
    }
    return {};
}

} // namespace

std::unique_ptr<Atlas> Atlas::parse(std::string_view text, const std::string& atlasPath, std::string& error) {
    // Checked here as well as in `load`, since text can be handed in without going through a file.
    if (text.size() > limits::maxSkeletonFileBytes) {
        error = "the atlas is " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(limits::maxSkeletonFileBytes) + " allowed";
        return nullptr;
    }
    auto atlas = std::make_unique<Atlas>();
    try {
        AtlasText(atlasPath, atlas->pages_, atlas->regions_).read(text);
    } catch (const Fault& fault) {
        error = fault.message;
        return nullptr;
    }
    return atlas;
}

std::unique_ptr<Atlas> Atlas::load(const std::string& atlasPath) {
    // Each failure in `load` ends here: the reason is logged and null returned.
    const auto refuse = [&](const std::string& why) {
        logOnce("The atlas %s cannot be loaded: %s", atlasPath.c_str(), why.c_str());
        return nullptr;
    };
    const FileUtils& files = FileUtils::getInstance();
    const std::int64_t bytes = files.getFileSize(atlasPath);
    // Must come before the cast below, which would turn a negative size into a huge one and report
    // the wrong reason.
    if (bytes < 0) return refuse("there is no such file");
    if (static_cast<std::uint64_t>(bytes) > limits::maxSkeletonFileBytes)
        return refuse("it is " + std::to_string(bytes) + " bytes, more than the " +
                      std::to_string(limits::maxSkeletonFileBytes) + " allowed");
    const auto text = files.getStringFromFile(atlasPath);
    if (!text) return refuse("it cannot be read");
    std::string error;
    auto atlas = parse(*text, atlasPath, error);
    if (!atlas) return refuse(error);
    if (const std::string fault = loadPageTextures(atlas->pages_); !fault.empty()) return refuse(fault);
    return atlas;
}

bool Atlas::loadTextures() {
    const std::string fault = loadPageTextures(pages_);
    if (!fault.empty()) logOnce("The atlas's %s", fault.c_str());
    return fault.empty();
}

// Looks through the regions in order, so among several of one name, even with different "index"
// values, the first in the file is found.
const Atlas::Region* Atlas::findRegion(std::string_view name) const {
    for (const Region& region : regions_)
        if (region.name == name) return &region;
    return nullptr;
}

TextureRegion Atlas::textureRegion(const Region& region) const {
    const Page& page = pages_[static_cast<std::size_t>(region.page)];
    TextureRegion out;
    out.page = page.texture;
    const Texture2D* texture = page.texture.get();
    // The region's pixels are the atlas's; a picture of another size than the atlas says is sampled at
    // the same fractions.
    const auto pageSide = [&](int given, int picture) {
        // The atlas's size goes first, then the picture's, then 1, which avoids dividing by zero
        // but leaves plain pixel numbers as coordinates.
        return static_cast<float>(given > 0 ? given : texture ? picture : 1);
    };
    const float pageWide = pageSide(page.width, texture ? texture->getPixelsWide() : 0);
    const float pageHigh = pageSide(page.height, texture ? texture->getPixelsHigh() : 0);
    const auto corner = [&](int index, int pixelX, int pixelY) {
        // With a page given as 1024 wide and a picture 512 wide, pixel 256 becomes 0.25 and is
        // looked up at pixel 128 of the picture.
        const float across = static_cast<float>(pixelX) / pageWide;
        const float down = static_cast<float>(pixelY) / pageHigh;
        const Vec2 at = texture ? texture->texCoord(across * static_cast<float>(texture->getPixelsWide()),
                                                    down * static_cast<float>(texture->getPixelsHigh()))
                                : Vec2{across, down};
        out.u[index] = at.x;
        out.v[index] = at.y;
    };
    // Corners 0 to 3 are the upright region's bottom left, bottom right, top left and top right,
    // with y running down the page. Rotated at x 10, y 20, with width 30 and height 50, they fall
    // on (60, 50), (60, 20), (10, 50) and (10, 20).
    const int x = region.x, y = region.y, w = region.width, h = region.height;
    if (region.rotated) {
        // Packed a quarter turn counter-clockwise: the region's top runs up the packed pixels' left side,
        // and its bottom down their right side.
        corner(0, x + h, y + w);
        corner(1, x + h, y);
        corner(2, x, y + w);
        corner(3, x, y);
    } else {
        corner(0, x, y + h);
        corner(1, x + w, y + h);
        corner(2, x, y);
        corner(3, x + w, y);
    }
    // Width and height stay those of the upright region even when it is packed turned; only the
    // corners above account for the turn.
    out.width = static_cast<float>(w);
    out.height = static_cast<float>(h);
    out.originalWidth = static_cast<float>(region.originalWidth);
    out.originalHeight = static_cast<float>(region.originalHeight);
    out.offsetX = static_cast<float>(region.offsetX);
    out.offsetY = static_cast<float>(region.offsetY);
    out.rotated = region.rotated;
    return out;
}

} // namespace engine::skeleton
