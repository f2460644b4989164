// The atlas reader: the bytes are a book's atlas file, skeletons/boy.atlas. What is read stays within the
// page and region limits, every region lies on a page, and a region on a page of a given size lies inside
// it, so its corners sample the page between 0 and 1.

#include "Support.h"

#include "Engine/Core/Limits.h"
#include "Engine/Services/FileUtils.h"
#include "Engine/Skeleton/Atlas.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    engine::PathGate::setBookRoot(fuzz::scratchFolder());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::skeleton::Atlas;
    static const std::string file = fuzz::scratchFolder() + "/skeletons/boy.atlas";
    std::string error;
    const auto atlas = Atlas::parse(fuzz::bytesOf(data, size), file, error);
    if (!atlas) {
        if (error.empty()) fuzz::broken("an atlas refused without a reason");
        return 0;
    }
    const auto& pages = atlas->getPages();
    const auto& regions = atlas->getRegions();
    if (pages.empty() || pages.size() > static_cast<std::size_t>(engine::limits::maxAtlasPages))
        fuzz::broken("%zu pages", pages.size());
    if (regions.size() > static_cast<std::size_t>(engine::limits::maxAtlasRegions))
        fuzz::broken("%zu regions", regions.size());
    for (const Atlas::Region& region : regions) {
        if (region.page < 0 || static_cast<std::size_t>(region.page) >= pages.size())
            fuzz::broken("a region on page %d of %zu", region.page, pages.size());
        if (region.width < 0 || region.height < 0 || region.originalWidth < 0 || region.originalHeight < 0)
            fuzz::broken("a region of %d x %d", region.width, region.height);
        const Atlas::Page& page = pages[static_cast<std::size_t>(region.page)];
        if (page.width == 0 && page.height == 0) continue;
        const engine::skeleton::TextureRegion corners = atlas->textureRegion(region);
        for (int i = 0; i < 4; ++i) {
            if (!(corners.u[i] >= 0.0f && corners.u[i] <= 1.0f && corners.v[i] >= 0.0f &&
                  corners.v[i] <= 1.0f))
                fuzz::broken("region \"%s\" samples its page at %g, %g", region.name.c_str(), corners.u[i],
                             corners.v[i]);
        }
    }
    return 0;
}
