// Pictures through the texture road: the bytes as a book's file, decoded and uploaded by the texture
// cache on an off-screen context. The same bytes decoded from memory agree: both refused, or a texture
// of the picture's size.

#include "Support.h"

#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Texture2D.h"
#include "Engine/Render/TextureCache.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    static const auto surface = engine::HeadlessSurface::create(16, 16);
    if (!surface) fuzz::broken("no off-screen context");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = fuzz::scratchFolder() + "/picture.png";
    fuzz::writeFile(file, fuzz::bytesOf(data, size));
    auto& cache = engine::TextureCache::getInstance();
    const auto texture = cache.addImage(file);

    engine::Image image;
    const bool decoded = image.initWithImageData(data, size);
    if (decoded != static_cast<bool>(texture))
        fuzz::broken("from memory: %s; through the cache: %s", decoded ? "a picture" : "refused",
                     texture ? "a texture" : "refused");
    if (texture &&
        (texture->getPixelsWide() != image.getWidth() || texture->getPixelsHigh() != image.getHeight()))
        fuzz::broken("a texture of %d x %d for a picture of %d x %d", texture->getPixelsWide(),
                     texture->getPixelsHigh(), image.getWidth(), image.getHeight());
    cache.removeAllTextures();
    return 0;
}
