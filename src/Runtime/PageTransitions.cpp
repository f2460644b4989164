/*
 * Turns a transition map into an engine transition in two steps: choosePageTransition settles
 * kind, length, orientation and direction as a plain value, and makePageTransition hands that
 * value to the engine with the scene to enter. The two QLBook methods join the steps and decide
 * which map counts: the caller's if it has entries, otherwise the current page's. With no current
 * page, no map with entries or no known kind, the result is the default page turn.
 */
#include "Runtime/PageTransitions.h"

#include "Engine/Scene/Scene.h"
#include "Model/QLBook.h"
#include "Model/QLPage.h"
#include "Values/ValueReaders.h"

#include <cmath>
#include <string>
#include <string_view>

namespace quillon {

namespace {

using Kind = PageTransitionKind;
using Orientation = PageTransitionOrientation;

// How a kind takes its orientation: from the map, or fixed whatever the map says.
enum class Turning { None, FromMap, First, Second };

struct KindName {
    std::string_view name;
    Kind kind;
    Turning turning;
};

// Every kind a book may name, in the order the names are compared.
constexpr KindName kindNames[] = {
    {"sceneoriented", Kind::Oriented, Turning::FromMap},
    {"rotozoom", Kind::RotoZoom, Turning::None},
    {"jump zoom", Kind::JumpZoom, Turning::None},
    {"moveinl", Kind::MoveInLeft, Turning::None},
    {"moveinr", Kind::MoveInRight, Turning::None},
    {"moveint", Kind::MoveInTop, Turning::None},
    {"moveinb", Kind::MoveInBottom, Turning::None},
    {"slideinl", Kind::SlideInLeft, Turning::None},
    {"slideinr", Kind::SlideInRight, Turning::None},
    {"slideint", Kind::SlideInTop, Turning::None},
    {"slideinb", Kind::SlideInBottom, Turning::None},
    {"shrinkgrow", Kind::ShrinkGrow, Turning::None},
    {"flipx", Kind::FlipX, Turning::Second},
    {"flipy", Kind::FlipY, Turning::First},
    {"flipangular", Kind::FlipAngular, Turning::Second},
    {"zoomflipx", Kind::ZoomFlipX, Turning::Second},
    {"zoomflipy", Kind::ZoomFlipY, Turning::First},
    {"zoomflipangular", Kind::ZoomFlipAngular, Turning::Second},
    {"fade", Kind::Fade, Turning::None},
    {"crossfade", Kind::CrossFade, Turning::None},
    {"turnofftiles", Kind::TurnOffTiles, Turning::None},
    {"splitcols", Kind::SplitColumns, Turning::None},
    {"splitrows", Kind::SplitRows, Turning::None},
    {"fadetr", Kind::FadeTilesTopRight, Turning::None},
    {"fadebl", Kind::FadeTilesBottomLeft, Turning::None},
    {"fadeup", Kind::FadeTilesUp, Turning::None},
    {"fadedown", Kind::FadeTilesDown, Turning::None},
    {"pageturn", Kind::PageTurn, Turning::None},
};

// The match is exact, so case and spaces count: "jump zoom" is found, "jumpzoom" is not. The
// pointer leads into the static table and stays valid; null means an unknown name.
const KindName* entryNamed(std::string_view name) {
    for (const KindName& entry : kindNames) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

// An empty or unknown name gives LeftOver, just as "left_over" and "up_over" do.
Orientation orientationNamed(const std::string& name) {
    return name == "right_over" || name == "down_over" ? Orientation::RightOver : Orientation::LeftOver;
}

} // namespace

// Kind and orientation stay at the struct's own defaults, PageTurn and LeftOver.
PageTransition defaultPageTransition(bool forward) {
    PageTransition transition;
    transition.duration = forward ? 1.0f : 0.7f;
    transition.backwards = !forward;
    return transition;
}

// Type "flipx" with rate 0.5 gives a FlipX of 0.5 seconds, RightOver, in both directions;
// "pageturn" with the same rate going back gives 0.5 seconds with backwards set.
PageTransition choosePageTransition(const engine::ValueMap& map, bool forward) {
    float duration = 1.0f;
    std::string type = "pageturn";
    readFloat(map, "rate", duration);
    readString(map, "type", type);
    const KindName* entry = entryNamed(type);
    // An unknown kind drops the map's rate too: going back with a rate of 3 still takes 0.7
    // seconds.
    if (!entry) return defaultPageTransition(forward);

    PageTransition transition;
    transition.kind = entry->kind;
    // A rate that is not a number ends the change at once.
    transition.duration = std::isfinite(duration) ? duration : 0.0f;
    switch (entry->turning) {
    case Turning::FromMap: {
        std::string orientation;
        readString(map, "orientation", orientation);
        transition.orientation = orientationNamed(orientation);
        break;
    }
    case Turning::Second:
        transition.orientation = Orientation::RightOver;
        break;
    // Both keep the LeftOver that the struct starts with; an orientation in the map is not read
    // for them.
    case Turning::None:
    case Turning::First:
        break;
    }
    // The book's own page turn has the map's length in both directions.
    transition.backwards = entry->kind == Kind::PageTurn && !forward;
    return transition;
}

std::shared_ptr<engine::Scene> makePageTransition(const PageTransition& transition,
                                                  std::shared_ptr<engine::Scene> scene) {
    return engine::createTransition(transition.kind, transition.duration, std::move(scene),
                                    {transition.orientation, transition.backwards});
}

std::shared_ptr<engine::Scene> QLBook::getTransitionForScene(std::shared_ptr<engine::Scene> scene,
                                                             bool forward) const {
    // The empty map means that the caller asks for nothing special, which leaves the choice to the
    // page.
    return getTransitionForScene(std::move(scene), forward, {});
}

std::shared_ptr<engine::Scene> QLBook::getTransitionForScene(std::shared_ptr<engine::Scene> scene,
                                                             bool forward,
                                                             const engine::ValueMap& transition) const {
    const auto page = getCurrentPage();
    // Without a page, even a map from the caller is passed over.
    if (!page) return makePageTransition(defaultPageTransition(forward), std::move(scene));
    // Navigation has made the page being entered current already.
    const engine::ValueMap chosen = transition.empty() ? page->getPageTransition() : transition;
    // An empty map must not reach choosePageTransition, which would make a turn back last 1 second
    // instead of 0.7.
    if (chosen.empty()) return makePageTransition(defaultPageTransition(forward), std::move(scene));
    return makePageTransition(choosePageTransition(chosen, forward), std::move(scene));
}

} // namespace quillon
