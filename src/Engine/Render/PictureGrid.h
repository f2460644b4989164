#pragma once

#include "Engine/Core/Color.h"
#include "Engine/Core/Geometry.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace engine {

class Renderer;
class Texture2D;

// A picture cut into a grid of cells whose corners move in three dimensions: what the transitions that
// flip, curl or cut up a scene's picture draw with. The picture covers an area of the window from its
// bottom left, in points; z points towards the viewer. Each cell keeps its part of the picture wherever
// its corners go, so cells moved apart show tiles, and corners moved alike keep the surface whole.
class PictureGrid {
public:
    struct Corner {
        glm::vec3 position{0.0f};
        Color4B color; // premultiplied
    };
    // Corners: bottom left, bottom right, top left, top right.
    struct Cell {
        std::array<Corner, 4> corners;
        bool visible = true;
    };

    // At least one column and one row, and at most maxSide of each.
    static constexpr int maxSide = 128;
    PictureGrid(int columns, int rows, Size area);

    int getColumns() const { return columns_; }
    int getRows() const { return rows_; }
    Size getArea() const { return area_; }
    // Where a corner of the grid rests: column 0..columns, row 0..rows, from the bottom left.
    Vec2 restingPoint(int column, int row) const;
    Cell& cell(int column, int row) { return cells_[index(column, row)]; }
    const Cell& cell(int column, int row) const { return cells_[index(column, row)]; }
    // Every cell where it rests, flat, untinted and shown.
    void reset();

    // An eye at this distance in front of the area's centre sees the grid in perspective; 0 sees it flat.
    void setEyeDistance(float distance) { eyeDistance_ = distance; }
    // Triangles drawn from the farthest to the nearest, for a surface that passes in front of itself.
    void setDepthSorted(bool sorted) { depthSorted_ = sorted; }
    // Triangles seen from behind take the tint, and the wash is laid over them once. The wash suits
    // surfaces whose back faces do not cover one another, as a page rolled over a cylinder.
    void setBackFace(Color3B tint, Color4B wash);

    // Adds the grid to the frame: the texture's picture (at the texture's own size in points) over the
    // cells, through the given transform from the area to the scene.
    void draw(Renderer& renderer, const glm::mat4& transform, Texture2D& texture);

private:
    struct Triangle {
        std::array<Vec2, 3> points;
        std::array<Vec2, 3> texCoords;
        std::array<Color4B, 3> colors;
        float depth = 0.0f;
        bool back = false;
    };
    std::size_t index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column);
    }
    Vec2 project(const glm::vec3& position) const;
    void addTriangle(const Cell& cell, int column, int row, const int (&which)[3], Size textureSize);

    int columns_ = 1;
    int rows_ = 1;
    Size area_;
    std::vector<Cell> cells_;
    float eyeDistance_ = 0.0f;
    bool depthSorted_ = false;
    Color3B backTint_ = Color3B::white();
    Color4B backWash_{0, 0, 0, 0};
    std::vector<Triangle> triangles_;
};

} // namespace engine
