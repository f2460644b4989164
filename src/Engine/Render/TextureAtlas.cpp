/*
 * Packs small pictures into large RGBA pages and hands each back as a Texture2D that stands for
 * its rectangle. add() lets place() look for room in the pages at hand, opens a new page if none
 * has it, then writes the framed pixels. The atlas holds its pages weakly: the pictures keep a
 * page alive, and until the first one exists the local pointer in add() does.
 */
#include "Engine/Render/TextureAtlas.h"

#include "Engine/Render/GL.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// The picture's premultiplied pixels inside a frame one pixel wide that repeats its edges.
std::vector<std::uint8_t> framedPixels(const Image& image) {
    const std::vector<std::uint8_t> pixels = premultipliedPixels(image);
    const auto wide = static_cast<std::size_t>(image.getWidth()),
               high = static_cast<std::size_t>(image.getHeight());
    const std::size_t framedWide = wide + 2;
    std::vector<std::uint8_t> framed(framedWide * (high + 2) * 4);
    for (std::size_t row = 0; row < high + 2; ++row) {
        // The frame's top and bottom rows repeat the picture's first and last: with 3 rows, framed
        // rows 0 to 4 read rows 0, 0, 1, 2, 2. The copies below add the two side pixels to each
        // row, which fills the corners too. The picture must not be empty.
        const std::size_t from = std::clamp<std::size_t>(row, 1, high) - 1;
        std::uint8_t* out = framed.data() + row * framedWide * 4;
        const std::uint8_t* in = pixels.data() + from * wide * 4;
        std::memcpy(out + 4, in, wide * 4);
        std::memcpy(out, in, 4);
        std::memcpy(out + (wide + 1) * 4, in + (wide - 1) * 4, 4);
    }
    return framed;
}

// Writes the framed picture into the page with the frame's top left at (x, y).
void writeFramed(unsigned page, int x, int y, const Image& image) {
    const std::vector<std::uint8_t> framed = framedPixels(image);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, page);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.getWidth() + 2, image.getHeight() + 2, GL_RGBA,
                    GL_UNSIGNED_BYTE, framed.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace

bool TextureAtlas::rewrite(Texture2D& picture, const Image& image) {
    if (!picture.isInPage() || !picture.isValid() || image.getWidth() != picture.getPixelsWide() ||
        image.getHeight() != picture.getPixelsHigh())
        return false;
    // The stored position is that of the picture's own pixels, one in from the frame that add()
    // wrote.
    writeFramed(picture.getName(), picture.getPageX() - 1, picture.getPageY() - 1, image);
    return true;
}

std::shared_ptr<Texture2D> TextureAtlas::add(const Image& image, float contentScale) {
    if (image.isEmpty() || image.getWidth() > largestPicture || image.getHeight() > largestPicture)
        return nullptr;
    const int wide = image.getWidth() + 2, high = image.getHeight() + 2;
    // Pictures can still hold a page whose context has gone. It has to leave the list before the
    // search, or a new picture could be written to a name of the old context.
    std::erase_if(pages_, [](const Page& page) {
        const auto texture = page.texture.lock();
        return !texture || !texture->isValid();
    });
    int x = 0, y = 0;
    std::shared_ptr<Texture2D> texture;
    for (Page& page : pages_) {
        if (place(page, wide, high, x, y)) {
            texture = page.texture.lock();
            break;
        }
    }
    if (!texture) {
        texture = newPage();
        if (!texture || !place(pages_.back(), wide, high, x, y)) return nullptr;
    }
    writeFramed(texture->getName(), x, y, image);
    return Texture2D::createInPage(std::move(texture), x + 1, y + 1, image.getWidth(), image.getHeight(),
                                   contentScale);
}

std::size_t TextureAtlas::getPageCount() const {
    return static_cast<std::size_t>(std::count_if(pages_.begin(), pages_.end(), [](const Page& page) {
        const auto texture = page.texture.lock();
        return texture && texture->isValid();
    }));
}

bool TextureAtlas::place(Page& page, int wide, int high, int& x, int& y) {
    // The first shelf that the picture fits, and that it does not leave mostly empty above itself.
    for (Shelf& shelf : page.shelves) {
        // Sizes here include the frame. A shelf 34 high takes a picture 20 high (40 >= 34) but not
        // one 16 high (32 < 34), which goes to another shelf or opens its own.
        if (high <= shelf.height && high * 2 >= shelf.height && shelf.used + wide <= page.side) {
            x = shelf.used, y = shelf.y;
            shelf.used += wide;
            return true;
        }
    }
    // A page without room is left unchanged, so add() can go on to the next. A new shelf keeps the
    // height of the picture that opened it.
    if (wide > page.side || page.bottom + high > page.side) return false;
    page.shelves.push_back({page.bottom, high, wide});
    x = 0, y = page.bottom;
    page.bottom += high;
    return true;
}

std::shared_ptr<Texture2D> TextureAtlas::newPage() {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const int side = std::min(pageSide, static_cast<int>(largest));
    // A page must hold the largest picture with its frame, 256 + 2 pixels. If the query leaves the
    // size at 0, it ends here too.
    if (side < largestPicture + 2) return nullptr;
    auto texture = Texture2D::createEmpty(side, side, PixelFormat::RGBA8888);
    if (!texture) return nullptr;
    // A lost context gives the page back empty; its pictures refill their places.
    texture->keepAcrossContexts();
    Page page;
    page.texture = texture;
    page.side = side;
    pages_.push_back(std::move(page));
    return texture;
}

} // namespace engine
