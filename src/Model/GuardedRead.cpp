/*
 * Throws std::out_of_range naming the missing key, or returns a reference into the map, valid only
 * while that entry lives.
 */
#include "Model/GuardedRead.h"

namespace quillon {

const engine::Value& requireKey(const engine::ValueMap& map, const std::string& key) {
    const auto found = map.find(key);
    if (found == map.end()) throw std::out_of_range("key not found: " + key);
    return found->second;
}

} // namespace quillon
