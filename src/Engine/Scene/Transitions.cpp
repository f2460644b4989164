/*
 * Turns a transition kind and its options into a new transition object that holds the incoming
 * scene. Several kinds share one class and differ only in the edge, direction, cut or heading
 * passed to its constructor. The caller gets an empty pointer, with a line in the log, when there
 * is no incoming scene or when no case matches the kind. Nothing starts here: the outgoing scene
 * is not involved until the director runs the transition.
 */
#include "Engine/Scene/Transitions.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/TransitionCrossFade.h"
#include "Engine/Scene/TransitionFade.h"
#include "Engine/Scene/TransitionFlips.h"
#include "Engine/Scene/TransitionMoves.h"
#include "Engine/Scene/TransitionPageTurn.h"
#include "Engine/Scene/TransitionTiles.h"
#include "Engine/Scene/TransitionZooms.h"

namespace engine {

std::shared_ptr<TransitionScene> createTransition(TransitionKind kind, float duration,
                                                  std::shared_ptr<Scene> in, TransitionOptions options) {
    // Checked here because the cases construct the classes directly and so pass by the same check
    // in TransitionScene::create.
    if (!in) {
        log("a transition needs an incoming scene");
        return nullptr;
    }
    using Flip = TransitionFlip::Direction;
    using Split = TransitionSplit::Cut;
    using Towards = TransitionFadeTiles::Towards;
    // Read only by the oriented kind and the flips; the other kinds ignore it.
    const TransitionOrientation orientation = options.orientation;
    // Each case returns, so the scene is moved at most once. Without a default, a compiler that
    // warns about unhandled enumerators can point out a kind added without a case.
    switch (kind) {
    case TransitionKind::Oriented:
        return std::make_shared<TransitionSceneOriented>(duration, std::move(in), orientation);
    case TransitionKind::RotoZoom:
        return std::make_shared<TransitionRotoZoom>(duration, std::move(in));
    case TransitionKind::JumpZoom:
        return std::make_shared<TransitionJumpZoom>(duration, std::move(in));
    // The edge is the only difference between the four kinds that move in, and likewise between
    // the four that slide in below. A new edge needs a case in both groups.
    case TransitionKind::MoveInLeft:
        return std::make_shared<TransitionMoveIn>(duration, std::move(in), TransitionEdge::Left);
    case TransitionKind::MoveInRight:
        return std::make_shared<TransitionMoveIn>(duration, std::move(in), TransitionEdge::Right);
    case TransitionKind::MoveInTop:
        return std::make_shared<TransitionMoveIn>(duration, std::move(in), TransitionEdge::Top);
    case TransitionKind::MoveInBottom:
        return std::make_shared<TransitionMoveIn>(duration, std::move(in), TransitionEdge::Bottom);
    case TransitionKind::SlideInLeft:
        return std::make_shared<TransitionSlideIn>(duration, std::move(in), TransitionEdge::Left);
    case TransitionKind::SlideInRight:
        return std::make_shared<TransitionSlideIn>(duration, std::move(in), TransitionEdge::Right);
    case TransitionKind::SlideInTop:
        return std::make_shared<TransitionSlideIn>(duration, std::move(in), TransitionEdge::Top);
    case TransitionKind::SlideInBottom:
        return std::make_shared<TransitionSlideIn>(duration, std::move(in), TransitionEdge::Bottom);
    case TransitionKind::ShrinkGrow:
        return std::make_shared<TransitionShrinkGrow>(duration, std::move(in));
    // The plain and the zooming flips take the same arguments in the same order, so a kind is the
    // pairing of a class with a direction. The orientation comes from the options and not from the
    // kind.
    case TransitionKind::FlipX:
        return std::make_shared<TransitionFlip>(duration, std::move(in), Flip::Horizontal, orientation);
    case TransitionKind::FlipY:
        return std::make_shared<TransitionFlip>(duration, std::move(in), Flip::Vertical, orientation);
    case TransitionKind::FlipAngular:
        return std::make_shared<TransitionFlip>(duration, std::move(in), Flip::Angular, orientation);
    case TransitionKind::ZoomFlipX:
        return std::make_shared<TransitionZoomFlip>(duration, std::move(in), Flip::Horizontal, orientation);
    case TransitionKind::ZoomFlipY:
        return std::make_shared<TransitionZoomFlip>(duration, std::move(in), Flip::Vertical, orientation);
    case TransitionKind::ZoomFlipAngular:
        return std::make_shared<TransitionZoomFlip>(duration, std::move(in), Flip::Angular, orientation);
    case TransitionKind::Fade:
        return std::make_shared<TransitionFade>(duration, std::move(in));
    case TransitionKind::CrossFade:
        return std::make_shared<TransitionCrossFade>(duration, std::move(in));
    case TransitionKind::TurnOffTiles:
        return std::make_shared<TransitionTurnOffTiles>(duration, std::move(in));
    // The cut names the shape of the parts: Columns gives three upright strips that move down and
    // up, Rows three level ones that move left and right.
    case TransitionKind::SplitColumns:
        return std::make_shared<TransitionSplit>(duration, std::move(in), Split::Columns);
    case TransitionKind::SplitRows:
        return std::make_shared<TransitionSplit>(duration, std::move(in), Split::Rows);
    // The heading is where the wave ends, not where it starts: TopRight shrinks the bottom left
    // tile first.
    case TransitionKind::FadeTilesTopRight:
        return std::make_shared<TransitionFadeTiles>(duration, std::move(in), Towards::TopRight);
    case TransitionKind::FadeTilesBottomLeft:
        return std::make_shared<TransitionFadeTiles>(duration, std::move(in), Towards::BottomLeft);
    case TransitionKind::FadeTilesUp:
        return std::make_shared<TransitionFadeTiles>(duration, std::move(in), Towards::Up);
    case TransitionKind::FadeTilesDown:
        return std::make_shared<TransitionFadeTiles>(duration, std::move(in), Towards::Down);
    // The only kind that reads options.backwards. It decides which scene is the turning page: the
    // outgoing one when false, the incoming one when true.
    case TransitionKind::PageTurn:
        return std::make_shared<TransitionPageTurn>(duration, std::move(in), options.backwards);
    }
    // Reached when the value matches no case, such as a number cast to the enum. The scene has not
    // been moved on by then, so this function's share in it ends on return, and a caller that
    // moved its only pointer in loses the scene.
    log("transition kind %d is not one the engine draws", static_cast<int>(kind));
    return nullptr;
}

} // namespace engine
