#pragma once

#include "Engine/Scene/TransitionOriented.h"
#include "Engine/Scene/TransitionScene.h"

#include <memory>

namespace engine {

// Every kind of scene transition that the engine draws.
enum class TransitionKind {
    Oriented,
    RotoZoom,
    JumpZoom,
    MoveInLeft,
    MoveInRight,
    MoveInTop,
    MoveInBottom,
    SlideInLeft,
    SlideInRight,
    SlideInTop,
    SlideInBottom,
    ShrinkGrow,
    FlipX,
    FlipY,
    FlipAngular,
    ZoomFlipX,
    ZoomFlipY,
    ZoomFlipAngular,
    Fade,
    CrossFade,
    TurnOffTiles,
    SplitColumns,
    SplitRows,
    FadeTilesTopRight,
    FadeTilesBottomLeft,
    FadeTilesUp,
    FadeTilesDown,
    PageTurn,
};

// What some kinds read besides the length: the oriented kind and the flips their orientation, the
// page turn its direction. The others ignore both.
struct TransitionOptions {
    TransitionOrientation orientation = TransitionOrientation::LeftOver;
    bool backwards = false;
};

// A transition of the kind to the incoming scene over the duration (seconds); empty (logged) without an
// incoming scene.
std::shared_ptr<TransitionScene> createTransition(TransitionKind kind, float duration,
                                                  std::shared_ptr<Scene> inScene,
                                                  TransitionOptions options = {});

} // namespace engine
