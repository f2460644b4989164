#include "Engine/Scene/TransitionPageTurn.h"

#include "Engine/Actions/Easing.h"
#include "Engine/Render/PictureGrid.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Director.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
// Cells along the window's longer side: enough for a smooth roll.
constexpr int cellsAlong = 48;
// The fold leans this much as the corner lifts, and stands nearly upright by the end.
constexpr float firstSlant = degreesToRadians(28.0f);
constexpr float lastSlant = degreesToRadians(6.0f);

Color4B grey(float brightness) {
    const auto level = static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(brightness, 0.0f, 1.0f)));
    return {level, level, level, 255};
}

} // namespace

TransitionPageTurn::TransitionPageTurn(float duration, std::shared_ptr<Scene> inScene, bool backwards)
    : TransitionWithPictures(duration, std::move(inScene)), backwards_(backwards) {}

TransitionPageTurn::Fold TransitionPageTurn::foldAt(float turned, Size window) const {
    Fold fold;
    fold.radius = std::max(window.width, window.height) * 0.09f;
    fold.slant = firstSlant + (lastSlant - firstSlant) * turned;
    // Flat: the fold lies right of the page. Gone: the whole roll lies left of the window, so the fold
    // stands a radius beyond the top left corner.
    const float flat = window.width;
    const float gone = -(fold.radius + window.height * std::sin(fold.slant)) / std::cos(fold.slant) - 1.0f;
    fold.position = flat + (gone - flat) * easeSineInOut(turned);
    return fold;
}

// The page rolls over a cylinder that lies on it along the fold: what is left of the fold stays flat,
// what is right of it winds up around the cylinder, and what has gone round lies flat again on top,
// face down.
void TransitionPageTurn::curl(PictureGrid& grid, const Fold& fold) const {
    const Vec2 across{std::cos(fold.slant), -std::sin(fold.slant)}; // from the fold towards the free edge
    const float r = fold.radius;
    for (int row = 0; row < grid.getRows(); ++row) {
        for (int column = 0; column < grid.getColumns(); ++column) {
            for (PictureGrid::Corner& corner : grid.cell(column, row).corners) {
                const Vec2 point{corner.position.x, corner.position.y};
                const float beyond = (point.x - fold.position) * across.x + point.y * across.y;
                if (beyond <= 0.0f) continue;
                const float angle = std::min(beyond / r, pi);
                const float reach = beyond <= pi * r ? r * std::sin(angle) : pi * r - beyond;
                const Vec2 moved = point + across * (reach - beyond);
                corner.position = {moved.x, moved.y, r * (1.0f - std::cos(angle))};
                // The front darkens as it turns away from the light in front of the page; the back
                // brightens again as it comes to face it.
                corner.color = grey(angle <= pi * 0.5f ? 1.0f - 0.45f * std::sin(angle)
                                                       : 0.55f - 0.45f * std::cos(angle));
            }
        }
    }
}

// A soft shadow on the uncovered page, along the outside of the roll.
void TransitionPageTurn::drawShadow(Renderer& renderer, const Mat4& transform, const Fold& fold,
                                    float strength) const {
    if (strength <= 0.0f) return;
    const Vec2 across{std::cos(fold.slant), -std::sin(fold.slant)};
    const Vec2 along{std::sin(fold.slant), std::cos(fold.slant)};
    const Size window = Director::getInstance().getWinSize();
    const float length = 2.0f * (window.width + window.height);
    const Vec2 base{fold.position, 0.0f};
    const float inner = fold.radius * 0.5f, outer = fold.radius * 2.2f;
    const auto alpha = static_cast<std::uint8_t>(std::lround(110.0f * std::clamp(strength, 0.0f, 1.0f)));
    const Vec2 points[4] = {base + across * inner - along * length, base + across * outer - along * length,
                            base + across * inner + along * length, base + across * outer + along * length};
    Vertex corners[4];
    for (int k = 0; k < 4; ++k) {
        corners[k].x = points[k].x;
        corners[k].y = points[k].y;
        corners[k].color = k % 2 == 0 ? Color4B{0, 0, 0, alpha} : Color4B{0, 0, 0, 0};
        transformVertex(transform, corners[k]);
    }
    DrawState state;
    state.program = BuiltinProgram::PositionColor;
    renderer.addQuad(state, corners);
}

void TransitionPageTurn::drawPictures(Renderer& renderer, const Mat4& transform, Texture2D& out,
                                      Texture2D& in) {
    const Size window = Director::getInstance().getWinSize();
    if (!grid_ || grid_->getArea() != window) {
        const float longer = std::max(window.width, window.height);
        const auto cells = [&](float side) {
            return std::max(8, static_cast<int>(std::lround(cellsAlong * side / longer)));
        };
        grid_ = std::make_unique<PictureGrid>(cells(window.width), cells(window.height), window);
        grid_->setDepthSorted(true);
        grid_->setEyeDistance(2.5f * longer);
        // Paper: the picture shows faintly through the back of the page.
        grid_->setBackFace({235, 230, 220}, {250, 248, 242, 170});
    }
    const float turned = backwards_ ? 1.0f - getProgress() : getProgress();
    const Fold fold = foldAt(turned, window);
    grid_->reset();
    curl(*grid_, fold);

    if (Scene* under = backwards_ ? getOutScene() : getInScene()) under->visit(renderer, transform);
    drawShadow(renderer, transform, fold, std::sin(pi * turned));
    grid_->draw(renderer, transform, backwards_ ? in : out);
}

} // namespace engine
