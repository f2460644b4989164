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

std::shared_ptr<Texture2D> Texture2D::create(const Image& image, float contentScale) {
    if (image.isEmpty()) {
        log("Cannot make a texture of an empty picture");
        return nullptr;
    }
    if (image.getFormat() == Image::Format::RGB8) {
        return make(image.getWidth(), image.getHeight(), PixelFormat::RGB888, contentScale,
                    image.getData().data());
    }
    std::vector<std::uint8_t> premultiplied(image.getData());
    for (std::size_t i = 0; i < premultiplied.size(); i += 4) {
        const unsigned alpha = premultiplied[i + 3];
        for (std::size_t c = 0; c < 3; ++c) {
            premultiplied[i + c] = static_cast<std::uint8_t>((premultiplied[i + c] * alpha + 127) / 255);
        }
    }
    return make(image.getWidth(), image.getHeight(), PixelFormat::RGBA8888, contentScale,
                premultiplied.data());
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

std::size_t Texture2D::getBytes() const {
    return static_cast<std::size_t>(pixelsWide_) * static_cast<std::size_t>(pixelsHigh_) *
           layoutOf(format_).bytesPerPixel;
}

bool Texture2D::isValid() const { return name_ != 0 && generation_ == gl::contextGeneration(); }

} // namespace engine
