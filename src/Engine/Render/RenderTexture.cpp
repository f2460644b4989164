/*
 * Draws nodes into a texture and shows the result through a sprite. begin, drawNode and end mostly
 * add commands to the renderer's list; the switch to the framebuffer and back happens when that
 * list runs. Each begin therefore needs its end, with the drawing between them. The GL objects sit
 * in a shared Target that the commands hold and restore before use, because the context may change
 * between recording and running. Saving waits until after the frame and reads the same Target
 * back.
 */
#include "Engine/Render/RenderTexture.h"

#include "Engine/Core/Log.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/GL.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace engine {

// The GL side, shared with the commands that draw into it, so that it outlives a texture dropped mid-frame.
struct RenderTexture::Target {
    std::shared_ptr<Texture2D> texture;
    GLuint framebuffer = 0;
    // Stays 0 where the driver lacks packed depth and stencil; the framebuffer then has colour
    // only.
    GLuint depthStencil = 0;
    unsigned generation = 0;
    Size points;

    ~Target() {
        // Names from a lost context mean nothing in the new one, where the same numbers may belong
        // to other objects.
        if (generation != gl::contextGeneration()) return;
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
    }
    bool isValid() const {
        return framebuffer != 0 && generation == gl::contextGeneration() && texture->isValid();
    }
    // The framebuffer over the texture, with depth and stencil so that clipping works inside it too;
    // made again in a new context after a lost one (the texture itself comes back clear). The GL status.
    GLenum makeFramebuffer();
    // Costs only a few comparisons while everything is valid. The texture must be valid first,
    // because the framebuffer attaches it by its GL name.
    bool restore() {
        return isValid() || (texture->isValid() && makeFramebuffer() == GL_FRAMEBUFFER_COMPLETE);
    }
    RenderTarget renderTarget() const {
        RenderTarget target;
        target.framebuffer = framebuffer;
        target.width = texture->getPixelsWide();
        target.height = texture->getPixelsHigh();
        // Measured in points, while width and height are in pixels, so nodes keep their
        // coordinates at any content scale. The origin is the bottom left.
        target.projection = glm::ortho(0.0f, points.width, 0.0f, points.height, -1024.0f, 1024.0f);
        return target;
    }
};

namespace {

Renderer* currentRenderer() { return Director::exists() ? Director::getInstance().getRenderer() : nullptr; }

} // namespace

// Reads the target back (rows top first) and writes it; PNG keeps straight alpha, JPEG the colours over
// black.
bool RenderTexture::writeTarget(Renderer& renderer, Target& target, const std::string& path, bool png) {
    if (!target.restore()) return false;
    const int width = target.texture->getPixelsWide(), height = target.texture->getPixelsHigh();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Puts back the framebuffer that the renderer takes to be bound; later drawing would otherwise
    // land in this texture.
    glBindFramebuffer(GL_FRAMEBUFFER, renderer.getTarget().framebuffer);

    Image image;
    if (png) {
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            const unsigned alpha = pixels[i + 3];
            // Undoes the premultiplication with rounding: colour 64 at alpha 128 gives (64 * 255 +
            // 64) / 128 = 128. Alpha 0 would divide by zero and gives black instead. The cap holds
            // a colour greater than its alpha at 255.
            for (std::size_t c = 0; c < 3; ++c) {
                pixels[i + c] = alpha == 0 ? 0
                                           : static_cast<std::uint8_t>(
                                                 std::min(255u, (pixels[i + c] * 255u + alpha / 2) / alpha));
            }
        }
        image.initWithRawData(std::move(pixels), width, height, Image::Format::RGBA8);
    } else {
        std::vector<std::uint8_t> rgb;
        rgb.reserve(pixels.size() / 4 * 3);
        // Dropping alpha from a premultiplied pixel leaves just what it would show over black, so
        // no arithmetic is needed.
        for (std::size_t i = 0; i < pixels.size(); i += 4)
            rgb.insert(rgb.end(), &pixels[i], &pixels[i] + 3);
        image.initWithRawData(std::move(rgb), width, height, Image::Format::RGB8);
    }
    // glReadPixels delivers the bottom row first.
    image.flipVertically();
    return image.saveToFile(path);
}

GLenum RenderTexture::Target::makeFramebuffer() {
    generation = gl::contextGeneration();
    // Zeroed without deleting: the names are either unset or from a context that has gone.
    framebuffer = depthStencil = 0;
    // This can run in the middle of a frame, through restore, so the binding found here is put
    // back before returning.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions && std::strstr(extensions, "GL_OES_packed_depth_stencil")) {
        glGenRenderbuffers(1, &depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, texture->getPixelsWide(),
                              texture->getPixelsHigh());
        // One renderbuffer serves both attachments, since the packed format holds depth and
        // stencil together.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return status;
}

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height, PixelFormat format) {
    auto texture = std::make_shared<RenderTexture>();
    return texture->init(width, height, format) ? texture : nullptr;
}

RenderTexture::RenderTexture() { setAnchorPoint({0.5f, 0.5f}); }

RenderTexture::~RenderTexture() = default;

