/*
 * Makes GL textures from decoded pictures, or empty ones to draw into, and carries marked ones
 * across a lost context. An object either owns a GL texture, made by allocate(), or stands for a
 * rectangle of a page, which it keeps alive and whose GL name and validity it borrows. A texture
 * is valid while its generation matches the current context's; upload() and the destructor check
 * that before touching a name. Marked textures stand in one process-wide map, sorted by serial
 * number, which restoreAll() walks after a loss.
 */
#include "Engine/Render/Texture2D.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/GL.h"
#include "Engine/Render/Image.h"

#include <map>
#include <vector>

namespace engine {

namespace {

struct Layout {
    GLenum format;
    GLenum type;
    std::size_t bytesPerPixel;
};

Layout layoutOf(PixelFormat format) {
    switch (format) {
    case PixelFormat::RGB888:
        return {GL_RGB, GL_UNSIGNED_BYTE, 3};
    case PixelFormat::RGB565:
        return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2};
    case PixelFormat::RGBA4444:
        return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2};
    case PixelFormat::RGBA8888:
        break;
    }
    return {GL_RGBA, GL_UNSIGNED_BYTE, 4};
}

} // namespace

// An RGB picture gains an alpha of 255 and needs no multiplying. Otherwise a colour becomes colour
// * alpha / 255, with 127 added so that the division rounds to the nearest: 200 at alpha 128 gives
// (25600 + 127) / 255 = 100, and alpha 255 leaves the colour as it is.
std::vector<std::uint8_t> premultipliedPixels(const Image& image) {
    const std::vector<std::uint8_t>& data = image.getData();
    if (image.getFormat() == Image::Format::RGB8) {
        std::vector<std::uint8_t> rgba;
        rgba.reserve(data.size() / 3 * 4);
        for (std::size_t i = 0; i + 2 < data.size(); i += 3)
            rgba.insert(rgba.end(), {data[i], data[i + 1], data[i + 2], std::uint8_t{255}});
        return rgba;
    }
    std::vector<std::uint8_t> premultiplied(data);
    for (std::size_t i = 0; i < premultiplied.size(); i += 4) {
        const unsigned alpha = premultiplied[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            premultiplied[i + c] = static_cast<std::uint8_t>((premultiplied[i + c] * alpha + 127) / 255);
        }
    }
    return premultiplied;
}

std::shared_ptr<Texture2D> Texture2D::create(const Image& image, float contentScale) {
    if (image.isEmpty()) {
        log("Cannot make a texture of an empty picture");
        return nullptr;
    }
    if (image.getFormat() == Image::Format::RGB8) {
        return make(image.getWidth(), image.getHeight(), PixelFormat::RGB888, contentScale,
                    image.getData().data());
    }
    return make(image.getWidth(), image.getHeight(), PixelFormat::RGBA8888, contentScale,
                premultipliedPixels(image).data());
}

std::shared_ptr<Texture2D> Texture2D::createInPage(std::shared_ptr<Texture2D> page, int x, int y,
                                                   int pixelsWide, int pixelsHigh, float contentScale) {
    // A page that is itself a picture in a page is refused, since texCoord() and getName() look
    // only one level up. The rectangle is taken as given: the caller must have reserved it.
    if (!page || page->page_) return nullptr;
    std::shared_ptr<Texture2D> texture(new Texture2D());
    texture->pixelsWide_ = pixelsWide;
    texture->pixelsHigh_ = pixelsHigh;
    texture->format_ = page->format_;
    texture->contentScale_ = contentScale > 0.0f ? contentScale : 1.0f;
    texture->page_ = std::move(page);
    texture->pageX_ = x;
    texture->pageY_ = y;
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::createEmpty(int pixelsWide, int pixelsHigh, PixelFormat format,
                                                  float contentScale) {
    return make(pixelsWide, pixelsHigh, format, contentScale, nullptr);
}

std::shared_ptr<Texture2D> Texture2D::make(int pixelsWide, int pixelsHigh, PixelFormat format,
                                           float contentScale, const void* pixels) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log("Cannot make a texture of %d x %d pixels", pixelsWide, pixelsHigh);
        return nullptr;
    }
    std::shared_ptr<Texture2D> texture(new Texture2D());
    texture->pixelsWide_ = pixelsWide;
    texture->pixelsHigh_ = pixelsHigh;
    texture->format_ = format;
    texture->contentScale_ = contentScale > 0.0f ? contentScale : 1.0f;
    return texture->allocate(pixels) ? texture : nullptr;
}

bool Texture2D::allocate(const void* pixels) {
    // A name from a lost context is dropped without deleting it, as the new context may have given
    // the same number to another texture.
    name_ = 0;
    glGenTextures(1, &name_);
    if (name_ == 0) {
        log("Cannot make a texture: no drawing context");
        return false;
    }
    generation_ = gl::contextGeneration();
    const Layout layout = layoutOf(format_);
    // GL keeps an error until it is read, so one left by earlier drawing would be taken below for
    // a failure of this texture.
    gl::clearErrors();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name_);
    // Rows are packed without padding. At GL's default alignment of 4, a row of three RGB pixels
    // would be read as 12 bytes instead of 9, which skews the picture and runs past its end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only level 0 is filled, while GL's default minifying filter wants mipmaps and would leave
    // the texture incomplete. GLES 2.0 also demands clamping for sides that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(layout.format), pixelsWide_, pixelsHigh_, 0,
                 layout.format, layout.type, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        log("Cannot make a texture of %d x %d pixels: GL error 0x%x", pixelsWide_, pixelsHigh_, error);
        return false;
    }
    return true;
}

