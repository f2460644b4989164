// The property-list reader: a description read from memory and the same bytes read from a file give
// the same answer. What was read goes through the writer and the reader once more, for the sanitizers.

#include "Support.h"

#include "Engine/Core/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <string>

using engine::PropertyList;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = fuzz::scratchFolder() + "/bookmap.plist";
    const auto bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(file, bytes);

    const auto fromMemory = PropertyList::readString(bytes);
    const auto fromFile = PropertyList::readFile(file);
    if (fromMemory.has_value() != fromFile.has_value())
        fuzz::broken("read from memory: %s; from a file: %s", fromMemory ? "a map" : "refused",
                     fromFile ? "a map" : "refused");
    if (fromMemory && *fromMemory != *fromFile) fuzz::broken("memory and file give different maps");

    // A root of any kind: a dict root is the same map.
    const auto root = PropertyList::readValue(bytes);
    if (fromMemory && (!root || !root->isMap() || root->asValueMap() != *fromMemory))
        fuzz::broken("the root value differs from the map");

    if (fromMemory) {
        if (const auto written = PropertyList::writeString(*fromMemory)) PropertyList::readString(*written);
    }
    return 0;
}