bool RenderTexture::init(int width, int height, PixelFormat format) {
    const float scale = Director::exists() ? Director::getInstance().getContentScaleFactor() : 1.0f;
    // Rounded up so that the last part of a point still gets a pixel: 101 points at scale 1.5 make
    // 151.5, hence 152 pixels.
    const int pixelsWide = static_cast<int>(std::ceil(width * scale));
    const int pixelsHigh = static_cast<int>(std::ceil(height * scale));
    auto texture = Texture2D::createEmpty(pixelsWide, pixelsHigh, format, scale);
    if (!texture) return false;

    auto target = std::make_shared<Target>();
    target->texture = texture;
    target->points = {static_cast<float>(width), static_cast<float>(height)};
    // On failure the local target goes out of scope, and its destructor deletes the framebuffer
    // and any renderbuffer.
    if (const GLenum status = target->makeFramebuffer(); status != GL_FRAMEBUFFER_COMPLETE) {
        log("A render texture of %d x %d pixels cannot be drawn into (0x%x)", pixelsWide, pixelsHigh, status);
        return false;
    }
    texture->keepAcrossContexts();
    target_ = std::move(target);

    // GL's rows start at the bottom, picture rows at the top.
    sprite_ = Sprite::createWithTexture(texture);
    sprite_->setFlippedY(true);
    // With its anchor at the bottom left, the sprite covers this node's content area exactly.
    sprite_->setAnchorPoint({0.0f, 0.0f});
    setContentSize(target_->points);
    return true;
}

// Needs a successful init, since target_ is empty before that.
const std::shared_ptr<Texture2D>& RenderTexture::getTexture() const { return target_->texture; }

void RenderTexture::begin() { open(false, 0, 0, 0, 0); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) { open(true, r, g, b, a); }

// open_ follows the recording, not the GL state: it is set here and cleared in end, while
// pushTarget runs later with the list.
void RenderTexture::open(bool clearIt, float r, float g, float b, float a) {
    Renderer* renderer = currentRenderer();
    if (!renderer) {
        log("A render texture cannot begin without a drawing surface");
        return;
    }
    if (open_) {
        log("A render texture began twice");
        return;
    }
    open_ = true;
    // Takes effect while recording, so that nodes visited next are measured against the texture's
    // area. end must pop it.
    renderer->pushSeenArea({0.0f, 0.0f, target_->points.width, target_->points.height});
    if (!clearIt) {
        // Held by the list rather than by the call-back: added every frame for the scene shader, this
        // command then allocates nothing.
        Target* target = target_.get();
        // The lambda captures a plain pointer, so target_ has to go along as the last argument to
        // keep the Target alive until the command has run.
        renderer->addCustom(
            [target](Renderer& into) {
                target->restore();
                into.pushTarget(target->renderTarget());
            },
            target_);
        return;
    }
    // Here the capture itself shares ownership of the Target.
    renderer->addCustom([target = target_, r, g, b, a](Renderer& into) {
        target->restore();
        into.pushTarget(target->renderTarget());
        // Colour only, as a frame does: depth is never tested, and a clipping level clears its own
        // stencil bit.
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT);
    });
}

void RenderTexture::end() {
    Renderer* renderer = currentRenderer();
    if (!open_ || !renderer) {
        if (renderer) log("A render texture ended without beginning");
        return;
    }
    open_ = false;
    renderer->popSeenArea();
    // Undoes the pushTarget that open recorded; the two must run in pairs to bring back the target
    // from before.
    renderer->addCustom([](Renderer& into) { into.popTarget(); });
}

// With nothing recorded in between, the pair only clears. It must not be called between begin and
// end, where open refuses to begin again and end would close the outer pair.
void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::drawNode(Node& node) {
    Renderer* renderer = currentRenderer();
    if (!open_ || !renderer) {
        log("A node is drawn into a render texture that has not begun");
        return;
    }
    // The identity matrix stands in for a parent's transform, so where this render texture stands
    // in the scene has no effect on what is drawn into it.
    node.visit(*renderer, Mat4(1.0f));
}

// True means only that the save is queued. Whether the file was written comes later, through the
// callback.
bool RenderTexture::saveToFile(const std::string& path, SaveCallback callback) {
    std::string extension = std::filesystem::path(path).extension().string();
    // Lower case lets "shot.PNG" pass as well. A path without an extension is refused below.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool png = extension == ".png";
    if (!png && extension != ".jpg" && extension != ".jpeg") {
        log("A render texture is saved as .png or .jpg, not as %s", path.c_str());
        return false;
    }
    Renderer* renderer = currentRenderer();
    if (!renderer) {
        log("A render texture cannot be saved without a drawing surface");
        return false;
    }
    // Runs after the frame's commands, so drawing recorded before this call is in the picture. The
    // lambda holds the Target rather than this node, which may be gone by then.
    renderer->runAfterFrame([target = target_, path, png, callback = std::move(callback)](Renderer& into) {
        const bool saved = writeTarget(into, *target, path, png);
        if (callback) callback(path, saved);
    });
    return true;
}

void RenderTexture::draw(Renderer& renderer, const Mat4& transform) {
    // There is no sprite until init has succeeded.
    if (sprite_) sprite_->visit(renderer, transform);
}

} // namespace engine
