#pragma once

#include "Engine/Skeleton/SkeletonData.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::skeleton {

// The text atlas that goes with a skeleton: pages (one picture each, named beside the atlas file) and
// the regions packed into them.
//
//     page.png
//     size: 256,128
//     format: RGBA8888
//     filter: Linear,Linear
//     repeat: none
//     head
//       rotate: false
//       xy: 2, 2
//       size: 60, 80
//       orig: 64, 84
//       offset: 2, 2
//       index: -1
//
// A page starts after a blank line (or at the top) with its file name; its settings follow as
// "key: values" lines; every other line without a colon starts a region, whose settings follow.
// "rotate" is true, false or 90: the region was packed turned a quarter counter-clockwise, its top along
// the packed pixels' left side; "size", "orig" and "offset" still describe it unturned. Unknown keys are
// skipped.
class Atlas {
public:
    struct Page {
        std::string name; // as the atlas writes it
        std::string path; // resolved beside the atlas; empty when the name leaves the book
        int width = 0, height = 0;
        std::shared_ptr<Texture2D> texture; // loaded by loadTextures()
    };
    struct Region {
        std::string name;
        int page = 0;
        int x = 0, y = 0, width = 0, height = 0; // packed, in the page's pixels from its top left
        int originalWidth = 0, originalHeight = 0;
        int offsetX = 0, offsetY = 0; // of the packed pixels within the original, from the bottom left
        bool rotated = false;
        int index = -1;
    };

    // Reads the atlas text; `atlasPath` is the file it came from, for naming its pages (through the path
    // gate, beside the atlas). Empty with `error` set when the text is not an atlas or passes a limit.
    static std::unique_ptr<Atlas> parse(std::string_view text, const std::string& atlasPath,
                                        std::string& error);
    // Reads the file (through the gate already: a full path) and its pages' pictures. Empty, logged once
    // with the file's name, when the file cannot be read, is not an atlas or a page picture is missing.
    static std::unique_ptr<Atlas> load(const std::string& atlasPath);

    // Loads every page's picture through the texture cache; false (logged) when one cannot be loaded.
    bool loadTextures();

    const std::vector<Page>& getPages() const { return pages_; }
    const std::vector<Region>& getRegions() const { return regions_; }
    const Region* findRegion(std::string_view name) const;
    // The region as an attachment draws it: the page's texture and its corners' texture coordinates.
    TextureRegion textureRegion(const Region& region) const;

private:
    std::vector<Page> pages_;
    std::vector<Region> regions_;
};

} // namespace engine::skeleton
