#include "Engine/Scene/TransitionFlips.h"

#include "Engine/Render/PictureGrid.h"
#include "Engine/Scene/Director.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Fine enough that the picture bends with the perspective and shows no seam along its cells.
constexpr int cellsAcross = 24;

glm::vec3 axisOf(TransitionFlip::Direction direction) {
    switch (direction) {
    case TransitionFlip::Direction::Horizontal:
        return {0.0f, 1.0f, 0.0f};
    case TransitionFlip::Direction::Vertical:
        return {1.0f, 0.0f, 0.0f};
    case TransitionFlip::Direction::Angular:
        return glm::normalize(glm::vec3{1.0f, 1.0f, 0.0f});
    }
    return {0.0f, 1.0f, 0.0f};
}

} // namespace

float TransitionZoomFlip::scaleAt(float progress) const { return 1.0f - 0.5f * std::sin(pi * progress); }

void TransitionFlip::drawPictures(Renderer& renderer, const Mat4& transform, Texture2D& out, Texture2D& in) {
    const Size window = Director::getInstance().getWinSize();
    const float p = getProgress();
    // Turned the right way about the axis, the left (upper, upper left) side comes nearer.
    const float sign = orientation_ == TransitionOrientation::LeftOver ? 1.0f : -1.0f;
    const bool firstHalf = p < 0.5f;
    const float angle = sign * pi * (firstHalf ? p : p - 1.0f);
    const float scale = scaleAt(p);

    if (!grid_ || grid_->getArea() != window) {
        const int rows =
            std::max(1, static_cast<int>(std::lround(cellsAcross * window.height / window.width)));
        grid_ = std::make_unique<PictureGrid>(cellsAcross, rows, window);
        grid_->setEyeDistance(2.0f * std::max(window.width, window.height));
    }
    grid_->reset();
    const glm::vec3 centre{window.width * 0.5f, window.height * 0.5f, 0.0f};
    glm::mat4 turn = glm::translate(glm::mat4(1.0f), centre);
    turn = glm::rotate(turn, angle, axisOf(direction_));
    turn = glm::scale(turn, {scale, scale, 1.0f});
    turn = glm::translate(turn, -centre);
    // A face darkens a little as it turns away from the light in front of it.
    const auto shade =
        static_cast<std::uint8_t>(std::lround(255.0f * (1.0f - 0.35f * std::abs(std::sin(angle)))));
    for (int row = 0; row < grid_->getRows(); ++row) {
        for (int column = 0; column < grid_->getColumns(); ++column) {
            for (PictureGrid::Corner& corner : grid_->cell(column, row).corners) {
                corner.position = glm::vec3(turn * glm::vec4(corner.position, 1.0f));
                corner.color = {shade, shade, shade, 255};
            }
        }
    }
    grid_->draw(renderer, transform, firstHalf ? out : in);
}

} // namespace engine
