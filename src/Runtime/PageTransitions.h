#pragma once

#include "Engine/Core/Value.h"
#include "Engine/Scene/Transitions.h"

#include <memory>

namespace quillon {

// The kinds of scene transition a book can name are the engine's; the orientation says which side of
// the screen is nearer in the kinds that turn it over: "left_over" and "up_over" give the first value,
// "right_over" and "down_over" the second.
using PageTransitionKind = engine::TransitionKind;
using PageTransitionOrientation = engine::TransitionOrientation;

// What a page change shows: the kind, its length in seconds, its orientation and, for a page turn,
// whether the page turns back.
struct PageTransition {
    PageTransitionKind kind = PageTransitionKind::PageTurn;
    float duration = 1.0f;
    PageTransitionOrientation orientation = PageTransitionOrientation::LeftOver;
    bool backwards = false;

    bool operator==(const PageTransition&) const = default;
};

// A page turn of 1 second forward, or of 0.7 second back.
PageTransition defaultPageTransition(bool forward);
// What a transition map asks for ("type", "rate" and, for "sceneoriented", "orientation"); a map that
// names no kind is a page turn of its own rate in either direction. A kind that the book does not know
// gives the default transition.
PageTransition choosePageTransition(const engine::ValueMap& map, bool forward);

// The engine's transition into the scene.
std::shared_ptr<engine::Scene> makePageTransition(const PageTransition& transition,
                                                  std::shared_ptr<engine::Scene> scene);

} // namespace quillon
