#pragma once

#include <memory>
#include <vector>

namespace engine {

class Image;
class Texture2D;

// Small pictures packed into shared textures, pages, as they are loaded: pictures loaded together (those
// of one scene, as a rule) share a page and draw in one call, whatever order they stand in.
// Each picture is framed by a copy of its own edge pixels, so that linear filtering up to its edges reads
// what clamping reads in a texture of its own. Pictures are laid on shelves, in the order they come; the
// room of a picture that has gone is not used again, and a page goes when the last of its pictures does.
class TextureAtlas {
public:
    // The picture in a page, or empty when it does not go into one (too large for a page, no context):
    // it then takes a texture of its own.
    std::shared_ptr<Texture2D> add(const Image& image, float contentScale);
    // Writes the picture again into its place in its page (after a lost context); false when it is not
    // a picture in a page or not of the picture's size.
    static bool rewrite(Texture2D& picture, const Image& image);
    // Pages that still hold a picture.
    std::size_t getPageCount() const;

    // A picture above this on either side takes a texture of its own: it gains little from sharing.
    static constexpr int largestPicture = 256;
    // The side of a page, or less where GL allows less.
    static constexpr int pageSide = 2048;

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0; // across
    };
    struct Page {
        std::weak_ptr<Texture2D> texture;
        int side = 0;
        std::vector<Shelf> shelves;
        int bottom = 0; // below the last shelf
    };
    // Where a framed picture of the size finds room in the page; false when it does not.
    static bool place(Page& page, int wide, int high, int& x, int& y);
    // A page is held by the pictures placed in it: the caller places one at once.
    std::shared_ptr<Texture2D> newPage();

    std::vector<Page> pages_;
};

} // namespace engine
