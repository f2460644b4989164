#pragma once

#include "Engine/Core/Value.h"
#include "Values/ValueReaders.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quillon {

class RunningBook;

// The static factories of objects, actions and triggers: a table of the type names a book may give, each
// with the class it makes, compared whole and case-sensitive in table order.
template <class Base> struct Kind {
    using Maker = std::shared_ptr<Base> (*)(RunningBook& book, const engine::ValueMap& map);
    std::string_view type;
    // Empty for a kind that is not written yet: its name gives nothing, as an unknown one does.
    Maker maker;
};

// A new object of the class, read from the map: through its constructor where it takes the map, else
// made at its defaults and then read.
template <class Class, class Base>
std::shared_ptr<Base> makeKind(RunningBook& book, const engine::ValueMap& map) {
    if constexpr (std::is_constructible_v<Class, RunningBook&, const engine::ValueMap&>) {
        return std::make_shared<Class>(book, map);
    } else {
        auto made = std::make_shared<Class>(book);
        made->initWithValueMap(map);
        return made;
    }
}

// The maker of the named kind; none for an unknown name or a kind not written yet.
template <class Base, std::size_t N>
typename Kind<Base>::Maker findKind(const Kind<Base> (&kinds)[N], std::string_view type) {
    for (const Kind<Base>& kind : kinds) {
        if (kind.type == type) return kind.maker;
    }
    return nullptr;
}

// The object of the kind that the map's "type" names; none for a missing or unknown type.
template <class Base, std::size_t N>
std::shared_ptr<Base> createKind(const Kind<Base> (&kinds)[N], RunningBook& book,
                                 const engine::ValueMap& map) {
    const auto typeEntry = map.find("type");
    if (typeEntry == map.end()) return nullptr;
    const auto maker = findKind(kinds, parseString(typeEntry->second));
    return maker ? maker(book, map) : nullptr;
}

template <class Base, std::size_t N> std::vector<std::string> kindNames(const Kind<Base> (&kinds)[N]) {
    std::vector<std::string> names;
    for (const Kind<Base>& kind : kinds)
        names.emplace_back(kind.type);
    return names;
}

} // namespace quillon
