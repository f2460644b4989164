/*
 * Turns one fixture map into stored settings and, for a given body, into a Box2D fixture. Parsing
 * only stores the shape's map; the shape description is made later, by the getFixture that builds.
 * createFixture runs that step first, then asks the description for a Box2D shape of the object's
 * size, and gives up with null if either is lacking.
 */
#include "Model/Physics/QLFixture.h"

#include "Engine/Core/Log.h"
#include "Model/GuardedRead.h"
#include "Model/Physics/QLShape.h"
#include "Physics/Behaviour.h"
#include "Values/ValueReaders.h"

#include <cstdint>

namespace quillon {

QLFixture::~QLFixture() { QLFixture::setup(); }

void QLFixture::cleanup() {
    QLArchive::cleanup();
    setup();
}

void QLFixture::setup() {
    QLArchive::setup();
    fields_ = {};
}

bool QLFixture::parseAndUpdateFromValueMap(const engine::ValueMap& map) {
    const bool read = guardedRead(__PRETTY_FUNCTION__, [&] {
        // The reset below would let go of the shape description, so it is moved out and back. It
        // lasts until a build replaces it, or until a failed read clears it through cleanup().
        auto shape = std::move(fields_.shape);
        fields_ = {};
        fields_.shape = std::move(shape);
        fields_.fixtureMap = map;
        readFloat(map, "density", fields_.density);
        engine::ValueMap filter;
        if (readValueMap(map, "filter", filter)) {
            readInt(filter, "category_bits", fields_.filterCategoryBits);
            readInt(filter, "mask_bits", fields_.filterMaskBits);
            readInt(filter, "group_index", fields_.filterGroupIndex);
        }
        readFloat(map, "friction", fields_.friction);
        readBool(map, "is_sensor", fields_.isSensor);
        readFloat(map, "restitution", fields_.restitution);
        readValueMap(map, "shape", fields_.shapeMap);
        readInt(map, "user_data", fields_.userData);
    });
    if (!read) cleanup();
    return read;
}

// A call on a non-const object picks this overload and rebuilds; a const one gets the stored copy.
// With an empty shape map, a description given through setShape stays in use.
b2FixtureDef QLFixture::getFixture() {
    b2FixtureDef fixture;
    if (!fields_.shapeMap.empty())
        fields_.shape = QLShapeFactory::createWithValueMap(book(), fields_.shapeMap);
    fixture.density = fields_.density;
    fixture.friction = fields_.friction;
    fixture.restitution = fields_.restitution;
    fixture.isSensor = fields_.isSensor;
    // Narrowing keeps the low 16 bits: 65535 stays 65535, and 65537 becomes 1.
    fixture.filter.categoryBits = static_cast<std::uint16_t>(fields_.filterCategoryBits);
    fixture.filter.maskBits = static_cast<std::uint16_t>(fields_.filterMaskBits);
    // The group is signed in Box2D, so the low 16 bits are taken first and then read as signed:
    // 65535 and -1 both give -1.
    fixture.filter.groupIndex =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(fields_.filterGroupIndex));
    fixture_ = fixture;
    return fixture;
}

b2Fixture* QLFixture::createFixture(b2Body& body, engine::Size contentSize) {
    b2FixtureDef fixture = getFixture();
    // This test has to follow getFixture(), which may just have replaced the description with
    // none.
    if (!fields_.shape) {
        engine::log("physics: a fixture without a shape of a known type; left out");
        return nullptr;
    }
    fixture.shape = fields_.shape->getShape(contentSize.width, contentSize.height);
    if (!fixture.shape) return nullptr;
    return physics::createFixture(body, fixture, fields_.userData);
}

std::shared_ptr<QLFixture> QLFixtureFactory::createWithValueMap(RunningBook& book,
                                                                const engine::ValueMap& map) {
    auto fixture = std::make_shared<QLFixture>(book);
    fixture->initWithValueMap(map);
    return fixture;
}

} // namespace quillon
