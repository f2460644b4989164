#pragma once

#include "Engine/Render/Texture2D.h"
#include "Engine/Scene/Node.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Sprite;

// A texture drawn into. Nodes visited between begin() and end() land in its framebuffer, in its own
// points (origin bottom left), when the list is next submitted. It shows itself through its sprite,
// centred on its position.
class RenderTexture : public Node {
public:
    using SaveCallback = std::function<void(const std::string& path, bool saved)>;

    // Pixels are the size times the director's content scale. Empty when GL refuses (logged).
    static std::shared_ptr<RenderTexture> create(int width, int height,
                                                 PixelFormat format = PixelFormat::RGBA8888);
    RenderTexture();
    ~RenderTexture() override;

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // Begins, clears and ends.
    void clear(float r, float g, float b, float a);
    // Visits a node into the texture (between begin and end), as if the texture were its parent.
    void drawNode(Node& node);

    // The path is a full one (below the writable path, as a rule); ".png" or ".jpg" tells the format. The
    // file is written once the next frame has been drawn; the call-back then says whether it was.
    bool saveToFile(const std::string& path, SaveCallback callback = {});

    const std::shared_ptr<Sprite>& getSprite() const { return sprite_; }
    const std::shared_ptr<Texture2D>& getTexture() const;

    void draw(Renderer& renderer, const Mat4& transform) override;

private:
    struct Target;
    bool init(int width, int height, PixelFormat format);
    void open(bool clearIt, float r, float g, float b, float a);
    static bool writeTarget(Renderer& renderer, Target& target, const std::string& path, bool png);

    std::shared_ptr<Target> target_;
    std::shared_ptr<Sprite> sprite_;
    bool open_ = false;
};

} // namespace engine
