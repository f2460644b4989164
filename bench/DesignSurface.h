#pragma once

#include "Engine/Render/HeadlessSurface.h"
#include "Engine/Scene/Director.h"

#include <memory>

namespace bench {

// An off-screen surface of the design size, with the director drawing into it at the design resolution;
// none when no surface can be made.
inline std::shared_ptr<engine::HeadlessSurface> designSurface() {
    auto surface = engine::HeadlessSurface::create(1136, 640);
    if (!surface) return nullptr;
    engine::Director& director = engine::Director::getInstance();
    director.setDesignResolutionSize(1136, 640);
    director.setSurface(surface);
    return surface;
}

} // namespace bench
