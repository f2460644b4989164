#pragma once

#include "Engine/Scene/Node.h"

#include <memory>
#include <string>

namespace engine {

class Texture2D;

// Sprites of one texture, drawn together: neighbouring quads of one texture, program and blending join in
// one draw call, so the sprites of a batch go out in as few as their own settings allow. Only sprites of
// its texture may be its children; any other node is refused with a log line.
class SpriteBatchNode : public Node {
public:
    // Through the texture cache; empty when the picture cannot be read (logged).
    static std::shared_ptr<SpriteBatchNode> create(const std::string& path);
    explicit SpriteBatchNode(std::shared_ptr<Texture2D> texture);

    const std::shared_ptr<Texture2D>& getTexture() const { return texture_; }

    using Node::addChild;
    void addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) override;

private:
    std::shared_ptr<Texture2D> texture_;
};

} // namespace engine
