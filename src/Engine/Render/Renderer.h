#pragma once

#include "Engine/Core/Geometry.h"

namespace engine {

// Collects what nodes draw in a frame and submits it to GLES.
class Renderer {
public:
    void beginFrame(int pixelWidth, int pixelHeight, Size points);
    void endFrame();
};

} // namespace engine
