#pragma once

#include "Engine/Core/Value.h"
#include "Values/ValueReaders.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillon {

// The static factories of actions and triggers: a table of the type names a book may give, each with the
// class it makes, compared whole and case-sensitive in table order.
template <class Base> struct Kind {
    using Maker = std::shared_ptr<Base> (*)(const engine::ValueMap& map);
    std::string_view type;
    // Empty for a kind that is not written yet: its name gives nothing, as an unknown one does.
    Maker maker;
};

template <class Class, class Base> std::shared_ptr<Base> makeKind(const engine::ValueMap& map) {
    return std::make_shared<Class>(map);
}

// The object of the kind that the map's "type" names; none for a missing or unknown type.
template <class Base, std::size_t N>
std::shared_ptr<Base> createKind(const Kind<Base> (&kinds)[N], const engine::ValueMap& map) {
    const auto typeEntry = map.find("type");
    if (typeEntry == map.end()) return nullptr;
    const std::string type = parseString(typeEntry->second);
    for (const Kind<Base>& kind : kinds) {
        if (kind.type == type) return kind.maker ? kind.maker(map) : nullptr;
    }
    return nullptr;
}

template <class Base, std::size_t N> std::vector<std::string> kindNames(const Kind<Base> (&kinds)[N]) {
    std::vector<std::string> names;
    for (const Kind<Base>& kind : kinds)
        names.emplace_back(kind.type);
    return names;
}

} // namespace quillon
