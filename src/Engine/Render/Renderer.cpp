#include "Engine/Render/Renderer.h"

namespace engine {

void Renderer::beginFrame(int, int, Size) {}
void Renderer::endFrame() {}

} // namespace engine
