#pragma once

#include "Model/Physics/QLShape.h"

namespace quillon {

// A chain ("chain"): a line through its "vertices", read anew at every build, closed back to its first
// point when "is_loop" is true.
class QLChainShape : public QLShape {
public:
    explicit QLChainShape(RunningBook& book) : QLShape(book) {}
    ~QLChainShape() override;

    void cleanup() override;
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;
    using QLShape::getShape;
    b2Shape* getShape(float width, float height) override;

    // The point maps as the book gives them.
    engine::ValueVector getVerticesVector() const { return chain_.vertices; }
    void setVerticesVector(engine::ValueVector vertices) { chain_.vertices = std::move(vertices); }
    bool getIsLoop() const { return chain_.isLoop; }
    void setIsLoop(bool loop) { chain_.isLoop = loop; }

private:
    // Every field that setup() puts back, with its default.
    struct ChainFields {
        engine::ValueVector vertices;
        bool isLoop = false;
    };
    ChainFields chain_;
};

} // namespace quillon
