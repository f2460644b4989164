#pragma once

#include "Engine/Core/Value.h"

#include <memory>
#include <new>

namespace quillon {

// The contract of every class of the book model: it is read from a map of the book description, can be
// put back to its defaults and lets go of what it owns.
class QLArchiveProtocol {
public:
    // Reads the object from the map; true when the reading succeeded.
    virtual bool initWithValueMap(const engine::ValueMap& map) = 0;
    // Lets go of what the object owns and puts it back to its defaults.
    virtual void cleanup() = 0;
    // Puts every field back to its default.
    virtual void setup() = 0;
    // Reads the map's keys into the fields; true when the reading succeeded.
    virtual bool parseAndUpdateFromValueMap(const engine::ValueMap& map) = 0;

protected:
    QLArchiveProtocol() = default;
    // Nothing is deleted through this interface.
    ~QLArchiveProtocol() = default;
};

// The base of the book model. A derived class:
//  - keeps its fields' defaults at the fields, and its setup() runs the base's setup() first, then puts
//    its own fields back (fields kept across a reset are named at the class);
//  - runs the base's cleanup() first in its own, then cleans up or drops what it owns, then calls setup();
//  - reads its base's keys first in parseAndUpdateFromValueMap and reports failure, reading none of its
//    own keys, when that failed;
//  - builds its bases with their default constructors in its map constructor, gives its own fields their
//    defaults and calls initWithValueMap once (the result is ignored: the object then holds its defaults);
//  - calls its own class's setup() in its destructor.
class QLArchive : public QLArchiveProtocol {
public:
    // Parses through the object's own parser; when that fails, puts the object back to its defaults
    // and reports failure. Logs nothing of its own.
    bool initWithValueMap(const engine::ValueMap& map) override;
    void cleanup() override {}
    void setup() override {}
    bool parseAndUpdateFromValueMap(const engine::ValueMap& map) override = 0;
    virtual ~QLArchive() = default;
};

// The static factory of a model class: a new object, made with `with` (the running book, for the book's
// classes), read from the map, or none when the allocation or the reading failed (the object is then gone).
// Classes write their createWithValueMap with it.
template <class T, class... With>
std::shared_ptr<T> createFromValueMap(const engine::ValueMap& map, With&... with) {
    std::shared_ptr<T> object;
    try {
        object = std::make_shared<T>(with...);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!object->initWithValueMap(map)) return nullptr;
    return object;
}

} // namespace quillon
