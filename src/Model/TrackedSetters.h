#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

// A vocabulary of tracked names: each name with what it sets on its subject from the tracked text,
// matched whole and case-sensitive in table order.
template <class Subject> struct Setter {
    std::string_view name;
    void (*apply)(Subject& subject, const std::string& value);
};

template <class Subject, std::size_t N>
const Setter<Subject>* findSetter(const Setter<Subject> (&table)[N], std::string_view name) {
    for (const Setter<Subject>& setter : table) {
        if (setter.name == name) return &setter;
    }
    return nullptr;
}

} // namespace quillon
