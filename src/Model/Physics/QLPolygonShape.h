#pragma once

#include "Model/Physics/QLShape.h"
#include "Model/Types.h"

namespace quillon {

// A polygon ("polygon"): the convex hull of its "vertices", read anew at every build, or else a box
// of "size" around "center", turned by "angle" (radians). A box without "size" takes the object's size
// at its first build and keeps it.
class QLPolygonShape : public QLShape {
public:
    explicit QLPolygonShape(RunningBook& book) : QLShape(book) {}
    ~QLPolygonShape() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    using QLShape::getShape;
    b2Shape* getShape(float width, float height) override;

    // The box's whole width and height in metres; both unsetPhysicsValue when the book gives none.
    b2Vec2 getSize() const { return polygon_.size; }
    void setSize(b2Vec2 size) { polygon_.size = size; }
    b2Vec2 getCenter() const { return polygon_.center; }
    void setCenter(b2Vec2 center) { polygon_.center = center; }
    float getAngle() const { return polygon_.angle; }
    void setAngle(float radians) { polygon_.angle = radians; }
    // Put in place of the built polygon's own centroid when neither coordinate is 0; no book key.
    b2Vec2 getCentroid() const { return polygon_.centroid; }
    void setCentroid(b2Vec2 centroid) { polygon_.centroid = centroid; }
    // The point maps as the book gives them.
    engine::ValueVector getVerticesVector() const { return polygon_.vertices; }
    void setVerticesVector(engine::ValueVector vertices) { polygon_.vertices = std::move(vertices); }

private:
    // Every field that setup() puts back, with its default.
    struct PolygonFields {
        b2Vec2 size{unsetPhysicsValue, unsetPhysicsValue};
        b2Vec2 center{0.0f, 0.0f};
        float angle = 0.0f;
        b2Vec2 centroid{0.0f, 0.0f};
        engine::ValueVector vertices;
    };
    // The box's points, or none when its values are refused.
    bool boxPoints(std::vector<b2Vec2>& corners) const;

    PolygonFields polygon_;
};

} // namespace quillon
