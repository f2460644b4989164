#pragma once

#include "Engine/Render/PictureGrid.h"
#include "Engine/Scene/TransitionWithPictures.h"

#include <memory>
#include <vector>

namespace engine {

// The kinds that cut the outgoing scene's picture into tiles over the incoming scene, which shows
// through wherever the tiles have gone. The tiles are about square: a fixed number of rows, and as many
// columns as the window's shape gives.
class TransitionTiles : public TransitionWithPictures {
public:
    using TransitionWithPictures::TransitionWithPictures;
    bool isInSceneOnTop() const override { return false; }

protected:
    Pictured pictured() const override { return Pictured::Outgoing; }
    void drawPictures(Renderer& renderer, const Mat4& transform, Texture2D& out, Texture2D& in) override;
    // The grid of the kind, at rest, for the window's size.
    virtual std::unique_ptr<PictureGrid> makeGrid(Size window) const;
    // Moves, shrinks or hides the tiles for the progress.
    virtual void arrange(PictureGrid& grid, float progress) const = 0;

    static constexpr int rowsOfTiles = 12;

private:
    std::unique_ptr<PictureGrid> grid_;
};

// The outgoing scene's tiles switch off one by one in a random order (from the engine's generator, drawn
// when the transition starts), evenly over the length.
class TransitionTurnOffTiles : public TransitionTiles {
public:
    using TransitionTiles::TransitionTiles;
    void onEnter() override;

protected:
    void arrange(PictureGrid& grid, float progress) const override;

private:
    // For each tile, its place in the order of switching off.
    std::vector<int> rank_;
};

// The outgoing scene splits into three columns, moving alternately down and up, or into three rows,
// moving alternately left and right, until they have left the window.
class TransitionSplit : public TransitionTiles {
public:
    enum class Cut { Columns, Rows };
    TransitionSplit(float duration, std::shared_ptr<Scene> inScene, Cut cut)
        : TransitionTiles(duration, std::move(inScene)), cut_(cut) {}

    Cut getCut() const { return cut_; }

protected:
    std::unique_ptr<PictureGrid> makeGrid(Size window) const override;
    void arrange(PictureGrid& grid, float progress) const override;

private:
    static constexpr int parts = 3;
    Cut cut_;
};

// The outgoing scene's tiles shrink away in a wave that crosses the window towards a corner or an edge.
// Towards the top right, the wave starts at the bottom left; going up, it starts at the bottom and the
// tiles flatten upright.
class TransitionFadeTiles : public TransitionTiles {
public:
    enum class Towards { TopRight, BottomLeft, Up, Down };
    TransitionFadeTiles(float duration, std::shared_ptr<Scene> inScene, Towards towards)
        : TransitionTiles(duration, std::move(inScene)), towards_(towards) {}

    Towards getTowards() const { return towards_; }

protected:
    void arrange(PictureGrid& grid, float progress) const override;

private:
    Towards towards_;
};

} // namespace engine
