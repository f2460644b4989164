#pragma once

#include "Engine/Core/Geometry.h"
#include "Engine/Core/Value.h"
#include "Model/QLArchive.h"

#include <box2d/box2d.h>

#include <memory>

namespace quillon {

class QLShape;
class RunningBook;

// One fixture of a page object's body, an entry of the "fixtures" list of its "physics" map: its
// material, sensor flag, collision filter, the book's number for it and the map of its shape. It makes
// the Box2D fixture definition and, from the shape map, a new shape description at every build.
//
// Books give friction and restitution 0.5 by default, unlike Box2D.
class QLFixture : public QLArchive {
public:
    explicit QLFixture(RunningBook& book) : book_(book) {}
    ~QLFixture() override;
    QLFixture(const QLFixture&) = delete;
    QLFixture& operator=(const QLFixture&) = delete;

    void cleanup() override;
    // Every field back to its default, the shape description let go; the definition built last stays.
    void setup() override;
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override;

    RunningBook& book() const { return book_; }
    engine::ValueMap getFixtureMap() const { return fields_.fixtureMap; }
    void setFixtureMap(engine::ValueMap map) { fields_.fixtureMap = std::move(map); }
    // The shape description that the last getFixture() made; none before it, or for an unknown type.
    std::shared_ptr<QLShape> getShape() const { return fields_.shape; }
    void setShape(std::shared_ptr<QLShape> shape) { fields_.shape = std::move(shape); }
    // The definition that the last getFixture() built; Box2D's default before the first.
    b2FixtureDef getFixture() const { return fixture_; }
    void setFixture(b2FixtureDef fixture) { fixture_ = fixture; }
    // Kilograms per square metre.
    float getDensity() const { return fields_.density; }
    void setDensity(float density) { fields_.density = density; }
    // The filter as read; only its low 16 bits reach Box2D.
    int getFilterCategoryBits() const { return fields_.filterCategoryBits; }
    void setFilterCategoryBits(int bits) { fields_.filterCategoryBits = bits; }
    int getFilterMaskBits() const { return fields_.filterMaskBits; }
    void setFilterMaskBits(int bits) { fields_.filterMaskBits = bits; }
    int getFilterGroupIndex() const { return fields_.filterGroupIndex; }
    void setFilterGroupIndex(int index) { fields_.filterGroupIndex = index; }
    float getFriction() const { return fields_.friction; }
    void setFriction(float friction) { fields_.friction = friction; }
    bool getIsSensor() const { return fields_.isSensor; }
    void setIsSensor(bool sensor) { fields_.isSensor = sensor; }
    float getRestitution() const { return fields_.restitution; }
    void setRestitution(float restitution) { fields_.restitution = restitution; }
    engine::ValueMap getshapeMap() const { return fields_.shapeMap; }
    void setshapeMap(engine::ValueMap map) { fields_.shapeMap = std::move(map); }
    // The book's number for the fixture, which the Box2D fixture carries.
    int getUserData() const { return fields_.userData; }
    void setUserData(int number) { fields_.userData = number; }

    // Builds the definition, without its shape, keeps it and returns it; with a shape map, makes a new
    // shape description first. The fixture's number goes on with createFixture.
    b2FixtureDef getFixture();
    // The fixture on the body, its shape built for an object of `contentSize` points, carrying the
    // book's number; none, logged, without a shape or when the world refuses a value.
    b2Fixture* createFixture(b2Body& body, engine::Size contentSize);

private:
    // Every field that setup() puts back, with its default.
    struct FixtureFields {
        engine::ValueMap fixtureMap;
        std::shared_ptr<QLShape> shape;
        float density = 0.0f;
        int filterCategoryBits = 1;
        int filterMaskBits = 0xffff;
        int filterGroupIndex = 0;
        float friction = 0.5f;
        bool isSensor = false;
        float restitution = 0.5f;
        engine::ValueMap shapeMap;
        int userData = 0;
    };

    RunningBook& book_;
    FixtureFields fields_;
    b2FixtureDef fixture_;
};

// Makes the fixture description of an entry of "fixtures".
class QLFixtureFactory {
public:
    // A new description read from the map, also when its reading failed (it then holds its defaults).
    static std::shared_ptr<QLFixture> createWithValueMap(RunningBook& book, const engine::ValueMap& map);
};

} // namespace quillon
