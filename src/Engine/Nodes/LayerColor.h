#pragma once

#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Scene.h"

#include <memory>

namespace engine {

// A layer of one colour: window-sized unless given a size, drawn as one quad.
class LayerColor : public Layer {
public:
    static std::shared_ptr<LayerColor> create();
    // The colour's alpha is the layer's opacity.
    static std::shared_ptr<LayerColor> create(Color4B color);
    static std::shared_ptr<LayerColor> create(Color4B color, float width, float height);
    LayerColor();

    void changeWidth(float width) { setContentSize({width, getContentSize().height}); }
    void changeHeight(float height) { setContentSize({getContentSize().width, height}); }
    void changeWidthAndHeight(float width, float height) { setContentSize({width, height}); }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    BlendFunc blend_ = BlendFunc::premultiplied();
};

} // namespace engine
