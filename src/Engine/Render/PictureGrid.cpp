/*
 * Draws a picture cut into a grid of cells, where each corner has its own position, depth and
 * colour. draw turns every visible cell into two projected triangles in triangles_, optionally
 * sorts them by depth, and sends them out with the texture. Triangles that show their back are
 * tinted in that pass and can get a plain colour over them in a second one, made from the same
 * list.
 */
#include "Engine/Render/PictureGrid.h"

#include "Engine/Render/Renderer.h"
#include "Engine/Render/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace engine {

namespace {

// Triangles go out in runs that 16-bit indices can count.
constexpr std::size_t verticesPerRun = 65535;

// Index i simply names vertex i, as triangles share no vertices. The list is built once on the
// first call, and its highest value, 65534, fits 16 bits.
const std::vector<std::uint16_t>& sequence() {
    static const std::vector<std::uint16_t> indices = [] {
        std::vector<std::uint16_t> all(verticesPerRun);
        std::iota(all.begin(), all.end(), std::uint16_t{0});
        return all;
    }();
    return indices;
}

void addRuns(Renderer& renderer, const DrawState& state, const std::vector<Vertex>& vertices) {
    // A run holds 65535 = 3 * 21845 vertices, so no triangle is split between two runs. 70002
    // vertices go out as 65535 and 4467, each run with indices from 0 again. With no vertices
    // nothing is sent.
    for (std::size_t first = 0; first < vertices.size(); first += verticesPerRun) {
        const std::size_t count = std::min(verticesPerRun, vertices.size() - first);
        renderer.addTriangles(state, vertices.data() + first, count, sequence().data(), count);
    }
}

// A tint of 255 leaves a channel unchanged and 0 removes it; results round down, so 200 with a
// tint of 128 gives 100. Alpha is kept.
Color4B tinted(Color4B color, Color3B tint) {
    return {static_cast<std::uint8_t>(color.r * tint.r / 255),
            static_cast<std::uint8_t>(color.g * tint.g / 255),
            static_cast<std::uint8_t>(color.b * tint.b / 255), color.a};
}

} // namespace

// At least one column and row means restingPoint never divides by zero.
PictureGrid::PictureGrid(int columns, int rows, Size area)
    : columns_(std::clamp(columns, 1, maxSide)), rows_(std::clamp(rows, 1, maxSide)), area_(area),
      cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {
    reset();
}

// Takes grid lines, not cells, so column may equal columns_: an area 300 wide with 3 columns has
// lines at 0, 100, 200 and 300.
Vec2 PictureGrid::restingPoint(int column, int row) const {
    return {area_.width * static_cast<float>(column) / static_cast<float>(columns_),
            area_.height * static_cast<float>(row) / static_cast<float>(rows_)};
}

void PictureGrid::reset() {
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            Cell& resting = cell(column, row);
            // This corner order is shared with the resting array in addTriangle and the index
            // triples in draw; all three must change together.
            const Vec2 points[4] = {restingPoint(column, row), restingPoint(column + 1, row),
                                    restingPoint(column, row + 1), restingPoint(column + 1, row + 1)};
            for (int k = 0; k < 4; ++k)
                resting.corners[k] = {{points[k].x, points[k].y, 0.0f}, Color4B{}};
            resting.visible = true;
        }
    }
}

void PictureGrid::setBackFace(Color3B tint, Color4B wash) {
    backTint_ = tint;
    backWash_ = wash;
}

// With no positive eye distance, depth is ignored. Otherwise points spread from the area's centre
// by d / (d - z): with d = 100 and z = 50 the scale is 2, so x = 150 around a centre of 100 lands
// on 200. The lower bound on the divisor caps the scale at 100.
Vec2 PictureGrid::project(const glm::vec3& position) const {
    if (eyeDistance_ <= 0.0f) return {position.x, position.y};
    // Nothing may come to the eye or behind it.
    const float scale = eyeDistance_ / std::max(eyeDistance_ - position.z, eyeDistance_ * 0.01f);
    const Vec2 centre{area_.width * 0.5f, area_.height * 0.5f};
    return {centre.x + (position.x - centre.x) * scale, centre.y + (position.y - centre.y) * scale};
}

