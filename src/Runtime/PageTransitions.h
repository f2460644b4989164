#pragma once

#include "Engine/Core/Value.h"

#include <memory>
#include <optional>
#include <string_view>

namespace engine {
class Scene;
} // namespace engine

namespace quillon {

// The kinds of scene transition a book can name, one for each transition of the engine.
enum class PageTransitionKind {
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

// Which side of the screen is nearer in the kinds that turn the screen over: "left_over" and "up_over"
// give the first, "right_over" and "down_over" the second.
enum class PageTransitionOrientation { First, Second };

// What a page change shows: the kind, its length in seconds, its orientation and, for a page turn,
// whether the page turns back.
struct PageTransition {
    PageTransitionKind kind = PageTransitionKind::PageTurn;
    float duration = 1.0f;
    PageTransitionOrientation orientation = PageTransitionOrientation::First;
    bool backwards = false;

    bool operator==(const PageTransition&) const = default;
};

// A page turn of 1 second forward, or of 0.7 second back.
PageTransition defaultPageTransition(bool forward);
// What a transition map asks for ("type", "rate" and, for "sceneoriented", "orientation"); a map that
// names no kind is a page turn of its own rate in either direction. A kind that the book does not know
// gives the default transition.
PageTransition choosePageTransition(const engine::ValueMap& map, bool forward);
// The kind a "type" names, exactly and case-sensitively; none for a name the book does not know.
std::optional<PageTransitionKind> pageTransitionKindNamed(std::string_view name);

// The engine's transition into the scene.
std::shared_ptr<engine::Scene> makePageTransition(const PageTransition& transition,
                                                  std::shared_ptr<engine::Scene> scene);

} // namespace quillon
