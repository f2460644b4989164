#include "Engine/Skeleton/SkeletonData.h"

namespace engine::skeleton {

void TextureRegion::texCoordOf(float regionU, float regionV, float& outU, float& outV) const {
    // The point in fractions of the packed pixels (from their top left), which the corners span. The
    // corners already carry the page's placement and a packed turn, so the map from those fractions to
    // texture coordinates is affine: the top left corner plus a step along each edge.
    const float packedTop = originalHeight - offsetY - height;
    const float across = width > 0.0f ? (regionU * originalWidth - offsetX) / width : 0.0f;
    const float down = height > 0.0f ? (regionV * originalHeight - packedTop) / height : 0.0f;
    // Corners: 0 bottom left, 1 bottom right, 2 top left, 3 top right.
    outU = u[2] + (u[3] - u[2]) * across + (u[0] - u[2]) * down;
    outV = v[2] + (v[3] - v[2]) * across + (v[0] - v[2]) * down;
}

} // namespace engine::skeleton
