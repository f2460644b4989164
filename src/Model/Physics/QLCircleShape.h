#pragma once

#include "Model/Physics/QLShape.h"
#include "Model/Types.h"

namespace quillon {

// A circle ("circle"): its centre and radius in metres. Without "radius" it is half the object's width,
// taken anew at every build.
class QLCircleShape : public QLShape {
public:
    explicit QLCircleShape(RunningBook& book) : QLShape(book) {}
    ~QLCircleShape() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    using QLShape::getShape;
    b2Shape* getShape(float width, float height) override;

    b2Vec2 getPosition() const { return circle_.position; }
    void setPosition(b2Vec2 position) { circle_.position = position; }
    // unsetPhysicsValue when the book gives none.
    float getRadius() const { return circle_.radius; }
    void setRadius(float radius) { circle_.radius = radius; }

private:
    // Every field that setup() puts back, with its default.
    struct CircleFields {
        b2Vec2 position{0.0f, 0.0f};
        float radius = unsetPhysicsValue;
    };
    CircleFields circle_;
};

} // namespace quillon
