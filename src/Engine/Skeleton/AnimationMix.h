#pragma once

#include "Engine/Skeleton/AnimationState.h"

namespace engine::skeleton {

// Poses an animation that is mixing out under `next`, as applyAnimation does, except that what `next` does
// not key weighs `alpha * remaining`: it gives way, to the setup pose or to the tracks below, as `next`
// comes in. What `next` keys too stays at `alpha`, for `next` to blend from.
void applyMixingOut(const Animation& animation, const Animation& next, Skeleton& skeleton, float lastTime,
                    float time, bool loop, std::vector<const Event*>* events, float alpha, MixBlend blend,
                    float remaining);

} // namespace engine::skeleton
