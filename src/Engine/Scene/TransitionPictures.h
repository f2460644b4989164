#pragma once

#include "Engine/Core/Geometry.h"

#include <memory>

namespace engine {

class RenderTexture;
class Scene;
class Sprite;

// Window-sized pictures of a transition's two scenes, drawn afresh every frame, for the kinds that show
// the scenes otherwise than as they stand (blended, folded, cut in tiles): each scene is drawn alone
// into its own render texture over black, as the screen would show it, and the kind draws the two
// sprites as it likes. The textures are made on first use and let go with release().
class TransitionPictures {
public:
    TransitionPictures();
    ~TransitionPictures();

    // Adds to the frame the drawing of each scene (either may be missing: its picture stays black).
    // False when no render texture can be made; the kind then draws the scenes as they are.
    bool capture(Scene* outScene, Scene* inScene);
    // After a capture: the pictures, anchored at their bottom left, at (0, 0).
    Sprite& outPicture() const;
    Sprite& inPicture() const;
    void release();

private:
    bool prepare(Size size);

    std::shared_ptr<RenderTexture> out_;
    std::shared_ptr<RenderTexture> in_;
    Size size_;
    bool failed_ = false;
};

} // namespace engine
