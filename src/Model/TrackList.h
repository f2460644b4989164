#pragma once

#include "Engine/Core/Value.h"
#include "Values/ValueReaders.h"

#include <cstddef>
#include <string>
#include <utility>

namespace quillon {

// The track list of an object, an action or a trigger, evaluated once: for each entry
// {"property" name, "track" {source}} in order, the source's value now as text (value(source)), handed to
// apply(name, value) where both are not empty and alive() still holds. An entry without both keys, or
// with a source that is not a map, is passed over. By index, each entry held while it is read: applying
// a value may replace the list, and the entries after it are then read from the new one.
template <class Alive, class Read, class Apply>
void evaluateTrack(const engine::ValueVector& track, Alive&& alive, Read&& value, Apply&& apply) {
    for (std::size_t index = 0; index < track.size(); ++index) {
        const engine::Value entry = track[index];
        const engine::ValueMap& item = entry.asValueMap();
        const auto property = item.find("property");
        const auto source = item.find("track");
        if (property == item.end() || source == item.end() || !source->second.isMap()) continue;
        std::string name = parseString(property->second);
        std::string text = value(source->second.asValueMap());
        if (!name.empty() && !text.empty() && alive()) apply(std::move(name), std::move(text));
    }
}

} // namespace quillon
