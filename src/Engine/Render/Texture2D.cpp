#include "Engine/Render/Texture2D.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/GL.h"
#include "Engine/Render/Image.h"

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
    glGenTextures(1, &texture->name_);
    if (texture->name_ == 0) {
        log("Cannot make a texture: no drawing context");
        return nullptr;
    }
    texture->generation_ = gl::contextGeneration();
    texture->pixelsWide_ = pixelsWide;
    texture->pixelsHigh_ = pixelsHigh;
    texture->format_ = format;
    texture->contentScale_ = contentScale > 0.0f ? contentScale : 1.0f;

    const Layout layout = layoutOf(format);
    gl::clearErrors();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(layout.format), pixelsWide, pixelsHigh, 0,
                 layout.format, layout.type, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        log("Cannot make a texture of %d x %d pixels: GL error 0x%x", pixelsWide, pixelsHigh, error);
        return nullptr;
    }
    return texture;
}

Texture2D::~Texture2D() {
    if (name_ != 0 && isValid()) glDeleteTextures(1, &name_);
}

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
    // Copied on the GPU from the page, through a framebuffer of its own: the same bytes, no decoding.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page_->name_, 0);
    auto copy = make(pixelsWide_, pixelsHigh_, format_, contentScale_, nullptr);
    if (copy && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glBindTexture(GL_TEXTURE_2D, copy->name_);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pageX_, pageY_, pixelsWide_, pixelsHigh_);
        glBindTexture(GL_TEXTURE_2D, 0);
        standalone_ = std::move(copy);
    } else {
        log("A picture of %d x %d pixels cannot be copied out of its shared texture", pixelsWide_,
            pixelsHigh_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return standalone_;
}

std::size_t Texture2D::getBytes() const {
    return static_cast<std::size_t>(pixelsWide_) * static_cast<std::size_t>(pixelsHigh_) *
           layoutOf(format_).bytesPerPixel;
}

bool Texture2D::isValid() const {
    if (page_) return page_->isValid();
    return name_ != 0 && generation_ == gl::contextGeneration();
}

} // namespace engine
