/*
 * Draws a transition's two scenes into a pair of window-sized render textures. capture first has
 * prepare make or reuse the textures, then draws into both; the picture getters dereference them,
 * so they may be called only after a capture that returned true and before release.
 */
#include "Engine/Scene/TransitionPictures.h"

#include "Engine/Core/Log.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/RenderTexture.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"

#include <cmath>

namespace engine {

TransitionPictures::TransitionPictures() = default;

TransitionPictures::~TransitionPictures() = default;

bool TransitionPictures::prepare(Size size) {
    if (out_ && in_ && size == size_) return true;
    // A failure is remembered for its size, so a transition that captures each frame neither
    // retries nor logs each time; a new size or release allows another try.
    if (failed_ && size == size_) return false;
    size_ = size;
    // Rounded up so that a fractional size is still covered: 100.5 gives 101.
    const int width = static_cast<int>(std::ceil(size.width));
    const int height = static_cast<int>(std::ceil(size.height));
    out_ = RenderTexture::create(width, height);
    in_ = out_ ? RenderTexture::create(width, height) : nullptr;
    failed_ = !out_ || !in_;
    if (failed_) {
        log("A transition cannot picture its scenes; they show as they are");
        out_.reset();
        in_.reset();
    }
    return !failed_;
}

bool TransitionPictures::capture(Scene* outScene, Scene* inScene) {
    if (!Director::exists() || !prepare(Director::getInstance().getWinSize())) return false;
    const auto draw = [](RenderTexture& texture, Scene* scene) {
        texture.beginWithClear(0.0f, 0.0f, 0.0f, 1.0f);
        if (scene) texture.drawNode(*scene);
        texture.end();
    };
    draw(*out_, outScene);
    draw(*in_, inScene);
    return true;
}

Sprite& TransitionPictures::outPicture() const { return *out_->getSprite(); }

Sprite& TransitionPictures::inPicture() const { return *in_->getSprite(); }

void TransitionPictures::release() {
    out_.reset();
    in_.reset();
    failed_ = false;
}

} // namespace engine
