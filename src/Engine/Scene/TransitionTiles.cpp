/*
 * Cuts the outgoing scene's picture into a grid of tiles and rearranges them over the incoming
 * scene, which is visited live. In each frame drawPictures brings the grid back to rest, lets the
 * kind's arrange change it for the progress, then draws the incoming scene and the grid on top.
 * The arrange methods therefore work out the whole state from the progress alone and keep nothing
 * between frames. The random order of the tiles that switch off is the exception in timing: it is
 * drawn once, in onEnter.
 */
#include "Engine/Scene/TransitionTiles.h"

#include "Engine/Actions/Easing.h"
#include "Engine/Core/Random.h"
#include "Engine/Render/PictureGrid.h"
#include "Engine/Scene/Director.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {

// Columns that make the tiles about square: 12 rows in a 960 by 640 window give 12 * 960 / 640 =
// 18. A window without height falls back to as many columns as rows, which avoids the division by
// zero, and a very narrow one still gets one column.
int columnsFor(Size window, int rows) {
    if (!(window.height > 0.0f)) return rows;
    return std::max(1, static_cast<int>(std::lround(rows * window.width / window.height)));
}

// Moves a tile's corners towards its centre (or its middle line), leaving a fraction of its size.
void shrink(PictureGrid::Cell& cell, float keepX, float keepY) {
    // The middle of corners 0 and 3 is the tile's centre only because these two lie diagonally
    // opposite.
    const glm::vec3 centre = (cell.corners[0].position + cell.corners[3].position) * 0.5f;
    for (PictureGrid::Corner& corner : cell.corners) {
        corner.position.x = centre.x + (corner.position.x - centre.x) * keepX;
        corner.position.y = centre.y + (corner.position.y - centre.y) * keepY;
    }
}

void offset(PictureGrid::Cell& cell, Vec2 by) {
    for (PictureGrid::Corner& corner : cell.corners) {
        corner.position.x += by.x;
        corner.position.y += by.y;
    }
}

} // namespace

std::unique_ptr<PictureGrid> TransitionTiles::makeGrid(Size window) const {
    return std::make_unique<PictureGrid>(columnsFor(window, rowsOfTiles), rowsOfTiles, window);
}

void TransitionTiles::drawPictures(Renderer& renderer, const Mat4& transform, Texture2D& out, Texture2D&) {
    const Size window = Director::getInstance().getWinSize();
    // The grid is kept from frame to frame and made again only when the window's size differs from
    // its area.
    if (!grid_ || grid_->getArea() != window) grid_ = makeGrid(window);
    // Must come before arrange: offset and shrink start from where the corners stand, and the
    // fading tiles are hidden but never shown again there, so changes would pile up without it.
    grid_->reset();
    arrange(*grid_, getProgress());
    if (Scene* in = getInScene()) in->visit(renderer, transform);
    grid_->draw(renderer, transform, out);
}

void TransitionTurnOffTiles::onEnter() {
    TransitionTiles::onEnter();
    const Size window = Director::getInstance().getWinSize();
    const int count = columnsFor(window, rowsOfTiles) * rowsOfTiles;
    rank_.resize(static_cast<std::size_t>(count));
    std::iota(rank_.begin(), rank_.end(), 0);
    Random& random = Random::shared();
    // A Fisher-Yates shuffle from the last place down. Swapping keeps rank_ a permutation of 0 to
    // count - 1, so no two tiles share a place in the order.
    for (int i = count - 1; i > 0; --i)
        std::swap(rank_[static_cast<std::size_t>(i)], rank_[static_cast<std::size_t>(random.nextInt(0, i))]);
}

void TransitionTurnOffTiles::arrange(PictureGrid& grid, float progress) const {
    const int columns = grid.getColumns();
    const int count = columns * grid.getRows();
    // The grid is the one the order was drawn for unless the window changed meanwhile.
    if (static_cast<int>(rank_.size()) != count) return;
    // Tiles with a rank below this are off. Of 216 tiles, progress 0.25 hides ranks 0 to 53;
    // progress 0 hides none and progress 1 hides them all.
    const int off = static_cast<int>(std::floor(progress * static_cast<float>(count)));
    for (int i = 0; i < count; ++i)
        grid.cell(i % columns, i / columns).visible = rank_[static_cast<std::size_t>(i)] >= off;
}

std::unique_ptr<PictureGrid> TransitionSplit::makeGrid(Size window) const {
    return cut_ == Cut::Columns ? std::make_unique<PictureGrid>(parts, 1, window)
                                : std::make_unique<PictureGrid>(1, parts, window);
}

void TransitionSplit::arrange(PictureGrid& grid, float progress) const {
    const Size area = grid.getArea();
    const float gone = easeSineInOut(progress);
    for (int part = 0; part < parts; ++part) {
        // The first goes down (or left), the next up (or right), and so on.
        const float way = part % 2 == 0 ? -1.0f : 1.0f;
        // At gone = 1 a part has moved by the window's full height or width and is just outside.
        // Halfway in a window 640 high, columns 0 and 2 stand 320 down and column 1 stands 320 up.
        if (cut_ == Cut::Columns) {
            offset(grid.cell(part, 0), {0.0f, way * area.height * gone});
        } else {
            offset(grid.cell(0, part), {way * area.width * gone, 0.0f});
        }
    }
}

void TransitionFadeTiles::arrange(PictureGrid& grid, float progress) const {
    // The width of the wave's front, as a share of the way across: the tiles in it are part shrunk.
    constexpr float front = 0.3f;
    const int columns = grid.getColumns(), rows = grid.getRows();
    // The divisors are at least 1, so a grid of a single row or a single tile does not divide by
    // zero.
    const float up = static_cast<float>(std::max(1, rows - 1));
    const float diagonal = static_cast<float>(std::max(1, columns + rows - 2));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Where the tile lies on the wave's way, from 0 (it goes first) to 1 (last).
            float along = 0.0f;
            switch (towards_) {
            case Towards::TopRight:
                along = static_cast<float>(column + row) / diagonal;
                break;
            case Towards::BottomLeft:
                along = 1.0f - static_cast<float>(column + row) / diagonal;
                break;
            case Towards::Up:
                along = static_cast<float>(row) / up;
                break;
            case Towards::Down:
                along = 1.0f - static_cast<float>(row) / up;
                break;
            }
            // The progress is stretched by the front's width so that the last tile can finish too.
            // A tile at along 0 shrinks from progress 0 to about 0.23, one at along 1 from about
            // 0.77 to 1. At progress 0.5 a tile at 0.5 has gone (0.65 - 0.5) / 0.3 = 0.5.
            const float gone = std::clamp((progress * (1.0f + front) - along) / front, 0.0f, 1.0f);
            PictureGrid::Cell& tile = grid.cell(column, row);
            if (gone >= 1.0f) {
                tile.visible = false;
                continue;
            }
            // Going up or down only the height shrinks, so a tile closes to a line across its
            // middle; on the diagonals it shrinks to its centre.
            const bool level = towards_ == Towards::Up || towards_ == Towards::Down;
            shrink(tile, level ? 1.0f : 1.0f - gone, 1.0f - gone);
        }
    }
}

} // namespace engine
