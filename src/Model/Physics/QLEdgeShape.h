#pragma once

#include "Model/Physics/QLShape.h"

namespace quillon {

// An edge ("edge"): a segment from "vertex_1" to "vertex_2", with the ghost points "vertex_0" before
// it and "vertex_3" after it where it meets neighbouring edges. Without keys it runs from (-1, 0) to
// (1, 0) metres.
class QLEdgeShape : public QLShape {
public:
    explicit QLEdgeShape(RunningBook& book) : QLShape(book) {}
    ~QLEdgeShape() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    using QLShape::getShape;
    b2Shape* getShape(float width, float height) override;

    // A point map as a point of a shape.
    b2Vec2 getWorldPointFromMap(const engine::ValueMap& map) const;

    b2Vec2 getVertex0() const { return edge_.vertex0; }
    void setVertex0(b2Vec2 vertex) { edge_.vertex0 = vertex; }
    b2Vec2 getVertex1() const { return edge_.vertex1; }
    void setVertex1(b2Vec2 vertex) { edge_.vertex1 = vertex; }
    b2Vec2 getVertex2() const { return edge_.vertex2; }
    void setVertex2(b2Vec2 vertex) { edge_.vertex2 = vertex; }
    b2Vec2 getVertex3() const { return edge_.vertex3; }
    void setVertex3(b2Vec2 vertex) { edge_.vertex3 = vertex; }
    bool getHasVertex0() const { return edge_.hasVertex0; }
    void setHasVertex0(bool has) { edge_.hasVertex0 = has; }
    bool getHasVertex3() const { return edge_.hasVertex3; }
    void setHasVertex3(bool has) { edge_.hasVertex3 = has; }

private:
    // Every field that setup() puts back, with its default; metres as they stand.
    struct EdgeFields {
        b2Vec2 vertex0{-2.0f, 0.0f};
        b2Vec2 vertex1{-1.0f, 0.0f};
        b2Vec2 vertex2{1.0f, 0.0f};
        b2Vec2 vertex3{2.0f, 0.0f};
        bool hasVertex0 = false;
        bool hasVertex3 = false;
    };
    EdgeFields edge_;
};

} // namespace quillon