bool Texture2D::upload(const Image& image) {
    // A picture in a page is turned away because the write below starts at (0, 0) of a whole
    // texture; TextureAtlas::rewrite() serves those.
    if (page_ || image.getWidth() != pixelsWide_ || image.getHeight() != pixelsHigh_ || !isValid()) {
        log("A picture of %d x %d pixels does not go into a texture of %d x %d", image.getWidth(),
            image.getHeight(), pixelsWide_, pixelsHigh_);
        return false;
    }
    const bool opaque = format_ == PixelFormat::RGB888 && image.getFormat() == Image::Format::RGB8;
    const std::vector<std::uint8_t> pixels = opaque ? image.getData() : premultipliedPixels(image);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixelsWide_, pixelsHigh_, opaque ? GL_RGB : GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

namespace {
// The textures that live on across a lost context, in the order they were marked: a page comes before
// the pictures in it, and a picture before the copy made of it. Never destroyed: textures held by other
// statics go at the end of the process, in no order known here.
std::map<std::uint64_t, Texture2D*>& keptTextures() {
    static auto* kept = new std::map<std::uint64_t, Texture2D*>();
    return *kept;
}
std::uint64_t& lastKept() {
    static std::uint64_t serial = 0;
    return serial;
}
} // namespace

// Marking again swaps the refill but keeps the first serial, and with it the place in the
// restoring order. The map holds a plain pointer, so the destructor has to take it out.
void Texture2D::keepAcrossContexts(Refill refill) {
    refill_ = std::move(refill);
    if (kept_ == 0) {
        kept_ = ++lastKept();
        keptTextures()[kept_] = this;
    }
}

// The first pass remakes the GL textures, the second runs the refills. The second relies on serial
// order: a picture's refill writes into its page, and only then can the refill of its copy read it
// from there. A refill must not destroy the texture it is given, as the destructor would erase the
// map entry the loop stands on.
void Texture2D::restoreAll() {
    for (const auto& [serial, texture] : keptTextures()) {
        if (texture->page_ || texture->isValid()) continue;
        // Whatever has no refill starts clear, as a new render texture does.
        const std::vector<std::uint8_t> clear(texture->getBytes(), 0);
        texture->allocate(clear.data());
    }
    for (const auto& [serial, texture] : keptTextures()) {
        if (texture->refill_ && texture->isValid()) texture->refill_(*texture);
    }
}

Texture2D::~Texture2D() {
    if (kept_ != 0) keptTextures().erase(kept_);
    if (name_ != 0 && isValid()) glDeleteTextures(1, &name_);
}

// For a picture placed at x = 1 of a page 2048 wide, pixel 0 maps to 1 / 2048 and pixel 100 to 101
// / 2048.
Vec2 Texture2D::texCoord(float pixelX, float pixelY) const {
    if (!page_) return {pixelX / static_cast<float>(pixelsWide_), pixelY / static_cast<float>(pixelsHigh_)};
    return {(static_cast<float>(pageX_) + pixelX) / static_cast<float>(page_->pixelsWide_),
            (static_cast<float>(pageY_) + pixelY) / static_cast<float>(page_->pixelsHigh_)};
}

std::shared_ptr<Texture2D> Texture2D::standalone() {
    if (!page_) return shared_from_this();
    if (standalone_ && standalone_->isValid()) return standalone_;
    standalone_.reset();
    if (!page_->isValid()) return nullptr;
    auto copy = make(pixelsWide_, pixelsHigh_, format_, contentScale_, nullptr);
    if (copy && copyInto(*copy)) {
        // Whoever holds the copy keeps drawing it after a lost context: it is copied from the page again.
        std::weak_ptr<Texture2D> picture = weak_from_this();
        // A strong pointer here would close a ring, the picture holding the copy and the copy's
        // refill the picture, and neither would be freed.
        copy->keepAcrossContexts([picture](Texture2D& again) {
            if (const auto source = picture.lock()) source->copyInto(again);
        });
        standalone_ = std::move(copy);
    } else {
        log("A picture of %d x %d pixels cannot be copied out of its shared texture", pixelsWide_,
            pixelsHigh_);
    }
    return standalone_;
}

bool Texture2D::copyInto(Texture2D& copy) const {
    if (!page_ || !page_->isValid()) return false;
    // Copied on the GPU from the page, through a framebuffer of its own: the same bytes, no decoding.
    GLint previous = 0;
    // The framebuffer bound now need not be 0, so its number is read here and put back at the end.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page_->name_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glBindTexture(GL_TEXTURE_2D, copy.name_);
        // The source is the bound framebuffer, not a texture. Row 0 is the first row uploaded in
        // both textures, so the page position goes in unflipped.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pageX_, pageY_, pixelsWide_, pixelsHigh_);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return complete;
}

// restoreAll() sizes its clear pixels by this, so it must match what glTexImage2D reads: 100 x 50
// pixels of RGB888 are 15000 bytes.
std::size_t Texture2D::getBytes() const {
    return static_cast<std::size_t>(pixelsWide_) * static_cast<std::size_t>(pixelsHigh_) *
           layoutOf(format_).bytesPerPixel;
}

bool Texture2D::isValid() const {
    if (page_) return page_->isValid();
    return name_ != 0 && generation_ == gl::contextGeneration();
}

} // namespace engine