void PictureGrid::addTriangle(const Cell& cell, int column, int row, const int (&which)[3],
                              Size textureSize) {
    const Vec2 resting[4] = {restingPoint(column, row), restingPoint(column + 1, row),
                             restingPoint(column, row + 1), restingPoint(column + 1, row + 1)};
    Triangle triangle;
    for (int k = 0; k < 3; ++k) {
        const Corner& corner = cell.corners[which[k]];
        triangle.points[k] = project(corner.position);
        // Texture coordinates come from the resting place, not the moved corner, so the picture
        // travels with its cell.
        triangle.texCoords[k] = {resting[which[k]].x / textureSize.width,
                                 resting[which[k]].y / textureSize.height};
        triangle.colors[k] = corner.color;
        triangle.depth += corner.position.z / 3.0f;
    }
    // Resting triangles turn counter-clockwise: one that turns the other way on the screen shows its back.
    const float area =
        (triangle.points[1] - triangle.points[0]).cross(triangle.points[2] - triangle.points[0]);
    // A triangle seen edge-on or collapsed to a line covers nothing and has no facing, so it is
    // dropped.
    if (area == 0.0f) return;
    // Facing is decided on projected points before draw applies its transform, so a mirroring
    // transform does not swap front and back.
    triangle.back = area < 0.0f;
    triangles_.push_back(triangle);
}

void PictureGrid::draw(Renderer& renderer, const glm::mat4& transform, Texture2D& texture) {
    const Size textureSize = texture.getContentSize();
    // Written as a negated comparison so that NaN is refused along with 0; addTriangle divides by
    // both sides.
    if (!(textureSize.width > 0.0f) || !(textureSize.height > 0.0f)) return;
    static constexpr int lower[3] = {0, 1, 2};
    static constexpr int upper[3] = {2, 1, 3};
    triangles_.clear();
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const Cell& shown = cell(column, row);
            if (!shown.visible) continue;
            addTriangle(shown, column, row, lower, textureSize);
            addTriangle(shown, column, row, upper, textureSize);
        }
    }
    if (depthSorted_) {
        // Smaller z is farther from the eye and is drawn first, so nearer triangles cover it. The
        // stable sort keeps grid order among equal depths, which leaves a flat grid unchanged.
        std::stable_sort(triangles_.begin(), triangles_.end(),
                         [](const Triangle& a, const Triangle& b) { return a.depth < b.depth; });
    }

    std::vector<Vertex> vertices;
    vertices.reserve(triangles_.size() * 3);
    bool anyBack = false;
    for (const Triangle& triangle : triangles_) {
        anyBack = anyBack || triangle.back;
        for (int k = 0; k < 3; ++k) {
            Vertex vertex;
            vertex.x = triangle.points[k].x;
            vertex.y = triangle.points[k].y;
            vertex.color = triangle.back ? tinted(triangle.colors[k], backTint_) : triangle.colors[k];
            vertex.u = triangle.texCoords[k].x;
            vertex.v = triangle.texCoords[k].y;
            transformVertex(transform, vertex);
            vertices.push_back(vertex);
        }
    }
    DrawState pictured;
    pictured.texture = &texture;
    addRuns(renderer, pictured, vertices);

    // The second pass is skipped when no triangle shows its back or the wash is fully transparent.
    if (!anyBack || backWash_.a == 0) return;
    vertices.clear();
    const Color4B wash = premultipliedColor({backWash_.r, backWash_.g, backWash_.b}, backWash_.a);
    for (const Triangle& triangle : triangles_) {
        if (!triangle.back) continue;
        for (const Vec2& point : triangle.points) {
            Vertex vertex;
            vertex.x = point.x;
            vertex.y = point.y;
            vertex.color = wash;
            transformVertex(transform, vertex);
            vertices.push_back(vertex);
        }
    }
    DrawState plain;
    plain.program = BuiltinProgram::PositionColor;
    addRuns(renderer, plain, vertices);
}

} // namespace engine
