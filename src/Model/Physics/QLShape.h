#pragma once

#include "Engine/Core/Value.h"
#include "Model/QLArchive.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>

namespace quillon {

class RunningBook;

// A fixture's shape, read from its "shape" map, that builds the Box2D shape for the object's size. Its
// points are metres from the body's origin. Each kind reads its own keys and builds its own shape; the
// base builds none.
//
// The description keeps the shape it built last. Box2D copies a shape into the fixture made from it, so
// the kept one is only a pattern; it goes when the next one is built or the description is set up.
class QLShape : public QLArchive {
public:
    explicit QLShape(RunningBook& book) : book_(book) {}
    ~QLShape() override;
    QLShape(const QLShape&) = delete;
    QLShape& operator=(const QLShape&) = delete;

    void cleanup() override;
    // Empties the map and drops the kept shape; the type stays.
    void setup() override;
    // Keeps the map and, when it has one, its "type".
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    RunningBook& book() const { return book_; }
    engine::ValueMap getShapeMap() const { return shapeMap_; }
    void setShapeMap(engine::ValueMap map) { shapeMap_ = std::move(map); }
    std::string getType() const { return type_; }
    void setType(std::string type) { type_ = std::move(type); }
    // The shape built last; none before the first build.
    b2Shape* getShape() const { return shape_.get(); }
    void setShape(std::unique_ptr<b2Shape> shape) { shape_ = std::move(shape); }

    // Builds the shape for an object of `width` by `height` points (its node's size, unscaled), which
    // counts where the book leaves a size out; keeps it and returns it. None, with a line in the log,
    // when the book's values make no shape that Box2D takes.
    virtual b2Shape* getShape(float width, float height);

protected:
    // Keeps the shape as the one built last and returns it.
    b2Shape* keep(std::unique_ptr<b2Shape> shape);
    // Drops the one kept and returns none: the book's values made no shape.
    b2Shape* refuse();

private:
    RunningBook& book_;
    engine::ValueMap shapeMap_;
    std::string type_;
    std::unique_ptr<b2Shape> shape_;
};

// Makes the shape of the kind that a "shape" map's "type" names.
class QLShapeFactory {
public:
    // A new shape read from the map (also when its reading failed: it then holds its defaults), or none
    // for a missing or unknown type.
    static std::shared_ptr<QLShape> createWithValueMap(RunningBook& book, const engine::ValueMap& map);
};

} // namespace quillon
