/*
 * Guards what a batch may hold: addChild checks a node's type and texture before passing it on to
 * Node.
 */
#include "Engine/Nodes/SpriteBatchNode.h"

#include "Engine/Core/Log.h"
#include "Engine/Nodes/Sprite.h"
#include "Engine/Render/TextureCache.h"

namespace engine {

std::shared_ptr<SpriteBatchNode> SpriteBatchNode::create(const std::string& path) {
    auto texture = TextureCache::getInstance().addImage(path);
    return texture ? std::make_shared<SpriteBatchNode>(std::move(texture)) : nullptr;
}

SpriteBatchNode::SpriteBatchNode(std::shared_ptr<Texture2D> texture) : texture_(std::move(texture)) {}

void SpriteBatchNode::addChild(const std::shared_ptr<Node>& child, int localZOrder, int tag) {
    const auto* sprite = dynamic_cast<const Sprite*>(child.get());
    // A null child fails the cast and is refused as well. Textures are compared by pointer, so the
    // same picture held by another Texture2D does not match.
    if (!sprite || sprite->getTexture() != texture_) {
        log("A sprite batch takes only sprites of its own texture");
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

} // namespace engine
